#include "grids/reports/CGridTrendDetail.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "charts/model/AnswerHelpers.h"
#include "foundation/MarketType.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "settings/CurrentStock.h"

namespace grids {

const platform::CRuntimeClass CGridTrendDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CGridTrendDetail>("CGridTrendDetail", &CGridTableDetailBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kTrendDetailRegistered = platform::RegisterRuntimeClass(&CGridTrendDetail::kRuntimeClass);

// A price's distance from the reference, kept inside the 32 bits the texts take (a damaged answer
// can hold any two prices).
std::int32_t ClampedDifference(std::int32_t price, std::int32_t reference) {
  const std::int64_t difference = std::int64_t{price} - reference;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

constexpr int kFieldTime = 11000;
constexpr int kFieldPrice = 11001;
constexpr int kFieldChange = 11002;
constexpr int kFieldBid = 11003;
constexpr int kFieldAsk = 11004;
constexpr int kFieldVolume = 11005;
constexpr int kFieldOpenInterest = 11007;
constexpr int kFieldOpenClose = 11008;

}  // namespace

CGridTrendDetail::CGridTrendDetail(QWidget* host) : CGridTableDetailBase(host, 2) { SetName(kTrendDetailName); }

CGridTrendDetail::~CGridTrendDetail() { FreeRecords(); }

void CGridTrendDetail::FreeRecords() { m_records.clear(); }

void CGridTrendDetail::SetCurrentMarket(const settings::CodeRecord& record) {
  CGridTableDetailBase::SetCurrentMarket(record);
}

void CGridTrendDetail::AdoptStock(const foundation::CStockRecord& stock) {
  CGridTableDetailBase::AdoptStock(stock);
  if (m_stock != nullptr) m_volumeUnit = std::max(1, marketdata::GetVolumeUnit(&m_stock->Code(), 0));
}

void CGridTrendDetail::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (const int field : {kFieldTime, kFieldPrice, kFieldChange}) AddFieldColumn(field);
  const foundation::MarketType marketClass =
      m_stock != nullptr ? foundation::GetMarketClass(m_stock->Code().marketType) : 0;
  if (m_stock != nullptr && marketClass != foundation::kMarketClassForex) {
    for (const int field : {kFieldBid, kFieldAsk, kFieldVolume}) AddFieldColumn(field);
    if (marketClass == foundation::kMarketClassFutures) {
      AddFieldColumn(kFieldOpenInterest);
      AddFieldColumn(kFieldOpenClose);
    }
  }
  if (marketClass == foundation::kMarketClassForex) {
    // Three groups of the three columns, the line style as it was.
    const std::uint32_t style = GetGridStyle();
    SetColumnGroupCount(3);
    SetGridStyle(style);
  }
  CZQGridTable::SetColumnSet(name);
}

childframe::RequestBuffer CGridTrendDetail::MakeDataRequest(std::int8_t tag, int, childframe::StockItemList* stockList,
                                                            childframe::RequestList* requests) {
  if (m_stock == nullptr) return {};
  return detail_texts::BuildDetailRequests(*m_stock, tag, RequestKey(), stockList, requests);
}

void CGridTrendDetail::OnCommData(const CommEvent& event) {
  std::span<const std::byte> answer;
  if (!detail_texts::CompleteAnswer(event, answer) || m_stock == nullptr) return;
  const std::uint16_t type = detail_texts::AnswerType(answer);
  const foundation::MarketType marketClass = foundation::GetMarketClass(m_stock->Code().marketType);
  if (type == 0x0A01) {
    if (marketClass == foundation::kMarketClassHongKong) return;
    std::span<const std::byte> record;
    if (FindStockInAnswer(answer, &record, m_stock.get(), nullptr) >= 0) TakeQuote(record);
    return;
  }
  if (charts::IsPerStockAnswer(answer)) {
    const std::vector<detail::TickRecord> ticks = detail::ReadPerStockTicks(answer, m_stock->Code());
    if (ticks.empty()) return;
    m_volumeUnit = std::max(1, marketdata::GetVolumeUnit(&m_stock->Code(), 0));
    TakePerStockTicks(ticks);
    return;
  }
  if (type != 0x0601 || !IsAnswerForMyStock(answer) || !IsOwnAnswer(answer)) return;
  TakeTickAnswer(answer);
}

void CGridTrendDetail::TakeTickAnswer(std::span<const std::byte> answer) {
  if (m_stock == nullptr) return;
  const std::vector<detail::TickRecord> ticks = detail::ReadTickAnswer(answer);
  if (ticks.empty()) return;
  FreeRecords();
  detail::TickListRules rules;
  rules.type = m_stock->Code().marketType;
  rules.volumeUnit = m_volumeUnit;
  rules.currentMinute = detail_texts::CurrentMinute(rules.type);
  m_records = detail::BuildTickList(ticks, rules, m_lastTotal);
  RebuildPagedRows();
}

bool CGridTrendDetail::TakeQuote(std::span<const std::byte> record) {
  if (m_stock == nullptr) return false;
  const detail_texts::QuoteFields quote = detail_texts::ReadQuote(record, m_stock->Code().marketType);
  if (!quote.valid) return false;
  const foundation::MarketType marketClass = foundation::GetMarketClass(m_stock->Code().marketType);
  const std::uint32_t volume = static_cast<std::uint32_t>(quote.volume);
  const bool withInterest = marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign;
  if (marketClass != foundation::kMarketClassForex) {
    if (volume == m_lastTotal || volume == 0) return false;
    if (withInterest && static_cast<std::int32_t>(m_lastTotal) <= 0) {
      // The first quote after an empty list only sets the base.
      m_lastTotal = volume;
      return false;
    }
  }
  detail::TickRecord tick;
  tick.minute = quote.minute;
  tick.sequence = quote.sequence;
  tick.price = quote.price;
  tick.bid = quote.bid;
  tick.ask = quote.ask;
  if (withInterest) tick.extra = quote.openInterest;
  tick.volume = volume >= m_lastTotal ? volume - m_lastTotal : 0;
  m_lastTotal = volume;
  AppendRecord(tick);
  return true;
}

int CGridTrendDetail::TakePerStockTicks(std::span<const detail::TickRecord> ticks) {
  int added = 0;
  for (const detail::TickRecord& tick : ticks) {
    if (!m_records.empty() && (tick.minute < m_records.back().minute || tick.price == m_records.back().price)) break;
    ++added;
    if (AppendRecord(tick)) break;
  }
  return added;
}

bool CGridTrendDetail::AppendRecord(const detail::TickRecord& tick) {
  m_records.push_back(tick);
  return AppendLiveRow();
}

int CGridTrendDetail::FillRow(int row, int position, int unit, int decimals, std::int32_t reference) {
  const int index = position - GetFixedRowCount();
  if (m_stock == nullptr || index < 0 || index >= static_cast<int>(m_records.size())) return 0;
  detail::TickRecord& tick = m_records[static_cast<std::size_t>(index)];
  const detail::TickRecord* previous = index > 0 ? &m_records[static_cast<std::size_t>(index) - 1] : nullptr;
  const foundation::MarketType type = m_stock->Code().marketType;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);

