// The K-line page's default area heights, its bar-width zoom with the stack of saved zoom states,
// paging all panes together, the cursor keys and the zoom records its panes send.

#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/KeyboardWizard.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr int kNavKeyEnd = 35;
constexpr int kNavKeyHome = 36;
constexpr int kNavKeyLeft = 37;
constexpr int kNavKeyUp = 38;
constexpr int kNavKeyRight = 39;
constexpr int kNavKeyDown = 40;
constexpr int kNavKeyEscape = 27;
// The zoom level the first step takes from an unset level, and the number of levels.
constexpr int kNavFirstZoomLevel = 11;
constexpr int kNavZoomLevels = 17;
// Zoom record kinds: 1 and 2 zoom to a range (the figure's zoom-back state is saved), 3 and 4
// step, 5 forgets every saved state.
constexpr std::int32_t kNavZoomClearStack = 5;

}  // namespace

std::vector<AreaSpan> DefaultAreaSpans(int height, int areas) {
  std::vector<AreaSpan> spans;
  if (areas <= 0 || height <= 0) return spans;
  if (areas == 1) return {{0, height}};
  if (areas == 2) {
    const int upper = height / 8 * 5;
    return {{0, upper}, {upper, height - upper}};
  }
  const int unit = areas == 3 ? height / 9 : height / (areas + 4);
  const int first = areas == 3 ? unit * 6 : unit * 5;
  const int middle = areas == 3 ? unit + unit / 4 : unit;
  spans.push_back({0, first});
  int bottom = first;
  for (int i = 1; i < areas; ++i) {
    // Each lower area starts one pixel below the bottom of the one above; the last takes the rest.
    const int top = bottom + 1;
    const int h = i == areas - 1 ? std::max(height - top, 1) : middle;
    spans.push_back({top, h});
    bottom = top + h;
  }
  return spans;
}

// Every period of the page in turn, 180 minutes between 60 minutes and the day.
int NextPeriodByKey(int period) {
  switch (period) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 10;
    case 10: return 6;
    case 6: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 1;
    default: return 6;
  }
}

bool CCutTechAnalysis::UsesDefaultShares() const {
  const int n = static_cast<int>(m_paneAreas.size());
  if (n == 0 || n > kPaneRatioCount) return false;
  const std::array<float, kPaneRatioCount> defaults = DefaultPaneRatios(n);
  for (int i = 0; i < n; ++i) {
    if (m_paneRatio[static_cast<std::size_t>(i)] > 0.0f &&
        m_paneRatio[static_cast<std::size_t>(i)] != defaults[static_cast<std::size_t>(i)]) {
      return false;
    }
  }
  return true;
}

// --- Zoom ---

int CCutTechAnalysis::ZoomLevelOfWidth(float width, bool atMost) const {
  const bool wide = m_pMainPane != nullptr && m_pMainPane->IsWideZoom();
  int found = -1;
  for (int level = 1; level < kNavZoomLevels; ++level) {
    const float table = CDrawTechKLine::ZoomTableWidth(level, wide);
    if (table == width) return level;
    if (atMost && table <= width) found = level;
  }
  return found;
}

int CCutTechAnalysis::SetZoomLevel(int level, views::CZQView* view) {
  m_nZoomLevel = level;
  int result = -1;
  const bool held = m_windowsHeld;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsBarFigure()) continue;
    result = std::max(result, pane->SetBarWidth(level, view, nullptr, 0));
  }
  m_windowsHeld = held;
  FollowMainWindow();
  if (view != nullptr) view->InvalidateObject(this);
  return result;
}

void CCutTechAnalysis::ApplySavedZoom(const ZoomRequest& state) {
  // A saved width of the zoom table comes back as that level exactly (the panes would round a
  // width up to the next level).
  if (state.kind == 2) {
    const int level = ZoomLevelOfWidth(state.a, false);
    if (level >= 0) {
      const int start = m_pMainPane != nullptr ? m_pMainPane->GetStartIndex() : 0;
      SetZoomLevel(level, OwnView());
      if (m_pMainPane != nullptr && state.b >= 0) {
        const auto cursor = static_cast<int>(state.b);
        const int visible = m_pMainPane->GetVisibleCount();
        if (cursor < start || cursor >= start + visible) m_pMainPane->SetStartIndex(OwnView(), cursor - visible / 2, true);
      }
      return;
    }
  }
  int reported = -1;
  const bool held = m_windowsHeld;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    int step = -1;
    pane->ApplyZoom(&state, &step);
    if (pane == m_pMainPane || reported == -1) reported = step;
  }
  m_windowsHeld = held;
  FollowMainWindow();
  if (reported != -1) m_nZoomLevel = reported;
}

