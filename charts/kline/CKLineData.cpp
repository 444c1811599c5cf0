#include "charts/kline/CKLineData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/draw/DayLineRequest.h"
#include "charts/kline/CDrawTechKLine.h"
#include "foundation/CStockRecord.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

using marketdata::DayRecord;

// The most bars one block may hold (160 MB of bars), far beyond any bar file the store keeps.
constexpr std::int64_t kMaxSeriesBars = 4'000'000;
// Display options that let a page show adjusted bars.
// The display option that turns the adjustment on (前复权 sets it alone, 后复权 with its backward bit).
constexpr std::uint32_t kAdjustDisplayOptions = 0x40000;
// Bytes of the page's period descriptor.
constexpr std::size_t kDescriptorBytes = 20;
constexpr std::size_t kDescriptorCodeOffset = 12;

// The reciprocal of a price in the same unit; 0 stays 0.
std::int32_t ReciprocalPrice(std::int32_t value, std::int32_t unit) {
  if (value == 0 || unit == 0) return 0;
  const double result = std::trunc(static_cast<double>(unit) * (1.0 / (static_cast<double>(value) / unit)));
  return static_cast<std::int32_t>(std::clamp(result, -2147483647.0, 2147483647.0));
}

// The bar with reciprocal prices; high and low exchange, so that high stays the highest.
DayRecord InvertedBar(const DayRecord& bar, std::int32_t unit) {
  DayRecord out = bar;
  const std::int32_t high = ReciprocalPrice(bar.high, unit);
  const std::int32_t low = ReciprocalPrice(bar.low, unit);
  out.open = ReciprocalPrice(bar.open, unit);
  out.close = ReciprocalPrice(bar.close, unit);
  out.high = std::max(high, low);
  out.low = (high == 0 || low == 0) ? std::max(high, low) : std::min(high, low);
  return out;
}

}  // namespace

// --- CScratchBuffer ---

std::byte* CScratchBuffer::EnsureBytes(std::int64_t n, std::int64_t extra) {
  if (n <= 0) {
    Free();
    return nullptr;
  }
  if (m_bytes != nullptr && m_capacity >= n) return m_bytes.get();
  Free();
  const std::int64_t capacity = n + std::max<std::int64_t>(extra, 0);
  if (capacity > kMaxSeriesBars * static_cast<std::int64_t>(DayRecord::kSize)) return nullptr;
  m_bytes = std::make_unique<std::byte[]>(static_cast<std::size_t>(capacity));
  m_capacity = capacity;
  return m_bytes.get();
}

DayRecord* CScratchBuffer::EnsureBars(std::int64_t n, std::int64_t extra) {
  if (n <= 0) {
    Free();
    return nullptr;
  }
  if (m_bars != nullptr && m_capacity >= n) return m_bars.get();
  Free();
  const std::int64_t capacity = n + std::max<std::int64_t>(extra, 0);
  if (capacity > kMaxSeriesBars) return nullptr;
  m_bars = std::make_unique<DayRecord[]>(static_cast<std::size_t>(capacity));
  m_capacity = capacity;
  return m_bars.get();
}

void CScratchBuffer::Free() {
  m_bytes.reset();
  m_bars.reset();
  m_capacity = 0;
}

// --- CKLineData ---

void CKLineData::Init(KLinePage* owner, std::int16_t seriesNumber, const foundation::StockCode* code) {
  m_owner = owner;
  m_valid = 1;
  m_pending = 0;
  m_seriesNumber = seriesNumber;
  if (code != nullptr) m_code = *code;
}

void CKLineData::FreeAll() {
  m_bars.reset();
  m_savedBars.reset();
  m_count = m_savedCount = 0;
  m_capacity = m_savedCapacity = 0;
  m_beforeInversion.clear();
  m_inverted = false;
}

void CKLineData::Clear() {
  if (m_bars != nullptr && m_count > 0) std::fill_n(m_bars.get(), m_capacity, DayRecord{});
  if (m_savedBars != nullptr && m_savedCount > 0) std::fill_n(m_savedBars.get(), m_savedCapacity, DayRecord{});
  m_valid = m_pending = 0;
  m_count = m_savedCount = 0;
  m_pageWords = {};
  m_updateTime = 0;
  m_pageWord = 0;
  m_beforeInversion.clear();
  m_inverted = false;
  if (m_figure != nullptr) m_figure->ResetData(0);
}

void CKLineData::SetCode(const foundation::StockCode* code) { m_code = code != nullptr ? *code : foundation::StockCode(); }

