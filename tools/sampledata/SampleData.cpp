#include "tools/sampledata/SampleData.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/PackedDate.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/HisFinanceInstall.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/SectorFileWriter.h"
#include "marketdata/StockFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tools/sampledata/SampleMarkets.h"
#include "tools/sampledata/SampleNames.h"
#include "tools/sampledata/TradeCodeFiles.h"
#include "marketdata/RankingAnswers.h"

namespace sampledata {

using namespace foundation;
using namespace marketdata;

namespace {

// The records per kind of the stored rankings.
constexpr int kStoredRankingRows = 30;
constexpr int kPriceUnit = 1000;      // prices in 1/1000 yuan (the type entries' unit)
constexpr int kMinutesPerDay = 240;
constexpr int kTrendPoints = kMinutesPerDay + 1;
// Shares per lot of the sample's securities, the trading unit their real-time rows carry.
constexpr std::uint32_t kSharesPerLot = 100;

// A small deterministic generator (splitmix64): the same seed gives the same numbers everywhere.
class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double low, double high) { return low + (high - low) * Uniform(); }
  int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
  // A standard normal number (Box-Muller).
  double Normal() {
    const double u1 = std::max(Uniform(), 1e-12);
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

 private:
  std::uint64_t m_state;
};

std::uint64_t Mix(std::uint64_t seed, const StockCode& code) {
  std::uint64_t h = seed ^ 0xCBF29CE484222325ull;
  for (const std::byte b : code.ToBytes()) h = (h ^ static_cast<std::uint8_t>(b)) * 0x100000001B3ull;
  return h;
}

struct SampleInstrument {
  StockCode code;
  std::string name;
  SampleKind kind = SampleKind::kAShare;
  int market = 0;
  double startPrice = 10;  // yuan (points for indices)
  double volatility = 0.02;
  double baseLots = 10000;
};

struct MarketPlan {
  MarketType group = 0;
  std::string name;
  std::vector<SampleInstrument> instruments;
};

// The sector indexes of the Shanghai market (sub-type 14), as many as the sample has sectors.
constexpr int kSampleSectorIndexes = 4;
constexpr MarketType kSectorIndexSubType = 14;

// An index or a sector index: its prices are points, its volumes lots.
bool IsIndexKind(SampleKind kind) { return kind == SampleKind::kIndex || kind == SampleKind::kSectorIndex; }

// Counts of each kind in one market.
struct KindCounts {
  int indices, aShares, bShares, bonds, funds;
};

std::vector<MarketPlan> PlanMarkets(const SampleOptions& options) {
  const KindCounts counts = options.full ? KindCounts{10, 2200, 50, 120, 120} : KindCounts{3, 8, 2, 2, 2};
  std::vector<MarketPlan> plans(2);
  for (int market = 0; market < 2; ++market) {
    MarketPlan& plan = plans[static_cast<std::size_t>(market)];
    plan.group = market == 0 ? 0x1100 : 0x1200;
    plan.name = market == 0 ? "上海" : "深圳";
    struct KindPlan {
      SampleKind kind;
      int count;
      MarketType subType;
      int firstCode;
    };
    const KindPlan kinds[] = {
        {SampleKind::kIndex, counts.indices, 0, market == 0 ? 1 : 399001},
        {SampleKind::kAShare, counts.aShares, 1, market == 0 ? 600000 : 1},
        {SampleKind::kBShare, counts.bShares, 2, market == 0 ? 900901 : 200011},
        // The market's own sub-types: 3 bonds, 4 funds.
        {SampleKind::kBond, counts.bonds, 3, market == 0 ? 10101 : 100101},
        {SampleKind::kFund, counts.funds, 4, market == 0 ? 500001 : 184601},
        // The sector indexes are Shanghai's only: one per sample sector.
        {SampleKind::kSectorIndex, market == 0 ? kSampleSectorIndexes : 0, kSectorIndexSubType, 880301},
    };
    for (const KindPlan& kind : kinds) {
      for (int n = 0; n < kind.count; ++n) {
        SampleInstrument instrument;
        char text[8];
        std::snprintf(text, sizeof text, "%06d", kind.firstCode + n);
        instrument.code = StockCode(static_cast<MarketType>(plan.group | kind.subType), text);
        instrument.name = SampleName(kind.kind, market, n);
        instrument.kind = kind.kind;
        instrument.market = market;
        plan.instruments.push_back(instrument);
      }
    }
  }
  return plans;
}

// Weekdays without the New Year and National Day holidays.
bool IsTradingDay(const QDate& day) {
  if (day.dayOfWeek() >= 6) return false;
  if (day.month() == 1 && day.day() <= 1) return false;
  if (day.month() == 10 && day.day() <= 7) return false;
  return true;
}

// The trading days from the first to the last date, and with `nextDay` the trading day after.
std::vector<QDate> TradingDays(const SampleOptions& options) {
  const QDate last = QDate(options.lastDate / 10000, options.lastDate / 100 % 100, options.lastDate % 100);
  const QDate first = last.addYears(-options.years).addDays(1);
  std::vector<QDate> days;
  for (QDate day = first; day <= last; day = day.addDays(1)) {
    if (IsTradingDay(day)) days.push_back(day);
  }
  if (options.nextDay) {
    QDate next = last.addDays(1);
    while (!IsTradingDay(next)) next = next.addDays(1);
    days.push_back(next);
  }
  return days;
}

std::uint32_t DateNumber(const QDate& day) {
  return static_cast<std::uint32_t>(day.year() * 10000 + day.month() * 100 + day.day());
}

// The clock time (HHMM) of the k-th trading minute's end (0 → 09:31, 119 → 11:30, 120 → 13:01).
int MinuteTime(int k) {
  const int start = k < 120 ? 9 * 60 + 31 + k : 13 * 60 + 1 + (k - 120);
  return start / 60 * 100 + start % 60;
}

// The price step of an instrument in price units: a cent, for B shares and funds a thousandth of
// a yuan. Every price of the sample lies on its instrument's step.
std::int32_t PriceStepOf(SampleKind kind) { return kind == SampleKind::kBShare || kind == SampleKind::kFund ? 1 : 10; }

// A price in price units, on the step.
std::int32_t OnStep(double units, std::int32_t step) {
  return static_cast<std::int32_t>(std::lround(units / step)) * step;
}

std::int32_t Price(double yuan, std::int32_t step) { return OnStep(yuan * kPriceUnit, step); }

// The traded value of lots at an average price, in units of 1000 yuan.
std::int32_t AmountOf(std::uint32_t lots, double averageYuan) {
  const double value = static_cast<double>(lots) * 100.0 * averageYuan / 1000.0;
  return static_cast<std::int32_t>(std::min(value, 2.0e9));
}

struct InstrumentSeries {
  std::vector<DayRecord> days;
  std::vector<ExRightsItem> events;
};

// Ten years of day bars, with the ex-rights events that the path honours. The path is a random
// walk that leans back toward its starting level (taken ex-rights), so that no price wanders off
// toward zero or into the thousands. The events fall on the first `eventDays` days only, so that
// a day more at the end leaves the days before it as they are.
InstrumentSeries MakeDayBars(const SampleInstrument& instrument, const std::vector<QDate>& days,
                             std::size_t eventDays, SampleRandom& random) {
  InstrumentSeries series;
  const bool index = IsIndexKind(instrument.kind);
  const bool share = instrument.kind == SampleKind::kAShare || instrument.kind == SampleKind::kBShare;
  const double limit = instrument.kind == SampleKind::kBond ? 0.02 : 0.0999;
  // Every two to three years a dividend, a bonus issue or a capitalisation (a split).
  std::vector<std::size_t> eventAt;
  if (share) {
    for (std::size_t at = static_cast<std::size_t>(random.Int(150, 400)); at < eventDays;
         at += static_cast<std::size_t>(random.Int(450, 700))) {
      eventAt.push_back(at);
    }
  }
  double close = instrument.startPrice;
  double level = instrument.startPrice;
  std::size_t nextEvent = 0;
  series.days.reserve(days.size());
  for (std::size_t d = 0; d < days.size(); ++d) {
    const std::uint32_t date = DateNumber(days[d]);
    double reference = close;
    if (nextEvent < eventAt.size() && eventAt[nextEvent] == d) {
      ++nextEvent;
      float bonus = 0;
      float dividend = 0;
      const int choice = random.Int(0, 2);
      if (close > level * 1.3 || choice == 0) {
        bonus = choice == 1 ? 1.0f : static_cast<float>(random.Int(2, 5)) / 10.0f;
      }
      if (choice != 1 || bonus == 0) {
        dividend = static_cast<float>(std::max(1.0, std::floor(close * random.Range(0.005, 0.03) * 100))) / 100.0f;
      }
      const ExRightsItem event = ExRightsItem::Make(static_cast<std::int32_t>(date), bonus, 0.0f, 0.0f, dividend);
      series.events.push_back(event);
      reference = (close + event.addend) / event.divisor;
      level = level / event.divisor;
    }
    const double pull = 0.02 * std::log(level / reference);
    const double change = std::clamp(random.Normal() * instrument.volatility + pull, -limit, limit);
    const double newClose = reference * (1.0 + change);
    const double open = std::clamp(reference * (1.0 + random.Normal() * instrument.volatility * 0.3),
                                   reference * (1 - limit), reference * (1 + limit));
    const double top = std::min(reference * (1 + limit), std::max(open, newClose) * (1.0 + random.Range(0, instrument.volatility * 0.6)));
    const double bottom = std::max(reference * (1 - limit), std::min(open, newClose) * (1.0 - random.Range(0, instrument.volatility * 0.6)));
    DayRecord bar;
    bar.date = date;
    const std::int32_t step = PriceStepOf(instrument.kind);
    bar.open = Price(open, step);
    bar.close = Price(newClose, step);
    bar.high = std::max({Price(top, step), bar.open, bar.close});
    bar.low = std::min({Price(bottom, step), bar.open, bar.close});
    const double lots = instrument.baseLots * std::exp(random.Normal() * 0.4) * (1.0 + std::fabs(change) * 20);
    bar.volume = static_cast<std::uint32_t>(std::max(1.0, std::min(lots, 4.0e9)));
    bar.amount = AmountOf(bar.volume, index ? 10.0 : (open + newClose) / 2);
    series.days.push_back(bar);
    close = newClose;
  }
  return series;
}

// The one-minute bars of a day: a path from the day's open to its close that touches its high
// and its low, its prices on the step.
std::vector<DayRecord> MakeMinuteBars(const DayRecord& day, SampleRandom& random, bool index, std::int32_t step) {
  std::vector<DayRecord> bars(kMinutesPerDay);
  const int highAt = random.Int(0, kMinutesPerDay - 1);
  const int lowAt = random.Int(0, kMinutesPerDay - 1);
  double previous = day.open;
  std::uint32_t volumeLeft = day.volume;
  const QDate date(static_cast<int>(day.date / 10000), static_cast<int>(day.date / 100 % 100), static_cast<int>(day.date % 100));
  for (int k = 0; k < kMinutesPerDay; ++k) {
    const double t = static_cast<double>(k + 1) / kMinutesPerDay;
    const double line = day.open + (day.close - day.open) * t;
    const double spread = (day.high - day.low) * 0.25 * std::sin(3.14159 * t);
    double price = k == kMinutesPerDay - 1 ? day.close : line + random.Normal() * spread;
    if (k == highAt && k != kMinutesPerDay - 1) price = day.high;
    if (k == lowAt && k != kMinutesPerDay - 1) price = day.low;
    price = std::clamp(price, static_cast<double>(day.low), static_cast<double>(day.high));
    DayRecord& bar = bars[static_cast<std::size_t>(k)];
    const int time = MinuteTime(k);
    bar.date = MakeMinuteDateKey(date.year(), date.month(), date.day(), time / 100, time % 100).value_or(0);
    bar.open = OnStep(previous, step);
    bar.close = OnStep(price, step);
    bar.high = std::max(bar.open, bar.close);
    bar.low = std::min(bar.open, bar.close);
    // Each minute a share of what is left for the minutes left, so that the day's last minute is
    // an ordinary one (neither the whole remainder nor nothing).
    const std::uint32_t share = k == kMinutesPerDay - 1
                                    ? volumeLeft
                                    : std::min(volumeLeft, static_cast<std::uint32_t>(volumeLeft / static_cast<double>(kMinutesPerDay - k) *
                                                                                      random.Range(0.5, 1.5)));
    bar.volume = share;
    volumeLeft -= share;
    bar.amount = AmountOf(share, index ? 10.0 : (bar.open + bar.close) / 2.0 / kPriceUnit);
    previous = price;
  }
  return bars;
}

// Five-minute bars from one-minute bars (groups of five, stamped with the last minute).
std::vector<DayRecord> FiveMinuteBars(const std::vector<DayRecord>& minutes) {
  std::vector<DayRecord> bars;
  for (std::size_t at = 0; at + 5 <= minutes.size(); at += 5) {
    DayRecord bar = minutes[at];
    for (std::size_t i = at + 1; i < at + 5; ++i) {
      bar.high = std::max(bar.high, minutes[i].high);
      bar.low = std::min(bar.low, minutes[i].low);
      bar.volume += minutes[i].volume;
      bar.amount += minutes[i].amount;
    }
    bar.close = minutes[at + 4].close;
    bar.date = minutes[at + 4].date;
    bars.push_back(bar);
  }
  return bars;
}

FinanceRecord FillFinance(const SampleInstrument& instrument, SampleRandom& random) {
  FinanceRecord record;
  const float total = static_cast<float>(random.Int(10000, 500000));  // 万股
  const float eps = static_cast<float>(random.Range(0.02, 1.5));
  const float nav = static_cast<float>(random.Range(1.5, 8.0));
  record.words[3] = total;
  record.words[4] = total * 0.3f;
  record.words[6] = total * 0.1f;
  if (instrument.kind == SampleKind::kBShare) {
    record.words[7] = total * 0.25f;
  } else {
    record.words[9] = total * 0.6f;
  }
  record.words[12] = total * nav * 30.0f;                 // 总资产(千)
  record.words[13] = record.words[12] * 0.4f;
  record.words[14] = record.words[12] * 0.35f;
  record.words[17] = record.words[12] * 0.3f;
  record.words[21] = total * nav * 10.0f;                 // 股东权益
  record.words[22] = total * eps * 80.0f;                 // 主营收入
  record.words[32] = total * eps * 10.0f;                 // 净利润
  record.words[35] = eps;
  record.words[36] = nav;
  record.words[39] = eps / nav * 100.0f;
  SetFinanceRecord(instrument.code, record);
  return record;
}

// The instrument's finance reports (FINANCE/<code>.fin, 160-byte records: the report date, then
// items 1-39 as floats), oldest first: the half-year and year-end reports of the last five years
// up to the last trading day, the latest holding the current finance values and earlier ones
// scaled down year by year. No random draw, so that the rest of the sample stays as it was.
bool WriteFinanceReports(const SampleInstrument& instrument, const FinanceRecord& latest, int lastDate) {
  // The items the current record leaves empty, derived from the ones it holds.
  FinanceRecord current = latest;
  std::array<float, 40>& w = current.words;
  w[1] = w[22] * 0.15f;   // 应收款
  w[16] = w[12] * 0.08f;  // 长期投资
  w[18] = w[12] * 0.12f;  // 长期负债
  w[19] = w[21] * 0.25f;  // 资本公积金
  w[20] = w[3] > 0 ? w[19] / w[3] / 10.0f : 0.0f;  // 每股公积金: 千元 over 万股
  w[23] = w[22] * 0.3f;   // 主营利润
  w[26] = w[32] * 0.1f;   // 投资收益
  w[30] = w[32] * 1.35f;  // 利润总额
  w[31] = w[32] * 1.05f;  // 税后利润
  w[37] = w[35] * 0.98f;  // 调整每股收益
  w[38] = w[12] > 0 ? w[21] / w[12] * 100.0f : 0.0f;  // 股东权益比
  platform::ByteWriter file;
  const int lastYear = lastDate / 10000;
  for (int year = lastYear - 4; year <= lastYear; ++year) {
    for (const int end : {630, 1231}) {
      const int date = year * 10000 + end;
      if (date > lastDate) continue;
      // Year-end reports hold the whole year, half-year reports about half of it.
      const float scale = (1.0f - 0.12f * static_cast<float>(lastYear - year)) * (end == 630 ? 0.55f : 1.0f);
      file.WriteI32LE(date);
      for (int k = 1; k <= 39; ++k) {
        const float value = current.words[static_cast<std::size_t>(k)];
        const bool perShareOrRatio = k == 20 || (k >= 34 && k <= 39);
        const bool shares = k >= 3 && k <= 11;
        file.WriteF32LE(shares ? value : value * (perShareOrRatio ? (scale + 1.0f) / 2.0f : scale));
      }
    }
  }
  const std::string path = GetDataFilePath(&instrument.code, kKindFinance);
  return !path.empty() && platform::WriteFileAtomically(path, file.Bytes());
}

// A fund's units (万份): its total and tradable units, so that its turnover can be told; a fund
// has no earnings, assets or equity of its own in this record.
void FillFundUnits(const SampleInstrument& instrument, SampleRandom& random) {
  FinanceRecord record;
  const float total = static_cast<float>(random.Int(20000, 200000));
  record.words[3] = total;
  record.words[9] = total * 0.9f;
  SetFinanceRecord(instrument.code, record);
}

bool WriteHistoryFinance(const SampleInstrument& instrument, SampleRandom& random, int lastDate,
                         CHisFinanceWriter& writer) {
  const std::string code = instrument.code.GetCodeText();
  const float total = static_cast<float>(random.Int(10000, 500000));
  int year = lastDate / 10000 - 3;
  platform::ByteWriter records;
  for (int quarter = 0; quarter < 12; ++quarter) {
    static constexpr int kEnds[] = {331, 630, 930, 1231};
    const int date = (year + quarter / 4) * 10000 + kEnds[quarter % 4];
    if (date > lastDate) break;
    std::array<float, kHisFinanceValueCount> values{};
    const float eps = static_cast<float>(random.Range(0.01, 0.5)) * static_cast<float>(quarter % 4 + 1);
    values[0] = total;                 // ZGB
    values[5] = total * 0.6f;          // LTAG
    values[24] = total * 25.0f;        // ZZC
    values[37] = total * eps * 60.0f;  // ZYYWSR
    values[50] = total * eps * 12.0f;  // LRZE
    values[81] = eps;                  // MGSY
    values[82] = static_cast<float>(random.Range(1.5, 8.0));  // MGJZC
    values[92] = eps / values[82] * 100.0f;                   // JZCSYL
    values[113] = static_cast<float>(random.Int(20000, 400000));  // ZGDS
    std::string field = code.substr(0, 6);
    field.resize(6, '\0');
    records.WriteBytes(field);
    records.WriteI32LE(date);
    records.WriteI32LE(date);
    for (float value : values) records.WriteF32LE(value);
  }
  return writer.WriteHisFinanceRecords(records.Bytes(), true);
}

std::uint32_t Capped(std::uint64_t value) { return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu)); }

