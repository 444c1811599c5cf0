// Bar merging, bars from real-time quotes, date keys, trend runs and calendar steps of the
// technical-analysis cut.

#include <gtest/gtest.h>

#include <vector>

#include "charts/kline/TechBars.h"
#include "foundation/PackedDate.h"
#include "marketdata/MarketTypeEntry.h"
#include "tests/charts/kline/KLineTestBars.h"

namespace charts {
namespace {

using marketdata::DayRecord;
using testbars::MakeBar;

DayRecord Flagged(DayRecord bar, std::uint32_t flags) {
  bar.flags = flags;
  return bar;
}

TEST(TechBars, MergeKeepsOneUsableBarPerDateAndPrefersServerBars) {
  const std::vector<DayRecord> held = {MakeBar(20240102, 10, 12, 9, 11), MakeBar(20240103, 11, 13, 10, 12)};
  struct Case {
    const char* name;
    std::vector<DayRecord> held;
    std::vector<DayRecord> received;
    std::vector<std::uint32_t> dates;
    std::vector<std::int32_t> closes;
  };
  const Case cases[] = {
      {"older and newer bars join in date order", held,
       {Flagged(MakeBar(20240104, 12, 14, 11, 13), kBarFromServer), MakeBar(20231229, 9, 10, 8, 9)},
       {20231229, 20240102, 20240103, 20240104}, {9, 11, 12, 13}},
      {"a local bar of a held date leaves the held bar", held, {MakeBar(20240103, 1, 1, 1, 1)},
       {20240102, 20240103}, {11, 12}},
      {"a server bar of a held date replaces it", held, {Flagged(MakeBar(20240103, 1, 1, 1, 5), kBarFromServer)},
       {20240102, 20240103}, {11, 5}},
      {"a bar with a zero price or no date is dropped", held,
       {MakeBar(20240104, 0, 1, 1, 1), Flagged(MakeBar(0, 1, 1, 1, 1), kBarFromServer)},
       {20240102, 20240103}, {11, 12}},
      {"nothing held: the usable bars in their order", {},
       {MakeBar(20240105, 1, 1, 1, 1), MakeBar(20240104, 0, 2, 2, 2), MakeBar(20240103, 3, 3, 3, 3)},
       {20240105, 20240103}, {1, 3}},
  };
  for (const Case& c : cases) {
    const std::vector<DayRecord> merged = MergeBars(c.held, c.received);
    std::vector<std::uint32_t> dates;
    std::vector<std::int32_t> closes;
    for (const DayRecord& bar : merged) {
      dates.push_back(bar.date);
      closes.push_back(bar.close);
      EXPECT_EQ(bar.flags & kBarFromServer, 0u) << c.name;
    }
    EXPECT_EQ(dates, c.dates) << c.name;
    EXPECT_EQ(closes, c.closes) << c.name;
  }
}

TEST(TechBars, TrendMergeFoldsRunsOfOneDirection) {
  std::vector<DayRecord> bars;
  const std::int32_t closes[] = {10, 11, 12, 11, 10, 10};
  for (int i = 0; i < 6; ++i) {
    DayRecord bar = MakeBar(20240101 + i, 100 + i, 20 + i, 5 - i % 2, closes[i], 10u * (i + 1), i + 1);
    bar.reference = 1000 + i;
    bars.push_back(bar);
  }
  const int n = MergeTrendBars(bars);
  ASSERT_EQ(n, 3);
  // The first bar alone, the rise of bars 2-3, the fall of bars 4-6 (the flat last bar joins it).
  EXPECT_EQ(bars[0].date, 20240101u);
  EXPECT_EQ(bars[1].date, 20240103u);
  EXPECT_EQ(bars[1].close, 12);
  EXPECT_EQ(bars[1].open, 101);
  EXPECT_EQ(bars[1].reference, 1001u);
  EXPECT_EQ(bars[1].high, 22);
  EXPECT_EQ(bars[1].low, 4);
  EXPECT_EQ(bars[1].volume, 50u);
  EXPECT_EQ(bars[1].amount, 5);
  EXPECT_EQ(bars[2].date, 20240106u);
  EXPECT_EQ(bars[2].close, 10);
  EXPECT_EQ(bars[2].volume, 150u);
}

TEST(TechBars, DateKeysOfEveryPeriodFitTheirWord) {
  struct Case {
    int type;
    int custom;
    int year;
    std::uint32_t key;
  };
  const Case cases[] = {
      {kPeriod5Min, 0, 2012, 2206151030u},    // beyond the signed range: still the right unsigned key
      {kPeriod180Min, 0, 2024, 3406151030u},
      {kPeriod1Min, 0, 2033, 0u},             // does not fit 32 bits: no key rather than a wrapped one
      {kPeriodDay, 0, 2024, 20240615u},
      {kPeriodWeek, 0, 2024, 20240615u},
      {kPeriodCustom, kCustomDays, 2024, 20240615u},
      {kPeriodCustom, kCustomMinutes, 2024, 3406151030u},
      {kPeriodCustom, kCustomMinutes, 1995, 506151030u},
      {kPeriodCustom, kCustomSeconds, 2024, 615103007u},
      {0, 0, 2024, 0u},
  };
  for (const Case& c : cases) {
    const foundation::CalendarTime t = foundation::MakeLocalTime(c.year, 6, 15, 10, 30, 7);
    EXPECT_EQ(MakeDateKey(t, {c.type, c.custom, 1}), c.key) << c.type << "/" << c.custom << "/" << c.year;
  }
  EXPECT_EQ(MakeDateKey(0, {kPeriodDay, 0, 1}), 0u);
}

TEST(TechBars, BarDateTextsNameTheDayAndTheTime) {
  struct Case {
    std::uint32_t date;
    bool seconds;
    const char* text;
  };
  const Case cases[] = {
      {20241231u, false, "20241231"},
      {3412311500u, false, "20241231 15:00"},   // the minute key of 2024-12-31 15:00
      {2206150935u, false, "20120615 09:35"},   // beyond the signed range
      {506151030u, false, "19950615 10:30"},
      {1231143005u, true, "1231 14:30:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(BarDateText(c.date, c.seconds), c.text) << c.date;
}

marketdata::MarketTypeEntry StandardDay() {
  marketdata::MarketTypeEntry entry;
  entry.sessions.fill({-1, -1});
  entry.sessions[0] = {570, 690};
  entry.sessions[1] = {780, 900};
  return entry;
}

LiveQuote Quote(int minute, std::int32_t price, std::uint32_t volume, float amount) {
  LiveQuote quote;
  quote.minute = minute;
  quote.price = price;
  quote.open = 1000;
  quote.high = 1100;
  quote.low = 900;
  quote.volume = volume;
  quote.amount = amount;
  return quote;
}

TEST(TechBars, FiveMinuteQuotesFillOneBarThenOpenTheNextBucket) {
  const marketdata::MarketTypeEntry entry = StandardDay();
  LiveMarket market;
  market.type = 0x1101;
  market.date = 20240614;
  market.entry = &entry;
  market.lotSize = 100;
  const TechPeriod period{kPeriod5Min, 0, 1};
  std::vector<DayRecord> held = {MakeBar(3406131500u, 990, 995, 985, 990, 500, 50)};
  LiveBaseline baseline;

  // The first quote after loading only sets the baselines.
  EXPECT_EQ(ApplyQuoteToBars(held, Quote(0, 1000, 10000, 100000.f), period, market, baseline), LiveApply::Baseline);
  EXPECT_EQ(held.size(), 1u);
  EXPECT_EQ(baseline.volume, 10000u);

  int index = -1;
  for (int minute = 0; minute <= 4; ++minute) {
    const std::uint32_t volume = 10000 + 100 * static_cast<std::uint32_t>(minute + 1);
    EXPECT_EQ(ApplyQuoteToBars(held, Quote(minute, 1000 + minute, volume, 100000.f), period, market, baseline, &index),
              LiveApply::Changed);
    EXPECT_EQ(index, 1) << minute;
  }
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[1].date, 3406140935u);
  EXPECT_EQ(held[1].open, 1000);
  EXPECT_EQ(held[1].high, 1004);
  EXPECT_EQ(held[1].close, 1004);
  // Only the differences of the cumulative volume, in lots: 5 quotes of 100 shares.
  EXPECT_EQ(held[1].volume, 5u);

  ApplyQuoteToBars(held, Quote(5, 1010, 10700, 100000.f), period, market, baseline, &index);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(held[2].date, 3406140940u);
  EXPECT_EQ(held[2].open, 1010);
  EXPECT_EQ(held[2].volume, 2u);

  // The bucket before the midday break is keyed to the morning's close.
  ApplyQuoteToBars(held, Quote(119, 1020, 10800, 100000.f), period, market, baseline);
  EXPECT_EQ(held.back().date, 3406141130u);
}

// The quote (open 1000, high 1100, low 900, price 1050, 12,000 shares of the day) on bars of days.
// Today's bar is the quote's day: a last bar of an earlier day stays and the quote's day follows
// it; a last bar of the quote's day is replaced whole (the open of a bar held for that date once
// stayed beside the quote's high and low: "开 12.88 高 7.24 低 6.96" on a server of another price
// level); a quote of a day before the last bar changes nothing. A new bar of days holds the day's
// totals, an older week or month grows by what traded since the last quote.
TEST(TechBars, DayWeekAndMonthBarsFromQuotes) {
  const marketdata::MarketTypeEntry entry = StandardDay();
  LiveMarket market;
  market.type = 0x1101;
  market.entry = &entry;
  market.lotSize = 100;
  market.priceUnit = 1000;
  struct Case {
    const char* name;
    int period;
    int marketDate;
    std::uint32_t lastDate;
    std::vector<std::uint32_t> dates;
    DayRecord last;  // the last bar's open, high, low, close and volume
  };
  const Case cases[] = {
      {"a daily chart adds the quote's day after an earlier day", kPeriodDay, 20240614, 20240613u,
       {20240613u, 20240614u}, MakeBar(0, 1000, 1100, 900, 1050, 120)},
      {"the bar of the quote's day is the quote's", kPeriodDay, 20240614, 20240614u, {20240614u},
       MakeBar(0, 1000, 1100, 900, 1050, 120)},
      {"a quote of a day before the last bar changes nothing", kPeriodDay, 20240613, 20240614u, {20240614u},
       MakeBar(0, 990, 995, 985, 990, 500)},
      {"a week goes on from Tuesday to Friday", kPeriodWeek, 20240614, 20240611u, {20240614u},
       MakeBar(0, 990, 1050, 985, 1050, 520)},
      {"a Monday after a Wednesday starts a week", kPeriodWeek, 20240617, 20240612u, {20240612u, 20240617u},
       MakeBar(0, 1000, 1100, 900, 1050, 120)},
      {"the same month goes on", kPeriodMonth, 20240614, 20240603u, {20240614u}, MakeBar(0, 990, 1050, 985, 1050, 520)},
      {"the same month of another year starts a bar", kPeriodMonth, 20240614, 20230628u, {20230628u, 20240614u},
       MakeBar(0, 1000, 1100, 900, 1050, 120)},
      {"a month after the quote's changes nothing", kPeriodMonth, 20240614, 20240703u, {20240703u},
       MakeBar(0, 990, 995, 985, 990, 500)},
  };
  for (const Case& c : cases) {
    market.date = c.marketDate;
    std::vector<DayRecord> held = {MakeBar(c.lastDate, 990, 995, 985, 990, 500, 50)};
    LiveBaseline baseline{10000, 5000000.f, 0};
    ApplyQuoteToBars(held, Quote(30, 1050, 12000, 6000000.f), {c.period, 0, 1}, market, baseline);
    std::vector<std::uint32_t> dates;
    for (const DayRecord& bar : held) dates.push_back(bar.date);
    EXPECT_EQ(dates, c.dates) << c.name;
    const DayRecord& last = held.back();
    EXPECT_EQ(last.open, c.last.open) << c.name;
    EXPECT_EQ(last.high, c.last.high) << c.name;
    EXPECT_EQ(last.low, c.last.low) << c.name;
    EXPECT_EQ(last.close, c.last.close) << c.name;
    EXPECT_EQ(last.volume, c.last.volume) << c.name;
    // The bar that was there before the quote's day is kept as it was.
    if (held.size() == 2) EXPECT_EQ(held.front().close, 990) << c.name;
  }
}

// A daily chart needs no baselines: the first quote of a series is its day's bar, and where no bar
// is held (an instrument without stored bars) it is the series' first.
TEST(TechBars, TheFirstQuoteOfADailyChartIsTodaysBar) {
  LiveMarket market;
  market.type = 0x1101;
  market.date = 20240614;
  market.lotSize = 100;
  market.priceUnit = 1000;
  for (const bool empty : {false, true}) {
    std::vector<DayRecord> held;
    if (!empty) held.push_back(MakeBar(20240613u, 990, 995, 985, 990, 500, 50));
    LiveBaseline baseline;
    int index = -1;
    EXPECT_EQ(ApplyQuoteToBars(held, Quote(30, 1050, 12000, 6000000.f), {kPeriodDay, 0, 1}, market, baseline, &index),
              LiveApply::Changed);
    ASSERT_EQ(held.size(), empty ? 1u : 2u);
    EXPECT_EQ(index, static_cast<int>(held.size()) - 1);
    EXPECT_EQ(held.back().date, 20240614u);
    EXPECT_EQ(held.back().open, 1000);
    EXPECT_EQ(held.back().volume, 120u);
    EXPECT_EQ(baseline.volume, 12000u);
  }
  // A quote that carries its price alone makes a bar of that price.
  std::vector<DayRecord> held;
  LiveBaseline baseline;
  LiveQuote quote = Quote(30, 1050, 12000, 6000000.f);
  quote.dayRange = false;
  ApplyQuoteToBars(held, quote, {kPeriodDay, 0, 1}, market, baseline);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].open, 1050);
  EXPECT_EQ(held[0].high, 1050);
  EXPECT_EQ(held[0].low, 1050);
}

// On a one-minute chart: a quote of an earlier day or an earlier minute than the last bar changes
// nothing (the store's 15:00 bar of 2024-12-31 took a quote of another day); the bar of the quote's
// own minute goes on when it lies within the day's high and low, and starts anew from the quote
// when it does not (a bar of another price level kept for that minute).
TEST(TechBars, MinuteBarsTakeOnlyQuotesOfTheirOwnMinute) {
  const marketdata::MarketTypeEntry entry = StandardDay();
  LiveMarket market;
  market.type = 0x1101;
  market.entry = &entry;
  market.lotSize = 100;
  const TechPeriod period{kPeriod1Min, 0, 1};
  struct Case {
    const char* name;
    int marketDate;
    std::uint32_t lastDate;
    DayRecord lastBar;
    int minute;
    LiveApply apply;
    DayRecord expected;  // the last bar after the quote
  };
  // Minute 30 of 2024-06-14 ends at 10:01.
  const Case cases[] = {
      {"a quote of an earlier day", 20240613, 3406141001u, MakeBar(0, 1000, 1010, 995, 1005, 7), 30,
       LiveApply::Unchanged, MakeBar(0, 1000, 1010, 995, 1005, 7)},
      {"a quote of an earlier minute", 20240614, 3406141500u, MakeBar(0, 1000, 1010, 995, 1005, 7), 30,
       LiveApply::Unchanged, MakeBar(0, 1000, 1010, 995, 1005, 7)},
      {"the minute goes on within the day's range", 20240614, 3406141001u, MakeBar(0, 1000, 1010, 995, 1005, 7), 30,
       LiveApply::Changed, MakeBar(0, 1000, 1050, 995, 1050, 27)},
      {"a bar outside the day's range starts anew", 20240614, 3406141001u, MakeBar(0, 1288, 1300, 1280, 1290, 7), 30,
       LiveApply::Changed, MakeBar(0, 1050, 1050, 1050, 1050, 20)},
  };
  for (const Case& c : cases) {
    market.date = c.marketDate;
    DayRecord bar = c.lastBar;
    bar.date = c.lastDate;
    std::vector<DayRecord> held = {bar};
    LiveBaseline baseline{10000, 5000000.f, 0};
    EXPECT_EQ(ApplyQuoteToBars(held, Quote(c.minute, 1050, 12000, 6000000.f), period, market, baseline), c.apply)
        << c.name;
    ASSERT_EQ(held.size(), 1u) << c.name;
    EXPECT_EQ(held[0].date, c.lastDate) << c.name;
    EXPECT_EQ(held[0].open, c.expected.open) << c.name;
    EXPECT_EQ(held[0].high, c.expected.high) << c.name;
    EXPECT_EQ(held[0].low, c.expected.low) << c.name;
    EXPECT_EQ(held[0].close, c.expected.close) << c.name;
    EXPECT_EQ(held[0].volume, c.expected.volume) << c.name;
    EXPECT_LE(held[0].low, held[0].open) << c.name;
    EXPECT_GE(held[0].high, held[0].open) << c.name;
  }
}

TEST(TechBars, ForeignExchangeTakesPricesOnly) {
  LiveMarket market;
  market.type = 0x8100;
  market.date = 20240614;
  std::vector<DayRecord> held = {MakeBar(20240614, 990, 995, 985, 990, 500, 50)};
  LiveBaseline baseline;
  EXPECT_EQ(ApplyQuoteToBars(held, Quote(30, 1050, 12000, 6000000.f), {kPeriodDay, 0, 1}, market, baseline),
            LiveApply::Changed);
  EXPECT_EQ(held.back().close, 1050);
  EXPECT_EQ(held.back().volume, 500u);
  EXPECT_EQ(held.back().amount, 50);
}

// Quote words a server may send in any size: ten times an accrued word beyond 32 bits and an
// amount beyond the bar's word were undefined conversions (the sanitizer build stopped); they
// now leave the bar's field as it was.
TEST(TechBars, OutOfRangeQuoteWordsLeaveTheBarsFieldsAsTheyWere) {
  const marketdata::MarketTypeEntry entry = StandardDay();
  LiveMarket market;
  market.type = 0x1101;
  market.date = 20240614;
  market.entry = &entry;
  market.lotSize = 100;
  market.priceUnit = 1000;
  const struct Row {
    const char* what;
    std::int32_t accrued;
    float amount;
    std::uint32_t reference;
    std::int32_t barAmount;
  } rows[] = {
      {"in range", 1234, 6000000.f, 12340u, 6000},
      {"ten times the accrued word beyond 32 bits", 0x7FFFFFFF, 6000000.f, 77u, 6000},
      {"a negative accrued word", -5, 6000000.f, 77u, 6000},
      {"an amount beyond the bar's word", 1234, 3e30f, 12340u, 50},
  };
  for (const Row& row : rows) {
    std::vector<DayRecord> held = {MakeBar(20240613u, 990, 995, 985, 990, 500, 50)};
    held.back().reference = 77;
    LiveBaseline baseline{10000, 5000000.f, 0};
    LiveQuote quote = Quote(30, 1050, 12000, row.amount);
    quote.accrued = row.accrued;
    ApplyQuoteToBars(held, quote, {kPeriodDay, 0, 1}, market, baseline);
    EXPECT_EQ(held.back().reference, row.reference) << row.what;
    EXPECT_EQ(held.back().amount, row.barAmount) << row.what;
  }
}

TEST(TechBars, CalendarSteps) {
  struct DayCase {
    CalendarStep from;
    int days;
    CalendarStep to;
  };
  const DayCase days[] = {
      {{2024, 1, 0, 31, 0, 0}, 1, {2024, 2, 4, 1, 0, 0}},
      {{2024, 2, 0, 28, 0, 0}, 1, {2024, 2, 4, 29, 0, 0}},
      {{2023, 2, 0, 28, 0, 0}, 1, {2023, 3, 3, 1, 0, 0}},
      {{2023, 12, 0, 31, 0, 0}, 1, {2024, 1, 1, 1, 0, 0}},  // 1 January 2024, a Monday
      // A Saturday moves on to Monday: Friday the 14th gives Monday the 17th (the fault was a
      // Sunday moved on to Tuesday, and a Saturday kept).
      {{2024, 6, 0, 14, 0, 0}, 1, {2024, 6, 1, 17, 0, 0}},
      {{2024, 6, 0, 15, 0, 0}, 1, {2024, 6, 0, 16, 0, 0}},
      {{2024, 6, 0, 28, 0, 0}, 1, {2024, 7, 1, 1, 0, 0}},  // Saturday the 29th into July
  };
  for (const DayCase& c : days) {
    CalendarStep date = c.from;
    AddDays(date, c.days);
    EXPECT_EQ(date.year, c.to.year) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(date.month, c.to.month) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(date.day, c.to.day) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(date.weekday, c.to.weekday) << c.from.year << "-" << c.from.month << "-" << c.from.day;
  }

  CalendarStep months{2024, 11, 0, 15, 0, 0};
  AddMonths(months, 3);
  EXPECT_EQ(months.year, 2025);
  EXPECT_EQ(months.month, 2);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);

  struct StepCase {
    int period;
    int hhmm;
    int day;
    int nextHhmm;
    int nextDay;
  };
  const StepCase steps[] = {{1, 959, 12, 1000, 12}, {1, 1129, 12, 1300, 12}, {1, 1459, 12, 931, 13},
                            {2, 1125, 12, 1300, 12}, {3, 1500, 14, 945, 17}, {5, 1030, 12, 1300, 12},
                            {4, 1330, 12, 1400, 12}};
  for (const StepCase& c : steps) {
    CalendarStep date{2024, 6, 0, static_cast<std::uint16_t>(c.day), static_cast<std::uint16_t>(c.hhmm / 100),
                      static_cast<std::uint16_t>(c.hhmm % 100)};
    StepBarTime(date, c.period);
    EXPECT_EQ(date.hour * 100 + date.minute, c.nextHhmm) << c.period << " " << c.hhmm;
    EXPECT_EQ(date.day, c.nextDay) << c.period << " " << c.hhmm;
  }
}

}  // namespace
}  // namespace charts
