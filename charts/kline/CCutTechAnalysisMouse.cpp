// The K-line page's own keys (paging instruments, zoom by Up and Down, the period key), the menu
// a right click loads, and the range bar under the lowest pane, whose edges zoom and whose body
// scrolls the window of bars by an event-driven drag.

#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
#include "views/CZQBaseView.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr int kPageKeyPrior = 33;
constexpr int kPageKeyNext = 34;
constexpr int kPageKeyUp = 38;
constexpr int kPageKeyDown = 40;
constexpr int kPageKeyF8 = 119;
constexpr int kPageKeyEnter = 13;
constexpr int kPageKeyDelete = 46;
constexpr int kPageKeyNumSlash = 111;
constexpr int kPageKeySlash = 191;
// "/" typed as a character.
constexpr int kPageKeyTypedSlash = '/';
constexpr int kPageKeyF1 = 112;
constexpr int kPageKeyF2 = 113;
// The thumb's edges take the mouse this far inside them.
constexpr int kRangeLeftEdge = 4;
constexpr int kRangeRightEdge = 8;
// The page styles and embed kinds that choose a menu.
constexpr std::uint32_t kMenuLayoutPageStyle = 0x1000000;

}  // namespace

int CCutTechAnalysis::OnPageKey(int key, int flags, views::CZQView* view) {
  switch (key) {
    case kPageKeyPrior:
    case kPageKeyNext: {
      if (view == nullptr) return 0;
      foundation::CStockRecord* next = view->StepInstrument(GetStockRecord(), key == kPageKeyNext);
      if (next == nullptr) return 0;
      ChangeStock(next);
      if (m_nPageMode == 1) BuildDerivedMainData();
      RequestData();
      if (view != nullptr) view->InvalidateObject(this);
      return 1;
    }
    case kPageKeyUp:
      StepZoom(1, view, false);
      return 1;
    case kPageKeyDown: {
      // Zooming out may show more bars than the page holds: they are asked for again.
      const int lacking = StepZoom(-1, view, false);
      if (lacking > 0 && IsRequested()) SendDataRequest(1, -1);
      return 1;
    }
    case kPageKeyF8: {
      m_bReloadAll = 1;
      SetCutPeriod(NextPeriodByKey(m_nPeriod), nullptr);
      if (view != nullptr) view->InvalidateObject(this);
      return 1;
    }
    case kPageKeyEnter:
      return OnEnterKey(static_cast<std::uint32_t>(flags), view);
    case kPageKeyDelete:
      // A typed "." has the Delete key's code.
      return views::IsTypedCharacterKey() ? 0 : OnDeleteKey();
    case kPageKeyNumSlash:
    case kPageKeySlash:
      return views::IsTypedCharacterKey() ? 0 : OnSlashKey(view);
    case kPageKeyTypedSlash:
      return views::IsTypedCharacterKey() ? OnSlashKey(view) : 0;
    case kPageKeyF1:
    case kPageKeyF2:
      return OnDetailReportKey(view);
    default:
      return 0;
  }
}

int CCutTechAnalysis::GetContextMenuId(int x, int y, views::CZQView* view) const {
  if (m_nPageMode == 1) return kMenuTechDerived;
  // The band of the time axis under the lowest pane shows the period menu.
  if (InPeriodArea(x, y)) return kMenuTechPeriod;
  // A page embedded in another window (a unit of a split page) has menus of its own.
  if (view != nullptr && view->IsEmbedded() && GetPaneAtPoint(QPoint(x, y)) != nullptr) {
    return view->MainObjectHasStyle(kMenuLayoutPageStyle) ? kMenuTechPageLayout : kMenuTechEmbedded;
  }
  return kMenuTechPage;
}

// --- The range bar ---

