// The minute panes: how each measures its axis from a block of minute data, the shared scale
// modes of the price panes, the whole-percent axis of an index and the breadth pane's title.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "foundation/CStockRecord.h"
#include "marketdata/TradingSessions.h"

namespace {

using charts::MinuteRecord;
using charts::TrendDataBlock;

// A data area 200 pixels high under a 20-pixel title.
const QRect kPaneRect(0, 0, 400, 220);
const QMargins kPaneMargins(40, 20, 40, 0);

std::vector<MinuteRecord> Prices(std::initializer_list<std::int32_t> prices) {
  std::vector<MinuteRecord> records;
  for (std::int32_t price : prices) records.push_back({price, 0, 0});
  return records;
}

TrendDataBlock PriceBlock(const std::vector<MinuteRecord>& records, std::int32_t preClose, std::int32_t high,
                          std::int32_t low) {
  TrendDataBlock block;
  block.pointCount = static_cast<int>(records.size());
  block.preClose = preClose;
  block.high = high;
  block.low = low;
  block.records = records;
  return block;
}

// The scale spans the day's largest distance from the previous close; its least half range is
// one price step for each scale line (200 pixels of 18-pixel lines: 11 lines, 5 steps a side),
// never one step for each pixel, which stretched a 2 % day to ±20 %.
TEST(StockTrendPaneTest, HalfRangeFollowsTheDayAndNeverFallsBelowOnePriceStepPerScaleLine) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> prices;
    std::int32_t high, low;
    std::int32_t halfRange;
  };
  // Unit 1000 with 2 decimals: one price step is 10 units.
  const Case cases[] = {
      {"a flat day at the previous close takes the minimum", {10000, 10000, 10000}, 10000, 10000, 50},
      {"a day within 1.5 % spans 1.5 %", {10000, 10150, 9900}, 10150, 9900, 150},
      {"prices beyond the minimum", {10000, 12500, 9000}, 0, 0, 2500},
      {"the day's low beyond the prices", {10000, 10500}, 10500, 7000, 3000},
      {"a price of 0 is no price", {0, 10020}, 0, 0, 50},
  };
  for (const Case& c : cases) {
    charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
    pane.SetTimeAxis(241);
    std::vector<MinuteRecord> records;
    for (std::int32_t price : c.prices) records.push_back({price, 0, 0});
    pane.SetTrendData(PriceBlock(records, 10000, c.high, c.low), nullptr);
    EXPECT_EQ(pane.HalfRange(), c.halfRange) << c.what;
    EXPECT_DOUBLE_EQ(pane.Scale(), 2.0 * c.halfRange / 200) << c.what;
  }
}

TEST(StockTrendPaneTest, AnEmptyBlockClearsThePaneAndTheSharedPercentage) {
  charts::TrendScaleShare share{0, 0.0};
  charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
  pane.SetScaleShare(&share);
  pane.SetTimeAxis(241);
  const auto records = Prices({10000, 11000});
  pane.SetTrendData(PriceBlock(records, 10000, 0, 0), nullptr);
  EXPECT_GT(share.percent, 0.0);
  pane.SetTrendData(TrendDataBlock{}, nullptr);
  EXPECT_EQ(pane.HalfRange(), 0);
  EXPECT_EQ(pane.PreClose(), 0);
  EXPECT_EQ(pane.DataCount(), 0);
  EXPECT_EQ(pane.Scale(), 0.0);
  EXPECT_EQ(share.percent, 0.0);
}

// An instrument without minute points after one with them: its axes must not keep the earlier
// instrument's prices.
TEST(StockTrendPaneTest, AnEmptyBlockLeavesNoEarlierScaleOnTheAxes) {
  charts::InstallIndicatorPainter();
  {
    charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
    pane.SetTimeAxis(241);
    auto* painter = dynamic_cast<charts::CIndicatorPainter*>(pane.Painter());
    ASSERT_NE(painter, nullptr);
    const auto records = Prices({10000, 10300});
    pane.SetTrendData(PriceBlock(records, 10000, 0, 0), nullptr);
    QImage image(kPaneRect.size(), QImage::Format_RGB32);
    QPainter qp(&image);
    charts::CChartDC dc(qp);
    painter->Prepare(dc);
    EXPECT_GT(painter->Max(), painter->Min());
    pane.SetTrendData(TrendDataBlock{}, nullptr);
    painter->Prepare(dc);
    EXPECT_EQ(painter->Min(), 0.0);
    EXPECT_EQ(painter->Max(), 0.0);
  }
  charts::InstallPainterMaker({});
}

