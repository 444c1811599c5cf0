#include "grids/reports/CGridMajorIndexDetail.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "foundation/SystemTests.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"

namespace grids {

const platform::CRuntimeClass CGridMajorIndexDetail::kRuntimeClass =
    platform::MakeRuntimeClass<CGridMajorIndexDetail>("CGridMajorIndexDetail", &CGridTableDetailBase::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kIndexDetailRegistered =
    platform::RegisterRuntimeClass(&CGridMajorIndexDetail::kRuntimeClass);

constexpr int kIndexFieldTime = 11040;
constexpr int kIndexFieldValue = 11041;
constexpr int kIndexFieldChange = 11042;
constexpr int kIndexFieldPercent = 11043;
constexpr int kIndexFieldRising = 11044;
constexpr int kIndexFieldFalling = 11045;
constexpr int kIndexFieldTotalAmount = 11046;
constexpr int kIndexFieldAmount = 11047;
constexpr int kIndexFieldTotalVolume = 11048;
constexpr int kIndexFieldVolume = 11049;

constexpr std::size_t kIndexNowData = 32;

// The minute records count the day's volume in shares; a quote counts it in the volume unit of
// its instrument (lots for an index). The quote's volume in shares, at most what a record holds.
constexpr std::int64_t kIndexSharesPerLot = 100;

std::int64_t IndexQuoteShares(const foundation::StockCode& code, std::span<const std::byte> nowData, std::uint32_t volume) {
  const int unit = marketdata::GetVolumeUnitOfQuote(&code, nowData);
  return unit > 0 && unit < kIndexSharesPerLot ? std::int64_t{volume} * (kIndexSharesPerLot / unit) : std::int64_t{volume};
}

// A day's volume at the bound of a minute record: that many shares or more, the count unknown.
bool IndexVolumeUnknown(std::int64_t shares) { return shares == detail::IndexMinuteRecord::kMostShares; }

// A row's own volume as the table shows and sorts it: a fall of the day's count (records out of
// order) taken as the unsigned 32-bit count it wraps to.
double IndexStepShares(std::int64_t shares) {
  return static_cast<double>(shares >= 0 ? shares : std::int64_t{static_cast<std::uint32_t>(shares)});
}

std::int32_t IndexDifference(std::int32_t a, std::int32_t b) {
  const std::int64_t d = std::int64_t{a} - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace

CGridMajorIndexDetail::CGridMajorIndexDetail(QWidget* host)
    : CGridTableDetailBase(host, foundation::IsSmallScreen() ? 1 : 2) {
  SetName(kIndexMinuteDetailName);
}

CGridMajorIndexDetail::~CGridMajorIndexDetail() = default;

int CGridMajorIndexDetail::CreateTable(const QRect& rect, QWidget* parent, int id) {
  const int created = CGridTableDetailBase::CreateTable(rect, parent, id);
  if (created == 0) return 0;
  SetColumnGroupCount(1);
  SetGridStyle(GetGridStyle() | grid_style::kFitColumns);
  return created;
}

void CGridMajorIndexDetail::SetCurrentMarket(const settings::CodeRecord& record) {
  CGridTableDetailBase::SetCurrentMarket(record);
  SetName(FiveMinutes() ? kIndexFiveMinuteDetailName : kIndexMinuteDetailName);
}

void CGridMajorIndexDetail::SetColumnSet(std::string_view name) {
  DeleteColumnObjects(-1, -1);
  for (int field = kIndexFieldTime; field <= kIndexFieldVolume; ++field) AddFieldColumn(field);
  CZQGridTable::SetColumnSet(name);
}

childframe::RequestBuffer CGridMajorIndexDetail::MakeDataRequest(std::int8_t tag, int,
                                                                 childframe::StockItemList* stockList,
                                                                 childframe::RequestList*) {
  if (m_stock == nullptr) return {};
  if (stockList != nullptr) stockList->push_back(m_stock.get());
  // The layout of the tick request: type, tag, key, the index's code, 1 and the code again.
  return detail::BuildTickRequest(0x0605, tag, RequestKey(), m_stock->Code());
}

void CGridMajorIndexDetail::OnCommData(const CommEvent& event) {
  std::span<const std::byte> answer;
  if (!detail_texts::CompleteAnswer(event, answer)) return;
  const std::uint16_t type = detail_texts::AnswerType(answer);
  if (type == 0x0A01) {
    if (m_stock == nullptr) return;
    std::span<const std::byte> record;
    if (FindStockInAnswer(answer, &record, m_stock.get(), nullptr) >= 0) TakeQuote(record);
    return;
  }
  if (type != 0x0605 || !IsAnswerForMyStock(answer) || !IsOwnAnswer(answer)) return;
  TakeMinuteAnswer(answer);
}

void CGridMajorIndexDetail::TakeMinuteAnswer(std::span<const std::byte> answer) {
  const std::vector<detail::IndexMinuteRecord> records = detail::ReadIndexMinuteAnswer(answer);
  m_rows = detail::BuildIndexRows(records, FiveMinutes());
  if (!m_rows.empty()) m_latest = m_rows.back().minute;
  RebuildPagedRows();
}

bool CGridMajorIndexDetail::TakeQuote(std::span<const std::byte> record) {
  if (m_stock == nullptr) return false;
  platform::ByteReader reader(record);
  std::int16_t minute = 0;
  std::uint32_t lots = 0;
  detail::IndexMinuteRecord now;
  if (!reader.Seek(8) || !reader.ReadI16LE(minute) || !reader.Seek(kIndexNowData + 12) || !reader.ReadI32LE(now.value) ||
      !reader.ReadU32LE(lots) || !reader.ReadF32LE(now.amount) || !reader.ReadI16LE(now.rising) ||
      !reader.ReadI16LE(now.falling)) {
    return false;
  }
  // The quote's count is whole, in shares, also where it passes what a minute record holds.
  now.volume = IndexQuoteShares(m_stock->Code(), record.subspan(std::min(record.size(), kIndexNowData)), lots);
  // A day's volume never goes down: a quote below the latest minute is older than it (or counted
  // apart from the minutes) and would give a row of a negative volume.
  if (now.volume <= m_latest.volume) return false;
  if (!m_rows.empty() && m_rows.back().index == minute) return false;
  if (FiveMinutes() && minute % 5 != 0) return false;
  detail::IndexDetailRow row;
  row.minute = now;
  row.index = minute;
  row.volume = now.volume - m_latest.volume;
  row.amount = now.amount - m_latest.amount;
  m_latest = now;
  m_rows.push_back(row);
  AppendLiveRow();
  return true;
}

int CGridMajorIndexDetail::FillRow(int row, int position, int unit, int decimals, std::int32_t reference) {
  const int index = position - GetFixedRowCount();
  if (m_stock == nullptr || index < 0 || index >= static_cast<int>(m_rows.size())) return 0;
  detail::IndexDetailRow& shown = m_rows[static_cast<std::size_t>(index)];
  const auto dec = static_cast<std::int16_t>(decimals);
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(m_stock->Code().marketType);
  const int clock = marketdata::TrendIndexToClock(shown.index, nullptr, entry);
  char time[16] = {};
  std::snprintf(time, sizeof time, "%02d:%02d", clock / 60 % 24, clock % 60);
  SetFieldText(row, kIndexFieldTime, time, true);
  // A minute without a value shows the value before it (the previous close for the first).
  if (shown.minute.value == 0) shown.minute.value = index > 0 ? m_rows[static_cast<std::size_t>(index) - 1].minute.value : reference;
  const std::int32_t value = shown.minute.value;
  SetFieldText(row, kIndexFieldValue, detail_texts::Signed(value, reference, unit, dec), true);
  SetFieldText(row, kIndexFieldChange, detail_texts::Signed(value != 0 ? IndexDifference(value, reference) : 0, 0, unit, dec), true);
  if (value != 0 && reference != 0) {
    const double percent = (static_cast<double>(value) - reference) * 100.0;
    SetFieldText(row, kIndexFieldPercent, detail_texts::SignedDouble(percent, 0, reference, dec), true);
  } else {
    SetFieldText(row, kIndexFieldPercent, detail_texts::Signed(0, 0, unit, dec), true);
  }
  SetFieldText(row, kIndexFieldRising, detail_texts::Signed(shown.minute.rising, 0, 1, 0), true);
  SetFieldText(row, kIndexFieldFalling, detail_texts::Signed(shown.minute.falling, 0, 1, 0), true);
  // Both amount columns on one scale: the answer's amount unit times 100, in ten thousands.
  SetFieldText(row, kIndexFieldTotalAmount, detail_texts::SignedDouble(static_cast<double>(shown.minute.amount) * 100.0, 0, 10000, dec), true);
  SetFieldText(row, kIndexFieldAmount, detail_texts::SignedDouble(static_cast<double>(shown.amount) * 100.0, 0, 10000, dec), true);
  // A minute record at its bound tells no day's volume, and a row after such a record no volume of
  // its own: those columns stay empty rather than show the bound as a volume.
  const bool counted = !IndexVolumeUnknown(shown.minute.volume);
  const bool stepCounted = counted && (index == 0 || !IndexVolumeUnknown(m_rows[static_cast<std::size_t>(index) - 1].minute.volume));
  SetFieldText(row, kIndexFieldTotalVolume,
               detail_texts::SignedDouble(counted ? static_cast<double>(shown.minute.volume) : 0.0, 0, 100, 0), true);
  SetFieldText(row, kIndexFieldVolume,
               detail_texts::SignedDouble(stepCounted ? IndexStepShares(shown.volume) : 0.0, 0, 100, 0),
               true);
  return 1;
}

void CGridMajorIndexDetail::SortRecords(int fieldId) {
  const double close = m_stock != nullptr ? m_stock->PreviousClose() : 0;
  SortByKeys(m_rows, [fieldId, close](const detail::IndexDetailRow& row, std::size_t) -> double {
    switch (fieldId) {
      case kIndexFieldTime: return row.index;
      case kIndexFieldValue: return row.minute.value;
      case kIndexFieldChange: return row.minute.value - close;
      case kIndexFieldPercent: return (row.minute.value - close) * 100;
      case kIndexFieldRising: return row.minute.rising;
      case kIndexFieldFalling: return row.minute.falling;
      case kIndexFieldTotalAmount: return row.minute.amount;
      case kIndexFieldAmount: return row.amount;
      case kIndexFieldTotalVolume: return row.minute.volume;
      case kIndexFieldVolume: return IndexStepShares(row.volume);
      default: return 0;
    }
  });
  ShowCurrentPage();
}

}  // namespace grids