// The day's volume in shares (in lots of a bond) up to and with each minute.
std::vector<std::uint32_t> CumulativeShares(const std::vector<DayRecord>& minutes, std::uint32_t perLot) {
  std::vector<std::uint32_t> totals;
  std::uint64_t total = 0;
  for (const DayRecord& minute : minutes) {
    total = std::min<std::uint64_t>(total + std::uint64_t{minute.volume} * perLot, 0xFFFFFFFFu);
    totals.push_back(static_cast<std::uint32_t>(total));
  }
  return totals;
}

// One trade per minute in the 24-byte form the tick answers carry: the minute's trend position,
// mark and seconds, its last price, the day's volume in shares so far, the best bid and ask before
// it and the trades so far.
void WriteTrade(platform::ByteWriter& writer, const std::vector<DayRecord>& minutes,
                const std::vector<std::uint32_t>& totals, std::size_t k) {
  const DayRecord& minute = minutes[k];
  const bool rising = minute.close >= minute.open;
  writer.WriteI16LE(static_cast<std::int16_t>(k + 1));
  writer.WriteU8(0);
  writer.WriteU8(static_cast<std::uint8_t>(k * 7 % 60));
  writer.WriteI32LE(minute.close);
  writer.WriteU32LE(totals[k]);
  writer.WriteI32LE(rising ? minute.close - 10 : minute.close);
  writer.WriteI32LE(rising ? minute.close : minute.close + 10);
  writer.WriteU32LE(static_cast<std::uint32_t>((k + 1) * 12));
}

