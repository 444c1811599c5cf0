// The index intraday cut's cursor: the mouse, the keys and the data window texts of a point.

#include <algorithm>
#include <cstdlib>

#include "charts/trend/CCutMajorIndexTrend.h"
#include "childframe/KeyboardWizard.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/Messages.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr int kIndexCursorDataWindow = 1;
// The small quote box of an index intraday chart: no date item (its time, index, change and
// volume, the cursor values' order).
constexpr std::uint32_t kIndexSmallQuoteKind = 0x1;
constexpr int kIndexCursorEnter = 13;
constexpr int kIndexCursorPageUp = 33;
constexpr int kIndexCursorPageDown = 34;

std::string IndexSignedText(std::int32_t value, std::int32_t reference, std::int32_t unit, int decimals) {
  char text[settings::kValueTextSize] = {};
  settings::FormatSignedValue(value, reference, unit, static_cast<std::int16_t>(decimals), text, 0);
  return text;
}

}  // namespace

std::vector<std::string> CCutMajorIndexTrend::CursorValues(int index) {
  if (m_stockRecord == nullptr || index < 0 || index >= m_day.DataCount() ||
      index >= static_cast<int>(m_day.Records().size()) || index >= static_cast<int>(m_day.Volumes().size())) {
    return {};
  }
  const foundation::StockCode& code = m_stockRecord->Code();
  std::string axis;
  FormatAxisText(axis, index, 0.0, 0);
  const long t = axis.empty() ? 0 : std::strtol(axis.c_str(), nullptr, 10);
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(code.marketType);
  std::string time;
  if (table != nullptr && t / 10000 == table->Head().date % 10000) {
    char text[16];
    std::snprintf(text, sizeof text, "+%02ld:%02ld", (t / 100) % 100, t % 100);
    time = text;
  } else {
    time = IndexSignedText(static_cast<std::int32_t>(t), 0, 1, -8);
  }
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  const int decimals = std::clamp<int>(settings::GetPriceDecimals(code), 0, 6);
  const std::int32_t price = m_day.Records()[static_cast<std::size_t>(index)].price;
  const std::string change =
      price > 0 ? IndexSignedText(price - m_preClose, 0, unit, decimals) : IndexSignedText(0, 0, 0, decimals);
  return {time, IndexSignedText(price, m_preClose, unit, decimals), change,
          IndexSignedText(m_day.Volumes()[static_cast<std::size_t>(index)], 0, 1, 0)};
}

void CCutMajorIndexTrend::SetCursorPoint(int index, int, views::CZQView* view) {
  if (!HasDay() || index >= m_day.DataCount()) return;
  if (index < 0) {
    m_cursorShown = false;
    HideCursor();
    if (CZQDrawObj* box = FloatBox(); box != nullptr && box->IsVisible() && (FloatBoxMode() & kFloatBoxPinned) == 0) {
      box->SetVisibleByte(0);
    }
    if (view != nullptr) view->SetCursorMode(0);
  } else {
    m_cursorShown = true;
  }
  m_cursor = index;
  if (index < 0) return;
  m_trend->MoveCursor(index, view);
  m_volume->MoveCursor(index, view);
  if (view == nullptr) return;
  const std::vector<std::string> values = CursorValues(index);
  if (!values.empty()) view->ShowCursorValues(values, kIndexCursorDataWindow);
  // The small quote box floats over the chart while the cross cursor moves.
  ShowFloatBox(QPoint(), (FloatBoxMode() & kFloatBoxPinned) != 0 ? FloatBoxMode() : kIndexSmallQuoteKind, true);
  if (CZQDrawObj* box = FloatBox(); box != nullptr && IsCrossCursorOn() && !values.empty()) {
    PlaceFloatBox(true, m_trend->GetObjectRect());
    FillFloatBox(values, view);
  }
  std::string text;
  m_valueLabelText = m_trend->GetDataText(text) != 0 ? text : std::string();
  FormatAxisText(m_timeLabelText, index, 0.0, kLabelTime);
  view->InvalidateObject(this);
}

void CCutMajorIndexTrend::MoveCursorTo(int index, views::CZQView* view) {
  if (index == m_cursor) return;
  SetCursorPoint(index, 0, view);
}

int CCutMajorIndexTrend::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  if (m_trend == nullptr) return CCutBase::HitTest(point, view, select, mouseFlags);
  m_activePane = dynamic_cast<CDrawTechKLine*>(GetPaneAtPoint(point));
  if (m_activePane != nullptr && (m_editPane == nullptr || select)) {
    // The point under the mouse, as the drag takes it too.
    const int index = m_activePane->PointFromPosition(point.x(), point.y(), true);
    settings::CSysConfig* config = settings::GetSysConfig();
    const bool crossOn = config != nullptr && config->TestFlags(kCrossCursorOn, 0);
    if (crossOn && index >= 0 && index < m_day.DataCount()) MoveCursorTo(index, view);
  }
  return CCutBase::HitTest(point, view, select, mouseFlags);
}

