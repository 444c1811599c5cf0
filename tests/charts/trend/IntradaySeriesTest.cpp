// The series of the intraday trend cut: the rules that turn trend answers into points, the
// real-time and per-instrument updates, the side series, the capacity, the days of a multi-day
// trend, the request packets and the ETF line sets; every truncated answer read within its bytes.

#include <gtest/gtest.h>

#include <vector>

#include "charts/trend/IntradayRequests.h"
#include "charts/trend/IntradaySeries.h"
#include "platform/ByteReader.h"
#include "tests/charts/trend/IntradayAnswers.h"

namespace {

using charts::IntradaySeries;
using charts::SeriesInstrument;
using charts::TrendDayInfo;
using charts::TrendUpdate;
using intraday_answers::Point;

const foundation::StockCode kForeign(0x5100, "CL0001");

SeriesInstrument Instrument(foundation::MarketType type, std::int32_t preClose, std::int32_t base = 0) {
  SeriesInstrument instrument;
  instrument.type = type;
  instrument.preClose = preClose;
  instrument.volumeBase = base;
  return instrument;
}

std::vector<std::int32_t> Prices(const IntradaySeries& series) {
  std::vector<std::int32_t> prices;
  for (int i = 0; i < series.Count(); ++i) prices.push_back(series.Points()[static_cast<std::size_t>(i)].price);
  return prices;
}

std::vector<std::int32_t> Head(const std::vector<std::int32_t>& values, int n) {
  return {values.begin(), values.begin() + n};
}

// A fresh series of one day holding today's points.
IntradaySeries Today(const SeriesInstrument& instrument, const std::vector<Point>& points, int capacity = 241) {
  IntradaySeries series;
  series.SetCapacity(capacity);
  SeriesInstrument copy = instrument;
  TrendDayInfo day;
  EXPECT_TRUE(series.TakeTodayTrend(intraday_answers::TodayAnswer(0x0E06, 1, kForeign, points, 0), copy, day, false));
  return series;
}

TEST(IntradaySeriesTest, TodaysTrendTurnsCumulativeFiguresIntoPoints) {
  struct Case {
    const char* what;
    foundation::MarketType type;
    std::int32_t open;
    std::vector<Point> points;
    std::vector<std::int32_t> prices;
    std::vector<std::int32_t> volumes;
    std::vector<std::int32_t> averages;
  };
  const Case cases[] = {
      {"cumulative 100, 100, 250, then 0", 0x5100, 0, {{1010, 100}, {1020, 100}, {1030, 250}, {1040, 0}},
       {1010, 1020, 1030, 1040}, {100, 0, 150, 0}, {1010, 1010, 1022, 1022}},
      {"a point without price or volume repeats the one before", 0x5100, 0, {{1010, 100}, {0, 100}},
       {1010, 1010}, {100, 0}, {1010, 1010}},
      {"a first point without price takes the open", 0x5100, 1005, {{0, 0}, {1010, 50}}, {1005, 1010}, {0, 50},
       {1005, 1010}},
      {"without an open the previous close", 0x5100, 0, {{0, 0}, {1010, 50}}, {1000, 1010}, {0, 50}, {1000, 1010}},
      {"a stock shows the open up to its first traded minute", 0x1101, 1005, {{1010, 0}, {1020, 100}, {1030, 200}},
       {1005, 1005, 1030}, {0, 100, 100}, {1005, 1020, 1025}},
      {"foreign exchange: raw volumes, no average of its own", 0x8100, 0, {{700, 3}, {0, 2}, {710, 0}},
       {700, 700, 710}, {3, 2, 0}, {1000, 1000, 1000}},
      {"Hong Kong adds its volumes", 0x2100, 0, {{50, 10}, {52, 10}}, {50, 52}, {10, 10}, {50, 51}},
  };
  for (const Case& c : cases) {
    IntradaySeries series;
    series.SetCapacity(241);
    SeriesInstrument instrument = Instrument(c.type, 1000);
    TrendDayInfo day;
    ASSERT_TRUE(series.TakeTodayTrend(intraday_answers::TodayAnswer(0x0301, 1, kForeign, c.points, c.open), instrument,
                                      day, false))
        << c.what;
    EXPECT_EQ(Prices(series), c.prices) << c.what;
    EXPECT_EQ(Head(series.Volumes(), series.Count()), c.volumes) << c.what;
    EXPECT_EQ(Head(series.Averages(), series.Count()), c.averages) << c.what;
  }
}

TEST(IntradaySeriesTest, TodaysTrendSkipsWholeExtraRecordsAndAdoptsPreviousCloses) {
  const std::vector<Point> points = {{1010, 100}, {1020, 200}};
  struct Case {
    const char* what;
    std::size_t extra;
    std::int32_t firstPrice;
  };
  // 16 bytes more than n records are two records skipped; 12 are no whole records, so the first
  // n are read (the first of them empty: the open).
  const Case cases[] = {{"16 extra bytes", 16, 1010}, {"12 extra bytes", 12, 1005}};
  for (const Case& c : cases) {
    IntradaySeries series;
    series.SetCapacity(241);
    SeriesInstrument instrument = Instrument(0x5100, 1000);
    TrendDayInfo day;
    ASSERT_TRUE(series.TakeTodayTrend(intraday_answers::TodayAnswer(0x0301, 1, kForeign, points, 1005, c.extra),
                                      instrument, day, false));
    EXPECT_EQ(series.Points()[0].price, c.firstPrice) << c.what;
  }
  // Futures take the now data's previous close; others the status block's when the server says so.
  struct PreClose {
    foundation::MarketType type;
    bool capability;
    std::int32_t expected;
  };
  for (const PreClose& c : {PreClose{0x4100, false, 990}, PreClose{0x1101, true, 980}, PreClose{0x1101, false, 1000}}) {
    IntradaySeries series;
    series.SetCapacity(241);
    SeriesInstrument instrument = Instrument(c.type, 1000);
    TrendDayInfo day;
    series.TakeTodayTrend(intraday_answers::TodayAnswer(0x0301, 1, kForeign, points, 1005, 0, 980, 990), instrument,
                          day, c.capability);
    EXPECT_EQ(instrument.preClose, c.expected) << c.type;
  }
}

TEST(IntradaySeriesTest, TicksCountOnlyTradesAndCarryTheirTimes) {
  IntradaySeries series;
  TrendDayInfo day;
  const std::vector<intraday_answers::Tick> ticks = {{930, 100, 10}, {931, 101, 20}, {932, 102, 20}, {933, 103, 30}};
  ASSERT_TRUE(series.TakeTickList(intraday_answers::TickAnswer(1, kForeign, ticks), Instrument(0x5100, 95), day));
  EXPECT_EQ(series.Capacity(), 4);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{100, 100, 100, 103}));
  EXPECT_EQ(Head(series.Volumes(), 4), (std::vector<std::int32_t>{10, 0, 0, 20}));
  EXPECT_EQ(series.Points()[2].spare, 932);
  // The volume ratio of a tick measures the volume so far against the base's share up to the
  // tick's minute, not up to its place in the list.
  IntradaySeries ratios;
  ratios.SetPointsPerDay(241);
  const std::vector<intraday_answers::Tick> atMinute9 = {{9, 100, 10}, {9, 101, 20}, {9, 102, 20}, {9, 103, 30}};
  ASSERT_TRUE(ratios.TakeTickList(intraday_answers::TickAnswer(1, kForeign, atMinute9), Instrument(0x5100, 95, 2400),
                                  day));
  EXPECT_EQ(ratios.Ratios()[0], 10);
  EXPECT_EQ(ratios.Ratios()[3], 30);
  // No ticks: nothing taken.
  IntradaySeries empty;
  EXPECT_FALSE(empty.TakeTickList(intraday_answers::TickAnswer(1, kForeign, {}), Instrument(0x5100, 95), day));

  // Pushes: the same cumulative volume appends nothing, a higher one a point with the difference.
  TrendUpdate update;
  update.time = 934;
  update.price = 104;
  update.volume = 30;
  EXPECT_EQ(series.TakeTickUpdate(update, Instrument(0x5100, 95)), -1);
  update.volume = 45;
  EXPECT_EQ(series.TakeTickUpdate(update, Instrument(0x5100, 95)), 4);
  EXPECT_EQ(series.Count(), 5);
  EXPECT_EQ(series.Volumes()[4], 15);
  EXPECT_GE(series.Capacity(), 5);
}

