#include "dialogs/tools/AreaStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace dialogs::area {
namespace {

constexpr std::size_t kAnswerCountAt = 16;
constexpr std::size_t kAnswerRecordsAt = 20;
constexpr int kMorningOpen = 570;   // 9:30
constexpr int kAfternoonOpen = 780; // 13:00
constexpr int kMorningLastIndex = 121;
constexpr int kMiddayClose = 690;   // 11:30
constexpr int kMiddayBreak = 90;

int MinutesOf(int hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Adds a bar's value to a 32-bit sum; a sum that would pass the 32-bit range goes over to
// thousands, and so does every value added after it.
void AddToSum(std::int64_t& sum, bool& thousands, std::int64_t value) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  if (!thousands && (sum + value > kMax || sum + value < kMin)) {
    sum /= 1000;
    thousands = true;
  }
  sum += thousands ? value / 1000 : value;
}

}  // namespace

std::vector<std::byte> BuildTickRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kTickRequestType);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(0xFFF0);
  writer.WriteU16LE(0);
  foundation::WriteStockCode(writer, code);
  writer.WriteI16LE(-1);
  writer.WriteU16LE(0);
  writer.WriteU32LE(0);
  return writer.TakeBytes();
}

std::vector<TickRecord> ReadTickAnswer(std::span<const std::byte> answer, std::uint32_t key) {
  if (answer.size() < kAnswerRecordsAt) return {};
  if (foundation::PacketTypeOf(answer) != kTickRequestType || foundation::PacketKeyOf(answer) != key) return {};
  std::int32_t count = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    count |= static_cast<std::int32_t>(std::to_integer<std::uint8_t>(answer[kAnswerCountAt + i])) << (8 * i);
  }
  if (count <= 0) return {};
  const std::size_t held = std::min(static_cast<std::size_t>(count), (answer.size() - kAnswerRecordsAt) / TickRecord::kSize);
  std::vector<TickRecord> ticks(held);
  for (std::size_t i = 0; i < held; ++i) ticks[i].Read(answer.subspan(kAnswerRecordsAt + i * TickRecord::kSize));
  return ticks;
}

int TickMinuteOfDay(int index) {
  return index <= kMorningLastIndex ? kMorningOpen + index : kAfternoonOpen + (index - kMorningLastIndex);
}

int IntervalMinutes(int startHhmm, int endHhmm, int tradingMinutes) {
  if (startHhmm <= 0) return tradingMinutes + 1;
  const int start = MinutesOf(startHhmm);
  const int end = MinutesOf(endHhmm);
  const bool startMorning = start <= kMiddayClose;
  const bool endMorning = end <= kMiddayClose;
  if (startMorning == endMorning) return end - start + 1;
  if (startMorning && !endMorning) return end - kMiddayBreak - start + 1;
  return 0;
}

bool CalcTickStats(const TickStatsInput& input, TickStats& out) {
  out = TickStats();
  const bool whole = input.startTime <= 0;
  const int start = whole ? 0 : MinutesOf(input.startTime);
  const int end = whole ? 0 : MinutesOf(input.endTime);
  const int lot = input.lotSize > 0 ? input.lotSize : 100;
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d", input.month % 100, input.day % 100);
  std::uint32_t previous = 0;
  // At most one big order per tick: the list never moves its entries while it grows.
  out.bigOrders.reserve(input.ticks.size());
  for (const TickRecord& tick : input.ticks) {
    // The tick's own volume: Hong Kong ticks carry it, the others the day's total so far.
    const std::uint32_t cumulative = tick.volume;
    const std::int64_t own = input.ownVolumes ? static_cast<std::int64_t>(cumulative)
                                              : static_cast<std::int64_t>(cumulative) - static_cast<std::int64_t>(previous);
    previous = cumulative;
    const int minute = input.minuteOf ? input.minuteOf(tick.minute) : TickMinuteOfDay(tick.minute);
    if (!whole && (minute < start || minute > end)) continue;
    ++out.count;
    // A tick without a trade price (0) moves none of the prices.
    if (tick.price != 0) {
      if (out.first == 0) out.first = tick.price;
      out.last = tick.price;
      out.highest = std::max(out.highest, tick.price);
      if (out.lowest == 0 || tick.price < out.lowest) out.lowest = tick.price;
    }
    const std::int64_t lots = own / lot;
    out.totalVolume += lots;
    out.priceVolume += static_cast<double>(tick.price) * static_cast<double>(lots);
    const int side = tick.price == tick.bid ? 1 : 0;
    if (lots < input.threshold) {
      out.smallVolume[side] += lots;
      ++out.smallCount[side];
      continue;
    }
    out.bigVolume[side] += lots;
    ++out.bigCount[side];
    BigOrderEntry entry;
    entry.direction = side == 0 ? kActiveBuy : kActiveSell;
    entry.price = tick.price;
    entry.volume = static_cast<int>(std::clamp<std::int64_t>(lots, 0, std::numeric_limits<int>::max()));
    entry.priceUnit = input.priceUnit;
    entry.date = date;
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d", (minute / 60) % 100, minute % 60);
    entry.time = time;
    out.bigOrders.push_back(std::move(entry));
  }
  return out.count > 0;
}

