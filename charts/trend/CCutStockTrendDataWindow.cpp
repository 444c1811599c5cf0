// The intraday cut's point times, the page's data window at the cursor point, the window of
// points shown, the minute bars handed to indicator formulas, the statistics of an interval for
// "阶段统计", the view's notices and the past day a history-day cut shows.

#include <QtCore/QDate>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "charts/model/TrendAxisStep.h"
#include "charts/trend/CCutStockTrend.h"
#include "views/CViewObject.h"
#include "formula/compiler/CExpression.h"
#include "foundation/PackedDate.h"
#include "foundation/PacketTypes.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/FormulaHostTable.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr int kWindowIndex = 1;
constexpr int kWindowForex = 0x40;
constexpr int kWindowStock = 2;
constexpr int kWindowOpenInterest = 0x100;
// Dates before this are no dates (the interval then takes the date of its point).
constexpr std::int32_t kFirstStatisticsDate = 19900101;
// A chosen indicator whose style has this bit belongs over the price.
constexpr std::uint32_t kFormulaOverPrice = 0x100;
// The trend painter's state in the title mode: the left scale and a fixed title band.
constexpr std::uint32_t kTitleModeState = 0x20020;
// Notice codes that carry no record.
constexpr int kNoticeIgnoredA = 4118;
constexpr int kNoticeIgnoredB = 4120;
// The cut's styles that take no notices: tick, multi-day and the compact forms.
constexpr std::uint32_t kNoNoticeStyles = kTrendStyleTick | kTrendStyleMultiDay | kTrendStyleCompactTitle | kTrendStyleCompact;

std::string WindowValueText(std::int32_t value, std::int32_t reference, std::int32_t unit, int decimals) {
  char text[settings::kValueTextSize] = {};
  settings::FormatSignedValue(value, reference, unit, static_cast<std::int16_t>(decimals), text, 0);
  return text;
}

// The local date and time parts of calendar seconds; false for none.
bool LocalParts(std::int64_t seconds, std::tm& parts) {
  if (seconds <= 0) return false;
  const auto when = static_cast<std::time_t>(seconds);
  return localtime_r(&when, &parts) != nullptr;
}

// The date `back` weekdays before yyyymmdd (weekends passed over; the servers know the holidays,
// this side does not).
std::int32_t WeekdaysBack(std::int32_t date, int back) {
  QDate day(date / 10000, date / 100 % 100, date % 100);
  if (!day.isValid()) return date;
  while (back > 0) {
    day = day.addDays(-1);
    if (day.dayOfWeek() <= 5) --back;
  }
  return day.year() * 10000 + day.month() * 100 + day.day();
}

}  // namespace

// --- Point times ---