std::string CKLineData::GetName() const {
  const foundation::CStockRecord* record = marketdata::FindStock(&m_code, false);
  return record != nullptr ? record->GetName() : std::string();
}

DayRecord* CKLineData::Reserve(std::unique_ptr<DayRecord[]>& block, std::int32_t& capacity, std::int32_t keep,
                               std::int64_t n) {
  if (n < 0 || n > kMaxSeriesBars) return nullptr;
  if (block != nullptr && capacity >= n) return block.get();
  const std::int64_t grown = n + kSpareBars;
  auto fresh = std::make_unique<DayRecord[]>(static_cast<std::size_t>(grown));
  // A block that grows keeps the bars it holds: callers append to it.
  if (block != nullptr && keep > 0) std::copy_n(block.get(), std::min<std::int64_t>(keep, capacity), fresh.get());
  block = std::move(fresh);
  capacity = static_cast<std::int32_t>(grown);
  return block.get();
}

DayRecord* CKLineData::ReserveBars(std::int64_t n) { return Reserve(m_bars, m_capacity, m_count, n); }

DayRecord* CKLineData::ReserveSavedBars(std::int64_t n) {
  return Reserve(m_savedBars, m_savedCapacity, m_savedCount, n);
}

DayRecord* CKLineData::SetBars(std::span<const DayRecord> bars) {
  DayRecord* block = ReserveBars(static_cast<std::int64_t>(bars.size()));
  if (block != nullptr && !bars.empty()) std::memmove(block, bars.data(), bars.size_bytes());
  return block;
}

DayRecord* CKLineData::SetSavedBars(std::span<const DayRecord> bars) {
  DayRecord* block = ReserveSavedBars(static_cast<std::int64_t>(bars.size()));
  if (block != nullptr && !bars.empty()) std::memmove(block, bars.data(), bars.size_bytes());
  return block;
}

void CKLineData::SetCount(std::int32_t count) { m_count = std::clamp(count, 0, m_bars != nullptr ? m_capacity : 0); }

void CKLineData::SetSavedCount(std::int32_t count) {
  m_savedCount = std::clamp(count, 0, m_savedBars != nullptr ? m_savedCapacity : 0);
}

void CKLineData::SaveCopy() {
  if (m_count <= 0) return;
  if (SetSavedBars(Bars()) != nullptr) m_savedCount = m_count;
}

void CKLineData::RestoreCopy() {
  if (m_savedCount <= 0 || m_savedBars == nullptr) return;
  if (SetBars(SavedBars()) != nullptr) m_count = m_savedCount;
}

const DayRecord* CKLineData::GetSavedOrBars() const { return m_savedBars != nullptr ? m_savedBars.get() : m_bars.get(); }

bool CKLineData::AppendBar(const DayRecord& bar) {
  if (m_count > 0 && m_bars[static_cast<std::size_t>(m_count - 1)].date == bar.date) {
    m_bars[static_cast<std::size_t>(m_count - 1)] = bar;
    return true;
  }
  if (ReserveBars(static_cast<std::int64_t>(m_count) + 1) == nullptr) return false;
  m_bars[static_cast<std::size_t>(m_count)] = bar;
  ++m_count;
  return true;
}

std::span<const DayRecord> CKLineData::Bars() const {
  return m_bars != nullptr ? std::span<const DayRecord>(m_bars.get(), static_cast<std::size_t>(m_count))
                           : std::span<const DayRecord>();
}

std::span<DayRecord> CKLineData::MutableBars() {
  return m_bars != nullptr ? std::span<DayRecord>(m_bars.get(), static_cast<std::size_t>(m_count)) : std::span<DayRecord>();
}

std::span<const DayRecord> CKLineData::SavedBars() const {
  return m_savedBars != nullptr
             ? std::span<const DayRecord>(m_savedBars.get(), static_cast<std::size_t>(m_savedCount))
             : std::span<const DayRecord>();
}

const DayRecord* CKLineData::BarAt(std::int32_t i) const {
  return i >= 0 && i < m_count && m_bars != nullptr ? &m_bars[static_cast<std::size_t>(i)] : nullptr;
}

void CKLineData::AlignTo(const CKLineData* reference) {
  if (reference == nullptr || reference == this || reference->Count() <= 0 || m_count <= 0) return;
  const std::span<const DayRecord> own = Bars();
  std::vector<DayRecord> aligned(static_cast<std::size_t>(reference->Count()));
  for (std::size_t i = 0; i < aligned.size(); ++i) {
    const std::uint32_t date = reference->Bars()[i].date;
    const auto found = std::lower_bound(own.begin(), own.end(), date,
                                        [](const DayRecord& bar, std::uint32_t key) { return bar.date < key; });
    if (found != own.end() && found->date == date) {
      aligned[i] = *found;
    } else {
      // A missing day keeps the page's date, so the bars stay in date order.
      aligned[i].date = date;
    }
  }
  if (SetBars(aligned) != nullptr) m_count = reference->Count();
}

