#pragma once
// What the vertical and the horizontal divider between the panes of a cut share: an invisible band
// that knows the panes on each of its two sides, shows its sizing cursor while the mouse rests on
// it and can be dragged. The drag shows a line over the view's back buffer that follows the
// pointer, kept at least 10 pixels inside the outermost panes; the release, a right press or Esc
// ends it, and then the divider and the adjoining edges of its panes move to the last line shown.
// Keys other than Esc are swallowed while the drag runs. Dividers are not saved: their cut makes
// them at each layout.

#include <QtCore/QLineF>
#include <QtGui/QCursor>
#include <cstdint>
#include <memory>
#include <vector>

#include "charts/draw/CZQDrawObj.h"

namespace charts {

// The gap a divider keeps from the far edge of the outermost panes on its sides.
inline constexpr int kDividerPaneReserve = 10;
// The thickness of a divider's band.
inline constexpr int kDividerHeight = 5;
// Kind bytes (the drag mode given with RestoreId): a vertical divider moves left and right.
inline constexpr std::uint8_t kVertDividerKind = 0;
inline constexpr std::uint8_t kHorzDividerKind = 1;
// Cursor resources of the two kinds.
inline constexpr int kVertDividerCursor = 28549;
inline constexpr int kHorzDividerCursor = 28551;

class CPaneDivider : public CZQDrawObj {
 public:
  ~CPaneDivider() override;

  bool IsVertical() const { return m_vertical; }
  bool HasPanes() const { return !m_first.empty() || !m_second.empty(); }
  // Whether the id is on the first side (left or above) or on the second.
  bool IsLinkedPane(std::uint32_t id, bool firstSide) const;
  // The first id of a side; -1 when that side has none.
  std::int64_t GetFirstPane(bool firstSide) const;
  // Empties both lists and the rectangle.
  void ResetLinks();
  // Moves the adjoining edges of the panes to the divider: the panes before it end at its top
  // (horizontal) or one column left of it (vertical); the panes after it begin one row under its
  // top (horizontal) or right after its band (vertical). Ids the parent does not hold are skipped.
  void ApplyLinks(views::CZQView* view);
  // The cursor of the kind: the drawn resource, else the system sizing cursor.
  QCursor DividerCursor() const;

  // --- Object overrides ---
  // A divider with panes answers every state query: the cut routes the mouse to it then.
  bool HasState(std::uint8_t) const override { return HasPanes(); }
  void FreeStockRecord() override;
  // The band the pointer may move in while dragging (chart coordinates); false when the panes
  // leave no room.
  bool GetClipRect(QRect& out, QPoint point) const override;
  // Sets the sizing cursor: 1; 0 for a hidden divider, a non-zero flag or no panes.
  int OnSetCursor(int flag, QPoint point) override;
  Qt::CursorShape GetHandleCursor(int) const override { return m_vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor; }
  bool ShowHandleCursor(int handle) override;
  // A press on a divider with panes and room to move starts a drag (the whole-object handle); a
  // hover over it answers the same handle for the cursor.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  // Moves (512) put the drag line under the pointer; the release (514) ends the drag.
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  // Nothing is saved.
  bool Serialize(platform::Archive&) override { return true; }
  bool IsDragging() const { return m_dragging; }
  // The divider's position along its drag direction that the drag line shows now.
  int DragOffset() const { return m_offset; }
  // Ends a running drag at the last line shown: true when the divider moved.
  bool FinishDrag(views::CZQView* view);

 protected:
  CPaneDivider(bool vertical, const QRect& rect, views::CZQView* view, CZQBase* parent);
  void AddFirst(std::uint32_t id) { m_first.push_back(id); }
  void AddSecond(std::uint32_t id) { m_second.push_back(id); }

 private:
  class KeyWatch;
  // The line across the band at the offset, in chart coordinates.
  QLineF DragLine(int offset) const;
  void ShowDragLine(views::CZQView* view, bool show);

  bool m_vertical;
  std::vector<std::uint32_t> m_first;
  std::vector<std::uint32_t> m_second;
  bool m_dragging = false;
  QPoint m_press;
  QRect m_pressRect;
  QRect m_limits;
  int m_offset = 0;
  views::CZQView* m_dragView = nullptr;
  std::unique_ptr<KeyWatch> m_keyWatch;
};

}  // namespace charts