std::int64_t CCutStockTrend::GetPointTime(int position) const {
  if (position < 0 || m_stockRecord == nullptr) return 0;
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  int minute = position;
  std::int32_t date = 0;
  if (HasStyle(kTrendStyleTick)) {
    if (position >= m_series.Count() || position >= m_series.Capacity()) return 0;
    minute = m_series.Points()[static_cast<std::size_t>(position)].spare;
  } else if (HasStyle(kTrendStyleMultiDay)) {
    // Whole days of points one after the other, oldest first; the last is today.
    if (m_nPointsPerDay <= 0 || position >= m_series.Capacity()) return 0;
    const int day = position / m_nPointsPerDay;
    minute = position % m_nPointsPerDay;
    if (day < static_cast<int>(m_arrDays.size())) date = m_arrDays[static_cast<std::size_t>(day)].date;
  }
  foundation::CalendarTime when = 0;
  if (minute < 0 || marketdata::TrendIndexToCTime(when, type, minute, false, 0) == 0) return 0;
  if (date <= 0) return static_cast<std::int64_t>(when);
  std::tm parts{};
  if (!LocalParts(static_cast<std::int64_t>(when), parts)) return 0;
  parts.tm_year = date / 10000 - 1900;
  parts.tm_mon = date / 100 % 100 - 1;
  parts.tm_mday = date % 100;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

// --- Data window ---

std::vector<std::string> CCutStockTrend::CursorDataValues(int position, int& kind) {
  kind = 0;
  const auto at = static_cast<std::size_t>(position);
  if (m_stockRecord == nullptr || position < 0 || position >= m_series.Count() || at >= m_series.Points().size()) {
    return {};
  }
  std::string axis;
  FormatAxisText(axis, position, 0.0, 0);
  long stamp = axis.empty() ? 0 : std::strtol(axis.c_str(), nullptr, 10);
  // The compact forms give hhmm alone: the day is the one shown.
  if (axis.size() == 4) {
    const std::int32_t day = HasStyle(kTrendStyleHistory) && m_dayInfo.date > 0 ? m_dayInfo.date : MarketDate();
    stamp += static_cast<long>(day % 10000) * 10000;
  }
  char clock[16];
  std::snprintf(clock, sizeof clock, "+%02ld:%02ld", stamp / 100 % 100, stamp % 100);
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  const int unit = std::max(1, static_cast<int>(m_fPriceUnit));
  const std::int32_t price = m_series.Points()[at].price;
  const std::string priceText = WindowValueText(price, m_nPrevClose, unit, m_nPriceDecimals);
  const std::string change = price > 0 ? WindowValueText(price - m_nPrevClose, 0, unit, m_nPriceDecimals)
                                       : WindowValueText(0, 0, 0, m_nPriceDecimals);
  const auto valueAt = [at](const std::vector<std::int32_t>& series) { return at < series.size() ? series[at] : 0; };
  const bool index = foundation::IsIndexOrOtherStock(type);
  const int divisor = index || m_nVolumeUnit <= 0 ? 1 : m_nVolumeUnit;
  const std::string volume = WindowValueText(valueAt(m_series.Volumes()) / divisor, 0, 1, 0);
  if (index) {
    kind = kWindowIndex;
    const bool today = stamp / 10000 == MarketDate() % 10000;
    return {today ? std::string(clock) : WindowValueText(static_cast<std::int32_t>(stamp), 0, 1, -8), priceText,
            change, volume};
  }
  const std::string date = WindowValueText(static_cast<std::int32_t>(stamp / 10000), 0, 1, -4);
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassForex)) {
    kind = kWindowForex;
    return {date, clock, priceText, change, volume};
  }
  std::vector<std::string> lines = {date, clock, priceText, change,
                                    WindowValueText(valueAt(m_series.Averages()), m_nPrevClose, unit, m_nPriceDecimals),
                                    volume};
  kind = kWindowStock;
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassFutures)) {
    lines.push_back(WindowValueText(valueAt(m_series.OpenInterest()), 0, 1, 0));
    kind |= kWindowOpenInterest;
  }
  return lines;
}

void CCutStockTrend::FillCursorData(views::CZQView* view) {
  if (view == nullptr || settings::GetMainHost() == nullptr || m_cursorBar < 0) return;
  int kind = 0;
  const std::vector<std::string> lines = CursorDataValues(m_cursorBar, kind);
  if (!lines.empty()) view->ShowCursorValues(lines, kind);
}

// --- Window of points and minute bars ---

void CCutStockTrend::ApplyTimeWindow(int step, views::CZQView* view) {
  const int capacity = m_series.Capacity();
  const int pageSize = std::max(1, TrendAxisStep(m_stockRecord.get()));
  const int pages = (capacity + pageSize - 1) / pageSize;
  const int page = std::max(0, m_nFirstVisible == -1 ? 0 : m_nFirstVisible + step);
  if (page >= std::max(pages, 1) || page == m_nFirstVisible) return;
  m_nFirstVisible = page;
  const int shown = std::clamp(capacity - pageSize * page, 0, capacity);
  for (CDrawTechKLine* pane : {static_cast<CDrawTechKLine*>(m_pTrendFigure), static_cast<CDrawTechKLine*>(m_pVolumeFigure),
                               static_cast<CDrawTechKLine*>(m_pVolumeRatioFigure), static_cast<CDrawTechKLine*>(m_pBuySellFigure),
                               static_cast<CDrawTechKLine*>(m_pTotalHoldFigure), static_cast<CDrawTechKLine*>(m_pSecondTrendFigure)}) {
    if (pane != nullptr) pane->SetBarWidth(page, view, nullptr, shown);
  }
  for (const auto& [code, overlay] : m_mapOverlays) overlay->SetBarWidth(page, view, nullptr, shown);
  m_oldRect = m_rect;
  Redraw(view);
}

