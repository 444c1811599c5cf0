// The bar store of a K-line series and the small pieces the K-line page shares.

#include <gtest/gtest.h>

#include <vector>

#include "charts/kline/CKLineData.h"
#include "charts/kline/KLineShared.h"
#include "foundation/PackedDate.h"
#include "marketdata/DayRecord.h"
#include "tests/charts/kline/KLineTestBars.h"
#include "views/PaintSuspension.h"

namespace charts {
namespace {

using marketdata::DayRecord;

DayRecord Bar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close) {
  return testbars::MakeBar(date, open, high, low, close, date * 10, static_cast<std::int32_t>(date * 7));
}

std::vector<DayRecord> Dated(std::initializer_list<std::uint32_t> dates) {
  std::vector<DayRecord> bars;
  for (std::uint32_t date : dates) bars.push_back(Bar(date, 10, 12, 9, 11));
  return bars;
}

TEST(KLineData, BlocksGrowWithSpareBarsAndKeepWhatTheyHold) {
  CKLineData series;
  struct Step {
    std::int64_t reserve;
    std::int32_t capacity;
    bool sameBlock;
  };
  // Reserving on an empty series, then within and beyond the block.
  const Step steps[] = {{10, 1810, false}, {1810, 1810, true}, {1811, 3611, false}};
  const DayRecord* block = nullptr;
  for (const Step& step : steps) {
    const DayRecord* now = series.ReserveBars(step.reserve);
    ASSERT_NE(now, nullptr) << step.reserve;
    EXPECT_EQ(series.Capacity(), step.capacity) << step.reserve;
    if (block != nullptr) EXPECT_EQ(now == block, step.sameBlock) << step.reserve;
    // A block with no bars in it is all zero.
    for (std::int32_t i = 0; i < series.Capacity(); i += 97) EXPECT_EQ(now[i], DayRecord{}) << i;
    block = now;
  }
  EXPECT_EQ(series.ReserveBars(-1), nullptr);

  // A block that grows under its bars keeps them, and the rest is zero.
  const std::vector<DayRecord> bars = Dated({1, 2, 3});
  ASSERT_NE(series.SetBars(bars), nullptr);
  series.SetCount(3);
  const DayRecord* grown = series.ReserveBars(5000);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(series.Capacity(), 6800);
  EXPECT_EQ(std::vector<DayRecord>(grown, grown + 3), bars);
  EXPECT_EQ(grown[3], DayRecord{});
}

TEST(KLineData, AppendingOverwritesTheSameDateAndGrowsPastTheBlock) {
  CKLineData series;
  // An empty series takes its first bar.
  ASSERT_TRUE(series.AppendBar(Bar(20240102, 1, 2, 1, 2)));
  ASSERT_TRUE(series.AppendBar(Bar(20240102, 5, 6, 4, 5)));
  EXPECT_EQ(series.Count(), 1);
  EXPECT_EQ(series.Bars()[0].close, 5);
  // Filling the block to the last slot and past it keeps every bar.
  const std::int32_t capacity = series.Capacity();
  for (std::uint32_t date = 1; series.Count() <= capacity; ++date) ASSERT_TRUE(series.AppendBar(Bar(20240102 + date, 1, 2, 1, 2)));
  EXPECT_GT(series.Capacity(), capacity);
  EXPECT_EQ(series.Bars()[0].close, 5);
  for (std::int32_t i = 1; i < series.Count(); ++i) ASSERT_EQ(series.Bars()[static_cast<std::size_t>(i)].date, 20240102u + i);
}

TEST(KLineData, RealignmentTakesTheReferenceDates) {
  CKLineData reference;
  const std::vector<DayRecord> referenceBars = Dated({1, 3, 5, 7});
  reference.SetBars(referenceBars);
  reference.SetCount(4);
  CKLineData series;
  const std::vector<DayRecord> own = {Bar(3, 30, 33, 29, 31), Bar(5, 50, 55, 49, 51)};
  series.SetBars(own);
  series.SetCount(2);
  series.AlignTo(&reference);
  ASSERT_EQ(series.Count(), 4);
  // Days the series lacks keep the page's date and no price, so the bars stay in date order.
  DayRecord gapFirst;
  gapFirst.date = 1;
  DayRecord gapLast;
  gapLast.date = 7;
  EXPECT_EQ(series.Bars()[0], gapFirst);
  EXPECT_EQ(series.Bars()[1], own[0]);
  EXPECT_EQ(series.Bars()[2], own[1]);
  EXPECT_EQ(series.Bars()[3], gapLast);
  // Realigning again finds the same bars.
  series.AlignTo(&reference);
  EXPECT_EQ(series.Bars()[1], own[0]);
  EXPECT_EQ(series.Bars()[2], own[1]);

  // A series or reference without bars changes nothing.
  CKLineData empty;
  series.AlignTo(&empty);
  EXPECT_EQ(series.Count(), 4);
  empty.AlignTo(&reference);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(KLineData, SavedCopyAndClear) {
  CKLineData series;
  const std::vector<DayRecord> bars = Dated({1, 2, 3});
  series.SetBars(bars);
  series.SetCount(3);
  EXPECT_EQ(series.GetSavedOrBars(), series.Bars().data());
  series.SaveCopy();
  EXPECT_EQ(series.SavedCount(), 3);
  series.MutableBars()[1].close = 99;
  series.AppendBar(Bar(4, 1, 1, 1, 1));
  series.RestoreCopy();
  ASSERT_EQ(series.Count(), 3);
  EXPECT_EQ(std::vector<DayRecord>(series.Bars().begin(), series.Bars().end()), bars);
  EXPECT_EQ(series.GetSavedOrBars(), series.SavedBars().data());

  foundation::StockCode code(0x1101, "600000");
  series.Init(nullptr, 2, &code);
  series.SetPending(true);
  series.SetUpdateTime(5);
  series.Clear();
  EXPECT_FALSE(series.IsValid());
  EXPECT_FALSE(series.IsPending());
  EXPECT_FALSE(series.HasUpdateTime());
  EXPECT_EQ(series.Count(), 0);
  EXPECT_EQ(series.SavedCount(), 0);
  EXPECT_GT(series.Capacity(), 0);
  EXPECT_TRUE(series.IsSeries(2));
  EXPECT_EQ(series.Code(), code);
  series.FreeAll();
  EXPECT_EQ(series.Capacity(), 0);
  EXPECT_EQ(series.GetSavedOrBars(), nullptr);
}

TEST(KLineData, InvertedPricesKeepHighAboveLowAndComeBackExactly) {
  CKLineData series;
  const std::vector<DayRecord> bars = {Bar(1, 2000, 3000, 2000, 2000), Bar(2, 0, 0, 0, 0), Bar(3, 1000, 1200, 700, 1100)};
  series.SetBars(bars);
  series.SetCount(3);
  series.InvertPrices(1000);
  const DayRecord& first = series.Bars()[0];
  EXPECT_EQ(first.close, 500);
  EXPECT_EQ(first.open, 500);
  // The reciprocal of the old low is the new high.
  EXPECT_EQ(first.high, 500);
  EXPECT_EQ(first.low, 333);
  // A bar without prices stays without prices.
  EXPECT_EQ(series.Bars()[1], bars[1]);
  for (const DayRecord& bar : series.Bars()) EXPECT_LE(bar.low, bar.high);
  series.InvertPrices(1000);
  EXPECT_EQ(std::vector<DayRecord>(series.Bars().begin(), series.Bars().end()), bars);
  EXPECT_FALSE(series.IsInverted());

  // A bar that changed while inverted is turned back by its reciprocals, the others exactly.
  series.InvertPrices(1000);
  series.MutableBars()[2].close = 1000;
  series.InvertPrices(1000);
  EXPECT_EQ(series.Bars()[0], bars[0]);
  EXPECT_EQ(series.Bars()[2].close, 1000);
  EXPECT_EQ(series.Bars()[2].open, 1000);

  CKLineData empty;
  empty.InvertPrices(1000);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(KLineData, BarTests) {
  CKLineData series;
  EXPECT_FALSE(series.IsUpBar(0));
  EXPECT_EQ(series.CompareWithPrevClose(0), 0);
  const std::vector<DayRecord> bars = {Bar(1, 10, 10, 10, 10), Bar(2, 12, 12, 10, 11), Bar(3, 10, 10, 10, 10),
                                       Bar(4, 10, 12, 9, 12), Bar(5, 10, 10, 10, 0)};
  series.SetBars(bars);
  series.SetCount(5);
  struct Case {
    int index;
    bool up;
    int compared;
  };
  const Case cases[] = {
      {0, true, 0},    // open == close on the first bar
      {1, false, 1},   // 11 after 10
      {2, false, -1},  // open == close after a close of 11
      {3, true, 1},
      {4, false, 0},   // a close of 0
      {5, false, 0},   // outside the bars
      {-1, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(series.IsUpBar(c.index), c.up) << c.index;
    EXPECT_EQ(series.CompareWithPrevClose(c.index), c.compared) << c.index;
  }
}

TEST(KLineData, ScratchBufferKeepsALargeEnoughBlock) {
  CScratchBuffer scratch;
  std::byte* bytes = scratch.EnsureBytes(10, 5);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(scratch.Capacity(), 15);
  bytes[3] = std::byte{7};
  EXPECT_EQ(scratch.EnsureBytes(15, 0), bytes);
  EXPECT_EQ(bytes[3], std::byte{7});
  DayRecord* bars = scratch.EnsureBars(20, 0);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars[19], DayRecord{});
  EXPECT_EQ(scratch.EnsureBars(0, 0), nullptr);
  EXPECT_EQ(scratch.Capacity(), 0);
}

TEST(KLineShared, RedrawSuspendersGiveBackWhatTheyTook) {
  ASSERT_FALSE(IsRedrawSuspended());
  {
    CRedrawSuspender none(0);
    EXPECT_FALSE(none.Owns());
    EXPECT_FALSE(IsRedrawSuspended());
  }
  EXPECT_FALSE(IsRedrawSuspended());
  {
    CRedrawSuspender two(2);
    CRedrawSuspender one(1);
    EXPECT_TRUE(IsRedrawSuspended());
    one.Release();
    EXPECT_FALSE(one.Owns());
    EXPECT_TRUE(IsRedrawSuspended());
  }
  EXPECT_FALSE(IsRedrawSuspended());
  EXPECT_FALSE(views::IsPaintingSuspended());
}

TEST(KLineShared, CostDistributionStartValues) {
  const CostDistributionRecord& state = CostDistributionState();
  EXPECT_EQ(state.valid, 0);
  EXPECT_EQ(state.first, 1);
  EXPECT_EQ(state.defaultDays, 500);
  EXPECT_EQ(state.third, 0);
  EXPECT_EQ(state.fourth, 0.0);
  EXPECT_EQ(state.maximum, 0.0);
}

TEST(KLineShared, TradingSegmentsAndBarEnds) {
  marketdata::MarketTypeEntry entry;
  entry.sessions.fill({-1, -1});
  entry.sessions[0] = {570, 690};   // 9:30 to 11:30
  entry.sessions[1] = {780, 900};   // 13:00 to 15:00
  const auto at = [](int hour, int minute, int second = 0) {
    return foundation::MakeLocalTime(2024, 3, 5, hour, minute, second);
  };
  struct Case {
    int hour, minute;
    bool found;
    int startMinute;
  };
  const Case cases[] = {{9, 28, true, 570}, {9, 27, false, 0}, {11, 30, true, 570}, {12, 0, false, 0}, {14, 0, true, 780}};
  for (const Case& c : cases) {
    foundation::CalendarTime start = 0, end = 0;
    EXPECT_EQ(FindTradingSegment(&entry, at(c.hour, c.minute), start, end), c.found) << c.hour << ":" << c.minute;
    if (c.found) EXPECT_EQ(start, at(c.startMinute / 60, c.startMinute % 60));
  }
  foundation::CalendarTime start = 0, end = 0;
  EXPECT_FALSE(FindTradingSegment(nullptr, at(10, 0), start, end));

  std::int64_t elapsed = 0;
  foundation::CalendarTime segmentStart = 0, barEnd = 0;
  ASSERT_TRUE(GetBarEndTime(&entry, 300, elapsed, segmentStart, at(9, 41, 10), barEnd));
  EXPECT_EQ(elapsed, 11 * 60 + 10);
  EXPECT_EQ(segmentStart, at(9, 30));
  EXPECT_EQ(barEnd, at(9, 45));
  // The last bar of a segment ends with the segment.
  ASSERT_TRUE(GetBarEndTime(&entry, 3600, elapsed, segmentStart, at(11, 10), barEnd));
  EXPECT_EQ(barEnd, at(11, 30));
  EXPECT_FALSE(GetBarEndTime(&entry, 300, elapsed, segmentStart, at(12, 10), barEnd));
}

TEST(KLineShared, CompositeIndexCodes) {
  struct Case {
    foundation::MarketType type;
    const char* code;
    const char* converted;
    bool result;
  };
  const Case cases[] = {
      {0x1100, "1A0001", "000001", true},
      {0x1100, "1a0001", "000001", true},
      {0x1200, "2A01", "399001", true},
      {0x120E, "2A01", "399001", true},
      {0x1101, "1A0001", "1A0001", false},  // a share, not an index
      {0x1100, "000001", "000001", false},
      {0x0100, "1A0001", "1A0001", false},  // no exchange class
  };
  for (const Case& c : cases) {
    const foundation::StockCode source(c.type, c.code);
    foundation::StockCode out;
    EXPECT_EQ(ConvertIndexCode(&source, &out), c.result) << c.code;
    EXPECT_EQ(out, foundation::StockCode(c.type, c.converted)) << c.code;
  }
  foundation::StockCode out;
  EXPECT_FALSE(ConvertIndexCode(nullptr, &out));
}

}  // namespace
}  // namespace charts
