// The intraday cut under the mouse: the active pane, the cross cursor that snaps to the point
// under the mouse (the hover, a drag and a press all take the same point), the overlay name
// labels of the title strip, and the right button offered to the panes.

#include <algorithm>

#include "charts/trend/CCutStockTrend.h"

namespace charts {
namespace {

// The height of an overlay's name label below the top of its pane.
constexpr int kOverlayLabelBand = 20;

}  // namespace

int CCutStockTrend::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  if (m_pTrendFigure == nullptr) return CCutBase::HitTest(point, view, select, mouseFlags);
  if (select) m_lastPress = point;
  // The first visible pane under the mouse (overlays lie over the trend pane and are not asked).
  for (const auto& pane : m_panes) {
    auto* figure = dynamic_cast<CDrawTechKLine*>(pane.get());
    if (figure == nullptr || !figure->IsVisible() || dynamic_cast<CDrawTOverlayTrend*>(figure) != nullptr) continue;
    if (figure->GetObjectRect().contains(point)) {
      m_pActivePane = figure;
      break;
    }
  }
  if (m_pActivePane != nullptr && (m_editPane == nullptr || select) && m_pActivePane->GetObjectRect().contains(point)) {
    const int index = m_pActivePane->PointFromPosition(point.x(), point.y(), true);
    if (IsCrossCursorOn() && index >= 0 && index < m_series.Count() && index != m_cursorBar) {
      SetCursorPoint(index, point.y(), view);
    }
    if (!select) OnMouseOverMarker(mouseFlags, point, view);
  }
  return CCutBase::HitTest(point, view, select, mouseFlags);
}

int CCutStockTrend::OnMouseMove(std::uint32_t, int x, int y, views::CZQView* view) {
  if (OnStripHover(QPoint(x, y)) != 0 || !GetCursorArea().contains(x, y)) {
    HideCursor();
    return 1;
  }
  if (m_cursorState == 0 || !IsCrossCursorOn()) return 0;
  // The cursor goes to the point under the mouse: its vertical line stands on that point, the
  // horizontal one follows the mouse.
  if (m_pTrendFigure != nullptr) {
    const int under = m_pTrendFigure->PointFromPosition(x, m_pTrendFigure->DataRect().y(), true);
    if (under >= 0 && under < m_series.Count() && under != m_cursorBar) {
      SetCursorPoint(under, y, view);
      return 0;
    }
  }
  QPoint at(x, y);
  if (m_pTrendFigure != nullptr && m_cursorBar >= 0 && m_cursorBar < m_series.Count()) {
    at.setX(static_cast<int>(m_pTrendFigure->GetPointX(m_cursorBar)));
  }
  MoveCursorTo(at, view);
  if (m_floatBox != nullptr && m_floatBox->IsVisible() && m_cursorBar >= 0 && m_cursorBar < m_series.Count()) {
    FillFloatBox(SmallQuoteValues(m_cursorBar), view);
  }
  return 0;
}

int CCutStockTrend::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (m_pActivePane == nullptr) return 1;
  if (handle < 0) return m_pActivePane->MoveHandle(handle, point, view);
  const int count = m_series.Count();
  int index = m_pActivePane->PointFromPosition(point.x(), point.y(), true);
  if (index < 0 || count <= 0) return 1;
  index = std::min(index, count - 1);
  if (index != m_cursorBar) SetCursorPoint(index, point.y(), view);
  return 1;
}

void CCutStockTrend::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (m_editPane != nullptr || handle == kWholeHandle) {
    CCutBase::MoveHandleTo(handle, point, view, message);
    return;
  }
  MoveHandle(handle, point, view);
}

Qt::CursorShape CCutStockTrend::GetHandleCursor(int handle) const {
  if (m_editPane != nullptr) return CCutBase::GetHandleCursor(handle);
  if (handle < 0 && handle != kWholeHandle && m_pActivePane != nullptr) return m_pActivePane->GetHandleCursor(handle);
  return Qt::CrossCursor;
}

int CCutStockTrend::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  // A press on an overlay's name selects that overlay (Delete or the label menu removes it).
  if (!HasStyle(kTrendStyleMultiDay)) {
    const int label = OverlayLabelAt(QPoint(x, y));
    if (label >= 0) {
      CDrawTOverlayTrend::SetSelected(label);
      Redraw(view);
      return 1;
    }
  }
  const bool wasOn = IsCrossCursorOn();
  const int index = m_pTrendFigure != nullptr ? m_pTrendFigure->PointFromPosition(x, y, true) : -1;
  const int result = CCutBase::OnLButtonDown(flags, x, y, view);
  // The press that switches the cross cursor on puts it on the point under the mouse, the point
  // the hover and a drag take too. The cut's switch already names that point as the cursor's while
  // its readouts (data window, small quote box, title) show the point before it: they are filled
  // again even where the point looks unchanged.
  if (!wasOn && IsCrossCursorOn() && index >= 0 && index < m_series.Count()) {
    SetCursorPoint(index, y, view);
  }
  if (result == 0 && m_pActivePane != nullptr) m_pLastClickedPane = m_pActivePane;
  return result;
}

void CCutStockTrend::OnHandleDoubleClick(int, views::CZQView* view) {
  if (m_lastPress.x() >= 0) OnLButtonDblClk(0, m_lastPress.x(), m_lastPress.y(), view);
}

int CCutStockTrend::OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (view == nullptr) return 0;
  if (m_pActivePane == nullptr) {
    for (const auto& pane : m_panes) {
      if (pane->IsVisible() && pane->GetObjectRect().contains(x, y) && pane->OnRButtonDown(flags, x, y, view) != 0) {
        return 1;
      }
    }
    return 0;
  }
  return m_pActivePane->IsVisible() && m_pActivePane->OnRButtonDown(flags, x, y, view) != 0 ? 1 : 0;
}

void CCutStockTrend::Refresh(views::CZQView* view, int a, int b) {
  CCutBase::Refresh(view, a, b);
  HighlightTitleInActiveView(m_pTrendFigure, view);
}

QRect CCutStockTrend::OverlayLabelRect(int n) const {
  return n >= 0 && n < static_cast<int>(m_overlayLabels.size()) ? m_overlayLabels[static_cast<std::size_t>(n)] : QRect();
}

int CCutStockTrend::OverlayLabelAt(QPoint point) const {
  // The labels as the title strip drew them, over the top band of each overlay's pane (where the
  // title line lies).
  int n = 0;
  for (const auto& [code, overlay] : m_mapOverlays) {
    const QRect label = OverlayLabelRect(n);
    const QRect band(label.x(), overlay->GetObjectRect().y(), label.width(), kOverlayLabelBand);
    if (!label.isEmpty() && band.contains(point)) return n;
    ++n;
  }
  return -1;
}

}  // namespace charts
