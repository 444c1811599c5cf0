#pragma once
// The windows around a grid that the grid talks to without knowing their classes: the report-table
// window whose skinned scroll bars show the grid's positions, and the page view that owns a grid
// (and into which a grid may draw). Those windows implement these interfaces; the grid finds them
// among its ancestors.

#include <QtCore/QRect>

#include <cstdint>

class QWidget;

namespace controls {
class CSkinScrollBar;
}

namespace foundation {
class CStockRecord;
}

namespace grids {

// A window that places its own scroll bars beside and below the grid it hosts (its direct child).
class CGridScrollHost {
 public:
  virtual ~CGridScrollHost() = default;
  // The host's bar of the direction; null when it has none.
  virtual controls::CSkinScrollBar* GetGridScrollBar(bool vertical) = 0;
  // Lays the host out again: the paged grid changed its vertical range.
  virtual void RelayoutForGrid() {}
};

// The page view that owns a grid. In draw-in-page mode the page paints the grid inside its own
// paint (CZQGridCtrl::OnDrawGroups with the page's painter) and the grid invalidates the page
// instead of itself.
class CGridPageHost {
 public:
  virtual ~CGridPageHost() = default;
  // The page's window.
  virtual QWidget* GetGridPageWindow() = 0;
  // The page's drawing area, in page coordinates.
  virtual QRect GetGridDrawArea() const = 0;
  // Schedules a repaint of a part of the page (page coordinates).
  virtual void InvalidateGridArea(const QRect& rect) = 0;
  // True when the page sits in a split page that keeps its units' layout (view style 0x400): a
  // paged grid there keeps its pages when it is resized.
  virtual bool KeepsGridPagesOnResize() const { return false; }
  // Makes the page its frame's current page.
  virtual void ActivateGridPage() {}
  // True when the page shows a report table (its table mode).
  virtual bool ShowsGridTable() const { return false; }
  // The page's context menu for its table at a screen point: `menuId` is the menu of an empty table
  // (31906) or 0.
  virtual void ShowGridContextMenu(int menuId, QPoint screen) {}

  // --- The units of a split page around the page that shows a table ---
  // True when the unit around the page follows its table: a click or a focus move in the table
  // opens the row's instrument (the unit's click linkage).
  virtual bool FollowsTableFocus() const { return false; }
  // The unit around the page shows the whole layout again when one unit is enlarged.
  virtual void RestoreEnlargedUnit() {}
  // Shows an instrument of the table in the page's other units: in the last unit of the page when
  // the table's unit lets the last page follow the list, else in the units linked to the table's
  // unit. False when no unit showed it.
  virtual bool ShowStockInUnits(const foundation::CStockRecord* stock) { return false; }
  // The page runs one of its own commands (30013: the intraday page of its instrument).
  virtual void RunGridPageCommand(std::uint32_t command) {}
};

}  // namespace grids
