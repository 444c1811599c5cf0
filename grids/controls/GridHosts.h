#pragma once
// The windows around a grid that the grid talks to without knowing their classes: the report-table
// window whose skinned scroll bars show the grid's positions, and the page view that owns a grid
// (and into which a grid may draw). Those windows implement these interfaces; the grid finds them
// among its ancestors.

#include <QtCore/QRect>

class QWidget;

namespace controls {
class CSkinScrollBar;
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
};

}  // namespace grids
