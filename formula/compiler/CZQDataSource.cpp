#include "formula/compiler/CZQDataSource.h"

#include "platform/SharedHook.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>

#include "foundation/PackedDate.h"
#include "platform/Messages.h"

namespace formula {
namespace {

platform::SharedHook<std::unique_ptr<CZQDataSource>(std::uint32_t)> g_factory;
platform::SharedHook<void*(const StockCode&)> g_screeningResolver;
platform::SharedHook<std::intptr_t(std::int32_t, std::intptr_t)> g_hostCallback;
std::atomic<std::uint32_t> g_hostWindow{0};
// The source that may borrow bars on this thread (BorrowedBarsScope).
thread_local CZQDataSource* t_borrower = nullptr;

constexpr std::uint32_t kMissingWord = 0x7FFFFFFF;

// The source word and divisor of a field id.
std::uint32_t WordOf(const marketdata::DayRecord& bar, std::uint16_t fieldId) {
  switch (fieldId) {
    case kFieldOpen: return static_cast<std::uint32_t>(bar.open);
    case kFieldHigh: return static_cast<std::uint32_t>(bar.high);
    case kFieldLow: return static_cast<std::uint32_t>(bar.low);
    case kFieldClose: return static_cast<std::uint32_t>(bar.close);
    case kFieldVolume: return bar.volume;
    case kFieldAmount: return static_cast<std::uint32_t>(bar.amount);
    case kFieldDate: return bar.date;
    default: return bar.reference;
  }
}

// A volume word in whole volume units: the unsigned quotient, the remainder dropped; a unit below
// 1 counts as 1. Both ways of preparing (every field, or the volume alone) use it.
double VolumeOfWord(std::uint32_t word, double volumeUnit) {
  const auto unit = static_cast<std::uint32_t>(std::min(std::max(1.0, volumeUnit), 4294967295.0));
  return static_cast<double>(word / unit);
}

// The units of an every-field preparation.
struct FieldUnits {
  double price = 1.0;
  double amount = 1.0;
  double volume = 1.0;
  double netValue = 1.0;
};

// The conversions of an every-field preparation, one per kind of field.
double PriceOfWord(std::uint32_t word, double unit) { return static_cast<std::int32_t>(word) / unit; }
double DateOfWord(std::uint32_t word) { return static_cast<double>(word); }
double NetValueOfWord(std::uint32_t word, double unit) {
  const auto signedWord = static_cast<std::int32_t>(word);
  return signedWord > 0 ? signedWord / unit : InvalidValue;
}

// The values of one field over bars start ... count - 1 of an every-field preparation; a missing
// word gives InvalidValue.
template <std::uint16_t kField, class Convert>
void PrepareColumn(const marketdata::DayRecord* bars, std::int32_t start, std::int32_t count, FormulaValue* values,
                   Convert convert) {
  for (std::int32_t i = start; i < count; ++i) {
    const std::uint32_t word = WordOf(bars[i], kField);
    values[i].SetValue(word != kMissingWord ? convert(word) : InvalidValue);
  }
}

// Two bars at a time: both divisions in one instruction, which takes about as long as one.
using ValuePair = double __attribute__((vector_size(16)));

template <std::uint16_t kField>
void PreparePriceColumn(const marketdata::DayRecord* bars, std::int32_t start, std::int32_t count,
                        FormulaValue* values, double unit) {
  const ValuePair units{unit, unit};
  std::int32_t i = start;
  for (; i + 1 < count; i += 2) {
    const std::uint32_t first = WordOf(bars[i], kField);
    const std::uint32_t second = WordOf(bars[i + 1], kField);
    const ValuePair quotients =
        ValuePair{static_cast<double>(static_cast<std::int32_t>(first)),
                  static_cast<double>(static_cast<std::int32_t>(second))} / units;
    values[i].SetValue(first != kMissingWord ? quotients[0] : InvalidValue);
    values[i + 1].SetValue(second != kMissingWord ? quotients[1] : InvalidValue);
  }
  PrepareColumn<kField>(bars, i, count, values, [unit](std::uint32_t word) { return PriceOfWord(word, unit); });
}

// One field of an every-field preparation over bars start ... count - 1.
void PrepareField(const marketdata::DayRecord* bars, std::int32_t start, std::int32_t count, std::uint16_t fieldId,
                  const FieldUnits& units, FormulaValue* values) {
  switch (fieldId) {
    case kFieldOpen: return PreparePriceColumn<kFieldOpen>(bars, start, count, values, units.price);
    case kFieldHigh: return PreparePriceColumn<kFieldHigh>(bars, start, count, values, units.price);
    case kFieldLow: return PreparePriceColumn<kFieldLow>(bars, start, count, values, units.price);
    case kFieldClose: return PreparePriceColumn<kFieldClose>(bars, start, count, values, units.price);
    case kFieldAmount: return PreparePriceColumn<kFieldAmount>(bars, start, count, values, units.amount);
    case kFieldVolume: {
      const double unit = units.volume;
      return PrepareColumn<kFieldVolume>(bars, start, count, values,
                                         [unit](std::uint32_t word) { return VolumeOfWord(word, unit); });
    }
    case kFieldDate: return PrepareColumn<kFieldDate>(bars, start, count, values, DateOfWord);
    case kFieldNetValue: {
      const double unit = units.netValue;
      return PrepareColumn<kFieldNetValue>(bars, start, count, values,
                                           [unit](std::uint32_t word) { return NetValueOfWord(word, unit); });
    }
    default: return;
  }
}

// The value of one field of one bar, as PrepareField makes it.
double FieldValueOf(const marketdata::DayRecord& bar, std::uint16_t fieldId, const FieldUnits& units) {
  const std::uint32_t word = WordOf(bar, fieldId);
  if (word == kMissingWord) return InvalidValue;
  switch (fieldId) {
    case kFieldOpen:
    case kFieldHigh:
    case kFieldLow:
    case kFieldClose: return PriceOfWord(word, units.price);
    case kFieldAmount: return PriceOfWord(word, units.amount);
    case kFieldVolume: return VolumeOfWord(word, units.volume);
    case kFieldDate: return DateOfWord(word);
    default: return NetValueOfWord(word, units.netValue);
  }
}

}  // namespace

void InstallDataSourceFactory(DataSourceFactory factory) { g_factory.Install(std::move(factory)); }
void InstallScreeningRecordResolver(ScreeningRecordResolver resolver) {
  g_screeningResolver.Install(std::move(resolver));
}

void* CZQDataSource::ResolveScreeningRecord(const StockCode* code) {
  const auto resolver = g_screeningResolver.Get();
  m_screeningRecord = resolver != nullptr ? (*resolver)(code != nullptr ? *code : m_stock) : nullptr;
  return m_screeningRecord;
}

std::unique_ptr<CZQDataSource> CreateDataSource(std::uint32_t options) {
  if (const auto factory = g_factory.Get()) {
    if (std::unique_ptr<CZQDataSource> made = (*factory)(options)) return made;
  }
  return std::make_unique<CZQDataSource>(options);
}

void InstallFormulaHostCallback(FormulaHostCallback callback) { g_hostCallback.Install(std::move(callback)); }
void SetFormulaHostWindow(std::uint32_t windowHandle) { g_hostWindow.store(windowHandle); }

FormulaValue DivideToValue(std::int32_t word, const FormulaValue& unit) {
  return FormulaValue(static_cast<double>(word) / unit.GetValue());
}

CZQDataSource::CZQDataSource(std::uint32_t options) { SetFlag(options); }

CZQDataSource::CZQDataSource(const StockCode& stock, std::uint32_t options) : m_stock(stock) {
  m_stock.code = m_stock.code.substr(0, 6);
  m_barRequest.periodCount = 1;
  m_barRequest.dataKind = 16;
  m_barRequest.code = GetStockCode();
  SetFlag(options);
}

CZQDataSource::~CZQDataSource() { ClearSeries(); }

// ---- Series ---------------------------------------------------------------------------------

void CZQDataSource::ClearSeries() {
  m_series.clear();
  m_retired.clear();
  m_pending.mask = 0;
  m_pendingOwner = PendingOwner::kCopy;
  m_borrowedBars = nullptr;
  InvalidateBarTimes();
}

FormulaValue* CZQDataSource::GetSeries(std::uint16_t fieldId) {
  const auto found = m_series.find(fieldId);
  if (found == m_series.end() || found->second == nullptr) return nullptr;
  if (fieldId <= kFieldNetValue && (m_pending.mask & (1u << fieldId)) != 0) ConvertPendingField(fieldId);
  return found->second->GetValues();
}

bool CZQDataSource::ReadBarValue(std::uint16_t fieldId, std::int32_t bar, double* value) {
  // A waiting field has its array, sized for the bars of the Prepare that left it waiting (any
  // other change of the arrays makes the waiting fields first).
  if (fieldId >= kFieldOpen && fieldId <= kFieldNetValue && (m_pending.mask & (1u << fieldId)) != 0 && bar >= 0 &&
      bar < PendingBarCount()) {
    const marketdata::DayRecord* bars = PendingBars();
    const FieldUnits units{m_pending.priceUnit, m_pending.amountUnit, m_pending.volumeUnit, m_pending.netValueUnit};
    *value = bars != nullptr ? FieldValueOf(bars[bar], fieldId, units) : InvalidValue;
    return true;
  }
  const FormulaValue* values = GetSeries(fieldId);
  if (values == nullptr) return false;
  *value = values[bar].GetValue();
  return true;
}

bool CZQDataSource::IsOwnSeries(const FormulaValue* values) const {
  if (values == nullptr) return false;
  for (const auto& [id, array] : m_series) {
    if (array != nullptr && array->GetValues() == values) return true;
  }
  return false;
}

const marketdata::DayRecord* CZQDataSource::PendingBars() const {
  switch (m_pendingOwner) {
    case PendingOwner::kCopy: return m_barCopy.data();
    case PendingOwner::kBorrowed: return m_borrowedBars;
    default: return nullptr;
  }
}

std::int32_t CZQDataSource::PendingBarCount() const {
  return m_pendingOwner == PendingOwner::kCopy ? std::min(m_pending.count, static_cast<std::int32_t>(m_barCopy.size()))
                                               : m_pending.count;
}

void CZQDataSource::ConvertPendingField(std::uint16_t fieldId) {
  m_pending.mask &= ~(1u << fieldId);
  const auto found = m_series.find(fieldId);
  if (found == m_series.end() || found->second == nullptr) return;
  const std::int32_t count = std::min(PendingBarCount(), found->second->GetCount());
  FormulaValue* values = found->second->GetValues();
  if (const marketdata::DayRecord* bars = PendingBars()) {
    const FieldUnits units{m_pending.priceUnit, m_pending.amountUnit, m_pending.volumeUnit, m_pending.netValueUnit};
    PrepareField(bars, 0, count, fieldId, units, values);
  } else {
    for (std::int32_t i = 0; i < count; ++i) values[i].SetValue(InvalidValue);
  }
}

std::int32_t CZQDataSource::PrepareBorrowed(const marketdata::DayRecord* bars, std::int32_t count,
                                            std::int32_t volumeUnit, std::int32_t amountUnit, std::int16_t auxiliary,
                                            std::int32_t priceUnit, std::int16_t decimals) {
  m_borrowNext = t_borrower == this;
  const std::int32_t answer = Prepare(bars, count, volumeUnit, amountUnit, auxiliary, priceUnit, decimals);
  m_borrowNext = false;
  return answer;
}

void CZQDataSource::ReleaseBorrowedBars() {
  if (m_pendingOwner != PendingOwner::kBorrowed) return;
  m_pendingOwner = PendingOwner::kReleased;
  m_borrowedBars = nullptr;
}

void CZQDataSource::KeepOwnBars() {
  if (m_pendingOwner != PendingOwner::kBorrowed) return;
  const auto count = static_cast<std::size_t>(std::max(m_pending.count, 0));
  if (m_barCopy.size() < count) m_barCopy.resize(count);
  std::copy_n(m_borrowedBars, count, m_barCopy.begin());
  m_pendingOwner = PendingOwner::kCopy;
  m_borrowedBars = nullptr;
}

BorrowedBarsScope::BorrowedBarsScope(CZQDataSource& source) : m_source(source), m_previous(t_borrower) {
  t_borrower = &source;
}

BorrowedBarsScope::~BorrowedBarsScope() {
  m_source.ReleaseBorrowedBars();
  t_borrower = m_previous;
}

CZQDataSource* BorrowedBarsScope::Current() { return t_borrower; }

void CZQDataSource::ConvertPendingFields() {
  for (std::uint16_t id = kFieldOpen; id <= kFieldNetValue && m_pending.mask != 0; ++id) {
    if ((m_pending.mask & (1u << id)) != 0) ConvertPendingField(id);
  }
}

void CZQDataSource::RetireSeries(std::uint16_t fieldId) {
  const auto found = m_series.find(fieldId);
  if (found == m_series.end() || found->second == nullptr) return;
  m_retired.push_back(std::move(found->second));
}

FormulaValue* CZQDataSource::SizeSeries(std::uint16_t fieldId, std::int32_t count, bool keep, bool fill) {
  if (count < 1) return nullptr;
  std::unique_ptr<ValueArray>& slot = m_series[fieldId];
  if (slot != nullptr && !slot->IsEmpty() && count > slot->GetCapacity()) {
    // Views of the old storage may still be held by a calculation's records: the storage is kept
    // until the source is cleared, and the new one grows geometrically so that the kept blocks
    // never add up to more than the live one.
    auto grown = std::make_unique<ValueArray>();
    const std::int32_t oldCount = slot->GetCount();
    const std::int64_t reserve = std::max<std::int64_t>(kValueArrayReserve, std::int64_t{slot->GetCapacity()} * 2);
    if (grown->Create(count, 0, static_cast<std::int32_t>(std::min<std::int64_t>(reserve, 0x3FFFFFFF)), fill) ==
        nullptr) {
      return nullptr;
    }
    if (keep) {
      const FormulaValue* old = slot->GetValues();
      FormulaValue* made = grown->GetValues();
      for (std::int32_t i = 0; i < std::min(oldCount, count); ++i) made[i].SetValue(old[i].GetValue());
    }
    m_retired.push_back(std::move(slot));
    slot = std::move(grown);
    return slot->GetValues();
  }
  if (slot == nullptr) slot = std::make_unique<ValueArray>();
  if (slot->IsEmpty()) return slot->Create(count, 0, kValueArrayReserve, fill);
  return slot->Resize(count, slot->GetCount(), keep, fill);
}

std::int32_t CZQDataSource::Prepare(const marketdata::DayRecord* bars, std::int32_t count, std::int32_t volumeUnit,
                                    std::int32_t amountUnit, std::int16_t auxiliary, std::int32_t priceUnit,
                                    std::int16_t decimals, std::uint16_t fieldId, bool append) {
  // Every field made anew waits for its first reader; any other preparation changes arrays whose
  // values must be there first.
  const bool deferred = fieldId == 0 && !append;
  if (deferred) {
    m_pending.mask = 0;
  } else {
    ConvertPendingFields();
  }
  // Whatever bars the source borrowed are no longer read.
  m_pendingOwner = PendingOwner::kCopy;
  m_borrowedBars = nullptr;
  if (volumeUnit != 0) m_volumeUnit = volumeUnit;
  if (amountUnit != 0) m_amountUnit = amountUnit;
  if (auxiliary >= 0) m_auxiliary = auxiliary;
  if (priceUnit != 0) m_priceUnit = priceUnit;
  if (decimals >= 0) m_decimals = decimals;
  if (bars == nullptr) count = 0;

  const std::uint16_t firstId = fieldId == 0 ? kFieldOpen : fieldId;
  const std::uint16_t lastId = fieldId == 0 ? kFieldNetValue : fieldId;
  const bool keep = append && count != m_barCount;
  FormulaValue* arrays[kFieldNetValue + 1] = {};
  for (std::uint16_t id = firstId; id <= lastId && id <= kFieldNetValue; ++id) {
    // Deferred fields are written whole when they are made: no fill first.
    arrays[id] = SizeSeries(id, count, keep, !deferred);
    // An array that could not be sized for the bars is withdrawn (kept for views lent before), so
    // that no reader takes the new bar count for its length.
    if (arrays[id] == nullptr) RetireSeries(id);
  }
  // The other fields keep their values but follow the new bar count, for the same reason.
  for (auto& [id, array] : m_series) {
    if ((id >= firstId && id <= lastId) || array == nullptr || array->GetCount() == count) continue;
    if (count < 1 || SizeSeries(id, count, true) == nullptr) RetireSeries(id);
  }
  std::erase_if(m_series, [](const auto& entry) { return entry.second == nullptr; });

  if (TestFlag(kSourceEitherAdjust) != 0) FetchExRights();
  if (TestFlag(kSourceFetchFinance) != 0) FetchFinance();

  const std::int32_t start = append && m_barCount < count ? m_barCount : 0;
  m_barCount = std::max<std::int32_t>(count, 0);
  m_bars = bars;
  InvalidateBarTimes();

  if (fieldId != 0) {
    FormulaValue* values = fieldId <= kFieldNetValue ? arrays[fieldId] : nullptr;
    for (std::int32_t i = start; i < count && values != nullptr; ++i) {
      const std::uint32_t word = WordOf(bars[i], fieldId);
      if (word == kMissingWord) {
        values[i].SetValue(InvalidValue);
        continue;
      }
      if (fieldId == kFieldVolume) {
        values[i].SetValue(VolumeOfWord(word, m_volumeUnit));
        continue;
      }
      double divisor = 1.0;
      if (fieldId <= kFieldClose) divisor = m_priceUnit;
      if (fieldId == kFieldAmount) divisor = m_amountUnit;
      if (fieldId == kFieldNetValue) divisor = m_netValueUnit;
      const double raw = fieldId == kFieldDate ? static_cast<double>(word)
                                               : static_cast<double>(static_cast<std::int32_t>(word));
      values[i].SetValue(raw / divisor);
    }
  } else if (deferred) {
    if (m_borrowNext) {
      // The caller keeps its bars until it releases them.
      m_pendingOwner = PendingOwner::kBorrowed;
      m_borrowedBars = bars;
    } else if (count > 0) {
      // The bars are copied, so the fields can be made after the caller's bars are gone.
      if (m_barCopy.size() < static_cast<std::size_t>(count)) m_barCopy.resize(static_cast<std::size_t>(count));
      std::copy_n(bars, count, m_barCopy.begin());
    }
    m_pending = PendingFields{0, count, m_priceUnit, m_amountUnit, m_volumeUnit, m_netValueUnit};
    for (std::uint16_t id = kFieldOpen; id <= kFieldNetValue && count > 0; ++id) {
      if (arrays[id] != nullptr) m_pending.mask |= 1u << id;
    }
  } else {
    // Every field appended, one field at a time: each loop writes one contiguous array.
    const FieldUnits units{m_priceUnit, m_amountUnit, m_volumeUnit, m_netValueUnit};
    for (std::uint16_t id = kFieldOpen; id <= kFieldNetValue; ++id) {
      if (arrays[id] != nullptr) PrepareField(bars, start, count, id, units, arrays[id]);
    }
  }
  if (m_chained != nullptr && m_chained != this) {
    m_chained->m_barCount = m_barCount;
    m_chained->m_bars = m_bars;
    m_chained->InvalidateBarTimes();
  }
  return 1;
}

std::int32_t CZQDataSource::PrepareOnce(std::int32_t requestNumber, const marketdata::DayRecord* bars,
                                        std::int32_t count, std::int32_t volumeUnit, std::int32_t amountUnit,
                                        std::int16_t auxiliary, std::int32_t priceUnit, std::int16_t decimals) {
  if (requestNumber == m_requestNumber) return 0;
  m_requestNumber = requestNumber;
  return Prepare(bars, count, volumeUnit, amountUnit, auxiliary, priceUnit, decimals, 0, false);
}

std::int32_t CZQDataSource::Reprepare(const marketdata::DayRecord* bars, std::int32_t count) {
  if (TestFlag(kSourceEitherAdjust) == 0) return 0;
  return Prepare(bars, count, static_cast<std::int32_t>(m_volumeUnit), static_cast<std::int32_t>(m_amountUnit),
                 m_auxiliary, static_cast<std::int32_t>(m_priceUnit), m_decimals, 0, false);
}

const std::vector<CZQDataSource::BarTime>& CZQDataSource::GetBarTimes() {
  const FormulaValue* dates = GetSeries(kFieldDate);
  const std::int32_t count = dates != nullptr ? std::max(GetBarCount(), 0) : 0;
  const bool sameKey = m_barTimesKey.valid && m_barTimesKey.dates == dates && m_barTimesKey.period == GetPeriod() &&
                       m_barTimesKey.unit == GetUnit() && static_cast<std::int32_t>(m_barDates.size()) == count;
  // The packed words are compared too: a subclass may refill its arrays in place.
  if (sameKey) {
    bool same = true;
    for (std::int32_t i = 0; i < count && same; ++i) same = m_barDates[i] == dates[i].GetValue();
    if (same) return m_barTimes;
  }
  m_barDates.assign(static_cast<std::size_t>(count), InvalidValue);
  m_barTimes.assign(static_cast<std::size_t>(count), BarTime());
  for (std::int32_t i = 0; i < count; ++i) {
    const double word = dates[i].GetValue();
    m_barDates[i] = word;
    if (word == InvalidValue) continue;
    // Truncated toward zero to an unsigned 32-bit word, as the bar arrays store it.
    const auto packed = !(word > 0.0) ? 0u : word >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(word);
    BarTime& bar = m_barTimes[static_cast<std::size_t>(i)];
    const foundation::CalendarTime time = foundation::PackedDateToTime(packed, GetPeriod(), GetUnit());
    bar.time = static_cast<double>(time);
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (time > 0 && localtime_r(&seconds, &local) != nullptr) {
      bar.date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
      bar.clock = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
      bar.weekday = local.tm_wday;
    }
  }
  m_barTimesKey = BarTimesKey{true, dates, GetPeriod(), GetUnit()};
  return m_barTimes;
}

// ---- Instrument and period --------------------------------------------------------------------

void CZQDataSource::SetCurrentStock(const StockCode& stock, const PeriodRecord& period) {
  if (stock.code.substr(0, 6) != m_stock.code || stock.marketType != m_stock.marketType) {
    // Another instrument's finance block and ex-rights events must not answer for this one.
    m_finance = marketdata::FinanceRecord{0, {}};
    m_exRights.clear();
  }
  m_stock = stock;
  m_stock.code = m_stock.code.substr(0, 6);
  m_period = period;
  m_barRequest.code = GetStockCode();
  InvalidateBarTimes();
  if (m_chained != nullptr && m_chained != this) m_chained->SetCurrentStock(m_stock, m_period);
}

foundation::StockCode CZQDataSource::GetStockCode() const {
  if (!HasStock()) return foundation::StockCode();
  return foundation::StockCode(m_stock.marketType, m_stock.code);
}

std::int32_t CZQDataSource::GetMarketKind() const {
  if (!HasStock()) return -1;
  const std::uint16_t type = m_stock.marketType;
  const std::uint16_t sub = type & 0x000F;
  switch (type & 0xF000) {
    case 0x1000:
      if ((type & 0x0F00) != 0 && (sub == 0 || sub == 14)) return 0;
      switch (sub) {
        case 1: return 1;
        case 2: return 2;
        case 4: return 3;
        case 3: return 4;
        default: return 5;
      }
    case 0x2000: return 8;
    case 0x4000: return 7;
    case 0x5000: return 9;
    case 0x8000: return 6;
    default: return type;
  }
}

std::int32_t CZQDataSource::GetPeriodCode(std::int32_t* first, std::int32_t* second, std::int32_t* period) const {
  const std::int32_t type = m_period.periodCode;
  if (period != nullptr) *period = type;
  if (type >= 1 && type <= 8) return type + 2;
  if (type == 9) {
    if (first != nullptr) *first = m_period.unit;
    if (second != nullptr) *second = m_period.count;
    return 11;
  }
  return -1;
}

// ---- Flags and chain ------------------------------------------------------------------------

std::uint32_t CZQDataSource::TestFlag(std::uint32_t bits) const {
  if (m_chained != nullptr && m_chained != this) return m_chained->TestFlag(bits);
  return m_options & bits;
}

void CZQDataSource::SetFlag(std::uint32_t bits) {
  m_options |= bits;
  if (m_chained != nullptr && m_chained != this) m_chained->SetFlag(bits);
}

void CZQDataSource::ClearFlag(std::uint32_t bits) {
  m_options &= ~bits;
  if (m_chained != nullptr && m_chained != this) m_chained->ClearFlag(bits);
}

void CZQDataSource::SetFlags(std::uint32_t word) {
  m_options = word;
  if (m_chained != nullptr && m_chained != this) m_chained->SetFlags(word);
}

CZQDataSource* CZQDataSource::GetLinkedSource(std::int32_t slot) const {
  return slot >= 0 && slot <= 2 ? m_linked[slot] : nullptr;
}

void DataSourceLink::Link(CZQDataSource* first, CZQDataSource* second, std::int32_t mode) {
  m_first = nullptr;
  if (first == nullptr || second == nullptr || first == second) return;
  m_first = first;
  second->SetChainedSource(first);
  if (mode == 1) {
    second->SetLinkMode(1);
    first->SetLinkedSlot1(second);
  } else if (mode == 0) {
    second->SetLinkMode(0);
    first->SetLinkedSlot2(second);
  }
}

void DataSourceLink::Unlink() {
  if (m_first == nullptr) return;
  m_first->SetLinkedSlot1(nullptr);
  m_first->SetLinkedSlot2(nullptr);
  m_first = nullptr;
}

// ---- Host query -------------------------------------------------------------------------------

std::intptr_t CZQDataSource::Query(const void* argument, std::int32_t code) {
  // The host may read bars into the buffer a source of this thread borrows.
  if (t_borrower != nullptr) t_borrower->KeepOwnBars();
  if (const auto callback = g_hostCallback.Get()) {
    return (*callback)(code, reinterpret_cast<std::intptr_t>(argument));
  }
  const std::uint32_t window = g_hostWindow.load();
  if (window != 0 && platform::IsWindowAlive(window)) {
    static const platform::MessageId message = platform::RegisterMessage("Compile Data");
    // From a worker this blocks until the user-interface thread has answered; that thread serves
    // such calls while it waits for workers (platform::Event, platform::Thread), so it cannot
    // deadlock against a wait for this worker.
    return platform::SendMessage(window, message, static_cast<platform::WParam>(code),
                                 reinterpret_cast<platform::LParam>(argument));
  }
  return 0;
}

bool CZQDataSource::HasHost() {
  if (g_hostCallback.IsInstalled()) return true;
  const std::uint32_t window = g_hostWindow.load();
  return window != 0 && platform::IsWindowAlive(window);
}

// ---- Signals, listed names, raw records --------------------------------------------------------

std::string CZQDataSource::BuildSignalKey(std::int32_t a, std::int32_t b) const {
  std::int32_t first = -1;
  std::int32_t second = -1;
  std::int32_t period = 0;
  GetPeriodCode(&first, &second, &period);
  char text[128];
  if (HasStock()) {
    std::snprintf(text, sizeof text, "%s-%i-%i-%i-%i-%i", m_stock.code.c_str(), first, second, period, a, b);
  } else {
    std::snprintf(text, sizeof text, "%i-%i-%i-%i-%i", first, second, period, a, b);
  }
  return text;
}

std::int32_t CZQDataSource::RegisterSignalKey(std::int32_t a, std::int32_t b) {
  return m_signalKeys.insert(BuildSignalKey(a, b)).second ? 1 : 0;
}

void CZQDataSource::AddListedName(const std::string& entry) {
  m_listedNames.push_back(entry);
  if (m_chained != nullptr && m_chained != this) m_chained->AddListedName(entry);
}

void CZQDataSource::ClearListedNames() {
  m_listedNames.clear();
  if (m_chained != nullptr && m_chained != this) m_chained->ClearListedNames();
}

bool CZQDataSource::IsNameListed(const std::string& name) const {
  if (m_chained != nullptr && m_chained != this) return m_chained->IsNameListed(name);
  const foundation::CalendarTime now = std::time(nullptr);
  for (const std::string& entry : m_listedNames) {
    const std::size_t colon = entry.find(':');
    if (colon != std::string::npos) {
      const long date = std::strtol(entry.c_str() + colon + 1, nullptr, 10);
      const foundation::CalendarTime midnight = foundation::MakeLocalTime(
          static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100), 0, 0, 0);
      // Valid through its date: skipped once a whole day has passed since its midnight.
      if (midnight == 0 || (now - midnight) / 86400 >= 1) continue;
    }
    if (entry.compare(0, colon, name) == 0 && (colon == std::string::npos ? entry.size() : colon) == name.size()) {
      return true;
    }
  }
  return false;
}

bool CZQDataSource::SetSeriesRecord(std::uint16_t id, const void* data, std::int32_t size) {
  if (data == nullptr) {
    m_seriesRecords.clear();
    return true;
  }
  if (size < 0 || size > kMaxSeriesRecordBytes) return false;
  const auto* bytes = static_cast<const std::byte*>(data);
  m_seriesRecords[id].assign(bytes, bytes + size);
  return true;
}

std::span<const std::byte> CZQDataSource::FindSeriesRecord(std::uint16_t id) const {
  const auto found = m_seriesRecords.find(id);
  if (found == m_seriesRecords.end()) return {};
  return found->second;
}

}  // namespace formula
