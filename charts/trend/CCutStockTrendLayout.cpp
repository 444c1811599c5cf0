// The intraday cut's layout (the panes of each lower kind, their painter states and the two
// dividers), its cursor point and the cursor keys, and the keys that step the lower kind.

#include <algorithm>

#include "charts/trend/CCutStockTrend.h"
#include "childframe/KeyboardWizard.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/FormulaHostTable.h"

namespace charts {
namespace {

// Painter states the layout writes: the time axis under the pane, with the title line, the top
// margin, plain values on the percentage scale, the value scale and the overlaid open interest.
constexpr std::uint32_t kLayoutTimeAxis = 0x88080;
constexpr std::uint32_t kLayoutAxisAndTitle = 0xA8080;
constexpr std::uint32_t kLayoutTopMargin = 0x20000;
constexpr std::uint32_t kLayoutPlainPercent = 0x2000000;
constexpr std::uint32_t kLayoutValueScale = 0x10;
constexpr std::uint32_t kLayoutOverlaidHold = 0x2000440;
constexpr std::uint32_t kLayoutSecondTrend = 0x10880C0;
constexpr std::uint32_t kLayoutTrendAbove = 0x200000;
constexpr std::uint32_t kLayoutOptionAxisRight = 0x800;
constexpr int kLayoutKeyEnter = 13;
// The formula kind of the indicators, which a typed name is looked up in.
constexpr std::uint8_t kIndicatorFormulaKind = 1;
constexpr int kLayoutKeyDelete = 46;
constexpr int kLayoutKeyNumStar = 106;
constexpr int kLayoutKeyPeriod = 190;
constexpr int kLayoutKeyNumSlash = 111;
constexpr int kLayoutKeySlash = 191;
constexpr int kLayoutKeyPageUp = 33;
constexpr int kLayoutKeyPageDown = 34;
constexpr int kLayoutKeyTab = 9;
constexpr int kLayoutKeyAlt = 18;
constexpr int kLayoutKeyF1 = 112;
constexpr int kLayoutKeyF2 = 113;
// Down adds earlier days up to this many.
constexpr int kLayoutMostDaysByKey = 9;

// Clears, then sets, painter state bits of a pane; nothing for a missing pane.
void ChangeState(CZQMinuteFigure* pane, std::uint32_t clear, std::uint32_t set) {
  if (pane == nullptr || pane->Painter() == nullptr) return;
  pane->Painter()->ClearState(clear);
  pane->Painter()->SetState(set);
}

// The height a pane keeps of `total` when it had `old` of `whole` before, in single precision as
// the panes were measured; `fallback` when there is nothing to keep.
int KeptHeight(int total, int old, int whole, int fallback) {
  if (old <= 0 || whole <= 0) return fallback;
  return static_cast<int>(static_cast<float>(total) * (static_cast<float>(old) / static_cast<float>(whole)));
}

bool AxisOnRight() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(kLayoutOptionAxisRight, 0);
}

}  // namespace

bool CCutStockTrend::IsFuturesOrForeign() const {
  if (m_stockRecord == nullptr) return false;
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  return foundation::IsSameMarketClass(type, foundation::kMarketClassFutures) ||
         foundation::IsSameMarketClass(type, foundation::kMarketClassForeign);
}

int CCutStockTrend::LayoutKind() const {
  // Without its pane the open-interest kind lays out as the volume kind.
  if (m_nLowerKind == kLowerOpenInterest && m_pTotalHoldFigure == nullptr) return kLowerVolume;
  if (m_nLowerKind < kLowerVolume || m_nLowerKind > kLowerNewsList) return kLowerVolume;
  return m_nLowerKind;
}