// How many of the real-time row's volume units a lot of the instrument holds: a share counts its
// volume in shares, an index and a bond theirs in lots (a bond's lot is ten bonds of 100 yuan).
std::uint32_t VolumePerLot(SampleKind kind) {
  return IsIndexKind(kind) || kind == SampleKind::kBond ? 1 : kSharesPerLot;
}

// The members of an index of the sample, and those of them rising and falling when the index stands
// at a value: one more rising and one fewer falling for each 0.25 % the index stands above its
// previous close, as the index's minute records count them.
constexpr std::int16_t kIndexMembers = 600;
std::pair<std::int16_t, std::int16_t> MembersMoving(std::int32_t value, std::int32_t previousClose) {
  const std::int32_t lead = previousClose > 0 ? (value - previousClose) * 400 / previousClose : 0;
  return {static_cast<std::int16_t>(std::clamp(300 + lead, 0, 600)), static_cast<std::int16_t>(std::clamp(300 - lead, 0, 600))};
}

// The leading ratio of an index at a value: the unweighted change of its members, in ten-thousandths
// of the previous close, running a fifth ahead of the weighted index.
std::int16_t LeadingRatio(std::int32_t value, std::int32_t previousClose) {
  if (previousClose <= 0) return 0;
  const std::int64_t ratio = (std::int64_t{value} - previousClose) * 12000 / previousClose;
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(ratio, -3000, 3000));
}