int CCutTechAnalysis::StepZoom(int step, views::CZQView* view, bool force) {
  if (!m_zoomStack.empty() && step < 0) {
    const ZoomRequest state = m_zoomStack.back();
    m_zoomStack.pop_back();
    ApplySavedZoom(state);
    return 0;
  }
  // An unset level starts from the level the price pane shows, except for the forced step of an
  // instrument or period load, which opens at the first level.
  const int shown = m_pMainPane != nullptr ? m_pMainPane->GetZoomStep() : -1;
  const int current = m_nZoomLevel == -1 && shown >= 0 && !(force && step == 0) ? shown : m_nZoomLevel;
  int level = current == -1 ? kNavFirstZoomLevel : current + step;
  if (level >= kNavZoomLevels) return 0;
  if (level < 0) {
    if (m_nPageMode == 1 || level < -1) return 0;
    // From level 0 the step goes through the unset level -2 to level 0 again, with force.
    m_nZoomLevel = -2;
    return StepZoom(2, view, true);
  }
  if (!force && level == current) return 0;
  CDrawTechKLine* main = FindPane(kPaneKLine);
  if (main != nullptr && !main->CanZoomTo(level, step)) return 0;
  return SetZoomLevel(level, view);
}

int CCutTechAnalysis::PanAllPanes(int step, bool cancelOnly) {
  if (!cancelOnly && m_cursorState == 1) HideKeyCursor(OwnView());
  int moved = 0;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr) continue;
    if (cancelOnly) {
      moved += pane->PageScroll(0, true) ? 1 : 0;
    } else if (pane == m_pMainPane) {
      // The other panes follow the main pane's window.
      moved += pane->PageScroll(step, false) ? 1 : 0;
    }
  }
  return moved;
}

void CCutTechAnalysis::HideKeyCursor(views::CZQView* view) {
  HideCursor();
  m_cursorBar = -1;
  m_cursorState = 0;
  m_bKeyCursor = false;
  SwitchCrossCursor(false);
  for (const auto& owned : m_panes) {
    if (auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get())) pane->SetCurrentBar(-1, nullptr, nullptr);
  }
  if (m_floatBox != nullptr && (m_floatBoxMode & kFloatBoxPinned) == 0) m_floatBox->SetVisibleByte(0);
  if (view != nullptr) view->InvalidateObject(this);
}

int CCutTechAnalysis::ZoomBack(views::CZQView* view) {
  if (PanAllPanes(0, true) != 0) return 1;
  if (!m_zoomStack.empty()) {
    const ZoomRequest state = m_zoomStack.back();
    m_zoomStack.pop_back();
    ApplySavedZoom(state);
    if (view != nullptr) view->InvalidateObject(this);
    return 1;
  }
  const bool shown = m_cursorState != 0;
  HideKeyCursor(view);
  return shown ? 1 : 0;
}

// --- Zoom records and the pane count ---

void CCutTechAnalysis::OnViewHook(std::intptr_t code, std::intptr_t record) {
  // The record arrives whole: a figure's zoom record is never split into halves of its address.
  if (code == kZoomKeyStep || code == kZoomKeyRange) {
    OnZoomRecord(static_cast<int>(code), reinterpret_cast<const ZoomRequest*>(record), OwnView());
  }
}

int CCutTechAnalysis::OnZoomRecord(int code, const ZoomRequest* request, views::CZQView* view) {
  if (request == nullptr) return 0;
  if (code == kZoomKeyStep) {
    if (request->kind == kNavZoomClearStack) {
      m_zoomStack.clear();
      return 1;
    }
    if (request->kind != 3 && request->kind != 4) return 0;
  } else if (code == kZoomKeyRange) {
    if (request->kind != 1 && request->kind != 2) return 0;
    // The figure that sent the range keeps the state to go back to; it goes onto the stack.
    for (const auto& owned : m_panes) {
      const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
      if (pane != nullptr && &pane->GetZoomRequest() == request) {
        if (pane->GetZoomBack().kind != 0) m_zoomStack.push_back(pane->GetZoomBack());
        break;
      }
    }
  } else {
    return 0;
  }
  const ZoomRequest copy = *request;
  ApplySavedZoom(copy);
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

int CCutTechAnalysis::SetIndicatorPaneCount(int n, const std::vector<std::string>& favourites) {
  const int groups = static_cast<int>(m_paneAreas.size());
  if (n == groups) return 1;
  if (n <= 0 || static_cast<int>(favourites.size()) < n) return 0;
  // Areas beyond n go (never the price area); missing ones take the favourites in order.
  for (int g = groups - 1; g >= n; --g) {
    const CDragObjManager* group = m_paneAreas[static_cast<std::size_t>(g)].get();
    const std::vector<std::uint32_t> ids = group->MemberIds();
    if (std::find(ids.begin(), ids.end(), kPaneKLine) != ids.end()) continue;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) DeletePane(static_cast<std::int32_t>(*it), kDeleteMainAllowed);
  }
  const int now = static_cast<int>(m_paneAreas.size());
  if (now == n) return 0;
  for (int e = now; e < n; ++e) {
    const std::string& name = favourites[static_cast<std::size_t>(std::max(e - 1, 0))];
    if (!name.empty()) AddPane({name, m_pData, 0, true, true, false, nullptr});
  }
  HandBarsToPanes();
  // The view lists the new panes as its objects again.
  if (views::CZQView* view = OwnView()) {
    view->RemoveAllObjects();
    AttachToView(view, true);
  }
  RecalcLayout(GetObjectRect(), OwnView(), 0);
  return 1;
}