int CCutStockTrend::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  const bool keep = mode != 0;
  const bool compact = HasStyle(kTrendStyleCompact);
  const bool futures = IsFuturesOrForeign();
  const int kind = LayoutKind();
  // The title of a compact cut takes the first line.
  const int titleBand = compact ? 18 : 0;
  const QRect area(rect.x(), rect.y() + titleBand, rect.width(), std::max(0, rect.height() - titleBand));
  const int total = area.height();
  CZQMinuteFigure* news = IsNewsPaneAllowed() ? m_pNewsListFigure : nullptr;
  const QRect oldTrend = m_pTrendFigure != nullptr ? m_pTrendFigure->GetObjectRect() : QRect();
  const QRect oldVolume = m_pVolumeFigure != nullptr ? m_pVolumeFigure->GetObjectRect() : QRect();
  CZQMinuteFigure* bottom = nullptr;
  int trendHeight = 0, volumeHeight = 0;
  if (kind == kLowerVolume) {
    trendHeight = keep && !oldTrend.isEmpty()
                      ? KeptHeight(total, oldTrend.height(), oldTrend.united(oldVolume).height(), total / 3 * 2)
                      : total / 3 * 2;
    volumeHeight = std::max(0, total - trendHeight - 1);
  } else {
    QRect whole;
    for (CZQMinuteFigure* pane : {static_cast<CZQMinuteFigure*>(m_pVolumeRatioFigure),
                                  static_cast<CZQMinuteFigure*>(m_pTrendFigure),
                                  static_cast<CZQMinuteFigure*>(m_pBuySellFigure), static_cast<CZQMinuteFigure*>(m_pTotalHoldFigure),
                                  static_cast<CZQMinuteFigure*>(m_pSecondTrendFigure), news}) {
      if (pane != nullptr) whole = whole.united(pane->GetObjectRect());
    }
    trendHeight = keep && !oldTrend.isEmpty() ? KeptHeight(total, oldTrend.height(), whole.height(), total / 2)
                                              : total / 2;
    volumeHeight = keep && !oldVolume.isEmpty() ? KeptHeight(total, oldVolume.height(), whole.height(), total / 4)
                                                : total / 4;
    bottom = kind == kLowerNewsList ? news : PaneOfKind(kind);
    if (bottom == m_pVolumeFigure) bottom = nullptr;
  }
  trendHeight = std::clamp(trendHeight, 0, total);
  const QRect trendRect(area.x(), area.y(), area.width(), trendHeight);
  const int volumeTop = area.y() + trendHeight + (kind == kLowerVolume ? 1 : 0);
  volumeHeight = std::clamp(volumeHeight, 0, area.bottom() + 1 - volumeTop);
  const QRect volumeRect(area.x(), volumeTop, area.width(), volumeHeight);
  const QRect bottomRect(area.x(), volumeTop + volumeHeight, area.width(),
                         std::max(0, area.bottom() + 1 - volumeTop - volumeHeight));

  // Shown: the trend, the volume and the kind's own pane; the open interest lies over the
  // volume bars of a futures or foreign instrument in kinds 48 and 53.
  const bool holdOverVolume = !compact && futures && (kind == kLowerVolume || kind == kLowerNewsList);
  for (CZQMinuteFigure* pane :
       {static_cast<CZQMinuteFigure*>(m_pVolumeRatioFigure), static_cast<CZQMinuteFigure*>(m_pBuySellFigure),
        static_cast<CZQMinuteFigure*>(m_pTotalHoldFigure), static_cast<CZQMinuteFigure*>(m_pNewsListFigure),
        static_cast<CZQMinuteFigure*>(m_pSecondTrendFigure)}) {
    if (pane == nullptr) continue;
    const bool shown = pane == bottom || (pane == m_pTotalHoldFigure && holdOverVolume);
    pane->SetVisibleByte(shown ? 1 : 0);
    if (pane == bottom) pane->SetRectInView(bottomRect, view);
    if (pane == m_pTotalHoldFigure && holdOverVolume) pane->SetRectInView(volumeRect, view);
  }
  if (m_pTotalHoldFigure != nullptr) m_pTotalHoldFigure->SetOverVolume(holdOverVolume);
  if (m_pTrendFigure != nullptr) {
    m_pTrendFigure->SetVisibleByte(1);
    m_pTrendFigure->SetRectInView(trendRect, view);
  }
  for (const auto& [code, overlay] : m_mapOverlays) overlay->SetRectInView(trendRect, view);
  if (m_pVolumeFigure != nullptr) {
    m_pVolumeFigure->SetVisibleByte(1);
    m_pVolumeFigure->SetRectInView(volumeRect, view);
  }
  m_pLowerFigure = bottom != nullptr ? bottom : m_pVolumeFigure;
  if (m_pNewsListFigure != nullptr) m_pNewsListFigure->ShowWindow(bottom != m_pNewsListFigure);
  ApplyPainterStates(kind, view);

  // The first divider moves the trend and volume edge; it is linked afresh on every layout so
  // that a kind that empties it does not leave it dead for the next one.
  if (CDrawHorzSplitter* first = m_dividers[0]) {
    first->ResetLinks();
    if (kind != kLowerOpenInterest && m_pTrendFigure != nullptr && m_pVolumeFigure != nullptr) {
      first->AddUpperPane(m_pTrendFigure->GetId());
      first->AddLowerPane(m_pVolumeFigure->GetId());
    }
    first->SetRectInView(QRect(area.x(), trendRect.y() + trendRect.height(), area.width() - m_bPaneRightMargin,
                               kDividerHeight),
                         nullptr);
  }
  if (CDrawHorzSplitter* second = m_dividers[1]) {
    second->ResetLinks();
    if (kind != kLowerVolume && kind != kLowerOpenInterest && m_pVolumeFigure != nullptr) {
      second->AddUpperPane(m_pVolumeFigure->GetId());
      if (bottom != nullptr) second->AddLowerPane(bottom->GetId());
      second->SetRectInView(
          QRect(area.x(), volumeRect.y() + volumeRect.height(), area.width() - m_bPaneRightMargin, kDividerHeight),
          nullptr);
    }
  }
  HandOver(0, 0, 0, nullptr);
  CCutBase::RecalcLayout(rect, view, mode);
  m_oldRect = m_rect;
  Redraw(view);
  return 1;
}