TEST(IntradaySeriesTest, MinutePushesFillGapsAndUpdateTheLastPoint) {
  const SeriesInstrument stock = Instrument(0x5100, 1000);
  const std::vector<Point> three = {{1010, 100}, {1020, 150}, {1030, 200}};
  struct Push {
    int minute;
    std::int32_t last;
    std::uint32_t total;
  };
  struct Case {
    const char* what;
    SeriesInstrument instrument;
    std::vector<Point> points;
    int capacity;
    int offset;
    std::vector<Push> pushes;
    int count;
    std::vector<std::int32_t> prices;
    std::vector<std::int32_t> volumes;
  };
  std::vector<Point> dayAndTen(241, Point{1000, 10});
  for (int i = 0; i < 10; ++i) dayAndTen.push_back({1001, 20});
  const Case cases[] = {
      {"a push for minute 5 after points 0-2 fills 3 and 4", stock, three, 241, 0, {{5, 1040, 260}}, 6,
       {1010, 1020, 1030, 1030, 1030, 1040}, {100, 50, 50, 0, 0, 60}},
      {"a push for an earlier minute updates the last point", stock, three, 241, 0, {{1, 1035, 230}}, 3,
       {1010, 1020, 1035}, {100, 50, 80}},
      {"a cumulative volume below the total adds nothing", stock, three, 241, 0, {{2, 1031, 0}, {2, 1032, 210}}, 3,
       {1010, 1020, 1032}, {100, 50, 60}},
      {"foreign exchange counts price changes", Instrument(0x8100, 700), {{700, 0}}, 241, 0,
       {{0, 701, 0}, {0, 701, 0}, {0, 702, 0}}, 1, {702}, {2}},
  };
  for (const Case& c : cases) {
    IntradaySeries series = Today(c.instrument, c.points, c.capacity);
    for (const Push& push : c.pushes) {
      TrendUpdate update;
      update.time = push.minute;
      update.price = push.last;
      update.volume = push.total;
      EXPECT_GE(series.TakeMinuteUpdate(update, c.instrument, c.offset, false), 0) << c.what;
    }
    EXPECT_EQ(series.Count(), c.count) << c.what;
    EXPECT_EQ(Prices(series), c.prices) << c.what;
    EXPECT_EQ(Head(series.Volumes(), series.Count()), c.volumes) << c.what;
  }
  // The gap minutes keep the average of the point before them.
  IntradaySeries gap = Today(stock, three);
  TrendUpdate update;
  update.time = 5;
  update.price = 1040;
  update.volume = 260;
  gap.TakeMinuteUpdate(update, stock, 0, false);
  EXPECT_EQ(gap.Averages()[3], gap.Averages()[2]);
  EXPECT_EQ(gap.Averages()[4], gap.Averages()[2]);

  // Multi-day: two days of 241 points, today filled to minute 9; minute 10 goes to point 251.
  IntradaySeries twoDays = Today(stock, dayAndTen, 482);
  ASSERT_EQ(twoDays.Count(), 251);
  update.time = 10;
  update.volume = 2430;
  EXPECT_EQ(twoDays.TakeMinuteUpdate(update, stock, 482 - 241, false), 251);
  EXPECT_EQ(twoDays.Count(), 252);
  // Minutes beyond the day are refused.
  update.time = 241;
  EXPECT_EQ(twoDays.TakeMinuteUpdate(update, stock, 482 - 241, false), -1);
}

