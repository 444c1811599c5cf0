// The intraday cut's requests by mode and its answers: the trend answers that fill the series
// from the first point, the real-time rows and per-instrument items that extend them, and the
// side answers.

#include <QtCore/QTimer>
#include <algorithm>

#include "charts/kline/KLineShared.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/MinuteDay.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "foundation/ServerCapabilities.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/LiveTokens.h"
#include "settings/CMainHost.h"

namespace charts {
namespace {

// The capability bit of the quote server under which the status block's previous close counts.
constexpr std::uint16_t kCapabilityStatusPreClose = 0x4000;
constexpr int kInfoKindIntraday = 96;
constexpr int kRequestDelayMs = childframe::kBatchDeferralMs;

// The size of a per-instrument record (StockCode, i32 item count, items of 24 bytes); 0 when it
// does not fit the bytes.
std::size_t PerStockRecordSize(AnswerBytes record) {
  if (record.size() < 12) return 0;
  std::int32_t items = 0;
  std::memcpy(&items, record.data() + 8, sizeof items);
  if (items < 0 || static_cast<std::uint64_t>(items) > (record.size() - 12) / 24) return 0;
  return 12 + 24 * static_cast<std::size_t>(items);
}

std::int32_t NowField(const TrendDayInfo& day, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, day.nowData.data() + offset, sizeof value);
  return value;
}

}  // namespace

// --- Requests ---

void CCutStockTrend::AddRequest(childframe::RequestList* requests, childframe::RequestBuffer request) {
  if (requests != nullptr && !request.empty()) requests->push_back(std::move(request));
}

childframe::RequestBuffer CCutStockTrend::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                                       childframe::StockItemList& items) {
  return BuildRequests(stock, tag, static_cast<std::uint16_t>(mode), nullptr, &items);
}

childframe::RequestBuffer CCutStockTrend::BuildRequests(const foundation::CStockRecord* stock, std::int8_t tag,
                                                        std::uint16_t type, childframe::RequestList* requests,
                                                        childframe::StockItemList* items) {
  if (stock == nullptr) stock = m_stockRecord.get();
  if (stock == nullptr) return {};
  const foundation::StockCode& code = stock->Code();
  const platform::LiveToken key = RequestKey();
  if (m_nLowerKind == kLowerSecondTrend && !HasStyle(kTrendStyleCompact)) {
    if (requests != nullptr) AddRequest(requests, BuildLineSetRequest(tag, key, code, 2, m_series.LineSet(2)));
    return BuildLineSetRequest(tag, key, code, 1, m_series.LineSet(1));
  }
  if (HasStyle(kTrendStyleTick)) return BuildMinuteRequest(kTrendTicks, tag, key, code);
  const std::uint16_t dayType = GetTrendRequestType(code);
  if (HasStyle(kTrendStyleMultiDay)) {
    if (requests == nullptr) return {};
    m_bAverageFromRatio = dayType == kTrendOfDayRatio ? 1 : 0;
    if (static_cast<int>(m_arrDays.size()) > m_nDayCount) m_arrDays.resize(static_cast<std::size_t>(std::max(0, m_nDayCount)));
    if (m_bRequestToday != 0) AddRequest(requests, BuildDayTrendRequest(dayType, tag, key, code, 0, true));
    for (int d = static_cast<int>(m_arrDays.size()); d < m_nDayCount; ++d) {
      AddRequest(requests, BuildDayTrendRequest(dayType, tag, key, code, -(d + 1), true));
    }
    return {};
  }
  if (HasStyle(kTrendStyleCompact | kTrendStyleHistory)) {
    m_bAverageFromRatio = dayType == kTrendOfDayRatio ? 1 : 0;
    const std::int32_t day = HasStyle(kTrendStyleCompact) ? 0 : m_dayInfo.date;
    return BuildDayTrendRequest(dayType, tag, key, code, day, false);
  }
  switch (type) {
    case kTrendMinutes:
      if (m_nLowerKind == kLowerOpenInterest && requests != nullptr) {
        AddRequest(requests, BuildMinuteRequest(kTrendOpenInterest, tag, key, m_stockRecord->Code()));
      }
      return BuildMinuteRequest(kTrendMinutes, tag, key, code);
    case kTrendOfDay:
    case kTrendOfDayRatio: return BuildMinuteRequest(type, tag, 0, code);
    case kTrendBuySell:
    case kTrendOpenInterest:
    case kTrendTodayEx:
    case kTrendToday: return BuildMinuteRequest(type, tag, key, code);
    default: break;
  }
  // The main request of the full page, with its side requests.
  views::CZQView* view = OwnView();
  if (m_bInfoReceived == 0 && requests != nullptr && view != nullptr && !view->IsEmbedded()) {
    // Under the request's own tag: the answer is taken only as a current one.
    view->GetInfoMenu(stock, static_cast<std::uint8_t>(tag), views::kKindTrend, *requests);
  }
  m_bBuySellSent = 0;
  m_bHoldSent = 0;
  if (m_nLowerKind == kLowerBuySell) {
    AddRequest(requests, BuildMinuteRequest(kTrendBuySell, tag, key, code));
    m_bBuySellSent = 1;
  } else if (m_nLowerKind == kLowerOpenInterest) {
    AddRequest(requests, BuildMinuteRequest(kTrendOpenInterest, tag, key, code));
    m_bHoldSent = 1;
  }
  if (m_bBuySellWanted != 0) m_bBuySellSent = 1;
  if (m_bHoldWanted != 0) m_bHoldSent = 1;
  if (m_nLowerKind != kLowerOpenInterest) AddRequest(requests, BuildMinuteRequest(kTrendOpenInterest, tag, key, code));
  AddOverlayRequests(requests, tag, items);
  if (items != nullptr) items->push_back(stock);
  return BuildMinuteRequest(kTrendTodayEx, tag, key, code);
}