void CCutStockTrend::ApplyPainterStates(int kind, views::CZQView* view) {
  const bool compact = HasStyle(kTrendStyleCompact);
  const bool futures = IsFuturesOrForeign();
  CZQMinuteFigure* trend = m_pTrendFigure;
  CZQMinuteFigure* volume = m_pVolumeFigure;
  CZQMinuteFigure* ratio = m_pVolumeRatioFigure;
  CZQMinuteFigure* buySell = m_pBuySellFigure;
  CZQMinuteFigure* second = m_pSecondTrendFigure;
  CZQMinuteFigure* hold = m_pTotalHoldFigure;
  CZQMinuteFigure* news = m_pNewsListFigure;
  if (kind == kLowerVolume) {
    if (compact) {
      ChangeState(trend, 0, kLayoutPlainPercent);
      ChangeState(volume, kLayoutTimeAxis, 0);
    } else if (view != nullptr && view->IsEmbedded()) {
      if (AxisOnRight()) ChangeState(trend, kLayoutTimeAxis, kLayoutPlainPercent);
      else ChangeState(trend, kLayoutTimeAxis | kLayoutPlainPercent, 0);
      ChangeState(volume, kLayoutTimeAxis, 0);
    } else if (AxisOnRight()) {
      ChangeState(trend, 0, kLayoutPlainPercent);
    } else {
      ChangeState(trend, kLayoutPlainPercent, 0);
    }
    ChangeState(volume, 0, compact ? kLayoutPlainPercent : kLayoutTimeAxis);
    if (!compact && futures) ChangeState(hold, kLayoutValueScale, kLayoutOverlaidHold | kLayoutTimeAxis);
    else ChangeState(hold, kLayoutTimeAxis, 0);
    for (CZQMinuteFigure* pane : {ratio, buySell, second}) ChangeState(pane, kLayoutTimeAxis, 0);
    return;
  }
  const std::uint32_t b = compact && (kind == kLowerBuySell || kind == kLowerNewsList) ? kLayoutTimeAxis
                                                                                      : kLayoutAxisAndTitle;
  switch (kind) {
    case kLowerBuySell:
      for (CZQMinuteFigure* pane : {second, hold}) ChangeState(pane, b, 0);
      ChangeState(volume, b, kLayoutTopMargin);
      ChangeState(ratio, b, 0);
      ChangeState(buySell, 0, b);
      break;
    case kLowerVolumeRatio:
      ChangeState(volume, kLayoutAxisAndTitle, kLayoutTopMargin);
      ChangeState(ratio, 0, b);
      for (CZQMinuteFigure* pane : {buySell, hold}) ChangeState(pane, b, 0);
      break;
    case kLowerOpenInterest:
      ChangeState(volume, kLayoutAxisAndTitle, 0);
      ChangeState(hold, 0, b);
      ChangeState(volume, b, kLayoutTopMargin);
      for (CZQMinuteFigure* pane : {buySell, ratio}) ChangeState(pane, b, 0);
      break;
    case kLowerSecondTrend:
      ChangeState(volume, kLayoutAxisAndTitle, 0);
      ChangeState(second, b, kLayoutSecondTrend);
      for (CZQMinuteFigure* pane : {buySell, ratio}) ChangeState(pane, b, 0);
      break;
    case kLowerNewsList:
      ChangeState(second, b, 0);
      if (futures) ChangeState(hold, kLayoutValueScale, kLayoutOverlaidHold | b);
      else ChangeState(hold, b, 0);
      ChangeState(volume, b, (compact ? 0 : kLayoutTimeAxis) | kLayoutTopMargin);
      ChangeState(ratio, b, 0);
      ChangeState(news, 0, b);
      break;
    default: break;
  }
  ChangeState(trend, 0, kLayoutTrendAbove);
}