TEST(IntradaySeriesTest, PerInstrumentItemsExtendTheDayFromAnyStart) {
  const SeriesInstrument stock = Instrument(0x1101, 1000);
  IntradaySeries series;
  series.SetCapacity(241);
  TrendUpdate item;
  item.time = 2;
  item.price = 1010;
  item.volume = 40;
  EXPECT_EQ(series.TakePerStockUpdate(item, stock), 2);
  EXPECT_EQ(series.Count(), 3);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{1010, 1010, 1010}));
  item.time = 1;
  item.price = 1020;
  item.volume = 60;
  EXPECT_EQ(series.TakePerStockUpdate(item, stock), 2);
  EXPECT_EQ(series.Volumes()[2], 100);
  EXPECT_EQ(series.Averages()[2], 1016);
  item.time = 241;
  EXPECT_EQ(series.TakePerStockUpdate(item, stock), -1);
}

TEST(IntradaySeriesTest, SideSeriesAreCutToOneDayAndToTheirBytes) {
  struct Case {
    std::uint16_t type;
    int stated;
    std::size_t cut;
    int count;
  };
  for (const Case& c : {Case{0x0303, 300, 0, 241}, Case{0x060B, 300, 0, 241}, Case{0x0303, 50, 8 * 40, 10},
                        Case{0x060B, 50, 4 * 40, 10}}) {
    IntradaySeries series;
    std::vector<std::byte> answer = intraday_answers::SideAnswer(c.type, 1, kForeign, c.stated, 7);
    answer.resize(answer.size() - c.cut);
    const bool taken = c.type == 0x0303 ? series.TakeBuySell(answer, 241) : series.TakeOpenInterest(answer, 241);
    ASSERT_TRUE(taken);
    EXPECT_EQ(series.Count(), c.count) << c.type;
    if (c.type == 0x0303) {
      EXPECT_EQ(series.BuySums()[static_cast<std::size_t>(c.count - 1)], 7 + c.count - 1);
      EXPECT_EQ(series.SellSums()[0], 14);
    } else {
      EXPECT_EQ(series.OpenInterest()[static_cast<std::size_t>(c.count - 1)], 7 + c.count - 1);
    }
  }
}

