// The historical finance figures of CZQDataSource: one field of an instrument's finance reports by
// date, read through the local store's history files, and the same for the averages of the members
// of a sector, whose member codes come from the sector reader that start-up installs.
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

static_assert(std::endian::native == std::endian::little, "finance records are little-endian");

constexpr const char* kUnknownFieldText = ":Cann't know ID!";
constexpr std::size_t kFirstFloatOffset = 14;

std::mutex g_sectorReaderMutex;
SectorCodeReader& SectorReader() {
  static auto* reader = new SectorCodeReader();
  return *reader;
}

// The value of a record with its date attached.
void SetRecordValue(FormulaValue& slot, marketdata::HisFinanceRecordView record, std::int32_t id) {
  slot.SetValue(marketdata::GetHisFinanceValueById(record, id));
  if (DrawCommand* attached = slot.AttachCommand(nullptr, true)) {
    attached->number = marketdata::HisFinanceDate(record);
  }
}

// The date an element of a date series carries (its attachment's whole number plus the year
// shift), or -1 when it carries none that can be a date.
std::int32_t AttachedDate(const FormulaValue& value, std::int32_t yearShift) {
  const DrawCommand* command = value.GetCommand();
  if (command == nullptr || !std::isfinite(command->number)) return -1;
  const double shifted = std::trunc(command->number) + yearShift * 10000.0;
  if (shifted < 0.0 || shifted > 99991231.0) return -1;
  return static_cast<std::int32_t>(shifted);
}

bool HasDates(const SeriesBuffer* dates) { return dates != nullptr && dates->values != nullptr && dates->count > 0; }

// Field id of the store's records into target: one value per element of dates that carries a date
// (found exactly), else one value per record of the range from..to.
void FillFromStore(const marketdata::HisFinanceSet& store, std::int32_t id, std::int32_t from, std::int32_t to,
                   const SeriesBuffer* dates, std::int32_t yearShift, SeriesBuffer* target) {
  const std::int32_t records = marketdata::GetHisFinanceCount(store);
  if (HasDates(dates)) {
    target->Allocate(dates->count, InvalidValue);
    for (std::int32_t i = 0; i < dates->count && i < target->count; ++i) {
      const std::int32_t date = AttachedDate(dates->values[i], yearShift);
      if (date < 0) continue;
      const std::int32_t found =
          marketdata::FindHisFinanceByDate(store, date, 0, records, marketdata::HisFinanceSearch::kExact);
      if (found >= 0) SetRecordValue(target->values[i], marketdata::GetHisFinanceRecord(store, found), id);
    }
    return;
  }
  std::int32_t first = 0;
  std::int32_t last = 0;
  marketdata::GetHisFinanceRange(store, from, to, first, last);
  first = std::max(first, 0);
  if (last <= first) return;
  target->Allocate(last - first, InvalidValue);
  for (std::int32_t i = first; i < last && i - first < target->count; ++i) {
    SetRecordValue(target->values[i - first], marketdata::GetHisFinanceRecord(store, i), id);
  }
}

float FloatAt(std::span<const std::byte> record, std::size_t k) {
  float value = 0.0f;
  std::memcpy(&value, record.data() + kFirstFloatOffset + 4 * k, sizeof value);
  return value;
}

void SetFloatAt(std::span<std::byte> record, std::size_t k, float value) {
  std::memcpy(record.data() + kFirstFloatOffset + 4 * k, &value, sizeof value);
}

}  // namespace

void InstallSectorCodeReader(SectorCodeReader reader) {
  std::lock_guard lock(g_sectorReaderMutex);
  SectorReader() = std::move(reader);
}

bool ReadSectorCodes(const std::string& sector, std::vector<std::string>& codes) {
  codes.clear();
  SectorCodeReader reader;
  {
    std::lock_guard lock(g_sectorReaderMutex);
    reader = SectorReader();
  }
  return reader && reader(sector, codes);
}

void CZQDataSource::ClearHisFinance() {
  marketdata::InitHisFinanceSet(m_hisFinance);
  marketdata::InitHisFinanceSet(m_blockFinance);
}

std::int32_t CZQDataSource::LoadHisFinance(const std::string& code, marketdata::HisFinanceSet* store) {
  marketdata::HisFinanceSet& set = store != nullptr ? *store : m_hisFinance;
  // The source's own instrument is known by market and code: an index reads no stock's history.
  if (code.empty()) return HasStock() ? marketdata::LoadHisFinanceFile(GetStockCode(), set) : 0;
  return marketdata::LoadHisFinanceFile(code.substr(0, 6), set);
}