// --- The cursor point ---

void CCutStockTrend::SetCursorPoint(int index, int y, views::CZQView* view) {
  if (HasStyle(kTrendStyleCompact)) return;
  if (index >= m_series.Count()) index = m_series.Count() - 1;
  if (index < 0) {
    m_cursorBar = -1;
    if (m_floatBox != nullptr) m_floatBox->SetVisibleByte(0);
    HideCursor();
    if (view != nullptr) {
      // The view's data window and tips go with the cursor point.
      view->SetCursorMode(0);
      view->InvalidateObject(this);
    }
    return;
  }
  if (m_cursorState == 0) m_cursorState = 1;
  m_cursorBar = index;
  if (CZQMinuteFigure* lower = m_pLowerFigure) {
    if (lower == m_pVolumeRatioFigure) m_pVolumeRatioFigure->SetCursorPoint(index, view, nullptr);
    if (lower == m_pBuySellFigure) m_pBuySellFigure->SetCursorPoint(index, view, nullptr);
  }
  if (m_pTotalHoldFigure != nullptr) m_pTotalHoldFigure->SetCursorPoint(index, view, nullptr);
  if (m_pTrendFigure != nullptr) m_pTrendFigure->MoveCursor(index, view);
  if (m_pVolumeFigure != nullptr) m_pVolumeFigure->MoveCursor(index, view);
  for (const auto& [code, overlay] : m_mapOverlays) overlay->MoveCursor(index, view);
  QPoint point;
  if (GetValuePoint(index, point, m_pTrendFigure) != 0) {
    MoveCursorTo(QPoint(point.x(), y >= 0 ? y : point.y()), view);
  }
  // The small quote box shows the minute while the cross cursor is on.
  if (m_floatBox != nullptr && m_pTrendFigure != nullptr) {
    ShowFloatBox(point, SmallQuoteKind(), true);
    if (m_floatBox != nullptr && m_floatBox->IsVisible()) {
      PlaceFloatBox(true, m_pTrendFigure->GetObjectRect());
      FillFloatBox(SmallQuoteValues(index), view);
    }
  }
  FillCursorData(view);
  if (view != nullptr) view->InvalidateObject(this);
}

int CCutStockTrend::GetValuePoint(int position, QPoint& point, CZQMinuteFigure* pane) const {
  // Only points the series holds; one past the last would read beyond it.
  if (pane == nullptr || OwnView() == nullptr || position < 0 || position >= m_series.Count()) return 0;
  double value = 0.0;
  const auto at = static_cast<std::size_t>(position);
  if (pane == m_pTrendFigure) value = m_series.Points()[at].price;
  else if (pane == m_pVolumeFigure && at < m_series.Volumes().size()) value = m_series.Volumes()[at];
  else if (pane == m_pVolumeRatioFigure && at < m_series.Ratios().size()) value = m_series.Ratios()[at];
  else if (pane == m_pBuySellFigure && at < m_series.BuySums().size()) value = m_series.BuySums()[at];
  const auto* figure = dynamic_cast<const CDrawTechKLine*>(pane);
  if (figure == nullptr) return 0;
  int y = figure->ValueToY(value);
  if (pane == m_pTrendFigure) {
    // The price pane draws over its own range around the previous close.
    double bottom = 0.0, top = 0.0, scale = 0.0;
    m_pTrendFigure->DrawingRange(bottom, top, scale);
    y = figure->YOfValue(value, bottom, top);
  }
  point = QPoint(static_cast<int>(figure->GetPointX(position)), y);
  return 1;
}