void CCutStockTrend::RequestData() {
  views::CZQView* view = OwnView();
  if (view == nullptr || m_stockRecord == nullptr || settings::GetMainHost() == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  m_requestedDate = MarketDate();
  childframe::RequestList requests;
  childframe::StockItemList items;
  const bool history = HasStyle(kTrendStyleHistory);
  const bool compact = HasStyle(kTrendStyleCompact);
  std::uint32_t flags = 1;
  childframe::RequestBuffer main = BuildRequests(nullptr, tag, 0, &requests, &items);
  if (compact && main.empty()) return;
  if (!main.empty()) requests.insert(requests.begin(), std::move(main));
  if (!compact) {
    if (views::CViewObject* panel = view->GetRightPanelManager()) {
      AddRequest(&requests, panel->BuildRequest(m_stockRecord.get(), tag, 0, items));
    }
  }
  // The page's own request is this cut's (its main object's): it is at the head of the list
  // already and is not asked for a second time.
  if (!compact && !history && !HasStyle(kTrendStyleTick) && HasStyle(kTrendStyleMultiDay)) flags = 2;
  if (history) items.clear();
  else if (!childframe::ContainsStockCode(m_stockRecord.get(), items)) items.push_back(m_stockRecord.get());
  if (requests.empty()) return;
  childframe::SendRequestBatch(tag, requests, items, flags, this);
}

void CCutStockTrend::OnCodeTablesBuilt() {
  if (m_stockRecord == nullptr || HasStyle(kTrendStyleHistory | kTrendStyleMultiDay)) return;
  const std::int32_t date = MarketDate();
  if (date <= 0 || m_requestedDate <= 0 || date == m_requestedDate) return;
  const foundation::CStockRecord* listed = marketdata::FindStock(&m_stockRecord->Code(), false);
  if (listed == nullptr) return;
  // The series of the day before goes; the new day's previous close is the tables' own.
  m_stockRecord->SetPreviousClose(listed->PreviousClose());
  if (ResetForStock(m_stockRecord.get()) == 1) RequestData();
}

void CCutStockTrend::RequestDataLater() {
  // The timer finds the cut through its live token: a cut deleted meanwhile asks nothing, and a
  // newer call replaces the older one.
  static std::uint64_t generation = 0;
  const std::uint64_t mine = ++generation;
  const platform::LiveToken token = RequestKey();
  QTimer::singleShot(kRequestDelayMs, [token, mine] {
    if (mine != generation) return;
    auto* cut = dynamic_cast<CCutStockTrend*>(platform::ResolveLiveToken<CZQBase>(token));
    if (cut != nullptr) cut->RequestData();
  });
}

// --- Answers ---

void CCutStockTrend::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0 || m_stockRecord == nullptr) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (answer.size() < 16) return;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (!IsCurrentAnswer(answer) && !IsLateTodayTrend(answer, type)) return;
  if (TakeOverlayAnswer(answer, view)) return;
  const bool forStock = IsAnswerForStock(answer, nullptr);
  const bool forCut = IsAnswerForMe(answer);
  if ((type == 0x0501 || type == 0x0502) && forStock && TakeInfoMarkers(answer)) {
    Redraw(view);
    return;
  }
  // A history day takes only the answers of that day.
  if (HasStyle(kTrendStyleHistory) && type != kTrendOfDay && type != kTrendOfDayRatio) return;
  switch (type) {
    case 0x0A06:
    case 0x0B09: TakePerStockUpdate(answer, view); return;
    case 0x0B0A:
    case 0x0509: TakeDataSourceBlock(answer); return;
    case 0x0A01:
      TakeOverlayPush(answer, view);
      TakeUpdate(answer, view);
      return;
    case kTrendToday:
    case kTrendTodayEx: {
      if (!forCut || !forStock) return;
      if (HasStyle(kTrendStyleCompact | kTrendStyleMultiDay) && foundation::IsIndexOrOtherStock(m_stockRecord->Code().marketType)) {
        return;
      }
      SetCapacity(m_nPointsPerDay);
      SeriesInstrument instrument = Instrument();
      const bool capability = (foundation::ServerCapabilityWord() & kCapabilityStatusPreClose) != 0;
      if (!m_series.TakeTodayTrend(answer, instrument, m_dayInfo, capability)) return;
      m_stockRecord->SetPreviousClose(instrument.preClose);
      break;
    }
    case kTrendMinutes: {
      if (!forCut || !forStock) return;
      SeriesInstrument instrument = Instrument();
      if (!m_series.TakeMinuteTrend(answer, instrument, m_dayInfo)) return;
      break;
    }
    case kTrendOfDay:
    case kTrendOfDayRatio: TakeDayTrend(answer, view); return;
    case 0x0703:
      if (!forStock || !HasStyle(kTrendStyleMultiDay | kTrendStyleCompactTitle | kTrendStyleCompact)) return;
      if (!m_series.TakeTrend0703(answer, Instrument())) return;
      m_nPrevClose = m_stockRecord->PreviousClose();
      HandOver(0, 0, 0, view);
      Redraw(view);
      return;
    case kTrendTicks: {
      if (!HasStyle(kTrendStyleTick) || !forCut || !forStock) return;
      const int capacity = m_series.Capacity();
      if (!m_series.TakeTickList(answer, Instrument(), m_dayInfo)) return;
      if (capacity != m_series.Capacity()) TellPanesCapacity();
      m_nVolumeUnit = marketdata::GetVolumeUnit(&m_stockRecord->Code(), 0);
      m_nPrevClose = m_stockRecord->PreviousClose();
      HandOver(0, 0, 0, view);
      m_nFirstVisible = -1;
      ApplyTimeWindow(0, view);
      Redraw(view);
      return;
    }
    case kTrendLineSet1:
    case kTrendLineSet2:
      // The line values are not carried by these answers: the lines stay as cleared.
      return;
    case kTrendBuySell:
    case kTrendOpenInterest:
      if (forCut && forStock) TakeSideAnswer(answer, type, view);
      return;
    default: return;
  }
  // Today's trend and the minute trend.
  m_nVolumeUnit = marketdata::GetVolumeUnit(&m_stockRecord->Code(), 0);
  m_nPrevClose = m_stockRecord->PreviousClose();
  HandOver(0, NowField(m_dayInfo, 4), NowField(m_dayInfo, 8), view);
  m_nFirstVisible = -1;
  ApplyTimeWindow(0, view);
  Redraw(view);
}