TEST(IntradaySeriesTest, CapacityKeepsOrClearsThePoints) {
  const SeriesInstrument stock = Instrument(0x5100, 1000);
  IntradaySeries series = Today(stock, {{1010, 100}, {1020, 150}});
  series.SetCapacity(241);
  EXPECT_EQ(series.Count(), 2);
  series.GrowCapacity(100, 241, -1);
  EXPECT_EQ(series.Capacity(), 341);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{1010, 1020}));
  EXPECT_EQ(series.Volumes()[1], 50);
  EXPECT_FALSE(series.GrowCapacity(100, 3, -1));  // plenty free
  series.ResetCapacity(341);
  EXPECT_EQ(series.Count(), 0);
  EXPECT_EQ(series.Points()[0].price, 0);
  EXPECT_EQ(series.LineSet(1).Size(), 0);
}

TEST(IntradaySeriesTest, MultiDayMergesKeepTheDaysInOrderAndTrimsDropTheOldest) {
  constexpr int d = 3;
  constexpr std::int32_t today = 20240105;
  IntradaySeries series;
  series.ResetCapacity(d);
  std::vector<TrendDayInfo> days;
  TrendDayInfo todayInfo;
  auto merge = [&](std::int32_t date, std::vector<Point> points) {
    TrendDayInfo block;
    block.date = date;
    block.preClose = 9;
    block.pointCount = static_cast<std::int16_t>(points.size());
    std::vector<std::byte> bytes(8 * points.size());
    platform::ByteWriter writer(bytes);
    for (const Point& point : points) {
      writer.WriteI32LE(point.price);
      writer.WriteU32LE(point.total);
    }
    return series.MergeDay(block, bytes, 8, 5, today, d, 2, days, todayInfo);
  };
  auto dates = [&] {
    std::vector<std::int32_t> out;
    for (const TrendDayInfo& day : days) out.push_back(day.date);
    return out;
  };
  ASSERT_TRUE(merge(0, {{10, 1}, {11, 2}}));
  EXPECT_EQ(todayInfo.date, today);
  ASSERT_TRUE(merge(20240104, {{20, 5}, {21, 6}, {22, 7}}));
  ASSERT_TRUE(merge(20240103, {{30, 1}, {31, 2}, {32, 3}}));
  EXPECT_EQ(dates(), (std::vector<std::int32_t>{20240103, 20240104}));
  EXPECT_EQ(series.Capacity(), 3 * d);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{30, 31, 32, 20, 21, 22, 10, 11}));
  EXPECT_EQ(Head(series.Volumes(), 8), (std::vector<std::int32_t>{1, 1, 1, 5, 1, 1, 1, 1}));
  // Full: a day older than every day held is not shown; a repeated today or held day is written
  // over its own place.
  EXPECT_FALSE(merge(20240102, {{40, 1}}));
  ASSERT_TRUE(merge(20240104, {{25, 5}, {26, 6}, {27, 7}}));
  ASSERT_TRUE(merge(today, {{12, 1}, {13, 2}, {14, 3}}));
  EXPECT_EQ(series.Capacity(), 3 * d);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{30, 31, 32, 25, 26, 27, 12, 13, 14}));

  // Trimming to one earlier day drops the oldest day and its points.
  EXPECT_TRUE(series.TrimDays(1, d, days));
  EXPECT_EQ(dates(), (std::vector<std::int32_t>{20240104}));
  EXPECT_EQ(series.Capacity(), 2 * d);
  EXPECT_EQ(Prices(series), (std::vector<std::int32_t>{25, 26, 27, 12, 13, 14}));
  EXPECT_FALSE(series.TrimDays(1, d, days));
}