int CCutStockTrend::BuildMinuteBars(int count, int first) {
  const int held = std::min(m_series.Capacity(), static_cast<int>(m_series.Points().size()));
  if (held <= 0 || count <= 0 || first < 0) return 0;
  count = std::min(count, held);
  m_minuteBars.resize(static_cast<std::size_t>(count));
  for (int n = first; n < count; ++n) {
    const auto at = static_cast<std::size_t>(n);
    marketdata::DayRecord bar;
    std::string axis;
    FormatAxisText(axis, n, 0.0, 0);
    bar.date = axis.empty() ? 0 : static_cast<std::uint32_t>(std::strtoul(axis.c_str(), nullptr, 10));
    bar.open = bar.high = bar.low = bar.close = m_series.Points()[at].price;
    const std::int32_t volume = at < m_series.Volumes().size() ? m_series.Volumes()[at] : 0;
    bar.volume = volume == kMissingPoint || volume < 0 ? 0 : static_cast<std::uint32_t>(volume);
    m_minuteBars[at] = bar;
  }
  m_dataSource.Prepare(m_minuteBars.data(), count, std::max(1, m_nVolumeUnit), 1, 0,
                       std::max(1, static_cast<int>(m_fPriceUnit)), static_cast<std::int16_t>(m_nPriceDecimals));
  return 1;
}

bool CCutStockTrend::TakeDataSourceBlock(AnswerBytes answer) {
  constexpr std::size_t kBlockKindAt = 16;
  constexpr std::size_t kBlockLengthAt = 32;
  constexpr std::size_t kBlockAt = 36;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if ((type != 0x0B0A && type != 0x0509) || answer.size() < kBlockAt) return false;
  std::int16_t kind = 0;
  std::int32_t length = 0;
  std::memcpy(&kind, answer.data() + kBlockKindAt, sizeof kind);
  std::memcpy(&length, answer.data() + kBlockLengthAt, sizeof length);
  if (kind != 'g' && kind != 'h' && kind != 'i') return false;
  // The length the answer states is taken only as far as the answer holds it.
  if (length <= 0 || static_cast<std::uint64_t>(length) > answer.size() - kBlockAt) return false;
  return m_dataSource.SetSeriesRecord(static_cast<std::uint16_t>(kind), answer.data() + kBlockAt, length);
}

// --- Interval statistics ---