double CZQDataSource::GetHisFinanceSeries(std::string& field, std::int32_t from, std::int32_t to,
                                          const SeriesBuffer* dates, std::int32_t yearShift, const std::string& code,
                                          SeriesBuffer* target) {
  if (target != nullptr) target->Release();
  const std::string wanted = code.empty() ? m_stock.code : code.substr(0, 6);
  // A set loaded for a stock is never reused for an index of the same code text.
  if (code.empty() && HasStock() && !marketdata::HasFinanceHistory(GetStockCode())) return SeriesResult;
  if (marketdata::HisFinanceSetLacks(m_hisFinance, wanted)) {
    if (LoadHisFinance(code, &m_hisFinance) == 0) return SeriesResult;
  }
  marketdata::SetHisFinanceDescriptor(m_hisFinance, -2, -2, wanted);
  const std::int32_t id = marketdata::GetFinanceFieldId(field);
  if (id < 0) {
    field = kUnknownFieldText;
    return SeriesResult;
  }
  if (target != nullptr) FillFromStore(m_hisFinance, id, from, to, dates, yearShift, target);
  return SeriesResult;
}

std::int32_t CZQDataSource::LoadBlockHisFinance(const std::string& sector, std::int32_t from, std::int32_t to,
                                                marketdata::HisFinanceSet* out) {
  if (out == nullptr) return 0;
  const std::string name = sector.substr(0, 31);
  if (marketdata::HisFinanceDescriptorMatches(*out, from, to, name)) return marketdata::GetHisFinanceCount(*out);
  marketdata::InitHisFinanceSet(*out);
  std::vector<std::string> codes;
  if (!ReadSectorCodes(sector, codes) || codes.empty()) return 0;
  // Sums in double precision per output record, and how many members gave each date.
  std::vector<std::vector<double>> sums;
  std::vector<std::int32_t> counts;
  for (const std::string& code : codes) {
    marketdata::HisFinanceSet member;
    if (code.empty() || marketdata::LoadHisFinanceFile(code, member) == 0) continue;
    if (marketdata::HisFinanceSetLacks(member, std::string_view())) continue;
    std::int32_t first = 0;
    std::int32_t last = 0;
    marketdata::GetHisFinanceRange(member, from, to, first, last);
    for (std::int32_t i = std::max(first, 0); i < last; ++i) {
      const marketdata::HisFinanceRecordView record = marketdata::GetHisFinanceRecord(member, i);
      if (record.size() != marketdata::kHisFinanceRecordBytes) continue;
      const std::int32_t date = marketdata::HisFinanceDate(record);
      const std::int32_t found =
          marketdata::FindHisFinanceByDate(*out, date, 0, -1, marketdata::HisFinanceSearch::kLinear);
      if (found < 0) {
        if (!out->block.Append(record)) continue;
        sums.emplace_back(marketdata::kHisFinanceValueCount, 0.0);
        counts.push_back(0);
      }
      const auto at = static_cast<std::size_t>(found < 0 ? counts.size() - 1 : found);
      for (std::size_t k = 0; k < static_cast<std::size_t>(marketdata::kHisFinanceValueCount); ++k) {
        sums[at][k] += FloatAt(record, k);
      }
      ++counts[at];
    }
  }
  const std::int32_t total = marketdata::GetHisFinanceCount(*out);
  for (std::int32_t i = 0; i < total; ++i) {
    const auto at = static_cast<std::size_t>(i);
    std::span<std::byte> record =
        out->block.Bytes().subspan(at * marketdata::kHisFinanceRecordBytes, marketdata::kHisFinanceRecordBytes);
    for (std::size_t k = 0; k < static_cast<std::size_t>(marketdata::kHisFinanceValueCount); ++k) {
      SetFloatAt(record, k, static_cast<float>(sums[at][k] / counts[at]));
    }
  }
  marketdata::SortHisFinanceSet(*out);
  marketdata::SetHisFinanceDescriptor(*out, from, to, name);
  return total;
}

double CZQDataSource::GetBlockHisFinanceSeries(std::string& field, const std::string& sector, std::int32_t from,
                                               std::int32_t to, const SeriesBuffer* dates, std::int32_t yearShift,
                                               SeriesBuffer* target) {
  if (target != nullptr) target->Release();
  const std::int32_t id = marketdata::GetFinanceFieldId(field);
  if (id < 0) {
    field = kUnknownFieldText;
    return SeriesResult;
  }
  if (HasDates(dates)) {
    const std::int32_t first = AttachedDate(dates->values[0], yearShift);
    const std::int32_t last = AttachedDate(dates->values[dates->count - 1], yearShift);
    if (first >= 0 && last >= 0) {
      from = first;
      to = last;
    }
  }
  if (LoadBlockHisFinance(sector, from, to, &m_blockFinance) <= 0) return SeriesResult;
  if (target != nullptr) FillFromStore(m_blockFinance, id, from, to, dates, yearShift, target);
  return SeriesResult;
}

double CZQDataSource::NoFinanceSeries() { return SeriesResult; }

}  // namespace formula