// The trend of the last day and its ticks into the market's snapshot store, in the units of the
// real-time rows a quote server sends: a security counts its volumes in shares and its amount in
// yuan, an index its volume in lots and its amount in hundreds of yuan, a bond its volume in lots
// of ten bonds and its amount in yuan (so that its amount over its volume is ten times its price
// per 100 yuan), a fund its net value in ten-thousandths of a yuan.
bool WriteSnapshot(CMarketStore& store, const SampleInstrument& instrument, const DayRecord& day,
                   const std::vector<DayRecord>& minutes, std::int32_t previousClose) {
  const bool index = IsIndexKind(instrument.kind);
  const std::uint32_t perLot = VolumePerLot(instrument.kind);
  // Common block: the trading minutes elapsed (the whole day), the last minute's volume, the
  // volumes traded at the ask and at the bid, the previous close and the trades of the day.
  platform::ByteWriter common;
  std::uint64_t outer = 0;
  std::uint64_t inner = 0;
  for (const DayRecord& minute : minutes) {
    (minute.close >= minute.open ? outer : inner) += std::uint64_t{minute.volume} * perLot;
  }
  common.WriteU16LE(static_cast<std::uint16_t>(kMinutesPerDay));
  common.WriteZeros(2);
  common.WriteU32LE(index || minutes.empty() ? 0u : Capped(std::uint64_t{minutes.back().volume} * perLot));
  common.WriteU32LE(index ? 0u : Capped(outer));
  common.WriteU32LE(index ? 0u : Capped(inner));
  common.WriteI32LE(previousClose);
  common.WriteU32LE(static_cast<std::uint32_t>(minutes.size() * 12));
  if (!store.WriteRecordPart(instrument.code, common.Bytes(), kCommonBlockOffset - kStoreEntryBytes)) return false;

  // Type block: open, high, low, latest, volume, amount (float); the trading unit at byte 104 of a
  // security's row.
  platform::ByteWriter type;
  type.WriteI32LE(day.open);
  type.WriteI32LE(day.high);
  type.WriteI32LE(day.low);
  type.WriteI32LE(day.close);
  type.WriteU32LE(Capped(std::uint64_t{day.volume} * perLot));
  // DayRecord amounts are in thousands of yuan at a hundred units to the lot; a bond lot is ten.
  const float amountScale = index ? 10.0f : instrument.kind == SampleKind::kBond ? 100.0f : 1000.0f;
  type.WriteF32LE(static_cast<float>(day.amount) * amountScale);
  if (index) {
    // The members rising and falling at the last minute (as the index's minute records count them),
    // the unchanged ones making up 600 members, and the bid and ask volumes in lots.
    const auto [rising, falling] = MembersMoving(day.close, previousClose);
    type.WriteI16LE(rising);
    type.WriteI16LE(falling);
    type.WriteI16LE(kIndexMembers);
    type.WriteZeros(2);
    type.WriteU32LE(day.volume / 40 + 1000);
    type.WriteU32LE(day.volume / 47 + 1000);
    type.WriteZeros(80 - 40);
  } else {
    // A five-level book around the close: bids from byte 24, asks from byte 64, the two sides
    // unequal.
    for (int side = 0; side < 2; ++side) {
      const std::uint32_t lots = side == 0 ? day.volume % 97 + 3 : day.volume / 7 % 89 + 5;
      for (int level = 1; level <= 5; ++level) {
        type.WriteI32LE(day.close + (side == 0 ? -10 : 10) * level);
        type.WriteI32LE(static_cast<std::int32_t>(lots * 100 * static_cast<std::uint32_t>(level)));
      }
    }
  }
  if (!index) {
    // The trading unit (a bond's volume needs none: it is in lots), then the fund's net value.
    type.WriteI32LE(instrument.kind == SampleKind::kBond ? 0 : static_cast<std::int32_t>(kSharesPerLot));
    type.WriteI32LE(instrument.kind == SampleKind::kFund ? day.close * 10 : 0);
  }
  if (!store.WriteRecordPart(instrument.code, type.Bytes(), kTypeBlockOffset - kStoreEntryBytes)) return false;

  // Data area: the newest 18 ticks, then one trend point per minute from the open.
  std::vector<std::byte> area(kDataAreaHeadBytes + kStoreTrendPointBytes * kTrendPoints);
  platform::ByteWriter writer{std::span<std::byte>(area)};
  const std::vector<std::uint32_t> totals = CumulativeShares(minutes, perLot);
  for (std::size_t k = minutes.size() - kStoreTickCount; k < minutes.size(); ++k) {
    WriteTrade(writer, minutes, totals, k);
  }
  writer.WriteI32LE(day.open);
  writer.WriteI32LE(0);
  writer.WriteZeros(kStoreTrendPointBytes - 8);
  // Trend points carry the day's cumulative volume up to their minute, as the trend answers do.
  std::uint64_t cumulative = 0;
  for (const DayRecord& minute : minutes) {
    cumulative += std::uint64_t{minute.volume} * perLot;
    writer.WriteI32LE(minute.close);
    writer.WriteU32LE(Capped(cumulative));
    if (index) {
      // An index's three counters: the leading ratio (the unweighted members' change from the
      // previous close, in ten-thousandths) and the members rising and falling.
      writer.WriteZeros(16);
      const auto [rising, falling] = MembersMoving(minute.close, previousClose);
      writer.WriteI16LE(LeadingRatio(minute.close, previousClose));
      writer.WriteI16LE(rising);
      writer.WriteI16LE(falling);
      writer.WriteZeros(kStoreTrendPointBytes - 30);
    } else {
      writer.WriteZeros(kStoreTrendPointBytes - 8);
    }
  }
  return writer.Ok() && store.WriteData(instrument.code, area, area.size());
}