// --- Keys ---

int CCutStockTrend::TakeTypedFormula() {
  // What was typed and named no instrument: an indicator's name goes onto the pane it belongs to,
  // as a formula chosen from the lists would.
  settings::ViewRequestBlock& request = settings::CurrentRequest();
  if (request.text.empty()) return 0;
  auto* expression = static_cast<formula::CExpression*>(settings::FindFormula(request.text, kIndicatorFormulaKind));
  if (expression == nullptr) return 0;
  request.text.clear();
  TrendViewNotice notice;
  notice.kind = kNoticeIndicatorChosen;
  notice.expression = expression;
  OnTrendNotice(0, &notice);
  return 1;
}

int CCutStockTrend::OnCursorKey(int key, int, std::uint32_t flags, views::CZQView* view) {
  if (m_pTrendFigure == nullptr) return 0;
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  const bool shift = (flags & childframe::kKeyModifierShift) != 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool shown = m_cursorState != 0 && m_cursorBar >= 0;
  const int count = m_series.Count();
  const int start = m_pTrendFigure->GetStartIndex();
  const int visible = m_pTrendFigure->GetVisibleCount();
  switch (key) {
    case kTrendKeyEscape:
      // A page scroll that still waits is finished first and keeps the cursor.
      if (FinishPageScrolls()) return 1;
      if (config != nullptr) config->ClearFlags(kCrossCursorOn, 0);
      if (!shown) return 0;
      SetCursorPoint(-1, -1, view);
      return 1;
    case kLayoutKeyDelete:
      // Delete removes every overlay and asks again.
      RemoveOverlays(kAllOverlays, true);
      Redraw(view);
      return 1;
    case kLayoutKeyEnter: return TakeTypedFormula();
    default: break;
  }
  if ((key == kTrendKeyLeft || key == kTrendKeyRight) && shift) {
    for (const auto& pane : m_panes) {
      if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane.get())) figure->PageScroll(key == kTrendKeyLeft ? -1 : 1, false);
    }
    SetCursorPoint(-1, -1, view);
    return 1;
  }
  const bool arrow = key == kTrendKeyLeft || key == kTrendKeyRight;
  // Without a cursor End and Home (and every key the cursor does not use) go on to the cut's
  // own keys.
  if (!shown && !arrow) return OnKeyDown(key, static_cast<int>(flags), view);
  if (count <= 0) return 0;
  int target = -1;
  if (shown) {
    if (!StepTrendCursor(key, ctrl, m_cursorBar, start, visible, count - 1, target)) {
      return key == kTrendKeyLeft ? 0 : OnKeyDown(key, static_cast<int>(flags), view);
    }
  } else {
    target = key == kTrendKeyLeft ? std::min(start + visible, count) - 1 : start;
    if (config != nullptr) config->SetFlags(kCrossCursorOn, 0);
  }
  SetCursorPoint(std::clamp(target, 0, count - 1), -1, view);
  return 1;
}

int CCutStockTrend::OnKeyDown(int key, int flags, views::CZQView* view) {
  if (settings::GetMainHost() == nullptr) return 0;
  if (key == kLayoutKeyPageUp || key == kLayoutKeyPageDown) return PageToAdjacent(key == kLayoutKeyPageDown, view);
  if (key == kLayoutKeyF1 || key == kLayoutKeyF2) {
    // The page opens the detail table: the ticks (F1) or the price table (F2).
    TrendPageRequest request;
    request.command = settings::OrvOpenDetailReportMessage();
    request.detail = key == kLayoutKeyF1 ? kTrendDetailTicks : kTrendDetailPrices;
    request.cut = this;
    request.stock = m_stockRecord.get();
    AskTrendPage(view, request);
    return 1;
  }
  if (key == kLayoutKeyTab || key == kLayoutKeyAlt || key == kTrendKeyUp || key == kTrendKeyDown) {
    return OnDayKey(key, flags);
  }
  const bool forward = key == kTrendKeyEnd || key == kLayoutKeyNumStar || key == kLayoutKeyPeriod;
  const bool back = key == kTrendKeyHome || key == kLayoutKeyNumSlash || key == kLayoutKeySlash;
  if (!forward && !back) return 0;
  if (HasStyle(kTrendStyleTick) || m_stockRecord == nullptr) return 1;
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassForex) ||
      foundation::IsSameMarketClass(type, foundation::kMarketClassForeign) || view == nullptr) {
    return 1;
  }
  const int next = NextLowerKind(m_nLowerKind, forward,
                                 foundation::IsSameMarketClass(type, foundation::kMarketClassFutures));
  SetLowerKind(next, false);
  m_bBuySellWanted = next == kLowerBuySell ? 1 : 0;
  m_bHoldWanted = next == kLowerOpenInterest ? 1 : 0;
  if (next == kLowerBuySell || next == kLowerOpenInterest) RequestData();
  return 1;
}