bool CCutStockTrend::IsLateTodayTrend(AnswerBytes answer, std::uint16_t type) const {
  // A panel of the page that the user switches, or a bar beside a Level-2 page, sends its own
  // batch while the chart's trend is still on its way, and only the newest batch counts as
  // current. Today's trend asked by this cut for the instrument it still shows is right all the
  // same: while the chart holds no point it is taken, so that the chart is not left empty.
  return (type == kTrendToday || type == kTrendTodayEx) && m_series.Count() == 0 && !HasStyle(kTrendStyleHistory) &&
         IsAnswerForMe(answer) && IsAnswerForStock(answer, nullptr);
}

void CCutStockTrend::TakeDayTrend(AnswerBytes answer, views::CZQView* view) {
  if (!IsAnswerForMe(answer) || !IsAnswerForStock(answer, nullptr) ||
      !HasStyle(kTrendStyleCompact | kTrendStyleMultiDay | kTrendStyleHistory) || answer.size() < 140) {
    return;
  }
  TrendDayInfo block;
  std::memcpy(&block.date, answer.data() + 16, 4);
  std::memcpy(&block.preClose, answer.data() + 20, 4);
  std::memcpy(block.nowData.data(), answer.data() + 24, kNowDataBytes);
  std::uint16_t points = 0;
  std::memcpy(&points, answer.data() + 136, 2);
  block.pointCount = static_cast<std::int16_t>(std::min<int>(points, 0x7FFF));
  const std::int32_t recordPreClose = m_stockRecord->PreviousClose();
  std::int32_t fallback = recordPreClose;
  if (block.date != 0 && block.date != MarketDate()) fallback = block.preClose;
  if (HasStyle(kTrendStyleMultiDay)) {
    MergeDayAnswer(block, answer.subspan(140), 20);
    m_nPrevClose = recordPreClose;
  } else {
    m_dayInfo.date = block.date;
    m_dayInfo.pointCount = block.pointCount;
    SetDayTitle(block.date);
    if (!m_series.TakeDayTrend(answer, Instrument(), fallback, m_bAverageFromRatio != 0)) return;
    m_nVolumeUnit = marketdata::GetVolumeUnit(&m_stockRecord->Code(), 0);
    m_nPrevClose = fallback > 0 ? fallback : recordPreClose;
  }
  HandOver(0, 0, 0, view);
  m_nFirstVisible = -1;
  ApplyTimeWindow(0, view);
  Redraw(view);
}