// --- Cursor keys ---

int CCutTechAnalysis::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  if (IsDraggingRange()) {
    // Esc ends the range-bar drag; what it moved so far stays.
    if (key == kNavKeyEscape) EndRangeDrag(true);
    return 1;
  }
  if (m_drag.id != 0) return OnKeyDown(key, static_cast<int>(flags), view);
  // A pane with a selected line study takes the keys first.
  if (CCutBase::OnCursorKey(key, repeat, flags, view) != 0) return 1;
  CDrawTechKLine* pane = m_pData != nullptr ? m_pData->Figure() : nullptr;
  if (pane == nullptr) pane = m_pMainPane;
  if (pane == nullptr) return 0;
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  const bool shift = (flags & childframe::kKeyModifierShift) != 0;
  const int count = GetBarCount();
  const int first = pane->GetStartIndex();
  const int visible = std::max(pane->GetVisibleCount(), 1);
  const bool shown = m_cursorState != 0 && m_cursorBar >= 0;
  int c = m_cursorBar;
  bool move = false;
  switch (key) {
    case kNavKeyLeft:
    case kNavKeyRight: {
      if (shift) {
        PanAllPanes(key == kNavKeyLeft ? -1 : 1, false);
        if (view != nullptr) view->InvalidateObject(this);
        return 1;
      }
      if (count <= 0) return 0;
      m_bKeyCursor = false;
      const int stride = ctrl ? std::max(visible / 4, 1) : 1;
      if (!shown) {
        // The key cursor starts on the bar next to the edge of the visible window.
        SwitchCrossCursor(true);
        c = key == kNavKeyLeft ? pane->GetEndIndex() : first - 1;
        m_cursorState = 1;
      }
      if (key == kNavKeyLeft) {
        c -= stride;
        if (c < 0) {
          c = 0;
          if (first == 0 && shown && m_cursorBar == 0) return 0;
        }
      } else {
        SwitchCrossCursor(true);
        c += stride;
      }
      c = std::clamp(c, 0, count - 1);
      move = true;
      break;
    }
    case kNavKeyHome:
      if (!shown) return OnPageKey(key, static_cast<int>(flags), view);
      c = ctrl ? 0 : first;
      move = true;
      break;
    case kNavKeyEnd:
      if (!shown) return OnPageKey(key, static_cast<int>(flags), view);
      c = ctrl ? count - 1 : pane->GetEndIndex() - 1;
      move = true;
      break;
    case kNavKeyEscape:
      if (!m_zoomStack.empty()) {
        SwitchCrossCursor(false);
        StepZoom(-1, view, false);
        if (view != nullptr) view->InvalidateObject(this);
        return 1;
      }
      // A shown cursor is put away and the key taken; without one the page goes back.
      if (!shown && m_cursorState == 0) {
        SwitchCrossCursor(false);
        return 0;
      }
      HideKeyCursor(view);
      return 1;
    case kNavKeyUp:
    case kNavKeyDown: {
      OnPageKey(key, static_cast<int>(flags), view);
      // The cursor then continues from the bar under the mouse.
      if (shown && IsCrossCursorOn() && m_cursorPoint.x() >= 0) {
        const int bar = pane->BarFromPoint(m_cursorPoint.x(), m_cursorPoint.y(), 1);
        if (bar >= 0 && bar < count) {
          c = bar;
          m_bKeyCursor = true;
          move = true;
        }
      }
      if (!move) return 1;
      break;
    }
    default:
      return OnPageKey(key, static_cast<int>(flags), view);
  }
  if (!move || c < 0 || c >= count) return 1;
  const int firstBefore = pane->GetStartIndex();
  SetCursorBar(c, -1, view);
  const int y = m_pMainPane != nullptr && m_pData != nullptr
                    ? m_pMainPane->ValueToY(m_pData->Bars()[static_cast<std::size_t>(c)].close)
                    : -1;
  MoveCrossCursor(c, y, view);
  if (pane->GetStartIndex() != firstBefore && view != nullptr) view->InvalidateObject(this);
  return 1;
}

}  // namespace charts
