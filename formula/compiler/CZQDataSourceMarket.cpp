// The market services of CZQDataSource: ex-rights adjustment, finance and real-time quote values,
// sector membership, the trading link, and index (or other instrument) bars aligned to the bars of
// the instrument being calculated.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formula/compiler/CZQDataSource.h"
#include "foundation/CStockRecord.h"
#include "foundation/PackedDate.h"

namespace formula {
namespace {

constexpr std::uint32_t kMarketMissingWord = 0x7FFFFFFF;

// A rounded price or amount word, held inside the 32-bit range (the missing marker excluded).
std::int32_t RoundToWord(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::round(value);
  return static_cast<std::int32_t>(std::clamp(rounded, -2147483647.0, 2147483646.0));
}

std::uint32_t RoundToVolume(double value) {
  if (!std::isfinite(value) || value <= 0.0) return 0;
  return static_cast<std::uint32_t>(std::min(std::round(value), 4294967295.0));
}

}  // namespace

void ClearRequestBlock(HostRequestBlock& block) { block = HostRequestBlock(); }

void ResetRequestBlock(HostRequestBlock& block, std::uint16_t kind) {
  block = HostRequestBlock();
  block.kind = kind;
}

// ---- Ex-rights --------------------------------------------------------------------------------

void CZQDataSource::FetchExRights() {
  const foundation::StockCode code = GetStockCode();
  const auto* items = reinterpret_cast<const marketdata::ExRightsItems*>(Query(&code, kQueryExRights));
  if (items == nullptr) return;
  // Copied: the host's items change when its data are reloaded.
  m_exRights.clear();
  for (const std::unique_ptr<marketdata::ExRightsItem>& item : *items) {
    if (item != nullptr) m_exRights.push_back(*item);
  }
}

std::int32_t CZQDataSource::AdjustBar(marketdata::DayRecord& bar) const {
  const bool forward = TestFlag(kSourceForwardAdjust) != 0;
  if (!forward && TestFlag(kSourceBackwardAdjust) == 0) return 0;
  const double unit = m_priceUnit > 0.0 ? m_priceUnit : 1.0;
  std::int32_t* prices[4] = {&bar.open, &bar.high, &bar.low, &bar.close};
  double price[4];
  for (int k = 0; k < 4; ++k) price[k] = *prices[k] / unit;
  double volume = bar.volume;
  double amount = bar.amount;
  bool changed = false;

  // Forward: the events after the bar, oldest first, carry its prices to today's basis.
  // Backward: the events up to the bar, newest first, are undone to carry its prices back to the
  // basis before the first event.
  const std::size_t n = m_exRights.size();
  for (std::size_t step = 0; step < n; ++step) {
    const marketdata::ExRightsItem& item = m_exRights[forward ? step : n - 1 - step];
    if (item.inUse != 1) continue;
    const auto itemDate = static_cast<std::uint32_t>(item.date);
    const std::uint32_t barDate = marketdata::DayOfDateKey(bar.date);
    if (forward ? !(itemDate > barDate) : !(itemDate <= barDate)) continue;
    const double ratio = item.divisor;
    const double addend = item.addend;
    for (double& p : price) p = forward ? (ratio != 0.0 ? (p + addend) / ratio : p + addend)
                                        : (ratio != 0.0 ? p * ratio - addend : p - addend);
    if (ratio != 0.0) {
      volume = forward ? volume * ratio : volume / ratio;
      amount = forward ? amount * ratio : amount / ratio;
    }
    changed = true;
  }
  if (!changed) return 1;
  for (int k = 0; k < 4; ++k) {
    if (static_cast<std::uint32_t>(*prices[k]) != kMarketMissingWord) *prices[k] = RoundToWord(price[k] * unit);
  }
  if (bar.volume != kMarketMissingWord) bar.volume = RoundToVolume(volume);
  if (static_cast<std::uint32_t>(bar.amount) != kMarketMissingWord) bar.amount = RoundToWord(amount);
  return 1;
}

void CZQDataSource::AdjustPrice(const marketdata::ExRightsItem* item, double* price) {
  if (item == nullptr || price == nullptr) return;
  const double ratio = item->divisor;
  *price = ratio != 0.0 ? (item->addend + *price) / ratio : *price + item->addend;
}

std::int32_t CZQDataSource::AdjustScaled(const marketdata::ExRightsItem* item, std::int32_t* value,
                                         std::int32_t count) {
  if (item == nullptr || value == nullptr) return 0;
  const double ratio = item->divisor;
  const double moved = *value + static_cast<double>(count) * item->addend;
  const double adjusted = ratio != 0.0 ? moved / ratio * count : moved;
  // Whole part, held inside the 32-bit range.
  *value = static_cast<std::int32_t>(std::clamp(std::trunc(adjusted), -2147483648.0, 2147483647.0));
  return 1;
}

std::int32_t CZQDataSource::AdjustBars(std::span<marketdata::DayRecord> bars) const {
  std::int32_t adjusted = 0;
  for (marketdata::DayRecord& bar : bars) adjusted = AdjustBar(bar);
  return adjusted;
}

// ---- Finance and quotes ------------------------------------------------------------------------

void CZQDataSource::FetchFinance() {
  const foundation::StockCode code = GetStockCode();
  const auto* record = reinterpret_cast<const marketdata::FinanceRecord*>(Query(&code, kQueryFinance));
  m_finance = record != nullptr ? *record : marketdata::FinanceRecord{0, {}};
}

double CZQDataSource::GetFinanceField(std::int32_t column) {
  if (m_finance.stamp == 0) FetchFinance();
  if (m_finance.stamp == 0) return LowestValue;
  return marketdata::GetFinanceFloat(&m_finance, column);
}

double CZQDataSource::GetFinanceItem(std::int32_t item) {
  if (m_finance.stamp == 0) FetchFinance();
  if (m_finance.stamp == 0 || item < -1 || item > 37) return LowestValue;
  return m_finance.words[static_cast<std::size_t>(item + 2)];
}

double CZQDataSource::GetCapital() {
  if (!HasStock()) return 0.0;
  const std::uint16_t type = m_stock.marketType;
  double value = 0.0;
  if ((type & 0x000F) == 2) {
    value = GetFinanceField(11155);
  } else if ((type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && ((type & 0x000F) == 0 || (type & 0x000F) == 14)) {
    return 0.0;
  } else {
    value = GetFinanceField(11157);
  }
  return value != LowestValue ? value * 100.0 : value;
}

double CZQDataSource::GetDynaValue(std::int32_t field, const std::string& code) {
  char text[7] = {};
  const std::string& wanted = code.empty() ? m_stock.code : code;
  std::memcpy(text, wanted.data(), std::min<std::size_t>(wanted.size(), 6));
  DynaQuoteRecord record;
  const DynaQuoteQuery query{text, &record};
  if (Query(&query, kQueryDynaQuote) == 0) return LowestValue;
  const double unit = static_cast<double>(Query(&record.code, kQueryPriceUnit));
  return GetDynaField(record, field, unit);
}

bool CZQDataSource::IsInBlock(const std::string& code, const std::string& sector) {
  HostRequestBlock block;
  ResetRequestBlock(block, 1);
  block.first = code.c_str();
  block.second = sector.c_str();
  return Query(&block, kQueryInBlock) != 0;
}

std::intptr_t CZQDataSource::GetStockInfo(std::span<std::byte, 64> block) const {
  std::fill(block.begin() + 4, block.begin() + 32, std::byte{0});
  const foundation::StockCode code = GetStockCode();
  block[24] = static_cast<std::byte>(code.marketType & 0xFF);
  block[25] = static_cast<std::byte>(code.marketType >> 8);
  for (std::size_t i = 0; i < 6; ++i) block[26 + i] = static_cast<std::byte>(code.code[i]);
  return Query(block.data(), kQueryTradeLink);
}

// ---- Index and other instruments --------------------------------------------------------------

void CZQDataSource::SetIndexSource(CZQDataSource* instrumentSource) {
  m_linked[0] = instrumentSource;
  if (instrumentSource == nullptr || !instrumentSource->HasStock()) return;
  // An index source made without a period follows the instrument's.
  if (m_period.periodCode == 0) m_period = instrumentSource->GetPeriodRecord();
  const std::uint16_t group = instrumentSource->GetStock().marketType & 0xFFF0;
  if (m_stock.code == "1A0001" && group == 0x1200) {
    m_stock = StockCode{0, "2A01"};
  } else if (m_stock.code == "2A01" && group == 0x1100) {
    m_stock = StockCode{0, "1A0001"};
  } else {
    return;
  }
  m_barRequest.code = GetStockCode();
  InvalidateBarTimes();
}

std::int32_t CZQDataSource::LoadBars(const std::string& code, std::int32_t mode) {
  if (m_host == nullptr || m_host == this) return -1;
  m_linked[0] = m_host;
  return LoadIndexBars(code, mode, nullptr);
}

std::int32_t CZQDataSource::LoadIndexBars(const std::string& code, std::int32_t mode,
                                          std::vector<marketdata::DayRecord>* copy) {
  CZQDataSource* instrument = m_linked[0];
  if (instrument == nullptr || instrument == this || instrument->GetBarCount() <= 0 ||
      instrument->GetSeries(kFieldDate) == nullptr || !HasHost()) {
    return -1;
  }
  if (!code.empty()) {
    m_stock.code = code.substr(0, 6);
  } else if (mode == 1) {
    m_stock = instrument->GetStock();
  }
  if (!HasStock()) return -2;
  const foundation::StockCode wanted = GetStockCode();
  const auto* record = reinterpret_cast<const foundation::CStockRecord*>(Query(&wanted, kQueryStockInfo));
  if (record == nullptr) return 0;
  m_stock.marketType = record->Code().marketType;
  const foundation::StockCode found = GetStockCode();
  if (mode == 1) {
    m_barRequest.code = record->Code();
  } else {
    m_barRequest.code.marketType = record->Code().marketType;
  }
  m_barRequest.periodType = static_cast<std::int16_t>(m_period.periodCode);
  m_barRequest.periodCount = std::max<std::int32_t>(m_period.count, 1);
  m_barRequest.customUnit = static_cast<std::int16_t>(m_period.unit);
  m_barRequest.dataKind = m_period.mask != 0 ? m_period.mask : 16;

  // The instrument's own bars in its own period: the bars it holds (the day the live quotes moved
  // included), not an older copy from the store.
  const auto decimals = static_cast<std::int16_t>(Query(&found, kQueryDecimals));
  const auto unit = static_cast<std::int32_t>(Query(&found, kQueryPriceUnit));
  const PeriodRecord& held = instrument->GetPeriodRecord();
  if (mode == 0 && instrument->GetBars() != nullptr && instrument->GetStockCode() == found &&
      held.periodCode == m_period.periodCode && held.unit == m_period.unit &&
      instrument->TestFlag(kSourceEitherAdjust) == TestFlag(kSourceEitherAdjust)) {
    const std::vector<marketdata::DayRecord> own(instrument->GetBars(), instrument->GetBars() + instrument->GetBarCount());
    if (copy != nullptr) *copy = own;
    Prepare(own.data(), static_cast<std::int32_t>(own.size()), 1, 0, 0, unit, decimals, 0, false);
    m_bars = nullptr;
    return 1;
  }

  HostBarArray answer;
  const BarQuery query{&m_barRequest, &found, record, &answer};
  const bool answered = Query(&query, kQueryBars) != 0;

  const std::int32_t instrumentCount = instrument->GetBarCount();
  if (copy != nullptr && instrument->GetBars() != nullptr) {
    copy->assign(instrument->GetBars(), instrument->GetBars() + instrumentCount);
  }
  // The bars are this source's own copy: they are adjusted when this source asks for it.
  std::vector<marketdata::DayRecord> fetched = answered ? std::move(answer.bars) : std::vector<marketdata::DayRecord>();
  if (!fetched.empty() && TestFlag(kSourceEitherAdjust) != 0) {
    if (unit > 0) m_priceUnit = unit;
    FetchExRights();
    AdjustBars(fetched);
  }
  if (mode == 1) {
    if (answered) {
      Prepare(fetched.data(), static_cast<std::int32_t>(fetched.size()), 1, 0, 0, unit, decimals, 0, false);
      m_bars = nullptr;
    }
    return 1;
  }

  marketdata::DayRecord marker;
  marker.date = kMarketMissingWord;
  marker.open = marker.high = marker.low = marker.close = marker.amount = static_cast<std::int32_t>(kMarketMissingWord);
  marker.volume = kMarketMissingWord;
  std::vector<marketdata::DayRecord> aligned(static_cast<std::size_t>(instrumentCount), marker);
  const std::vector<BarTime>& instrumentTimes = instrument->GetBarTimes();
  std::size_t search = 0;
  std::int64_t lastMatch = -1;
  for (std::int32_t i = 0; i < instrumentCount && search < fetched.size(); ++i) {
    const double wantedTime = instrumentTimes[static_cast<std::size_t>(i)].time;
    if (wantedTime == InvalidValue) continue;
    std::size_t j = search;
    while (j < fetched.size() &&
           static_cast<double>(foundation::PackedDateToTime(fetched[j].date, GetPeriod(), GetUnit())) < wantedTime) {
      ++j;
    }
    if (j == fetched.size()) break;
    search = j;
    aligned[static_cast<std::size_t>(i)] = fetched[j];
    if (lastMatch < 0) std::fill(aligned.begin(), aligned.begin() + i, fetched[j]);
    lastMatch = static_cast<std::int64_t>(j);
  }
  if (lastMatch >= 0) {
    for (std::int32_t k = instrumentCount - 1; k >= 1 && aligned[static_cast<std::size_t>(k)].date == kMarketMissingWord; --k) {
      aligned[static_cast<std::size_t>(k)] = fetched[static_cast<std::size_t>(lastMatch)];
    }
  }
  Prepare(aligned.data(), instrumentCount, 1, 0, 0, unit, decimals, 0, false);
  m_bars = nullptr;
  return 1;
}

CZQDataSource* CZQDataSource::GetAlignedIndexSource() {
  const FormulaValue* dates = GetSeries(kFieldDate);
  const std::int32_t count = GetBarCount();
  if (dates == nullptr || count <= 0) return nullptr;
  // The dates are compared too: a subclass may refill its arrays without preparing.
  bool same = m_indexSource != nullptr && m_indexGeneration == m_generation &&
              static_cast<std::int32_t>(m_indexDates.size()) == count;
  for (std::int32_t i = 0; same && i < count; ++i) same = m_indexDates[static_cast<std::size_t>(i)] == dates[i].GetValue();
  if (!same) {
    auto index = std::make_unique<CZQDataSource>(StockCode{0, "1A0001"}, kReferenceSourceOptions);
    index->SetIndexSource(this);
    index->LoadIndexBars(std::string(), 0, nullptr);
    m_indexSource = std::move(index);
    m_indexGeneration = m_generation;
    m_indexDates.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) m_indexDates[static_cast<std::size_t>(i)] = dates[i].GetValue();
  }
  return m_indexSource->GetBarCount() > 0 ? m_indexSource.get() : nullptr;
}

}  // namespace formula