int CCutStockTrend::CalcIntervalStats(IntervalRecord& record, std::int32_t startTime, std::int32_t endTime) {
  if (m_pActivePane == nullptr || m_stockRecord == nullptr) return 0;
  const int count = std::min(m_series.Count(), static_cast<int>(m_series.Points().size()));
  int first = 0;
  int last = -1;
  if (record.startDate == -1 && record.endDate == -1) {
    // The points the active pane shows.
    first = std::max(0, m_pActivePane->FirstVisible());
    last = std::min(first + m_pActivePane->VisibleCount() - 1, count - 1);
  } else {
    const foundation::MarketType type = m_stockRecord->Code().marketType;
    first = marketdata::TimeToTrendIndex(type, startTime);
    last = marketdata::TimeToTrendIndex(type, endTime);
    const std::int32_t today = MarketDate();
    if (HasStyle(kTrendStyleMultiDay) && (record.startDate != record.endDate || record.endDate != today)) {
      if (m_arrDays.empty()) return 0;
      // The day of a date: today after the earlier days, an unknown date the newest earlier day.
      const auto dayOf = [this, today](std::int32_t date) {
        if (date == today) return static_cast<int>(m_arrDays.size());
        for (std::size_t n = 0; n < m_arrDays.size(); ++n) {
          if (m_arrDays[n].date == date) return static_cast<int>(n);
        }
        return static_cast<int>(m_arrDays.size()) - 1;
      };
      first += m_nPointsPerDay * dayOf(record.startDate);
      last += m_nPointsPerDay * dayOf(record.endDate);
    }
    last = std::min(last, count - 1);
  }
  if (first >= count || first < 0 || last < first) return 0;
  const std::int32_t startDate = record.startDate;
  const std::int32_t endDate = record.endDate;
  record = IntervalRecord();
  const auto dateOf = [](std::int64_t seconds) { return seconds > 0 ? foundation::CTimeToDate(seconds) : 0; };
  record.firstTime = GetPointTime(first);
  record.lastTime = GetPointTime(last);
  record.startDate = startDate < kFirstStatisticsDate ? dateOf(record.firstTime) : startDate;
  record.endDate = endDate < kFirstStatisticsDate ? dateOf(record.lastTime) : endDate;
  record.code = m_stockRecord->Code();
  record.first = first;
  record.end = last + 1;
  record.count = last - first + 1;
  const auto& points = m_series.Points();
  const auto priceAt = [&points](int n) { return points[static_cast<std::size_t>(n)].price; };
  const auto valueAt = [](const std::vector<std::int32_t>& series, int n) {
    const std::int32_t value = static_cast<std::size_t>(n) < series.size() ? series[static_cast<std::size_t>(n)] : 0;
    return value == kMissingPoint ? 0 : value;
  };
  record.firstOpen = priceAt(first);
  record.lastClose = priceAt(last);
  const std::int32_t before = first > 0 ? priceAt(first - 1) : 0;
  record.reference = before != 0 ? before : m_nPrevClose;
  int high = first, low = first;
  for (int n = first; n <= last; ++n) {
    const std::int32_t price = priceAt(n);
    if (price > priceAt(high)) high = n;
    if (price < priceAt(low)) low = n;
    const std::int32_t volume = valueAt(m_series.Volumes(), n);
    record.amountSum += static_cast<double>(price) * volume;
    record.volumeSum += volume;
    record.closeSum += valueAt(m_series.Averages(), n);
  }
  record.highest = priceAt(high);
  record.highestTime = GetPointTime(high);
  record.lowest = priceAt(low);
  record.lowestTime = GetPointTime(low);
  if (m_stockRecord->Code().marketType == 0x5600) {
    record.amountSum = 0.0;
    record.volumeSum = 0.0;
  }
  record.amountSum /= 10000.0;
  return 1;
}

// --- Notices of the view ---

int CCutStockTrend::OnPageNotify(int code, std::intptr_t data) {
  const auto* record = reinterpret_cast<const views::ObjectRequestRecord*>(data);
  if (record == nullptr || record->data == 0) return 0;
  TrendViewNotice notice;
  if (record->kind == kNoticeIndicatorChosen) {
    // The formula by its name, in the kind the record gives (indicators first when it gives none).
    const std::string name(reinterpret_cast<const char*>(record->data));
    notice.kind = kNoticeIndicatorChosen;
    for (std::uint8_t kind : {static_cast<std::uint8_t>(record->word), std::uint8_t{1}}) {
      if (kind == 0) continue;
      notice.expression = static_cast<formula::CExpression*>(settings::FindFormula(name, kind));
      if (notice.expression != nullptr) break;
    }
    if (notice.expression == nullptr) return 0;
  } else if (record->kind == kNoticeOverlay) {
    notice.kind = kNoticeOverlay;
    notice.stock = reinterpret_cast<const foundation::CStockRecord*>(record->data);
  } else {
    return 0;
  }
  return OnTrendNotice(code, &notice);
}

