// The real-time bar cache: period keys and time codes, series answers, and snapshots that extend
// the newest bar or start a new one.

#include <QtCore/QDateTime>

#include "marketdata/BarCache.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/TradingSessions.h"

#include "tests/marketdata/ProviderTestSupport.h"

namespace {

PeriodKey Key(std::int16_t units, std::int16_t kind, const StockCode& code = StockCode(0x1101, "600000")) {
  PeriodKey key;
  key.units = units;
  key.kind = kind;
  key.code = code;
  return key;
}

TEST(BarCachePeriods, TypesTextsAndCodes) {
  struct Case {
    std::int16_t units, kind;
    int type, multi;
    const char* text;
  };
  const Case cases[] = {
      {1, 0x10, 6, -1, "10,1"},  {7, 0x10, 7, -1, "10,7"},   {30, 0x10, 8, -1, "10,30"},
      {5, 0x10, 9, 0, "10,5"},   {3, 0x30, 3, -1, "30,3"},   {24, 0x30, 2, -1, "30,24"},
      {0, 0xC0, 1, -1, "c0,0"},  {2, 0xC0, 9, 1, "c0,2"},    {15, 0xE0, 9, 2, "e0,15"},
      {1, 0x20, -1, -1, ""},
  };
  for (const Case& c : cases) {
    int multi = 99;
    EXPECT_EQ(GetPeriodTypeOfKey(Key(c.units, c.kind), multi), c.type) << c.text;
    EXPECT_EQ(multi, c.multi) << c.text;
    EXPECT_EQ(GetPeriodKeyText(Key(c.units, c.kind)), c.text);
  }
  EXPECT_EQ(GetPeriodSuffixText(0x30, 6), ",M30");
  EXPECT_EQ(GetPeriodSuffixText(0x10, 90), ",D90");
  EXPECT_EQ(GetPeriodSuffixText(-1, 0), ",MM");
  EXPECT_EQ(GetPeriodSuffixText(0x20, 1), "");

  const auto june2009 = foundation::MakeLocalTime(2009, 6, 15, 14, 30, 0);
  const auto june1995 = foundation::MakeLocalTime(1995, 6, 15, 14, 30, 0);
  EXPECT_EQ(GetMinuteCode(june2009), 1906151430u);
  EXPECT_EQ(GetMinuteCode(june1995), 506151430u);
  EXPECT_EQ(GetMinuteCode(0), 0u);
  EXPECT_EQ(GetBarTimeCode(june2009, Key(1, 0x30)), 1906151430u);
  EXPECT_EQ(GetBarTimeCode(june2009, Key(7, 0x10)), 20090615u);
  EXPECT_EQ(GetBarTimeCode(june2009, Key(15, 0xE0)), 615143000u);
  // Fixed fault: minute codes before 2000 gave a date 90 years off.
  EXPECT_EQ(MinuteCodeToDate(GetMinuteCode(june2009)), 20090615u);
  EXPECT_EQ(MinuteCodeToDate(GetMinuteCode(june1995)), 19950615u);

  const TradingSession sessions[] = {{570, 690}, {780, 900}, {-1, -1}};
  EXPECT_EQ(GetSessionClock(20240102, 121, sessions), 781);
  EXPECT_EQ(GetSessionClock(20240102, 300, sessions), 900);
  EXPECT_EQ(GetSessionClock(20240102, 0, sessions), 570);
  EXPECT_EQ(GetSessionClock(0, 10, sessions), 0);
}

// Sessions of the market kinds, each list ended by -1 as the type entries keep them.
const std::vector<TradingSession> kShares = {{570, 690}, {780, 900}, {-1, -1}};
const std::vector<TradingSession> kHongKong = {{570, 720}, {780, 960}, {-1, -1}};
// A night session listed first, running to midnight, the rest after it.
const std::vector<TradingSession> kNightFirst = {{1260, 1440}, {0, 150}, {540, 615}, {630, 690}, {810, 900}, {-1, -1}};
// A night session whose close is given past midnight.
const std::vector<TradingSession> kNightPastMidnight = {{1260, 1590}, {540, 615}, {630, 690}, {810, 900}, {-1, -1}};

foundation::CalendarTime At(int date, int hour, int minute, int second = 0) {
  return foundation::MakeLocalTime(date / 10000, date / 100 % 100, date % 100, hour, minute, second);
}

TEST(BarCachePeriods, MinuteBarsEndWhereTheirMarketsSessionsPutThem) {
  struct Case {
    const char* market;
    const std::vector<TradingSession>* sessions;
    int date, m;
    foundation::CalendarTime snapshot;
    std::uint32_t code;
  } cases[] = {
      {"shares, first bar", &kShares, 20240102, 5, 0, 3401020935},
      {"shares, afternoon", &kShares, 20240102, 125, At(20240102, 13, 4), 3401021305},
      {"shares, snapshot of another day keeps the date's day", &kShares, 20240102, 5, At(20240103, 9, 33), 3401020935},
      {"Hong Kong, morning close", &kHongKong, 20240102, 150, 0, 3401021200},
      {"Hong Kong, afternoon", &kHongKong, 20240102, 155, 0, 3401021305},
      {"night first, evening", &kNightFirst, 20240102, 5, At(20240102, 21, 4), 3401022105},
      {"night first, after midnight", &kNightFirst, 20240102, 185, At(20240103, 0, 4), 3401030005},
      {"night first, after midnight, no snapshot", &kNightFirst, 20240102, 185, 0, 3401020005},
      {"night first, day session", &kNightFirst, 20240102, 335, At(20240103, 9, 4), 3401030905},
      {"past midnight, snapshot of the next day", &kNightPastMidnight, 20240102, 185, At(20240103, 0, 4), 3401030005},
      {"past midnight, snapshot before midnight", &kNightPastMidnight, 20240102, 180, At(20240102, 23, 59), 3401030000},
      {"past midnight, no snapshot", &kNightPastMidnight, 20240102, 185, 0, 3401030005},
      {"no date", &kShares, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetBarEndCode(c.date, c.m, *c.sessions, c.snapshot), c.code) << c.market;
  }
}

TEST(BarCachePeriods, SecondBarsEndAtTheirPeriodWithinTheSession) {
  struct Case {
    const char* market;
    const std::vector<TradingSession>* sessions;
    int seconds;
    foundation::CalendarTime time;
    foundation::CalendarTime end;  // 0: no session holds the time
  } cases[] = {
      {"shares, inside the first period", &kShares, 15, At(20240102, 9, 30, 7), At(20240102, 9, 30, 15)},
      {"shares, on a period's end", &kShares, 15, At(20240102, 9, 30, 15), At(20240102, 9, 30, 30)},
      {"shares, last period cut at the close", &kShares, 40, At(20240102, 11, 29, 50), At(20240102, 11, 30)},
      {"shares, at the close", &kShares, 15, At(20240102, 11, 30), At(20240102, 11, 30)},
      // Counted back from the open, the period of a time just before it ends at the open.
      {"shares, two minutes before the open", &kShares, 60, At(20240102, 9, 28, 30), At(20240102, 9, 30)},
      {"shares, at lunch", &kShares, 15, At(20240102, 12, 0), 0},
      {"Hong Kong, afternoon", &kHongKong, 30, At(20240102, 13, 0, 31), At(20240102, 13, 1)},
      {"night first, before midnight", &kNightFirst, 30, At(20240102, 23, 59, 50), At(20240103, 0, 0)},
      {"night first, after midnight", &kNightFirst, 30, At(20240103, 0, 0, 10), At(20240103, 0, 0, 30)},
      {"past midnight, evening", &kNightPastMidnight, 60, At(20240102, 21, 0, 1), At(20240102, 21, 1)},
      {"past midnight, after midnight is in no session", &kNightPastMidnight, 60, At(20240103, 0, 30), 0},
  };
  for (const Case& c : cases) {
    foundation::CalendarTime end = -1;
    EXPECT_EQ(GetSessionPeriodEnd(*c.sessions, c.seconds, c.time, end), c.end != 0) << c.market;
    EXPECT_EQ(end, c.end != 0 ? c.end : -1) << c.market;
  }
  foundation::CalendarTime end = -1;
  EXPECT_FALSE(GetSessionPeriodEnd(kShares, 0, At(20240102, 10, 0), end));
  EXPECT_EQ(end, -1);
}

class BarCacheTest : public ProviderTest {
 protected:
  void TearDown() override {
    for (int n = 1; n <= 7; ++n) GetLocalDataCache(n).Clear();
    ProviderTest::TearDown();
  }
  static std::vector<std::byte> SeriesAnswer(std::int32_t cache, const PeriodKey& key, const std::vector<DayRecord>& bars) {
    platform::ByteWriter writer;
    writer.WriteU16LE(0x1400);
    writer.WriteU16LE(0);
    writer.WriteI32LE(cache);
    writer.WriteZeros(8);
    writer.WriteI16LE(key.units);
    writer.WriteZeros(8);
    writer.WriteI16LE(key.kind);
    foundation::WriteStockCode(writer, key.code);
    writer.WriteZeros(4);
    writer.WriteI32LE(static_cast<std::int32_t>(bars.size()));
    for (const DayRecord& bar : bars) bar.Write(writer);
    return writer.TakeBytes();
  }
  static std::vector<std::byte> Snapshot(std::int32_t cache, const StockCode& code, std::uint16_t minute,
                                         std::int32_t price, std::uint32_t volume, std::uint16_t second = 0,
                                         std::int32_t time = 0) {
    platform::ByteWriter writer;
    writer.WriteU16LE(0x0A10);
    writer.WriteU16LE(0);
    writer.WriteI32LE(cache);
    foundation::WriteStockCode(writer, code);
    writer.WriteI32LE(1);
    writer.WriteU16LE(minute);
    writer.WriteU16LE(second);
    writer.WriteI32LE(time);
    writer.WriteI32LE(price);
    writer.WriteU32LE(volume);
    writer.WriteI32LE(0);
    return writer.TakeBytes();
  }
};

TEST_F(BarCacheTest, SeriesAnswersEnterAndReplaceSeriesKeepingBaselines) {
  const PeriodKey key = Key(1, 0x10);
  StoreBarCacheAnswer(SeriesAnswer(1, key, {Bar(20241230, 10, 12, 9, 11), Bar(20241231, 11, 13, 10, 12)}));
  CachedBarSeries series;
  ASSERT_TRUE(GetLocalDataCache(1).CopySeries(key, series));
  EXPECT_EQ(series.bars.size(), 2u);
  EXPECT_FALSE(GetLocalDataCache(2).CopySeries(key, series));

  StoreBarCacheAnswer(Snapshot(1, key.code, 10, 1200, 5000));  // baseline only
  ASSERT_TRUE(GetLocalDataCache(1).CopySeries(key, series));
  EXPECT_EQ(series.lastVolume, 5000u);
  EXPECT_EQ(series.bars.back().close, 12);

  StoreBarCacheAnswer(SeriesAnswer(1, key, {Bar(20241231, 11, 13, 10, 14)}));
  ASSERT_TRUE(GetLocalDataCache(1).CopySeries(key, series));
  EXPECT_EQ(series.bars.size(), 1u);
  EXPECT_EQ(series.bars.back().close, 14);
  EXPECT_EQ(series.lastVolume, 5000u);

  // A series answer shorter than its count changes nothing.
  auto cut = SeriesAnswer(1, key, {Bar(20241231, 1, 1, 1, 1), Bar(20241231, 1, 1, 1, 1)});
  cut.pop_back();
  StoreBarCacheAnswer(cut);
  ASSERT_TRUE(GetLocalDataCache(1).CopySeries(key, series));
  EXPECT_EQ(series.bars.back().close, 14);
}

TEST_F(BarCacheTest, SnapshotsExtendTheNewestFiveMinuteBarOrStartANewOne) {
  const PeriodKey key = Key(1, 0x30);
  const int date = GetMarketTable(0x1101)->Head().date;
  const auto at = [&](int hour, int minute) {
    return GetBarTimeCode(foundation::MakeLocalTime(date / 10000, date / 100 % 100, date % 100, hour, minute, 0), key);
  };
  DayRecord first = Bar(at(9, 35), 1000, 1010, 990, 1005, 100);
  DayRecord second = Bar(at(9, 40), 1005, 1020, 1000, 1010, 100);
  StoreBarCacheAnswer(SeriesAnswer(2, key, {first, second}));
  StoreBarCacheAnswer(Snapshot(2, key.code, 7, 1010, 10000));  // baseline
  CachedBarSeries series;
  ASSERT_TRUE(GetLocalDataCache(2).CopySeries(key, series));
  EXPECT_EQ(series.bars.back(), second);

  // Minute 8 lies in the 09:40 bar: a price below the high keeps it, the volume adds the lots traded.
  StoreBarCacheAnswer(Snapshot(2, key.code, 8, 1015, 10300));
  ASSERT_TRUE(GetLocalDataCache(2).CopySeries(key, series));
  ASSERT_EQ(series.bars.size(), 2u);
  EXPECT_EQ(series.bars.back().high, 1020);
  EXPECT_EQ(series.bars.back().close, 1015);
  EXPECT_EQ(series.bars.back().volume, 103u);
  StoreBarCacheAnswer(Snapshot(2, key.code, 9, 1030, 10300));
  ASSERT_TRUE(GetLocalDataCache(2).CopySeries(key, series));
  EXPECT_EQ(series.bars.back().high, 1030);

  // Minute 11 starts the 09:45 bar. Fixed fault: with no volume traded since the last snapshot a
  // new bar took the volume of the bar before it.
  StoreBarCacheAnswer(Snapshot(2, key.code, 11, 1031, 10300));
  ASSERT_TRUE(GetLocalDataCache(2).CopySeries(key, series));
  ASSERT_EQ(series.bars.size(), 3u);
  EXPECT_EQ(series.bars.back().date, at(9, 45));
  EXPECT_EQ(series.bars.back().open, 1031);
  EXPECT_EQ(series.bars.back().volume, 0u);
}

TEST_F(BarCacheTest, SecondBarsStartWhenTheSnapshotLeavesThePeriodOfTheNewestBar) {
  const PeriodKey key = Key(15, 0xE0);
  const int date = GetMarketTable(0x1101)->Head().date;
  const auto code = [&](int hour, int minute, int second) {
    return GetBarTimeCode(At(date, hour, minute, second), key);
  };
  StoreBarCacheAnswer(SeriesAnswer(4, key, {Bar(code(9, 30, 0), 1000, 1000, 1000, 1000, 10)}));
  StoreBarCacheAnswer(Snapshot(4, key.code, 0, 1000, 5000));  // baseline
  CachedBarSeries series;
  struct Step {
    const char* name;
    std::uint16_t minute, second;
    std::int32_t price;
    std::size_t bars;
    std::uint32_t newestCode;
  } steps[] = {
      // The newest bar's time is taken from the bar itself (09:30:00): its period ends 09:30:15.
      {"at the open stays in the newest bar", 0, 0, 1001, 1, code(9, 30, 0)},
      {"next minute: a bar stamped with its period's end", 1, 5, 1002, 2, code(9, 31, 15)},
      {"same period", 1, 10, 1003, 2, code(9, 31, 15)},
      {"next period", 1, 20, 1004, 3, code(9, 31, 30)},
  };
  // Snapshots stamped later than any bar, so that each one is due for the series.
  constexpr std::int32_t kLate = 0x7FFFFFFF;
  std::uint32_t volume = 5000;
  for (const Step& step : steps) {
    volume += 100;
    StoreBarCacheAnswer(Snapshot(4, key.code, step.minute, step.price, volume, step.second, kLate));
    ASSERT_TRUE(GetLocalDataCache(4).CopySeries(key, series)) << step.name;
    EXPECT_EQ(series.bars.size(), step.bars) << step.name;
    EXPECT_EQ(series.bars.back().date, step.newestCode) << step.name;
    EXPECT_EQ(series.bars.back().close, step.price) << step.name;
  }
  // Second bars take the year of the day they run in; the newest one opened with the last snapshot.
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(series.newestBarTime).time(), QTime(9, 31, 20));
}

}  // namespace