// The day's big orders of an A share (the 0x0901 records a market's "OTHER" folder keeps): every
// seventh minute a trade of 300 to 999 lots at the minute's close, with its number of underlying
// trades, so that some lie in the default band of 400 to 800 lots and some outside it.
void AppendBigOrders(platform::ByteWriter& records, int& count, const SampleInstrument& instrument,
                     const std::vector<DayRecord>& minutes, std::size_t salt) {
  for (std::size_t k = salt % 7; k < minutes.size(); k += 7) {
    const auto lots = static_cast<std::int32_t>(300 + (k * 37 + salt * 91) % 700);
    records.WriteI32LE(static_cast<std::int32_t>(k));
    WriteStockCode(records, instrument.code);
    records.WriteI32LE(minutes[k].close);
    records.WriteI32LE(lots);
    records.WriteI32LE(1 + lots / 60);
    ++count;
  }
}

bool WriteTicks(const SampleInstrument& instrument, const std::vector<DayRecord>& minutes,
                std::uint32_t date, std::uint32_t created) {
  platform::ByteWriter ticks;
  const std::vector<std::uint32_t> totals = CumulativeShares(minutes, VolumePerLot(instrument.kind));
  for (std::size_t k = 0; k < minutes.size(); ++k) WriteTrade(ticks, minutes, totals, k);
  CIndexedDayFile file;
  return file.Open(GetDataFilePath(&instrument.code, kKindTicks), kDayFileTagTicks, created) && file.Load() &&
         file.WriteItems(ticks.Bytes(), static_cast<int>(minutes.size()), {}, date);
}