  std::string time;
  if (!detail_texts::TickTimeText(type, tick, m_lastShownMinute, time)) return 0;
  if (tick.price == 0) tick.price = previous != nullptr ? previous->price : reference;
  const auto dec = static_cast<std::int16_t>(decimals);
  SetFieldText(row, kFieldTime, time, true);
  SetFieldText(row, kFieldPrice, detail_texts::Signed(tick.price, reference, unit, dec), true);
  SetFieldText(row, kFieldChange,
               tick.price != 0 ? detail_texts::Signed(ClampedDifference(tick.price, reference), 0, unit, dec)
                               : detail_texts::Signed(0, 0, unit, dec),
               true);
  SetFieldText(row, kFieldBid, detail_texts::Signed(tick.bid, reference, unit, dec), true);
  SetFieldText(row, kFieldAsk, detail_texts::Signed(tick.ask, reference, unit, dec), true);
  std::string volume = detail_texts::SignedDouble(static_cast<double>(tick.volume), 0, m_volumeUnit, 0);
  if (!volume.empty()) {
    char mark = ' ';
    if (previous != nullptr && tick.price <= previous->bid) {
      mark = '-';
    } else if (previous != nullptr && tick.price >= previous->ask) {
      mark = '+';
    }
    volume[0] = mark;
  }
  SetFieldText(row, kFieldVolume, volume, true);
  if (marketClass == foundation::kMarketClassFutures) {
    if (previous != nullptr) {
      const std::int64_t change = static_cast<std::int64_t>(tick.extra) - previous->extra;
      SetFieldText(row, kFieldOpenInterest,
                   change != 0 ? detail_texts::SignedDouble(static_cast<double>(change), 0, 1, 0) : " ", true);
      SetFieldText(row, kFieldOpenClose, " " + marketdata::TradeNatureText(tick.volume, change, tick.buyer != 0), true);
    } else {
      SetFieldText(row, kFieldOpenInterest, " ", true);
      SetFieldText(row, kFieldOpenClose, " ", true);
    }
  }
  m_lastShownMinute = tick.minute;
  return 1;
}

double CGridTrendDetail::GetSortValue(const detail::TickRecord& record, const detail::TickRecord*, int fieldId) const {
  switch (fieldId) {
    case kFieldTime: return record.minute;
    case kFieldPrice: return record.price;
    case kFieldChange: return static_cast<double>(record.price) - (m_stock != nullptr ? m_stock->PreviousClose() : 0);
    case kFieldBid: return record.bid;
    case kFieldAsk: return record.ask;
    case kFieldVolume: return record.volume;
    case kFieldOpenInterest: return static_cast<std::uint32_t>(record.extra);
    default: return 0;
  }
}

void CGridTrendDetail::SortRecords(int fieldId) {
  const std::vector<detail::TickRecord>& records = m_records;
  SortByKeys(m_records, [&](const detail::TickRecord& record, std::size_t i) {
    return GetSortValue(record, i > 0 ? &records[i - 1] : nullptr, fieldId);
  });
  ShowCurrentPage();
}

}  // namespace grids
