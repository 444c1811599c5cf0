#include "tools/quoteserver/PastDayTrend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/StockCode.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kEchoBytes = 16;
constexpr std::size_t kHeadBytes = 20;
constexpr std::size_t kPointsAt = 140;
constexpr std::size_t kPointBytes = 20;
constexpr std::uint16_t kDayTrendType = 0x0304;
constexpr std::uint16_t kDayTrendRatioType = 0x0309;

std::uint32_t Capped(double value) {
  if (!(value > 0.0)) return 0;
  return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::llround(value));
}

// How many units of the real-time rows one unit of the bar files makes, for the volume and the
// amount: the instrument's row of today against its last day bar (1 where either is missing).
std::array<double, 2> RowUnits(const foundation::StockCode& code, const marketdata::DayRecord& today) {
  std::array<double, 2> units{1.0, 1.0};
  std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
  if (!marketdata::ReadStockSnapshot(code, record)) return units;
  platform::ByteReader reader(std::span<const std::byte>(record).subspan(marketdata::kTypeBlockOffset));
  std::uint32_t volume = 0;
  float amount = 0.0f;
  reader.Seek(16);
  reader.ReadU32LE(volume);
  reader.ReadF32LE(amount);
  if (!reader.Ok()) return units;
  if (today.volume > 0 && volume > 0) units[0] = std::max(1.0, std::round(double(volume) / today.volume));
  if (today.amount > 0 && amount > 0.0f) units[1] = std::max(1.0, std::round(double(amount) / today.amount));
  return units;
}

}  // namespace

std::optional<std::string> AnswerPastDayTrend(std::span<const std::byte> request) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  std::int32_t date = 0;
  reader.ReadU16LE(type);
  reader.Seek(kHeadBytes);
  std::span<const std::byte> codeBytes;
  reader.ReadBytes(8, codeBytes);
  reader.ReadI32LE(date);
  // A date below 0 counts trading days back from the market's day (-1 the day before).
  const bool back = date < 0 && date >= -0x7FFF;
  if (!reader.Ok() || (type != kDayTrendType && type != kDayTrendRatioType) ||
      (!back && (date < 19900101 || date > 99991231))) {
    return std::nullopt;
  }
  const foundation::StockCode code = foundation::StockCode::FromBytes(codeBytes.first<8>());
  std::vector<marketdata::DayRecord> minutes;
  std::vector<marketdata::DayRecord> days;
  if (marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindMinuteBars), minutes) == 0 ||
      marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars), days) == 0) {
    return std::nullopt;
  }
  if (back) {
    // The trading days before the market's day (the code table's; else the last day bar's).
    const marketdata::CMarketTable* table = marketdata::GetMarketTable(code.marketType);
    const std::uint32_t today = table != nullptr && table->Head().date > 0 ? static_cast<std::uint32_t>(table->Head().date)
                                                                          : days.back().date;
    const auto end = std::lower_bound(days.begin(), days.end(), today,
                                      [](const marketdata::DayRecord& d, std::uint32_t value) { return d.date < value; });
    const auto before = static_cast<std::size_t>(end - days.begin());
    if (static_cast<std::size_t>(-date) > before) return std::nullopt;
    date = static_cast<std::int32_t>(days[before - static_cast<std::size_t>(-date)].date);
  }
  const auto day = static_cast<std::uint32_t>(date);
  std::vector<marketdata::DayRecord> ofDay;
  for (const marketdata::DayRecord& bar : minutes) {
    if (marketdata::IsMinuteDate(bar.date) && marketdata::DayOfDateKey(bar.date) == day) ofDay.push_back(bar);
  }
  const auto bar = std::find_if(days.begin(), days.end(), [day](const marketdata::DayRecord& d) { return d.date == day; });
  if (ofDay.empty() || bar == days.end()) return std::nullopt;
  const std::int32_t preClose = bar == days.begin() ? bar->open : std::prev(bar)->close;
  const std::array<double, 2> units = RowUnits(code, days.back());

  // The head: the request's echo, the date, the previous close, the day's now-data (open, high,
  // low, close, volume, amount) and the point count; then the opening point and one point per
  // minute (price, cumulative volume, the average's distance from the previous close in
  // ten-thousandths).
  const std::size_t points = ofDay.size() + 1;
  std::string answer(kPointsAt + points * kPointBytes, '\0');
  platform::ByteWriter writer(std::span<std::byte>(reinterpret_cast<std::byte*>(answer.data()), answer.size()));
  writer.WriteBytes(request.first(kEchoBytes));
  writer.Seek(0);
  writer.WriteU16LE(type);
  writer.Seek(16);
  writer.WriteI32LE(date);
  writer.WriteI32LE(preClose);
  writer.WriteI32LE(bar->open);
  writer.WriteI32LE(bar->high);
  writer.WriteI32LE(bar->low);
  writer.WriteI32LE(bar->close);
  double total = 0.0;
  double amount = 0.0;
  for (const marketdata::DayRecord& minute : ofDay) {
    total += double(minute.volume);
    amount += double(minute.amount);
  }
  writer.WriteU32LE(Capped(total * units[0]));
  writer.WriteF32LE(static_cast<float>(amount * units[1]));
  writer.Seek(136);
  writer.WriteU16LE(static_cast<std::uint16_t>(std::min<std::size_t>(points, 0xFFFF)));
  writer.Seek(kPointsAt);
  writer.WriteI32LE(bar->open);
  writer.WriteZeros(kPointBytes - 4);
  double volume = 0.0;
  double weighted = 0.0;
  for (const marketdata::DayRecord& minute : ofDay) {
    volume += double(minute.volume);
    weighted += double(minute.close) * double(minute.volume);
    const double average = volume > 0.0 ? weighted / volume : double(minute.close);
    const float ratio = preClose > 0 ? static_cast<float>((average / preClose - 1.0) * 10000.0) : 0.0f;
    writer.WriteI32LE(minute.close);
    writer.WriteU32LE(Capped(volume * units[0]));
    writer.WriteF32LE(ratio);
    writer.WriteZeros(kPointBytes - 12);
  }
  if (!writer.Ok()) return std::nullopt;
  return answer;
}

}  // namespace quoteserver