// A day's book records (the bid/ask answers' 96-byte form, kept in the instrument's "tend/"
// ".bso" file): one a minute with the minute's trade, the lot, the previous close the rows are
// coloured against, and five levels a side stepping a cent away from the tick's best bid and ask,
// their volumes drawn from the minute's.
bool WriteBookRecords(const SampleInstrument& instrument, const std::vector<DayRecord>& minutes,
                      std::int32_t previousClose, std::uint32_t date, std::uint32_t created) {
  const std::uint32_t perLot = VolumePerLot(instrument.kind);
  const std::vector<std::uint32_t> totals = CumulativeShares(minutes, perLot);
  platform::ByteWriter records;
  for (std::size_t k = 0; k < minutes.size(); ++k) {
    const DayRecord& minute = minutes[k];
    const bool rising = minute.close >= minute.open;
    records.WriteI16LE(static_cast<std::int16_t>(k + 1));
    records.WriteI16LE(static_cast<std::int16_t>(perLot));
    records.WriteU32LE(totals[k]);
    records.WriteI32LE(minute.close);
    records.WriteI32LE(previousClose);
    const std::int32_t bid = rising ? minute.close - 10 : minute.close;
    const std::int32_t ask = rising ? minute.close : minute.close + 10;
    for (int side = 0; side < 2; ++side) {
      for (int level = 0; level < 5; ++level) {
        const std::uint32_t lots = (minute.volume + static_cast<std::uint32_t>(side * 7 + level * 13)) % 91 + 1;
        records.WriteI32LE(side == 0 ? bid - 10 * level : ask + 10 * level);
        records.WriteI32LE(static_cast<std::int32_t>(lots * perLot));
      }
    }
  }
  CIndexedDayFile file;
  return file.Open(GetDataFilePath(&instrument.code, kKindHistoryTrend), kDayFileTagHistoryTrend, created) &&
         file.Load() && file.WriteItems(records.Bytes(), static_cast<int>(minutes.size()), {}, date);
}

