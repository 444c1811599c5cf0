#include "tools/sampledata/SampleMarkets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marketdata/CMarketStore.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/DayRecord.h"
#include "marketdata/MarketStores.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteWriter.h"

namespace sampledata {

using namespace foundation;
using namespace marketdata;

namespace {

struct OtherInstrument {
  const char* code;
  const char* name;
  std::int32_t previousClose;  // price units of the market
  std::int32_t latest;
};

struct OtherMarket {
  MarketType group;
  const char* name;
  MarketType type;        // of every instrument
  const char* typeName;
  std::int16_t priceUnit;
  std::vector<OtherInstrument> instruments;
  // The names of the market's types below the instruments' own, from sub-type 0 up: every type of
  // a code table has a name of its own.
  std::vector<const char*> lowerTypeNames;
};

std::vector<OtherMarket> Markets() {
  return {
      {0x2100, "香港", 0x2101, "主板", 1000,
       {{"00011", "港岛置业", 1500, 1520}, {"00023", "维港电讯", 250, 245}, {"00087", "九龙能源", 48600, 47900}},
       {"港股指数"}},
      {0x2200, "股票期权", 0x2201, "股票期权", 1000,
       {{"SHK11", "港岛置业期权", 1500, 1520}, {"SHK23", "维港电讯期权", 250, 245}, {"SHK87", "九龙能源期权", 48600, 47900}},
       {"期权标的"}},
      {0x2300, "指数期权", 0x2301, "指数期权", 1000,
       {{"IHK01", "港股指数期权", 1985000, 1991500}, {"IHK02", "港股小型指数期权", 1985000, 1990000}},
       {"期权指数"}},
      {0x4100, "大连", 0x4101, "商品", 1,
       {{"a2503", "豆一2503", 4010, 4052}, {"m2505", "豆粕2505", 2950, 2931}, {"c2505", "玉米2505", 2280, 2280}},
       {"大连指数"}},
      // Markets that publish their order book: three levels a side for spot goods, five for gold
      // futures.
      {0x4900, "现货", 0x4901, "现货", 1, {{"ag2506", "白银现货", 7800, 7850}}, {"现货指数"}},
      {0x4400, "黄金期货", 0x4402, "黄金", 1, {{"au2506", "黄金2506", 560, 566}}, {"黄金指数", "黄金延期"}},
      {0x8100, "基本汇率", 0x8101, "汇率", 10000,
       {{"EURUSD", "欧元美元", 10980, 11050}, {"USDJPY", "美元日元", 1563200, 1551800}, {"GBPUSD", "英镑美元", 12710, 12655}},
       {"汇率指数"}},
  };
}

// The minutes of the sample day.
constexpr int kDayMinutes = 240;
// A forex market trades around the clock: its day runs from 06:00 to 06:00 the next morning.
constexpr int kForexDayMinutes = 1440;
constexpr std::int16_t kForexDayOpen = 360;

// The minutes of an instrument's trading day.
int DayMinutesOf(MarketType type) {
  return GetMarketClass(type) == kMarketClassForex ? kForexDayMinutes : kDayMinutes;
}

// The 24-byte trade part: the whole day's minutes, the last volume (Hong Kong rows: the last
// minute's, as their trend has it), the volumes at the ask and at the bid (Hong Kong rows: the ask
// and bid spreads), the previous close and the price-earnings ratio x 100 (Hong Kong rows).
std::vector<std::byte> TradePart(const OtherInstrument& instrument, std::uint32_t volume, bool hongKong,
                                 int dayMinutes) {
  platform::ByteWriter writer;
  writer.WriteU16LE(static_cast<std::uint16_t>(dayMinutes));
  writer.WriteZeros(2);
  const auto beforeLastMinute = static_cast<std::uint32_t>(std::uint64_t{volume} * (kDayMinutes - 1) / kDayMinutes);
  writer.WriteU32LE(hongKong ? volume - beforeLastMinute : volume / 200);
  if (hongKong) {
    // A Hong Kong row carries the ask and the bid spread here (price units), not the volumes.
    writer.WriteU32LE(10);
    writer.WriteU32LE(5);
  } else {
    writer.WriteU32LE(volume / 2 + volume / 10);
    writer.WriteU32LE(volume / 2 - volume / 10);
  }
  writer.WriteI32LE(instrument.previousClose);
  writer.WriteI32LE(hongKong ? 1234 : 0);
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The now-data of the market's class: Hong Kong 108, futures 96, forex 24 bytes.
// The figures of a Hong Kong or futures instrument's day as its trend has them.
struct DayFigures {
  std::int32_t high = 0;
  std::int32_t low = 0;
  float amount = 0.0f;      // in the instrument's currency
  std::int32_t average = 0;  // the day's average price in price units (0 without volume)
};

// The high and low of a day the snapshot gives without a walk of its own: a percent beyond the
// previous close and the latest price (a forex day's walk touches both).
std::int32_t EnvelopeHigh(const OtherInstrument& instrument) {
  return std::max(instrument.latest, instrument.previousClose) * 101 / 100;
}
std::int32_t EnvelopeLow(const OtherInstrument& instrument) {
  return std::min(instrument.latest, instrument.previousClose) * 99 / 100;
}

std::vector<std::byte> NowPart(MarketType group, const OtherInstrument& instrument, std::uint32_t volume,
                               const DayFigures* day) {
  const std::int32_t last = instrument.latest;
  const std::int32_t low = day != nullptr ? day->low : EnvelopeLow(instrument);
  const std::int32_t high = day != nullptr ? day->high : EnvelopeHigh(instrument);
  platform::ByteWriter writer;
  writer.WriteI32LE(instrument.previousClose);
  writer.WriteI32LE(high);
  writer.WriteI32LE(low);
  writer.WriteI32LE(last);
  switch (GetMarketClass(group)) {
    case kMarketClassHongKong: {
      writer.WriteU32LE(volume);
      writer.WriteF32LE(day != nullptr ? day->amount : 0.0f);
      writer.WriteI32LE(last - 5);   // best bid
      writer.WriteI32LE(last + 5);   // best ask
      writer.WriteI32LE(last / 40);  // the turnover column's value
      for (int k = 0; k < 5; ++k) writer.WriteI32LE(static_cast<std::int32_t>(volume / 50) * (k + 1));
      for (int k = 0; k < 5; ++k) writer.WriteI32LE(static_cast<std::int32_t>(volume / 70) * (k + 1));
      // The orders queued at each level: asks, then bids.
      for (int k = 0; k < 5; ++k) writer.WriteU16LE(static_cast<std::uint16_t>(3 + 4 * k));
      for (int k = 0; k < 5; ++k) writer.WriteU16LE(static_cast<std::uint16_t>(5 + 3 * k));
      writer.WriteI32LE(last);           // IEP
      writer.WriteI32LE(static_cast<std::int32_t>(volume / 400));  // IEV
      writer.WriteI32LE(500);  // board lot
      break;
    }
    case kMarketClassFutures: {
      writer.WriteU32LE(volume);
      writer.WriteI32LE(180000);                      // open interest
      writer.WriteI32LE(last - 1);                    // bid and its volume
      writer.WriteI32LE(35);
      writer.WriteI32LE(last + 1);                    // ask and its volume
      writer.WriteI32LE(42);
      writer.WriteI32LE(instrument.previousClose);    // previous settlement
      writer.WriteI32LE(last - 3);                    // settlement
      writer.WriteZeros(4);
      writer.WriteI32LE(instrument.previousClose * 13 / 10);  // historical high and low
      writer.WriteI32LE(instrument.previousClose * 7 / 10);
      writer.WriteI32LE(instrument.previousClose * 104 / 100);  // limits
      writer.WriteI32LE(instrument.previousClose * 96 / 100);
      writer.WriteI32LE(1);                           // volume unit
      writer.WriteI32LE(176500);                      // previous open interest
      writer.WriteZeros(4 * 3);
      writer.WriteI32LE(day != nullptr && day->average > 0 ? day->average : (high + low) / 2);  // average price
      writer.WriteZeros(4);
      break;
    }
    default: {
      writer.WriteI32LE(last - 2);  // bid and ask
      writer.WriteI32LE(last + 2);
      break;
    }
  }
  return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The day's minutes of a Hong Kong, futures or forex instrument: the price walks from the previous
// close to the latest in the market's steps (a step up or down every few minutes around the walk),
// the day's volume grows evenly to the snapshot's. A futures day swings around its walk, up to
// about 1 % of the price there and back one and a half times, and trades most near the open and
// the close. A forex rate moves in steps of one price unit, swinging once up to the snapshot's
// high and once down to its low; it has no volume.
struct MinuteWalk {
  std::int32_t price = 0;
  std::int32_t step = 1;
  std::uint32_t cumulative = 0;  // the day's volume up to and with the minute
};

// The weight of a futures minute's volume: heavy at the open and the close, light at noon, with a
// small ripple from minute to minute.
double FuturesMinuteWeight(int k) {
  constexpr double kTwoPi = 6.283185307179586;
  return 2.0 + std::cos(kTwoPi * (k + 0.5) / kDayMinutes) + static_cast<double>(k * 7 % 5) / 4.0;
}

// The day's volume of a futures contract up to and with minute k: the whole day's at the last.
std::uint32_t FuturesCumulativeVolume(std::uint32_t volume, int k) {
  double before = 0.0;
  double total = 0.0;
  for (int m = 0; m < kDayMinutes; ++m) {
    total += FuturesMinuteWeight(m);
    if (m <= k) before = total;
  }
  if (k >= kDayMinutes - 1) return volume;
  return static_cast<std::uint32_t>(static_cast<double>(volume) * before / total);
}

// The forex minutes at the snapshot's high and low.
constexpr int kForexHighMinute = kForexDayMinutes / 4 - 1;
constexpr int kForexLowMinute = kForexDayMinutes * 3 / 4 - 1;

MinuteWalk WalkAt(const StockCode& code, const OtherInstrument& instrument, std::int16_t priceUnit,
                  std::uint32_t volume, int k) {
  const bool futures = GetMarketClass(code.marketType) == kMarketClassFutures;
  const bool forex = GetMarketClass(code.marketType) == kMarketClassForex;
  const int dayMinutes = DayMinutesOf(code.marketType);
  const double share = static_cast<double>(k + 1) / dayMinutes;
  double walk = instrument.previousClose + (instrument.latest - instrument.previousClose) * share;
  MinuteWalk minute;
  if (forex) {
    // One swing up to the high at the first quarter of the day and down to the low at the third.
    constexpr double kPi = 3.141592653589793;
    const auto along = [&instrument](double part) {
      return instrument.previousClose + (instrument.latest - instrument.previousClose) * part;
    };
    const double wave = std::sin(2.0 * kPi * share);
    const double reach = wave >= 0 ? EnvelopeHigh(instrument) - along(0.25) : along(0.75) - EnvelopeLow(instrument);
    walk += k + 1 == dayMinutes ? 0.0 : reach * wave;
    minute.price = static_cast<std::int32_t>(std::lround(walk)) + (k % 7 == 3 ? 1 : 0) - (k % 11 == 5 ? 1 : 0);
    minute.price = std::clamp(minute.price, EnvelopeLow(instrument), EnvelopeHigh(instrument));
    if (k + 1 == dayMinutes) minute.price = instrument.latest;
    if (k == kForexHighMinute) minute.price = EnvelopeHigh(instrument);
    if (k == kForexLowMinute) minute.price = EnvelopeLow(instrument);
    return minute;
  }
  if (futures) {
    // Back on the walk at the last minute, so that the day closes at the latest price.
    constexpr double kPi = 3.141592653589793;
    const double swing = std::max(2.0, instrument.previousClose / 100.0);
    walk += k + 1 == kDayMinutes ? 0.0 : swing * std::sin(3.0 * kPi * share);
  } else {
    const float yuan = static_cast<float>(walk) / static_cast<float>(priceUnit);
    minute.step = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(GetPriceStep(yuan, code.marketType) * priceUnit)));
  }
  const std::int32_t wiggle = (k % 7 == 3 ? minute.step : 0) - (k % 11 == 5 ? minute.step : 0);
  minute.price = static_cast<std::int32_t>(std::lround(walk / minute.step)) * minute.step + wiggle;
  minute.cumulative = futures ? FuturesCumulativeVolume(volume, k)
                              : static_cast<std::uint32_t>(static_cast<std::uint64_t>(volume) * static_cast<std::uint64_t>(k + 1) / kDayMinutes);
  return minute;
}

// The open interest of a futures contract after minute k: from the previous day's to the
// snapshot's.
std::int32_t FuturesOpenInterestAt(int k) { return 176500 + (180000 - 176500) * (k + 1) / kDayMinutes; }

// The day's book records of a Hong Kong or futures instrument in the 96-byte form of the bid/ask
// answers (kept in its "tend/" ".bso" file, which the local provider turns into the Hong Kong and
// futures records): one a minute of the day's walk, five levels a side, and for futures the open
// interest (bytes 12-15) growing from the previous day's to the snapshot's.
bool WriteBookRecords(const StockCode& code, const OtherInstrument& instrument, std::int16_t priceUnit,
                      std::uint32_t volume, std::uint32_t date, std::uint32_t created) {
  const bool futures = GetMarketClass(code.marketType) == kMarketClassFutures;
  platform::ByteWriter records;
  for (int k = 0; k < kDayMinutes; ++k) {
    const MinuteWalk minute = WalkAt(code, instrument, priceUnit, volume, k);
    records.WriteI16LE(static_cast<std::int16_t>(k + 1));
    records.WriteI16LE(0);
    records.WriteU32LE(minute.cumulative);
    records.WriteI32LE(minute.price);
    records.WriteI32LE(futures ? FuturesOpenInterestAt(k) : 0);
    for (int side = 0; side < 2; ++side) {
      for (int level = 0; level < 5; ++level) {
        const std::int32_t levelVolume = (futures ? 5 : 2000) * (((k + side * 3 + level * 5) % 17) + 1);
        records.WriteI32LE(side == 0 ? minute.price - minute.step * (level + 1) : minute.price + minute.step * (level + 1));
        records.WriteI32LE(levelVolume);
      }
    }
  }
  CIndexedDayFile file;
  return file.Open(GetDataFilePath(&code, kKindHistoryTrend), kDayFileTagHistoryTrend, created) && file.Load() &&
         file.WriteItems(records.Bytes(), kDayMinutes, {}, date);
}

// The high, low, amount and average price of a Hong Kong or futures instrument's day from its
// minutes (the open is the previous close), so that the quote agrees with the chart: every
// minute's volume at its price.
DayFigures DayOfWalk(const StockCode& code, const OtherInstrument& instrument, std::int16_t priceUnit,
                     std::uint32_t volume) {
  DayFigures day{instrument.previousClose, instrument.previousClose, 0.0f, 0};
  double amount = 0;
  std::uint32_t before = 0;
  for (int k = 0; k < kDayMinutes; ++k) {
    const MinuteWalk minute = WalkAt(code, instrument, priceUnit, volume, k);
    amount += static_cast<double>(minute.cumulative - before) * minute.price / priceUnit;
    before = minute.cumulative;
    day.high = std::max(day.high, minute.price);
    day.low = std::min(day.low, minute.price);
  }
  day.amount = static_cast<float>(amount);
  if (volume > 0) day.average = static_cast<std::int32_t>(std::lround(amount * priceUnit / volume));
  return day;
}

// The day's trend of a Hong Kong instrument in the market's snapshot store, which the trend
// answers (0x0301, 0x0E06) carry: the newest 18 trades, then a point for the open and one a
// minute of the day's walk. A Hong Kong point and trade carry the minute's own volume, not the
// day's so far, and a trade its kind letter where other trades keep a count.
bool WriteHongKongTrend(CMarketStore& store, const StockCode& code, const OtherInstrument& instrument,
                        std::int16_t priceUnit, std::uint32_t volume) {
  std::vector<MinuteWalk> minutes;
  for (int k = 0; k < kDayMinutes; ++k) minutes.push_back(WalkAt(code, instrument, priceUnit, volume, k));
  const auto own = [&minutes](std::size_t k) { return minutes[k].cumulative - (k == 0 ? 0 : minutes[k - 1].cumulative); };
  std::vector<std::byte> area(kDataAreaHeadBytes + kStoreTrendPointBytes * (kDayMinutes + 1));
  platform::ByteWriter writer{std::span<std::byte>(area)};
  for (std::size_t k = minutes.size() - kStoreTickCount; k < minutes.size(); ++k) {
    writer.WriteI16LE(static_cast<std::int16_t>(k + 1));
    writer.WriteU8(0);
    writer.WriteU8(static_cast<std::uint8_t>(k * 7 % 60));
    writer.WriteI32LE(minutes[k].price);
    writer.WriteU32LE(own(k));
    writer.WriteI32LE(minutes[k].price - minutes[k].step);
    writer.WriteI32LE(minutes[k].price);
    // The trade's kind letter (an ordinary trade) in the low byte.
    writer.WriteU32LE(' ');
  }
  writer.WriteI32LE(instrument.previousClose);
  writer.WriteI32LE(0);
  writer.WriteZeros(kStoreTrendPointBytes - 8);
  for (std::size_t k = 0; k < minutes.size(); ++k) {
    writer.WriteI32LE(minutes[k].price);
    writer.WriteU32LE(own(k));
    writer.WriteZeros(kStoreTrendPointBytes - 8);
  }
  return writer.Ok() && store.WriteData(code, area, area.size());
}

// The day's trend of a futures contract or a forex rate in the market's snapshot store, which the
// trend answers (0x0301, 0x0E06) and the open-interest answer (0x060B) carry: the newest 18
// trades, then a point for the open (the previous close) and one a minute of the day's walk. A
// point carries the day's volume up to its minute, as a share's does, and a contract's open
// interest at byte 20.
bool WriteFuturesTrend(CMarketStore& store, const StockCode& code, const OtherInstrument& instrument,
                       std::int16_t priceUnit, std::uint32_t volume) {
  const bool futures = GetMarketClass(code.marketType) == kMarketClassFutures;
  const auto openInterestAt = [futures](int k) { return futures ? FuturesOpenInterestAt(k) : 0; };
  const int dayMinutes = DayMinutesOf(code.marketType);
  std::vector<MinuteWalk> minutes;
  for (int k = 0; k < dayMinutes; ++k) minutes.push_back(WalkAt(code, instrument, priceUnit, volume, k));
  std::vector<std::byte> area(kDataAreaHeadBytes + kStoreTrendPointBytes * static_cast<std::size_t>(dayMinutes + 1));
  platform::ByteWriter writer{std::span<std::byte>(area)};
  for (std::size_t k = minutes.size() - kStoreTickCount; k < minutes.size(); ++k) {
    writer.WriteI16LE(static_cast<std::int16_t>(k + 1));
    writer.WriteU8(0);
    writer.WriteU8(static_cast<std::uint8_t>(k * 7 % 60));
    writer.WriteI32LE(minutes[k].price);
    writer.WriteU32LE(minutes[k].cumulative);
    writer.WriteI32LE(minutes[k].price - minutes[k].step);
    writer.WriteI32LE(minutes[k].price + minutes[k].step);
    writer.WriteU32LE(static_cast<std::uint32_t>((k + 1) * 12));
  }
  writer.WriteI32LE(instrument.previousClose);
  writer.WriteI32LE(0);
  writer.WriteZeros(12);
  writer.WriteI32LE(openInterestAt(-1));
  writer.WriteZeros(kStoreTrendPointBytes - 24);
  for (std::size_t k = 0; k < minutes.size(); ++k) {
    writer.WriteI32LE(minutes[k].price);
    writer.WriteU32LE(minutes[k].cumulative);
    writer.WriteZeros(12);
    writer.WriteI32LE(openInterestAt(static_cast<int>(k)));
    writer.WriteZeros(kStoreTrendPointBytes - 24);
  }
  return writer.Ok() && store.WriteData(code, area, area.size());
}

// The days of bars a futures contract carries: about a year, the life of a contract.
constexpr std::size_t kFuturesBarDays = 240;

// A small deterministic generator of the contract's path (splitmix64).
class PathRandom {
 public:
  explicit PathRandom(std::uint64_t seed) : m_state(seed) {}
  // A number in [-1, 1).
  double Signed() {
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  std::uint64_t m_state;
};

// The day bars of a futures contract over the last trading days: the last bar is the day of the
// snapshot (open at the previous close, the snapshot's high, low, latest price and volume), the
// bar before it closes at the previous close, and the closes before walk back from there in steps
// of at most 2 % (the market's price unit is the yuan, so prices stay whole). Amounts are in
// thousands at ten units a lot.
std::vector<DayRecord> FuturesDayBars(std::uint64_t seed, const StockCode& code, const OtherInstrument& instrument,
                                      std::uint32_t volume, const DayFigures& day,
                                      const std::vector<std::uint32_t>& dates) {
  const std::size_t count = std::min(kFuturesBarDays, dates.size());
  std::vector<DayRecord> bars(count);
  if (count == 0) return bars;
  std::uint64_t mixed = seed ^ 0xF0F0F0F0ull;
  for (const std::byte b : code.ToBytes()) mixed = (mixed ^ static_cast<std::uint8_t>(b)) * 0x100000001B3ull;
  PathRandom random(mixed);
  const auto amountOf = [](std::uint32_t lots, double price) {
    return static_cast<std::int32_t>(std::min(static_cast<double>(lots) * price * 10.0 / 1000.0, 2.0e9));
  };
  const std::vector<std::uint32_t> days(dates.end() - static_cast<std::ptrdiff_t>(count), dates.end());
  // The day of the snapshot, as NowPart writes it.
  DayRecord& last = bars.back();
  last.date = days.back();
  last.open = instrument.previousClose;
  last.close = instrument.latest;
  last.high = day.high;
  last.low = day.low;
  last.volume = volume;
  last.amount = amountOf(volume, (last.open + last.close) / 2.0);
  double close = instrument.previousClose;
  for (std::size_t d = count - 1; d-- > 0;) {
    DayRecord& bar = bars[d];
    bar.date = days[d];
    bar.close = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(close)));
    // The day's open lay within 2 % of the close; the close before it is walked back to below.
    const double before = close / (1.0 + 0.02 * random.Signed());
    const double open = before * (1.0 + 0.006 * random.Signed());
    bar.open = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(open)));
    const double spread = 0.004 + 0.006 * (random.Signed() + 1.0) / 2.0;
    bar.high = std::max(bar.open, bar.close) + static_cast<std::int32_t>(std::lround(close * spread));
    bar.low = std::max<std::int32_t>(1, std::min(bar.open, bar.close) - static_cast<std::int32_t>(std::lround(close * spread)));
    bar.volume = static_cast<std::uint32_t>(std::max(1.0, volume * (1.0 + 0.4 * random.Signed())));
    bar.amount = amountOf(bar.volume, (bar.open + bar.close) / 2.0);
    close = before;
  }
  return bars;
}

}  // namespace