int CCutMajorIndexTrend::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (m_activePane == nullptr) return 1;
  if (handle < 0) return m_activePane->MoveHandle(handle, point, view);
  const int index = m_activePane->PointFromPosition(point.x(), point.y(), true);
  if (index >= 0 && index < m_day.DataCount() && index != m_cursor) MoveCursorTo(index, view);
  return 1;
}

void CCutMajorIndexTrend::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (m_editPane != nullptr || handle == kWholeHandle) {
    CCutBase::MoveHandleTo(handle, point, view, message);
    return;
  }
  MoveHandle(handle, point, view);
}

Qt::CursorShape CCutMajorIndexTrend::GetHandleCursor(int handle) const {
  if (m_editPane != nullptr) return CCutBase::GetHandleCursor(handle);
  if (handle < 0 && handle != kWholeHandle && m_activePane != nullptr) return m_activePane->GetHandleCursor(handle);
  return Qt::CrossCursor;
}

int CCutMajorIndexTrend::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  if (m_trend == nullptr) return 0;
  // The pane the mouse last went down on takes the key first (a selected line study moves).
  if (m_activePane != nullptr) {
    if (const int answer = m_activePane->OnCursorKey(key, repeat, flags, view)) return answer;
  }
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  const bool shift = (flags & childframe::kKeyModifierShift) != 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool shown = m_cursor >= 0;
  switch (key) {
    case kTrendKeyEscape:
      if (config != nullptr) config->ClearFlags(kCrossCursorOn, 0);
      if (!shown) return CCutBase::OnCursorKey(key, repeat, flags, view);
      SetCursorPoint(-1, 0, view);
      return 1;
    case kIndexCursorEnter:
      if (shift) {
        platform::SendMessage(settings::MainWindowHandle(), platform::kMsgCommand, kIndexInfoCommand, 0);
        return 1;
      }
      if (ctrl) {
        if (!m_info.empty()) OpenInfoBrowser(std::max(0, m_cursor), view);
        return 2;
      }
      return 1;
    case kTrendKeyUp:
    case kTrendKeyDown:
      OnKeyDown(key, static_cast<int>(flags), view);
      return 1;
    default: break;
  }
  const int count = m_day.DataCount();
  const int start = m_trend->GetStartIndex();
  const int visible = m_trend->GetVisibleCount();
  const int end = std::min(start + visible, m_trend->PointCount());
  const int last = std::min(end - 1, count - 1);
  int target = -1;
  if (shown) {
    const int quarter = std::max(1, visible / 4);
    switch (key) {
      case kTrendKeyLeft:
        target = m_cursor - (ctrl ? quarter : 1);
        if (target < 0) {
          if (start == 0) return 0;
          target = 0;
        }
        break;
      case kTrendKeyRight: target = std::min(m_cursor + (ctrl ? quarter : 1), count - 1); break;
      case kTrendKeyHome: target = ctrl ? 0 : start; break;
      case kTrendKeyEnd: target = ctrl ? count - 1 : last; break;
      default: return CCutBase::OnCursorKey(key, repeat, flags, view);
    }
  } else {
    if (count <= 0) return 0;
    switch (key) {
      case kTrendKeyLeft: target = last; break;
      case kTrendKeyRight: target = start; break;
      case kTrendKeyHome: target = start; break;
      case kTrendKeyEnd: target = last; break;
      default: return CCutBase::OnCursorKey(key, repeat, flags, view);
    }
    if ((key == kTrendKeyLeft || key == kTrendKeyRight) && config != nullptr) config->SetFlags(kCrossCursorOn, 0);
  }
  if (target >= 0 && target < count) MoveCursorTo(target, view);
  if (m_trend->GetStartIndex() != start && view != nullptr) {
    m_oldRect = m_rect;
    view->InvalidateObject(this);
  }
  return 1;
}

int CCutMajorIndexTrend::OnKeyDown(int key, int, views::CZQView* view) {
  if (m_trend == nullptr) return 0;
  if (key == kIndexCursorPageUp || key == kIndexCursorPageDown) {
    if (IsLeadingPage() || view == nullptr) return 0;
    foundation::CStockRecord* next = view->StepInstrument(m_stockRecord.get(), key == kIndexCursorPageDown);
    if (next == nullptr || (m_stockRecord != nullptr && next->Code() == m_stockRecord->Code())) return 0;
    if (!ChangeStock(next)) return 0;
    RequestData();
    return 1;
  }
  if (key != kTrendKeyUp && key != kTrendKeyDown) return 0;
  int step = m_widthStep;
  if (step == -1) {
    step = 0;
  } else {
    step += key == kTrendKeyUp ? 1 : -1;
    if (step < 0 || step > kMaxTrendZoomLevel) return 0;
  }
  if (step == m_widthStep) return 0;
  m_widthStep = step;
  m_trend->SetZoomLevel(step, view);
  m_volume->SetZoomLevel(step, view);
  m_oldRect = m_rect;
  if (view != nullptr) view->InvalidateObject(this);
  return 0;
}

}  // namespace charts