CCutTechAnalysis::RangeDragMode CCutTechAnalysis::RangeModeAt(QPoint point) const {
  const QRect thumb = GetThumbRect();
  if (thumb.isEmpty() || !thumb.contains(point) || GetBarCount() <= 0) return RangeDragMode::kNone;
  if (point.x() - thumb.left() <= kRangeLeftEdge) return RangeDragMode::kLeftEdge;
  if (thumb.left() + thumb.width() - point.x() <= kRangeRightEdge) return RangeDragMode::kRightEdge;
  return RangeDragMode::kBody;
}

int CCutTechAnalysis::OnSetCursor(int flag, QPoint point) {
  if (CCutBase::OnSetCursor(flag, point) != 0) return 1;
  return RangeModeAt(point) != RangeDragMode::kNone ? 1 : 0;
}

bool CCutTechAnalysis::BeginRangeDrag(QPoint point, views::CZQView* view) {
  const RangeDragMode mode = RangeModeAt(point);
  if (mode == RangeDragMode::kNone || m_pMainPane == nullptr || !ThumbTrack().contains(point)) return false;
  m_rangeDrag = RangeDrag{mode, view, point.x(), m_pMainPane->GetStartIndex(), point.x(), false};
  return true;
}

void CCutTechAnalysis::DragRangeMove(QPoint point) {
  CDrawTechKLine* main = m_pMainPane;
  const QRect track = ThumbTrack();
  const int count = GetBarCount();
  if (!IsDraggingRange() || main == nullptr || track.width() <= 0 || count <= 0) return;
  const int dx = point.x() - m_rangeDrag.lastX;
  if (dx == 0) return;
  views::CZQView* view = m_rangeDrag.view;
  const int first = main->GetStartIndex();
  const int end = main->GetEndIndex();
  // Pixels of the track map to bars as the thumb's own position does, so the thumb stays under
  // the mouse; a window that shows every bar has nothing to scroll.
  const auto bars = static_cast<int>(static_cast<std::int64_t>(point.x() - m_rangeDrag.pressX) * count / track.width());
  bool moved = false;
  if (m_rangeDrag.mode == RangeDragMode::kBody) {
    if (end - first < count) {
      const int start = std::clamp(m_rangeDrag.startFirst + bars, 0, std::max(count - (end - first), 0));
      if (start != first) {
        main->SetStartIndex(view, start, true);
        moved = true;
      }
    }
  } else {
    // An edge sets the window to the bars between it and the other edge, at the nearest width.
    const int n = static_cast<int>(static_cast<std::int64_t>(dx) * count / track.width());
    if (n == 0) return;
    int newFirst = first;
    int newEnd = end;
    if (m_rangeDrag.mode == RangeDragMode::kLeftEdge) newFirst = std::clamp(first + n, 0, end - 2);
    else newEnd = std::clamp(end + n, first + 2, count);
    const int visible = newEnd - newFirst;
    // The widest level at which the bars between the edges fit.
    const int plot = main->GetPainterRect().width();
    const int level = visible >= 2 && plot > 0 ? ZoomLevelOfWidth(static_cast<float>(plot - 2) / visible, true) : -1;
    if (level >= 0 && level != main->GetZoomStep()) {
      SetZoomLevel(level, view);
      const int start = m_rangeDrag.mode == RangeDragMode::kLeftEdge ? newEnd - main->GetVisibleCount() : newFirst;
      main->SetStartIndex(view, std::clamp(start, 0, std::max(count - 1, 0)), true);
      moved = true;
    }
  }
  m_rangeDrag.lastX = point.x();
  if (moved) {
    m_rangeDrag.moved = true;
    if (view != nullptr) view->InvalidateObject(this);
  }
}

bool CCutTechAnalysis::EndRangeDrag(bool) {
  // Esc and the release both end the drag; the window keeps what the drag moved so far.
  const bool moved = m_rangeDrag.moved;
  views::CZQView* view = m_rangeDrag.view;
  m_rangeDrag = RangeDrag{};
  if (moved && view != nullptr) view->InvalidateObject(this);
  return moved;
}

}  // namespace charts