TEST(StockTrendPaneTest, TheScaleModesShareOrFixTheRange) {
  const auto records = Prices({10000, 10300});
  {
    // Mode 1: the largest fraction any pane needs.
    charts::TrendScaleShare share{1, 0.05};
    charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
    // Whole prices: no minimum half range.
    pane.SetPriceUnit(1000, 0, false);
    pane.SetScaleShare(&share);
    pane.SetTimeAxis(241);
    pane.SetTrendData(PriceBlock(records, 10000, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(share.percent, 0.05);
    const auto wider = Prices({10000, 11000});
    pane.SetTrendData(PriceBlock(wider, 10000, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(share.percent, 0.1);
  }
  // Mode 2 shows ±10 % of the previous close whatever the data.
  for (std::int32_t price : {10010, 10300, 14000}) {
    charts::TrendScaleShare share{2, 0.0};
    charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
    pane.SetScaleShare(&share);
    pane.SetTimeAxis(241);
    const auto day = Prices({10000, price});
    pane.SetTrendData(PriceBlock(day, 10000, 0, 0), nullptr);
    double bottom = 0, top = 0, scale = 0;
    pane.DrawingRange(bottom, top, scale);
    EXPECT_DOUBLE_EQ(share.percent, 0.1) << price;
    EXPECT_DOUBLE_EQ(top, 11000) << price;
    EXPECT_DOUBLE_EQ(bottom, 9000) << price;
  }
}

TEST(StockTrendPaneTest, ChoosingTheFixedRangeTwiceFromModeOneRestoresThePercentage) {
  struct Step {
    std::uint8_t wanted;
    std::uint8_t mode;
    double percent;
  };
  double percent = 0.037;
  std::uint8_t mode = 1;
  const Step steps[] = {{2, 2, 0.1}, {2, 1, 0.037}, {0, 0, 0.0}, {2, 2, 0.1}, {1, 0, 0.0}, {1, 1, 0.0}};
  for (const Step& step : steps) {
    charts::CDrawTStockTrend::ToggleScaleMode(percent, mode, step.wanted);
    EXPECT_EQ(mode, step.mode) << int(step.wanted);
    EXPECT_DOUBLE_EQ(percent, step.percent) << int(step.wanted);
  }
}

TEST(OverlayTrendPaneTest, OnlyAPointInTheLabelStripSelectsTheOverlay) {
  charts::CDrawTOverlayTrend overlay(kPaneRect, kPaneMargins, 0);
  overlay.SetOverlayIndex(2);
  charts::CDrawTOverlayTrend::SetSelected(-1);
  const std::uint32_t strip = 100u | (80u << 16);
  EXPECT_EQ(overlay.HitLabel(strip, QPoint(90, 25)), 0);
  EXPECT_EQ(overlay.HitLabel(strip, QPoint(120, 45)), 0);
  EXPECT_FALSE(overlay.IsSelected());
  EXPECT_EQ(overlay.HitLabel(strip, QPoint(120, 25)), 1);
  EXPECT_TRUE(overlay.IsSelected());
  charts::CDrawTOverlayTrend::SetSelected(-1);
}

TEST(VolumePaneTest, TheAxisTopIsTheLargestVolumeAndGrowsOnlyWithinADay) {
  charts::CDrawTVolume pane(kPaneRect, kPaneMargins, 0);
  pane.SetTimeAxis(241);
  const double before = pane.Scale();
  std::vector<std::int32_t> zeros = {0, 0, 0};
  TrendDataBlock block;
  block.pointCount = 3;
  block.values = zeros;
  pane.SetVolumeData(block, nullptr);
  EXPECT_EQ(pane.AxisTop(), 0.0);
  EXPECT_EQ(pane.Scale(), before);

  std::vector<std::int32_t> day = {500, charts::kMissingPoint, 800, 300};
  block.pointCount = 4;
  block.values = day;
  pane.SetVolumeData(block, nullptr);
  EXPECT_EQ(pane.AxisTop(), 800.0);
  EXPECT_DOUBLE_EQ(pane.Scale(), 800.0 / 200);

  // A later first index can only raise the top; a new day (first index 0) lets it shrink.
  std::vector<std::int32_t> smaller = {100, 100, 100, 200};
  block.values = smaller;
  block.firstIndex = 3;
  pane.SetVolumeData(block, nullptr);
  EXPECT_EQ(pane.AxisTop(), 800.0);
  block.firstIndex = 0;
  pane.SetVolumeData(block, nullptr);
  EXPECT_EQ(pane.AxisTop(), 200.0);
  EXPECT_EQ(pane.Title(), "成交量   ");
}

TEST(IndexTrendPaneTest, TheHalfRangeRoundsUpToAWholePercentOfThePreviousClose) {
  struct Case {
    std::int32_t preClose;
    std::int32_t price;
    std::int32_t halfRange;
    double halfRangeValue;
  };
  const Case cases[] = {
      {3000, 3045, 60, 60.0},                    // 1.5 % becomes 2 %
      {3000, 3030, 30, 30.0},                    // exactly 1 % stays
      {3000, 2955, 60, 60.0},                    // a fall counts the same
      {3000000, 3045000, 60000, 60000.0},        // thousandths of an index point do not overflow
      {0, 45, 45, 45.0},                         // no previous close: no rounding
  };
  for (const Case& c : cases) {
    charts::CDrawTMajorIndexTrend pane(kPaneRect, kPaneMargins, 0);
    pane.SetTimeAxis(241);
    const auto records = Prices({c.preClose, c.price});
    TrendDataBlock block = PriceBlock(records, c.preClose, 0, 0);
    pane.OnUpdate(block, nullptr);
    EXPECT_EQ(pane.HalfRange(), c.halfRange) << c.preClose << " " << c.price;
    EXPECT_DOUBLE_EQ(pane.HalfRangeValue(), c.halfRangeValue) << c.preClose << " " << c.price;
    EXPECT_DOUBLE_EQ(pane.Scale(), 2.0 * c.halfRangeValue / 200);
    // The axis the painter's price and percentage scales read: the range around the close.
    if (c.preClose != 0) {
      EXPECT_NEAR(pane.AxisTop(), c.preClose + c.halfRangeValue, 1.0) << c.preClose;
      EXPECT_NEAR(pane.AxisBottom(), c.preClose - c.halfRangeValue, 1.0) << c.preClose;
      EXPECT_EQ(pane.ScaleBase(), c.preClose);
    }
  }
  // Without points the pane has no axis range.
  charts::CDrawTMajorIndexTrend empty(kPaneRect, kPaneMargins, 0);
  empty.SetTimeAxis(241);
  empty.OnUpdate(TrendDataBlock{}, nullptr);
  EXPECT_EQ(empty.AxisTop(), 0.0);
  EXPECT_EQ(empty.AxisBottom(), 0.0);
}

TEST(IndexTrendPaneTest, ANewLowInAnUpdateWidensTheAxis) {
  charts::CDrawTMajorIndexTrend pane(kPaneRect, kPaneMargins, 0);
  pane.SetTimeAxis(241);
  auto records = Prices({3000, 3020, 3000});
  pane.OnUpdate(PriceBlock(records, 3000, 0, 0), nullptr);
  EXPECT_EQ(pane.HalfRange(), 30);
  records[2].price = 2900;
  TrendDataBlock update = PriceBlock(records, 3000, 0, 0);
  update.firstIndex = 1;
  pane.OnUpdate(update, nullptr);
  EXPECT_EQ(pane.HalfRange(), 120);
}

TEST(AdlPaneTest, MissingPointsNeverMoveTheAxisAndTheTitleIsErasedOnlyWhenTheCursorMoves) {
  charts::CDrawTMajorIndexADL pane(kPaneRect, kPaneMargins);
  pane.SetTimeAxis(241);
  std::vector<std::int32_t> adl = {charts::kMissingPoint, -40, 120, charts::kMissingPoint};
  TrendDataBlock block;
  block.pointCount = 4;
  block.values = adl;
  pane.SetADLData(block, nullptr);
  EXPECT_EQ(pane.AxisTop(), 120.0);
  EXPECT_EQ(pane.AxisBottom(), -40.0);
  EXPECT_EQ(pane.CursorIndex(), 3);

  QImage image(400, 220, QImage::Format_RGB32);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  pane.MoveCursorDrawing(2, nullptr, &dc);
  const int erased = pane.TitleErasures();
  pane.MoveCursorDrawing(2, nullptr, &dc);
  EXPECT_EQ(pane.TitleErasures(), erased);
  pane.MoveCursorDrawing(1, nullptr, &dc);
  EXPECT_EQ(pane.TitleErasures(), erased + 1);
}

}  // namespace

namespace {

TEST(StockTrendPaneTest, IntervalStatisticsOfTheVisiblePoints) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  stock.SetPreviousClose(9900);
  charts::CDrawTStockTrend pane(kPaneRect, kPaneMargins, 0);
  pane.SetStockRecord(&stock);
  pane.SetTimeAxis(241);
  charts::IntervalStat stat;
  EXPECT_EQ(pane.GetIntervalStat(stat), 0);  // no data: the window starts beyond it
  const auto records = Prices({10000, 10500, 9800, 10100, 10200});
  pane.SetTrendData(PriceBlock(records, 9900, 0, 0), nullptr);
  stat.count = 77;  // cleared before it is filled
  ASSERT_EQ(pane.GetIntervalStat(stat), 1);
  EXPECT_EQ(stat.code, stock.Code());
  EXPECT_EQ(stat.count, 5);
  EXPECT_EQ(stat.first, 10000);
  EXPECT_EQ(stat.high, 10500);
  EXPECT_EQ(stat.low, 9800);
  EXPECT_EQ(stat.last, 10200);
  EXPECT_EQ(stat.before, 9900);  // the interval starts at the first point
  // Times name the points through the trading sessions of the instrument's market.
  charts::IntervalStat timed;
  timed.startTime = 930;
  timed.endTime = 930;
  const int first = marketdata::TimeToTrendIndex(0x1101, 930);
  ASSERT_GE(first, 0);
  ASSERT_LT(first, 5);
  ASSERT_EQ(pane.GetIntervalStat(timed), 1);
  EXPECT_EQ(timed.count, 1);
  EXPECT_EQ(timed.first, records[static_cast<std::size_t>(first)].price);
  EXPECT_EQ(timed.startTime, 930);
}

}  // namespace