// The 16-byte minute records of an index's day: its value, the day's volume in shares and amount
// (in hundreds of yuan) so far, and the rising and falling stocks, moving with the index.
bool WriteIndexMinutes(const SampleInstrument& instrument, const std::vector<DayRecord>& minutes,
                       std::int32_t previousClose, std::uint32_t date, std::uint32_t created) {
  platform::ByteWriter items;
  std::uint64_t volume = 0;
  double amount = 0;
  for (const DayRecord& minute : minutes) {
    volume = std::min<std::uint64_t>(volume + std::uint64_t{minute.volume} * kSharesPerLot, 0x7FFFFFFFu);
    amount += static_cast<double>(minute.amount) * 10.0;
    const auto [rising, falling] = MembersMoving(minute.close, previousClose);
    items.WriteI32LE(minute.close);
    items.WriteU32LE(static_cast<std::uint32_t>(volume));
    items.WriteF32LE(static_cast<float>(amount));
    items.WriteI16LE(rising);
    items.WriteI16LE(falling);
  }
  CIndexedDayFile file;
  return file.Open(GetDataFilePath(&instrument.code, kKindDayRecords16), kDayFileTagRecords16, created) &&
         file.Load() && file.WriteItems(items.Bytes(), static_cast<int>(minutes.size()), {}, date);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool HasSampleData() {
  const QDir folder(QString::fromStdString(GetPathByKind(path_kind::kInitDat)));
  return !folder.entryList({QStringLiteral("*.int")}, QDir::Files).isEmpty();
}

bool WriteSampleData(const SampleOptions& options, SampleSummary* summary, std::string* error) {
  SampleSummary result;
  const std::vector<QDate> days = TradingDays(options);
  // The days of the sample itself, without the day after it.
  const std::size_t sampleDays = days.size() - (options.nextDay ? 1 : 0);
  if (sampleDays < static_cast<std::size_t>(std::max(options.fiveMinuteDays, options.minuteDays)) + 2) {
    return Fail(error, "too few trading days");
  }
  ResetLocalDataPaths();
  InitLocalDataPaths();

  // The pinyin initials of the names, so that the keyboard search finds them.
  const std::string pinyin = GetPathByKind(path_kind::kSetting) + "pyjc.dat";
  for (const auto& [letter, characters] : SampleNameInitials()) {
    const std::string key(1, letter);
    platform::WriteProfileString(pinyin, key, key, characters);
  }
  LoadPinyinAbbreviations();
  LoadCurrentFinance("");
  ReleaseCurrentFinance(false);
  LoadExRights("");
  ReleaseExRights(false);

  std::vector<MarketPlan> plans = PlanMarkets(options);
  const std::uint32_t lastDate = DateNumber(days.back());
  // The finance records are those of the sample's own last day, a day on as well.
  const int financeDate = static_cast<int>(DateNumber(days[sampleDays - 1]));
  const std::uint32_t created = static_cast<std::uint32_t>(
      MakeLocalTime(days.back().year(), days.back().month(), days.back().day(), 15, 0, 0));
  CHisFinanceWriter historyWriter(GetFinanceDataPath(""));

  for (MarketPlan& plan : plans) {
    // Instrument parameters first: the code table carries each one's previous close.
    std::vector<InstrumentSeries> series;
    series.reserve(plan.instruments.size());
    for (SampleInstrument& instrument : plan.instruments) {
      SampleRandom random(Mix(options.seed, instrument.code));
      switch (instrument.kind) {
        case SampleKind::kIndex:
        case SampleKind::kSectorIndex:
          instrument.startPrice = random.Range(800, 3000);
          instrument.volatility = 0.012;
          instrument.baseLots = random.Range(2.0e6, 2.0e7);
          break;
        case SampleKind::kBond:
          instrument.startPrice = random.Range(95, 105);
          instrument.volatility = 0.002;
          instrument.baseLots = random.Range(500, 5000);
          break;
        case SampleKind::kFund:
          instrument.startPrice = random.Range(0.8, 1.5);
          instrument.volatility = 0.012;
          instrument.baseLots = random.Range(5000, 80000);
          break;
        default:
          instrument.startPrice = random.Range(3, 40);
          instrument.volatility = random.Range(0.015, 0.03);
          instrument.baseLots = random.Range(5000, 200000);
          break;
      }
      series.push_back(MakeDayBars(instrument, days, sampleDays, random));
    }

    CodeTableMarket market;
    market.name = plan.name;
    market.marketType = plan.group;
    market.date = static_cast<std::int32_t>(lastDate);
    market.crc = static_cast<std::int32_t>(Mix(options.seed, StockCode(plan.group, "CRC")) & 0x7FFFFFFF);
    // Each market names its types itself ("上海Ａ股", "深圳Ａ股"): a range or a menu that holds the
    // types of both markets tells them apart by these names.
    market.entries = {MakeTypeEntry(plan.name + "指数", plan.group), MakeTypeEntry(plan.name + "Ａ股", plan.group | 1),
                      MakeTypeEntry(plan.name + "Ｂ股", plan.group | 2), MakeTypeEntry(plan.name + "债券", plan.group | 3),
                      MakeTypeEntry(plan.name + "基金", plan.group | 4)};
    // Fund prices are in thousandths like every other price of the sample.
    market.entries.back().displayDecimals = 3;
    if (plan.group == 0x1100) {
      // A type's entry stands at its sub-type's place: the places between stay unnamed.
      for (MarketType sub = 5; sub < kSectorIndexSubType; ++sub) {
        market.entries.push_back(MakeTypeEntry("", static_cast<MarketType>(plan.group | sub)));
      }
      market.entries.push_back(MakeTypeEntry("板块指数", plan.group | kSectorIndexSubType));
    }
    for (std::size_t i = 0; i < plan.instruments.size(); ++i) {
      const auto& bars = series[i].days;
      CodeTableInstrument entry;
      entry.code = plan.instruments[i].code;
      entry.name = plan.instruments[i].name;
      entry.previousClose = bars[bars.size() - 2].close;
      std::uint64_t volume = 0;
      for (std::size_t d = bars.size() - 6; d < bars.size() - 1; ++d) volume += bars[d].volume;
      // The base of the volume ratio: the average day's volume of the five days before, in lots.
      entry.baseVolume = static_cast<std::int32_t>(volume / 5);
      market.instruments.push_back(entry);
    }
    market.FillEntryRanges();
    const std::string record = WriteMarketRecord(market);
    CMarketTable* table = nullptr;
    if (BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}, &table) != 1 || !table) {
      return Fail(error, "the code table of " + plan.name + " could not be built");
    }
    if (SaveStockFile(*table) != 1) return Fail(error, "the code file of " + plan.name + " could not be written");
    if (OpenMarketStore(*table, true) != 1) return Fail(error, "the snapshot store of " + plan.name + " could not be laid out");
    CMarketStore* store = GetMarketStore(plan.group);
    if (!store) return Fail(error, "no snapshot store for " + plan.name);

    int aSharesWithBook = 0;
    // The big orders by market type: a type's records are kept in one file.
    std::map<MarketType, std::pair<platform::ByteWriter, int>> bigOrders;
    for (std::size_t i = 0; i < plan.instruments.size(); ++i) {
      const SampleInstrument& instrument = plan.instruments[i];
      InstrumentSeries& data = series[i];
      SampleRandom random(Mix(options.seed ^ 0x5A5A5A5Aull, instrument.code));
      const std::string dayPath = GetDataFilePath(&instrument.code, kKindDayBars);
      if (!WriteBarFile(dayPath, data.days)) return Fail(error, "cannot write " + dayPath);
      ++result.dayFiles;
      result.dayBars += static_cast<std::int64_t>(data.days.size());

      const bool index = IsIndexKind(instrument.kind);
      std::vector<DayRecord> oneMinute;
      std::vector<DayRecord> fiveMinute;
      std::vector<DayRecord> today;
      const std::size_t firstFive = sampleDays - static_cast<std::size_t>(options.fiveMinuteDays);
      const std::size_t firstOne = sampleDays - static_cast<std::size_t>(options.minuteDays);
      // The first three A shares of a market keep the bid/ask snapshots of their last three days (the
      // last with every other instrument's below).
      const bool bidAskDays = instrument.kind == SampleKind::kAShare && aSharesWithBook < 3;
      if (bidAskDays) ++aSharesWithBook;
      for (std::size_t d = firstFive; d < data.days.size(); ++d) {
        // The day after the sample draws its minutes apart, so that the draws after them stay the
        // sample's.
        SampleRandom dayAfter(Mix(options.seed ^ 0xA5A5A5A5ull ^ data.days[d].date, instrument.code));
        std::vector<DayRecord> minutes =
            MakeMinuteBars(data.days[d], d < sampleDays ? random : dayAfter, index, PriceStepOf(instrument.kind));
        if (bidAskDays && d + 3 >= data.days.size() && d > 0) {
          const std::uint32_t key = d + 1 == data.days.size() ? lastDate : data.days[d].date;
          if (key != lastDate && !WriteBookRecords(instrument, minutes, data.days[d - 1].close, key, created)) {
            return Fail(error, "cannot write the bid/ask snapshots of " + instrument.name);
          }
        }
        if (index && d + 1 == data.days.size() &&
            !WriteIndexMinutes(instrument, minutes, data.days[d - 1].close, lastDate, created)) {
          return Fail(error, "cannot write the minute records of " + instrument.name);
        }
        const std::vector<DayRecord> five = FiveMinuteBars(minutes);
        fiveMinute.insert(fiveMinute.end(), five.begin(), five.end());
        if (d >= firstOne) oneMinute.insert(oneMinute.end(), minutes.begin(), minutes.end());
        if (d + 1 == data.days.size()) today = std::move(minutes);
      }
      const std::string fivePath = GetDataFilePath(&instrument.code, kKindFiveMinuteBars);
      const std::string onePath = GetDataFilePath(&instrument.code, kKindMinuteBars);
      if (!WriteBarFile(fivePath, fiveMinute)) return Fail(error, "cannot write " + fivePath);
      if (!WriteBarFile(onePath, oneMinute)) return Fail(error, "cannot write " + onePath);
      if (!WriteTicks(instrument, today, lastDate, created)) return Fail(error, "cannot write the ticks of " + instrument.name);
      if (instrument.kind == SampleKind::kAShare) {
        auto& [records, count] = bigOrders[instrument.code.marketType];
        AppendBigOrders(records, count, instrument, today, i);
      }
      if (!index && !WriteBookRecords(instrument, today, data.days[data.days.size() - 2].close, lastDate, created)) {
        return Fail(error, "cannot write the book records of " + instrument.name);
      }
      if (!WriteSnapshot(*store, instrument, data.days.back(), today, data.days[data.days.size() - 2].close)) {
        return Fail(error, "cannot write the snapshot of " + instrument.name);
      }
      if (instrument.kind == SampleKind::kAShare || instrument.kind == SampleKind::kBShare) {
        const FinanceRecord current = FillFinance(instrument, random);
        if (!WriteFinanceReports(instrument, current, financeDate)) {
          return Fail(error, "cannot write the finance reports of " + instrument.name);
        }
        // Each instrument's file is written whole at once and closed: the writer would otherwise keep
        // one open per instrument, more than a user's descriptors for the full set.
        if (!WriteHistoryFinance(instrument, random, financeDate, historyWriter) || !historyWriter.CloseHisFinanceFiles()) {
          return Fail(error, "cannot write the finance history of " + instrument.name);
        }
        if (ExRightsItems* items = FindExRightsRecords(&instrument.code)) {
          for (const ExRightsItem& event : data.events) items->push_back(std::make_unique<ExRightsItem>(event));
        }
      } else if (instrument.kind == SampleKind::kFund) {
        FillFundUnits(instrument, random);
      }
      ++result.instruments;
    }
    store->Flush();
    for (const auto& [type, records] : bigOrders) {
      if (records.second > 0 && !WriteMssRecords(records.first.Bytes(), records.second)) {
        return Fail(error, "cannot write the big orders of " + plan.name);
      }
    }

    // The stored comprehensive rankings of the market's types, which the local provider answers
    // with while no server is there.
    // Each ranked at its snapshot's price, high, low and amount, as its rows show them.
    std::vector<marketdata::RankedInstrument> ranked;
    for (const CodeTableInstrument& entry : market.instruments) {
      marketdata::RankedInstrument member{entry.code, entry.previousClose};
      std::array<std::byte, marketdata::kSnapshotRecordBytes> record{};
      if (store->ReadRecord(entry.code, record)) {
        platform::ByteReader reader(std::span<const std::byte>(record).subspan(marketdata::kTypeBlockOffset, 24));
        std::int32_t open = 0;
        float amount = 0;
        reader.ReadI32LE(open);
        reader.ReadI32LE(member.high);
        reader.ReadI32LE(member.low);
        reader.ReadI32LE(member.price);
        reader.Seek(20);
        reader.ReadF32LE(amount);
        if (!reader.Ok() || member.price <= 0) member.price = member.high = member.low = 0;
        member.amount = member.price > 0 ? amount : 0.0;
      }
      ranked.push_back(member);
    }
    for (const MarketType type : {static_cast<MarketType>(plan.group | 1), static_cast<MarketType>(plan.group | 2),
                                  static_cast<MarketType>(plan.group | 3), static_cast<MarketType>(plan.group | 4)}) {
      const std::string gen = GetOtherFilePath(type, kKindOtherGen);
      if (gen.empty()) continue;
      const std::string answer = marketdata::StoredRanking(type, ranked, kStoredRankingRows, 0);
      if (!platform::WriteFileAtomically(gen + "0", std::string_view(answer))) return Fail(error, "cannot write " + gen + "0");
    }

    // A few sectors: every fifth A share of the market, and its funds.
    std::vector<StockCode> sector;
    std::vector<StockCode> funds;
    for (std::size_t i = 0; i < plan.instruments.size(); ++i) {
      const SampleInstrument& instrument = plan.instruments[i];
      if (instrument.kind == SampleKind::kAShare && i % 5 == 0) sector.push_back(instrument.code);
      if (instrument.kind == SampleKind::kFund) funds.push_back(instrument.code);
    }
    const std::string prefix = plan.group == 0x1100 ? "沪市" : "深市";
    if (!WriteSectorCodes(prefix + "精选", sector) || !WriteSectorCodes(prefix + "基金", funds)) {
      return Fail(error, "cannot write the sectors of " + plan.name);
    }
  }
  // Two sector categories over the sample's sectors ("block.def"), as the hot-sector report and the
  // sector menus list them; a definitions file already there stays.
  const std::string definitions = foundation::GetPathByKind(foundation::path_kind::kBlock) + "block.def";
  if (!platform::IsRegularFile(definitions) &&
      !platform::WriteFileAtomically(definitions, platform::Utf8ToGbk("[精选板块]\r\n沪市精选=\r\n深市精选=\r\n"
                                                                      "[基金板块]\r\n沪市基金=\r\n深市基金=\r\n"))) {
    return Fail(error, "cannot write " + definitions);
  }
  if (!historyWriter.CloseHisFinanceFiles()) return Fail(error, "cannot close the finance histories");
  std::vector<std::uint32_t> dates;
  dates.reserve(days.size());
  for (const QDate& day : days) dates.push_back(DateNumber(day));
  const int others = WriteOtherMarkets(options.seed, dates, created, options.nextDay, error);
  if (others < 0) return false;
  // The trading tools' code information: the first two A shares of each market beside the futures.
  std::vector<SampleTradeCode> tradeStocks;
  for (const MarketPlan& plan : plans) {
    int taken = 0;
    for (const SampleInstrument& instrument : plan.instruments) {
      if (instrument.kind != SampleKind::kAShare || taken == 2) continue;
      tradeStocks.push_back({instrument.code.GetCodeText(), instrument.name, 100, 0.01, 2, 0.0});
      ++taken;
    }
  }
  if (!WriteTradeCodeFile(tradeStocks, error)) return false;
  result.otherInstruments = others;
  SaveCurrentFinance();
  SaveExRights();
  ReleaseMarketStores();
  if (summary) *summary = result;
  return true;
}

}  // namespace sampledata