// Every prefix of an answer is read within its own bytes (the sanitizers see any read beyond).
TEST(IntradaySeriesTest, EveryTruncatedAnswerIsReadWithinItsBytes) {
  const std::vector<Point> points = {{1010, 100}, {1020, 150}, {1030, 200}};
  const std::vector<std::vector<std::byte>> answers = {
      intraday_answers::TodayAnswer(0x0301, 1, kForeign, points, 1005),
      intraday_answers::DayAnswer(0x0304, 1, kForeign, 20240104, 990, points),
      intraday_answers::TickAnswer(1, kForeign, {{930, 100, 10}, {931, 101, 20}}),
      intraday_answers::RealTimeAnswer(kForeign, 3, 1040, 260, 5),
      intraday_answers::SideAnswer(0x0303, 1, kForeign, 3, 7),
  };
  for (const std::vector<std::byte>& whole : answers) {
    for (std::size_t length = 0; length <= whole.size(); ++length) {
      const std::vector<std::byte> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      IntradaySeries series;
      series.SetCapacity(241);
      SeriesInstrument instrument = Instrument(0x5100, 1000);
      TrendDayInfo day;
      series.TakeTodayTrend(prefix, instrument, day, true);
      series.TakeMinuteTrend(prefix, instrument, day);
      series.TakeDayTrend(prefix, instrument, 1000, true);
      series.TakeTrend0703(prefix, instrument);
      series.TakeBuySell(prefix, 241);
      series.TakeOpenInterest(prefix, 241);
      TrendUpdate update;
      if (prefix.size() > 20 && charts::ReadRealTimeRow(std::span(prefix).subspan(20), update, &day)) {
        series.TakeMinuteUpdate(update, instrument, 0, false);
      }
      charts::ReadPerStockItem(prefix, update);
      IntradaySeries ticks;
      ticks.TakeTickList(prefix, instrument, day);
      EXPECT_LE(series.Count(), series.Capacity());
      EXPECT_LE(ticks.Count(), ticks.Capacity());
    }
  }
}