void CCutStockTrend::TakeUpdate(AnswerBytes answer, views::CZQView* view) {
  const foundation::MarketType marketType = m_stockRecord->Code().marketType;
  if (foundation::IsSameMarketClass(marketType, foundation::kMarketClassHongKong) || m_series.Count() < 1) return;
  if (HasStyle(kTrendStyleCompact)) {
    if (settings::GetMainHost() == nullptr) return;
    if (m_dayInfo.date != 0 && m_dayInfo.date != MarketDate()) return;
  }
  const int offset = HasStyle(kTrendStyleMultiDay) ? m_series.Capacity() - m_nPointsPerDay : 0;
  AnswerBytes row;
  if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
  TrendUpdate update;
  if (!ReadRealTimeRow(row, update, &m_dayInfo)) return;
  CRedrawSuspender suspension;
  const int old = m_series.Count();
  const int capacity = m_series.Capacity();
  int t = -1;
  if (HasStyle(kTrendStyleTick)) {
    if (settings::GetMainHost() != nullptr) t = m_series.TakeTickUpdate(update, Instrument());
  } else {
    OnMinuteUpdate(update, update.time + offset, old);
    t = m_series.TakeMinuteUpdate(update, Instrument(), offset, m_bAverageFromRatio != 0);
  }
  if (t < 0) return;
  ++m_updatesTaken;
  if (capacity != m_series.Capacity()) TellPanesCapacity();
  m_nPrevClose = m_stockRecord->PreviousClose();
  HandOver(old - 1, update.high, update.low, view);
  suspension.Release();
  Redraw(view != nullptr ? view : OwnView());
}

void CCutStockTrend::TakePerStockUpdate(AnswerBytes answer, views::CZQView* view) {
  AnswerBytes record;
  if (FindRecordByCode(answer, m_stockRecord->Code(), PerStockRecordSize, &record) < 0) return;
  TrendUpdate update;
  if (!ReadPerStockItem(record, update)) return;
  const int old = m_series.Count();
  if (m_series.TakePerStockUpdate(update, Instrument()) < 0) return;
  ++m_updatesTaken;
  m_nPrevClose = m_stockRecord->PreviousClose();
  HandOver(old - 1, 0, 0, view);
  Redraw(view);
}

void CCutStockTrend::TakeSideAnswer(AnswerBytes answer, std::uint16_t type, views::CZQView* view) {
  const int capacity = m_series.Capacity();
  const bool taken = type == kTrendBuySell ? m_series.TakeBuySell(answer, m_nPointsPerDay)
                                           : m_series.TakeOpenInterest(answer, m_nPointsPerDay);
  if (!taken) return;
  if (capacity != m_series.Capacity()) TellPanesCapacity();
  HandOver(0, 0, 0, view);
  Redraw(view);
}

bool CCutStockTrend::TakeInfoMarkers(AnswerBytes answer) {
  std::vector<foundation::InfoRecordGroup> groups;
  if (foundation::ReadInfoIndexAnswer(kInfoKindIntraday, answer, nullptr, &groups) == 0) return false;
  m_bInfoReceived = 1;
  TakeInfoGroups(std::move(groups), nullptr);
  return true;
}

}  // namespace charts