int CCutStockTrend::OnDayKey(int key, int command) {
  switch (key) {
    case kLayoutKeyTab:
      // Ticks and minutes in turn, one day, the volume below.
      if (HasStyle(kTrendStyleHistory)) return 1;
      if (HasStyle(kTrendStyleMultiDay)) OnCommand(kCmdOneDay, 0);
      if (HasStyle(kTrendStyleTick)) RemoveStyle(kTrendStyleTick);
      else AddStyle(kTrendStyleTick);
      SetLowerKind(kLowerVolume, false);
      ResetForStock(m_stockRecord.get());
      RemoveOverlays(kAllOverlays, false);
      RequestData();
      return 1;
    case kLayoutKeyAlt: {
      const auto day = static_cast<std::uint32_t>(command);
      if (day != kCmdOneDay && (day <= kCmdDaysBase || day > kCmdDaysLast)) return 0;
      if (day != kCmdOneDay) AddStyle(kTrendStyleMultiDay);
      OnCommand(day, 0);
      RemoveStyle(kTrendStyleTick);
      RequestData();
      return 0;
    }
    case kTrendKeyUp:
      // One earlier day fewer; from one day back to today alone.
      if (m_nDayCount >= 2) {
        AddStyle(kTrendStyleMultiDay);
        OnCommand(kCmdDaysBase + static_cast<std::uint32_t>(m_nDayCount - 1), 0);
      } else if (HasStyle(kTrendStyleMultiDay)) {
        OnCommand(kCmdOneDay, 0);
        RequestData();
      }
      return 0;
    case kTrendKeyDown:
      if (!HasStyle(kTrendStyleMultiDay)) m_nDayCount = 0;
      if (m_nDayCount >= kLayoutMostDaysByKey) return 0;
      AddStyle(kTrendStyleMultiDay);
      OnCommand(kCmdDaysBase + static_cast<std::uint32_t>(m_nDayCount + 1), 0);
      RequestData();
      return 0;
    default: return 0;
  }
}

int CCutStockTrend::PageToAdjacent(bool forward, views::CZQView* view) {
  // A history day pages through its own window, which is not there yet.
  if (view == nullptr || HasStyle(kTrendStyleHistory)) return 0;
  foundation::CStockRecord* next = view->StepInstrument(m_stockRecord.get(), forward);
  if (next == nullptr) return 0;
  if (HasStyle(kTrendStyleMultiDay)) {
    // The same earlier days of the next instrument, asked for at once with today.
    const int days = m_nDayCount;
    ChangeStock(next);
    AddStyle(kTrendStyleMultiDay);
    m_nDayCount = days;
    m_bRequestToday = 1;
    RequestData();
    return 1;
  }
  ChangeStock(next);
  if (view->IsEmbedded()) return 1;
  // Paging on quickly asks once, for the instrument paged to last.
  RequestDataLater();
  return 1;
}

int NextLowerKind(int kind, bool forward, bool futures) {
  if (forward) {
    switch (kind) {
      case kLowerVolume: return futures ? kLowerOpenInterest : kLowerBuySell;
      case kLowerOpenInterest: return kLowerBuySell;
      case kLowerBuySell: return kLowerNewsList;
      case kLowerNewsList: return kLowerVolumeRatio;
      case kLowerVolumeRatio: return kLowerVolume;
      default: return kind;
    }
  }
  switch (kind) {
    case kLowerVolume: return kLowerVolumeRatio;
    case kLowerVolumeRatio: return kLowerBuySell;
    case kLowerBuySell: return kLowerNewsList;
    case kLowerNewsList: return futures ? kLowerOpenInterest : kLowerVolume;
    case kLowerOpenInterest: return kLowerVolume;
    default: return kind;
  }
}

}  // namespace charts
