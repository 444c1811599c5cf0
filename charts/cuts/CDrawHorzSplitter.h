#pragma once
// The divider between two stacked panes of a cut: an invisible band that knows the panes above
// and below it, shows the up-and-down sizing cursor and can be dragged; a drag moves the bottom
// edge of the panes above and the top edge of the panes below with it. Its pointer stays at
// least 10 pixels inside the outermost panes. Dividers are not saved: their cut makes them.

#include <cstdint>
#include <vector>

#include "charts/draw/CZQDrawObj.h"

namespace charts {

// The ids of the horizontal dividers of a cut: kFirstDividerId + n.
inline constexpr std::uint32_t kFirstDividerId = 0x10000;
// The kind byte of a horizontal divider.
inline constexpr std::uint8_t kHorzDividerKind = 1;
// The height of a divider's band.
inline constexpr int kDividerHeight = 5;

class CDrawHorzSplitter : public CZQDrawObj {
 public:
  // `parent` is the cut whose children the panes are.
  CDrawHorzSplitter(const QRect& rect, views::CZQView* view, CZQBase* parent);
  ~CDrawHorzSplitter() override;

  // Pane ids (CZQBase::GetId) above and below; true.
  bool AddUpperPane(std::uint32_t id);
  bool AddLowerPane(std::uint32_t id);
  // Empties both lists and the rectangle.
  void ResetLinks();
  bool HasPanes() const { return !m_upper.empty() || !m_lower.empty(); }
  bool IsLinkedPane(std::uint32_t id, bool upper) const;
  // The first id above (or below); -1 when that list is empty.
  std::int64_t GetFirstPane(bool upper) const;
  // Moves the bottom edge of the panes above to the divider's top and the top edge of the panes
  // below to one row under it. Ids the parent does not hold are skipped.
  void ApplyLinks(views::CZQView* view);

  // --- Object overrides ---
  // A divider with panes answers every state query (the cut routes the mouse to it then).
  bool HasState(std::uint8_t bits) const override { return HasPanes(); }
  void FreeStockRecord() override;
  // The band the pointer may move in while dragging (chart coordinates); false when the panes
  // leave no room.
  bool GetClipRect(QRect& out, QPoint point) const override;
  int OnSetCursor(int flag, QPoint point) override;
  Qt::CursorShape GetHandleCursor(int handle) const override { return Qt::SizeVerCursor; }
  // A press on a divider with panes and room to move starts a drag (the whole-object handle);
  // a hover over it answers the same handle for the cursor.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  // The drag follows the pointer (kept inside the limits) and ends with the button's release.
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  // Nothing is saved.
  bool Serialize(platform::Archive& archive) override { return true; }
  bool IsDragging() const { return m_dragging; }

 private:
  // Shifts the divider to the rectangle it had at the press moved by the offset, and its panes.
  void MoveBy(int offset, views::CZQView* view);

  std::vector<std::uint32_t> m_upper;
  std::vector<std::uint32_t> m_lower;
  bool m_dragging = false;
  QPoint m_press;
  QRect m_pressRect;
  QRect m_limits;
  int m_offset = 0;
};

}  // namespace charts