int WriteOtherMarkets(std::uint64_t seed, const std::vector<std::uint32_t>& dates, std::uint32_t created,
                      bool nextDay, std::string* error) {
  if (dates.empty() || (nextDay && dates.size() < 2)) {
    if (error) *error = "no trading day for the other markets";
    return -1;
  }
  const std::uint32_t lastDate = dates.back();
  int written = 0;
  // The day before the last, where the last is the day after the sample's own.
  const std::vector<std::uint32_t> sampleDates(dates.begin(), dates.end() - (nextDay ? 1 : 0));
  for (OtherMarket plan : Markets()) {
    // A day on, each instrument's previous close is the sample's latest price, where the day
    // closes again (the futures swing about it in between).
    const std::vector<OtherInstrument> sampleInstruments = plan.instruments;
    if (nextDay) {
      for (OtherInstrument& instrument : plan.instruments) instrument.previousClose = instrument.latest;
    }
    CodeTableMarket market;
    market.name = plan.name;
    market.marketType = plan.group;
    market.date = static_cast<std::int32_t>(lastDate);
    market.crc = static_cast<std::int32_t>((seed ^ plan.group) & 0x7FFFFFFF);
    // An entry per sub-type up to the instruments' own, each with its own name.
    const MarketType ownSub = GetMarketSubType(plan.type);
    if (plan.lowerTypeNames.size() != ownSub) {
      if (error) *error = std::string("the types of ") + plan.name + " are not all named";
      return -1;
    }
    for (MarketType sub = 0; sub <= ownSub; ++sub) {
      MarketTypeEntry entry = MakeTypeEntry(sub == ownSub ? plan.typeName : plan.lowerTypeNames[sub],
                                            static_cast<MarketType>(plan.group | sub));
      entry.priceUnit = plan.priceUnit;
      if (GetMarketClass(plan.group) == kMarketClassForex) {
        entry.tradingMinutes = kForexDayMinutes;
        entry.sessions[0] = {kForexDayOpen, 1440};
        entry.sessions[1] = {0, kForexDayOpen};
      }
      market.entries.push_back(entry);
    }
    for (const OtherInstrument& instrument : plan.instruments) {
      CodeTableInstrument entry;
      entry.code = StockCode(plan.type, instrument.code);
      entry.name = instrument.name;
      entry.previousClose = instrument.previousClose;
      entry.baseVolume = 20000;
      market.instruments.push_back(entry);
    }
    market.FillEntryRanges();
    const std::string record = WriteMarketRecord(market);
    CMarketTable* table = nullptr;
    if (BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}, &table) != 1 || !table) {
      if (error) *error = std::string("the code table of ") + plan.name + " could not be built";
      return -1;
    }
    if (SaveStockFile(*table) != 1 || OpenMarketStore(*table, true) != 1) {
      if (error) *error = std::string("the code file or snapshot store of ") + plan.name + " could not be written";
      return -1;
    }
    CMarketStore* store = GetMarketStore(plan.group);
    if (!store) {
      if (error) *error = std::string("no snapshot store for ") + plan.name;
      return -1;
    }
    std::uint32_t volume = 1200000;
    for (const OtherInstrument& instrument : plan.instruments) {
      const StockCode code(plan.type, instrument.code);
      const bool hongKong = GetMarketClass(plan.group) == kMarketClassHongKong;
      const bool forex = GetMarketClass(plan.group) == kMarketClassForex;
      const std::uint32_t traded = forex ? 0 : volume;
      const bool futures = GetMarketClass(plan.group) == kMarketClassFutures;
      const DayFigures day = hongKong || futures ? DayOfWalk(code, instrument, plan.priceUnit, traded) : DayFigures{};
      if (!store->WriteRecordPart(code, TradePart(instrument, traded, hongKong, DayMinutesOf(plan.type)), kCommonBlockOffset - kStoreEntryBytes) ||
          !store->WriteRecordPart(code, NowPart(plan.group, instrument, traded, hongKong || futures ? &day : nullptr), kTypeBlockOffset - kStoreEntryBytes)) {
        if (error) *error = std::string("cannot write the snapshot of ") + instrument.name;
        return -1;
      }
      const MarketType marketClass = GetMarketClass(plan.group);
      if ((marketClass == kMarketClassHongKong || marketClass == kMarketClassFutures) &&
          !WriteBookRecords(code, instrument, plan.priceUnit, traded, lastDate, created)) {
        if (error) *error = std::string("cannot write the book records of ") + instrument.name;
        return -1;
      }
      if (hongKong && !WriteHongKongTrend(*store, code, instrument, plan.priceUnit, traded)) {
        if (error) *error = std::string("cannot write the trend of ") + instrument.name;
        return -1;
      }
      if ((futures || forex) && !WriteFuturesTrend(*store, code, instrument, plan.priceUnit, traded)) {
        if (error) *error = std::string("cannot write the trend of ") + instrument.name;
        return -1;
      }
      // A day on, the sample's bars with the day after them.
      std::vector<DayRecord> bars;
      if (futures) {
        const OtherInstrument& sample = sampleInstruments[static_cast<std::size_t>(&instrument - plan.instruments.data())];
        bars = FuturesDayBars(seed, code, sample, traded, DayOfWalk(code, sample, plan.priceUnit, traded), sampleDates);
        if (nextDay) {
          bars.push_back(FuturesDayBars(seed, code, instrument, traded, day, dates).back());
          if (bars.size() > kFuturesBarDays) bars.erase(bars.begin());
        }
      }
      if (futures && !WriteBarFile(GetDataFilePath(&code, kKindDayBars), bars)) {
        if (error) *error = std::string("cannot write the day bars of ") + instrument.name;
        return -1;
      }
      volume = volume * 3 / 5;
      ++written;
    }
    store->Flush();
  }
  return written;
}

}  // namespace sampledata