std::array<int, 5> PieShares(const TickStats& stats) {
  std::array<int, 5> shares{};
  if (stats.totalVolume <= 0) return shares;
  const std::int64_t parts[4] = {stats.bigVolume[0], stats.smallVolume[0], stats.bigVolume[1], stats.smallVolume[1]};
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    shares[static_cast<std::size_t>(i)] = static_cast<int>(parts[i] * 100 / stats.totalVolume);
    sum += shares[static_cast<std::size_t>(i)];
  }
  shares[4] = std::max(0, 100 - sum);
  return shares;
}

bool PieLabelShown(int share, int labelWidth, double chord) {
  return share >= 50 || 2.0 * labelWidth <= chord;
}

double FormatQuantity(std::string& text, std::int64_t value, int unit, bool amount) {
  if (unit < 1) unit = 1;
  double r = static_cast<double>(value);
  double scale = 1;
  const char* format = "%.f";
  if (amount) {
    if (value >= 100000000 / unit) {
      r = static_cast<double>(value) / (100000000 / unit);
      scale = 100000000000.0;
      format = "%.2f千亿";
    } else if (value >= 100000 / unit) {
      r = static_cast<double>(value) / (100000 / unit);
      scale = 100000000.0;
      format = "%.2f亿";
    } else {
      if (unit >= 2) r = static_cast<double>(value) * unit;
      if (r >= 10) {
        r /= 10;
        scale = 10000;
        format = "%.2f万";
      } else {
        r *= 1000;
        format = "%.2f";
      }
    }
  } else if (value >= 100000000 / unit) {
    r = static_cast<double>(value) / (100000000 / unit);
    scale = 100000000.0;
    format = "%.2f亿";
  } else if (value >= 10000 / unit) {
    r = static_cast<double>(value) / (10000 / unit);
    scale = 10000;
    format = "%.2f万";
  } else if (unit >= 2) {
    r = static_cast<double>(value) * unit;
    if (r >= 10000) {
      r /= 10000;
      scale = 10000;
      format = "%.2f万";
    }
  }
  text = Printf(format, r);
  return std::floor((r + 0.005) * 100 + 0.000000000000001) * scale / 100;
}

bool CalcBarStats(std::span<const marketdata::DayRecord> bars, int first, int end, BarStats& out) {
  out = BarStats();
  const int count = static_cast<int>(bars.size());
  if (count == 0 || first < 0 || end < 1 || end > count || first >= end) return false;
  out.count = end - first;
  out.first = bars[static_cast<std::size_t>(first)].open;
  out.last = bars[static_cast<std::size_t>(end - 1)].close;
  out.lowest = 999999999;
  for (int i = first; i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    out.highest = std::max(out.highest, bar.high);
    out.lowest = std::min(out.lowest, bar.low);
    AddToSum(out.volume, out.volumeThousands, static_cast<std::int64_t>(bar.volume));
    AddToSum(out.amount, out.amountThousands, static_cast<std::int64_t>(bar.amount));
  }
  return true;
}

double WeightedAveragePrice(const BarStats& stats, int lotSize, foundation::MarketType type) {
  if (stats.volume == 0) return 0.0;
  const int lot = lotSize > 0 ? lotSize : 100;
  double w = static_cast<double>(stats.amount) / lot;
  double volume = static_cast<double>(stats.volume);
  if (!stats.volumeThousands) volume /= 1000;
  if (stats.amountThousands) volume /= 1000;
  if (volume == 0.0) return 0.0;
  w /= volume;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  if (marketClass == foundation::kMarketClassHongKong) return w / 1000;
  if (marketClass == foundation::kMarketClassStock) {
    if (foundation::GetMarketSubType(type) == 3) return w / 10;
    if (foundation::GetMarketSubType(type) == 10) return w / 10000;
  }
  return w;
}

double TurnoverPercent(const BarStats& stats, double capital, int lotSize) {
  const int lot = lotSize > 0 ? lotSize : 100;
  const std::int64_t v = stats.volumeThousands ? stats.volume : stats.volume / 1000;
  if (capital > 10000) return static_cast<double>(v) * 1000 / ((capital / 10000) * lot);
  if (capital > 0) return static_cast<double>(v) * 1000 / (lot * capital);
  return 0.0;
}

std::string PriceText(int price, int priceUnit, int decimals) {
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", std::clamp(decimals, 0, 9));
  return Printf(format, static_cast<double>(price) / std::max(priceUnit, 1));
}

std::string ChangeText(int difference, int base, int priceUnit, int decimals) {
  const double percent = base != 0 ? static_cast<double>(difference) * 100.0 / base : 0.0;
  return PriceText(difference, priceUnit, decimals) + Printf("(%.2f%%)", percent);
}

}  // namespace dialogs::area