TEST(IntradayRequestTest, DayAndLineSetRequestsHaveTheirLayouts) {
  const foundation::StockCode code(0x1101, "600000");
  const childframe::RequestBuffer day = charts::BuildDayTrendRequest(0x0304, 5, 77, code, -3, true);
  ASSERT_EQ(day.size(), 40u);
  platform::ByteReader reader(day);
  std::uint16_t type = 0, count = 0;
  std::uint32_t key = 0;
  std::int32_t field = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(key);
  reader.Seek(16);
  reader.ReadU16LE(count);
  reader.Seek(28);
  reader.ReadI32LE(field);
  EXPECT_EQ(type, 0x0304);
  EXPECT_EQ(key, 77u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(field, -3);
  EXPECT_EQ(charts::BuildDayTrendRequest(0x0309, 5, 77, code, 0, false).size(), 36u);

  charts::CEtfLineSet set;
  EXPECT_TRUE(charts::BuildLineSetRequest(5, 77, code, 1, set).empty());
  set.AddLines({0, 26, 12});
  // Ids 1, 0, then 12 and 26: m = 4, units (8 + 10) / 8 + 1 = 3.
  const childframe::RequestBuffer first = charts::BuildLineSetRequest(5, 77, code, 1, set);
  ASSERT_EQ(first.size(), 20u + 24u);
  platform::ByteReader ids(first);
  std::int16_t n = 0, id[4] = {};
  ids.Seek(28);
  ids.ReadI16LE(n);
  for (std::int16_t& one : id) ids.ReadI16LE(one);
  EXPECT_EQ(n, 4);
  EXPECT_EQ((std::vector<std::int16_t>{id[0], id[1], id[2], id[3]}), (std::vector<std::int16_t>{1, 0, 12, 26}));
  set.SetRequestedIds({0, 26, -1, -1});
  EXPECT_EQ(charts::BuildLineSetRequest(5, 77, code, 2, set).size(), 20u + 24u);
}

TEST(EtfLineSetTest, LinesComeOnlyFromTheStyleTableAndKeepTheirValues) {
  ASSERT_NE(charts::GetEtfLineStyle(26), nullptr);
  EXPECT_EQ(charts::GetEtfLineStyle(26)->name, "IOPV");
  EXPECT_EQ(charts::GetEtfLineStyle(26)->GetColor(), 0xD0C800u);
  for (const int id : {-1, 29, 32767}) EXPECT_EQ(charts::GetEtfLineStyle(id), nullptr) << id;

  charts::CEtfLineSet set;
  // Ids outside the table, as a page file may hold them, are skipped.
  EXPECT_EQ(set.AddLines({0, 26, 29, -5, 400}), 2);
  EXPECT_EQ(set.ListLineIds(set.Size()), (std::vector<std::int16_t>{26}));
  set.SetCapacity(4);
  const_cast<charts::CEtfLine*>(set.Line(26))->values[1] = 9;
  EXPECT_EQ(set.AddLines({26, 1}), 1);  // 26 is kept as it was
  EXPECT_EQ(set.Line(26)->values[1], 9);
  EXPECT_EQ(set.ListLineIds(set.Size()), (std::vector<std::int16_t>{26}));
  set.SetCapacity(4);
  EXPECT_EQ(set.Line(26)->values[1], 9);
  set.ClearValues();
  EXPECT_EQ(set.Line(26)->values[1], 0);
  set.SetCapacity(6);
  EXPECT_EQ(set.Line(26)->values.size(), 6u);
  EXPECT_TRUE(set.Line(1)->values.size() == 6u);
  EXPECT_TRUE(set.RemoveLine(26));
  EXPECT_FALSE(set.HasLine(26));
}

}  // namespace