int CCutStockTrend::OnViewNotify(int code, std::intptr_t data) {
  return OnTrendNotice(code, reinterpret_cast<const TrendViewNotice*>(data));
}

int CCutStockTrend::OnTrendNotice(int code, const TrendViewNotice* notice) {
  if (HasStyle(kNoNoticeStyles)) return 0;
  if (code == kNoticeCodeRecord) return notice != nullptr ? 1 : 0;
  if (code == kNoticeIgnoredA || code == kNoticeIgnoredB || notice == nullptr) return 0;
  views::CZQView* view = OwnView();
  // The saved indicator names, by pane, as the page file keeps them.
  const CZQMinuteFigure* saved[kSavedPaneCount] = {m_pTrendFigure, m_pVolumeFigure, m_pVolumeRatioFigure,
                                                   m_pBuySellFigure, m_pTotalHoldFigure};
  const auto takeFormula = [&](CZQMinuteFigure* pane, formula::CExpression* expression) {
    auto* figure = dynamic_cast<CDrawTechKLine*>(pane);
    if (figure == nullptr || expression == nullptr) return;
    figure->SelectMainKind(expression->GetName(), expression);
    for (int n = 0; n < kSavedPaneCount; ++n) {
      if (saved[n] == pane) SetPaneFormula(n, expression->GetName(), expression->GetKindByte());
    }
    FeedPaneIndicators(2, view);
  };
  switch (notice->kind) {
    case kNoticeSavedIndicator: takeFormula(notice->pane, notice->expression); break;
    case kNoticeIndicatorChosen: {
      if (notice->expression == nullptr) break;
      CZQMinuteFigure* pane = m_pVolumeFigure;
      if (notice->expression->TestStyle(kFormulaOverPrice) != 0) {
        pane = m_pTrendFigure;
      } else if (m_pLastClickedPane != nullptr &&
                 (m_pLastClickedPane == m_pVolumeRatioFigure || m_pLastClickedPane == m_pBuySellFigure ||
                  m_pLastClickedPane == m_pTotalHoldFigure)) {
        pane = m_pLastClickedPane;
      }
      takeFormula(pane, notice->expression);
      m_nFirstVisible = -1;
      ApplyTimeWindow(0, view);
      break;
    }
    case kNoticeOverlay: {
      if (notice->stock == nullptr || settings::GetMainHost() == nullptr) break;
      const foundation::CStockRecord* stock = marketdata::FindStock(&notice->stock->Code(), false);
      if (AddOverlay(stock != nullptr ? stock : notice->stock, view) == nullptr) break;
      if (view != nullptr) RecalcLayout(m_rect, view, 1);
      RequestData();
      break;
    }
    default: break;
  }
  return 0;
}

void CCutStockTrend::SetDisplayMode(int value) {
  if (value == CCutBase::GetDisplayMode() || m_pTrendFigure == nullptr) return;
  CCutBase::SetDisplayMode(value);
  if (CIndicatorPainterBase* painter = m_pTrendFigure->Painter()) {
    if (value != 0) painter->SetState(kTitleModeState);
    else painter->ClearState(kTitleModeState);
  }
  RecalcLayout(m_rect, OwnView(), 1);
}

// --- History day ---

void CCutStockTrend::SetHistoryDay(const TrendDayInfo* day) {
  if (day == nullptr) {
    m_dayInfo = TrendDayInfo();
    if (m_stockRecord != nullptr && settings::GetMainHost() != nullptr) m_dayInfo.date = MarketDate();
    return;
  }
  // The series are emptied first; the day's record then stays as given.
  ResetForStock(m_stockRecord.get());
  std::int32_t date = day->date;
  if (date < 0) date = WeekdaysBack(MarketDate(), -date);
  m_dayInfo.date = date;
  m_dayInfo.preClose = day->preClose;
  m_dayInfo.nowData = day->nowData;
  m_dayInfo.pointCount = day->pointCount;
  SetDayTitle(date);
}

}  // namespace charts