int CKLineData::AdjustModeOf(const KLinePage* page) {
  if (page == nullptr) return 0;
  const int period = page->PeriodType();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (period < 6 || period > 9 || config == nullptr || !config->TestFlags(kAdjustDisplayOptions, 0)) return 0;
  const std::uint32_t flags = page->DataSourceFlags();
  if ((flags & marketdata::kAdjustForward) != 0) return marketdata::kAdjustForward;
  if ((flags & marketdata::kAdjustBackward) != 0) return marketdata::kAdjustBackward;
  return 0;
}

bool CKLineData::LoadAdjusted(std::span<const std::byte> descriptor, const CKLineData* reference) {
  if (descriptor.size() < kDescriptorBytes || reference == nullptr) return false;
  // The copy names this series' code and asks for the bars of one period unit.
  std::array<std::byte, foundation::BarRequestBody::kSize> copy{};
  std::copy_n(descriptor.begin(), kDescriptorBytes, copy.begin());
  const auto code = m_code.ToBytes();
  std::copy(code.begin(), code.end(), copy.begin() + kDescriptorCodeOffset);
  platform::ByteReader reader(copy);
  foundation::BarRequestBody body;
  if (!body.Read(reader)) return false;
  body.units = 1;
  platform::ByteWriter writer;
  if (!DayLineRequest(std::span<const std::byte>(copy).first(DayLineRequest::kBodyCopy), m_code).Write(writer)) {
    return false;
  }
  const std::vector<DayRecord>* read =
      marketdata::CLocalDataProvider::ReadDayData(writer.Bytes(), body, body.wanted > 0 ? 0 : 1, 0);
  if (read == nullptr || read->empty() || read->size() > static_cast<std::size_t>(kMaxSeriesBars)) return false;
  if (SetSavedBars(*read) == nullptr) return false;
  m_savedCount = static_cast<std::int32_t>(read->size());
  const int mode = AdjustModeOf(reference->OwnerPage());
  RestoreCopy();
  m_beforeInversion.clear();
  m_inverted = false;
  if (mode != 0) marketdata::AdjustBarsForExRights(MutableBars(), &m_code, mode);
  return true;
}

void CKLineData::InvertPrices(std::int32_t unit) {
  if (m_count <= 0) return;
  std::span<DayRecord> bars = MutableBars();
  if (!m_inverted) {
    m_beforeInversion.assign(bars.begin(), bars.end());
    for (DayRecord& bar : bars) bar = InvertedBar(bar, unit);
    m_inverted = true;
    return;
  }
  // The way back gives each bar that is still as it was inverted its prices exactly as they
  // were, not the reciprocal of a truncated value; a bar that changed since is inverted again.
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const bool unchanged = i < m_beforeInversion.size() && m_beforeInversion[i].date == bars[i].date &&
                           InvertedBar(m_beforeInversion[i], unit) == bars[i];
    bars[i] = unchanged ? m_beforeInversion[i] : InvertedBar(bars[i], unit);
  }
  m_beforeInversion.clear();
  m_inverted = false;
}

void CKLineData::CopyFrom(const CKLineData* other) {
  if (other == nullptr || m_owner == nullptr || other == this) return;
  const std::vector<DayRecord> bars(other->Bars().begin(), other->Bars().end());
  FreeAll();
  m_owner->TakeBars(*this, bars);
  m_owner->InvalidatePage();
}

bool CKLineData::IsUpBar(std::int32_t i) const {
  const DayRecord* bar = BarAt(i);
  if (bar == nullptr) return false;
  if (bar->open == bar->close && i >= 1) return bar->close >= m_bars[static_cast<std::size_t>(i - 1)].close;
  return bar->open <= bar->close;
}

int CKLineData::CompareWithPrevClose(std::int32_t i) const {
  const DayRecord* bar = BarAt(i);
  if (bar == nullptr || bar->close == 0) return 0;
  std::int32_t previous = i > 0 ? m_bars[static_cast<std::size_t>(i - 1)].close : 0;
  if (previous == 0) previous = bar->close;
  if (bar->close == previous) return 0;
  return bar->close > previous ? 1 : -1;
}

}  // namespace charts
