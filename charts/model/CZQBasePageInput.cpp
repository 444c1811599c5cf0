// The mouse input a page hands to the chart object it shows, passed to the object's own handlers.

#include "charts/model/CZQBase.h"

namespace charts {

int CZQBase::OnPageMouse(views::PageMouse kind, std::uint32_t flags, QPoint point, views::CZQView* view) {
  const int x = point.x();
  const int y = point.y();
  switch (kind) {
    case views::PageMouse::kLButtonDown: return OnLButtonDown(flags, x, y, view);
    case views::PageMouse::kLButtonUp: return OnLButtonUp(flags, x, y, view);
    case views::PageMouse::kLButtonDblClk: return OnLButtonDblClk(flags, x, y, view);
    case views::PageMouse::kMouseMove: return OnMouseMove(flags, x, y, view);
    case views::PageMouse::kRButtonDown: return OnRButtonDown(flags, x, y, view);
    case views::PageMouse::kContextMenu: return OnContextMenu(flags, x, y, view);
    case views::PageMouse::kSetCursor: return OnSetCursor(static_cast<int>(flags), point);
    case views::PageMouse::kMouseOverMarker: return OnMouseOverMarker(flags, point, view);
  }
  return 0;
}

}  // namespace charts
