// The hit tests of output lines and price bars: which bar lies under a point for bars, sticks and
// segments, the selected line a hit makes, and style 0x4000 that keeps the selection.

#include <gtest/gtest.h>

#include "tests/charts/painter/DrawingFixture.h"

namespace {

// The pane of 400 by 200 pixels over -10..10: value v at pixel y 100 - 10·v, bar i at
// x = 76 + 20·i, 12 pixels wide.
struct HitCase {
  const char* label;
  std::uint32_t style;
  std::vector<double> values;
  QPoint point;
  int expected;
};

TEST(HitTestTest, LinesBarsSticksAndSegments) {
  drawtest::EnsureFormulaEnvironment();
  using namespace charts::line_style;
  const HitCase cases[] = {
      {"a bar's body", kVolStick, {5, 5, 5}, {96, 80}, 1},
      {"beside the bars", kVolStick, {5, 5, 5}, {86, 80}, -1},
      {"above a bar", kVolStick, {5, 5, 5}, {96, 40}, -1},
      {"a shaded bar", kDraw3D, {-5, 4}, {76, 120}, 0},
      {"a stick", kStick, {5, 5}, {96, 70}, 1},
      {"beside a stick", kStick, {5, 5}, {99, 70}, -1},
      {"a coloured stick below zero", kColorStick, {-4, 2}, {76, 130}, 0},
      {"a segment is found at its end bar", 0, {1, 3, 5}, {86, 80}, 1},
      {"far from the segment", 0, {1, 3, 5}, {86, 30}, -1},
      {"a lone value has no segment", 0, {drawtest::kNone, 3, drawtest::kNone}, {96, 70}, -1},
      {"the line of a line stick", kLineStick, {1, 5}, {86, 70}, 1},
      {"dots are never hit", kCrossDot, {1, 1, 1}, {96, 90}, -1},
      {"a line that is not drawn", kNotDrawLine, {5, 5, 5}, {96, 80}, -1},
  };
  for (const HitCase& c : cases) {
    drawtest::Pane pane(QRect(0, 0, 400, 200), -10, 10, 10, 20.0f);
    const std::vector<formula::FormulaValue> values(c.values.begin(), c.values.end());
    const int hit = pane.painter->HitTestFormulaLine(c.style, c.point, pane.Positions(),
                                                      {values.data(), 0, static_cast<std::int32_t>(values.size())}, {},
                                                      12, 7, 0, nullptr);
    EXPECT_EQ(hit, c.expected) << c.label;
    EXPECT_EQ(pane.painter->IsCurrentId(7), c.expected >= 0) << c.label;
  }
}

TEST(HitTestTest, HighLowAndGroupedBars) {
  drawtest::EnsureFormulaEnvironment();
  drawtest::Pane pane(QRect(0, 0, 400, 200), -10, 10, 10, 20.0f);
  const std::vector<formula::FormulaValue> values{1.0, 1.0};
  std::vector<marketdata::DayRecord> records(2);
  records[1].high = 6;
  records[1].low = 2;
  // High and low need the price records; a bar whose value is 0 is skipped.
  EXPECT_EQ(pane.painter->HitTestFormulaLine(charts::line_style::kHighLow, {96, 60}, pane.Positions(),
                                             {values.data(), 0, 2}, {}, 12, 3, 0, nullptr),
            -1);
  pane.owner->modeBits = 8;
  EXPECT_EQ(pane.painter->HitTestFormulaLine(charts::line_style::kHighLow, {92, 85}, pane.Positions(),
                                             {values.data(), 0, 2}, {records.data(), 0, 2}, 12, 3, 1, nullptr),
            1);
  // A shaded member bar moves right by member width times the line id.
  const charts::GroupLayout group{3, 4};
  const std::vector<formula::FormulaValue> bar{5.0};
  EXPECT_EQ(pane.painter->HitTestFormulaLine(charts::line_style::kDraw3D, {70 + 12 + 6, 80}, pane.Positions(),
                                             {bar.data(), 0, 1}, {}, 12, 2, 0, &group),
            0);
  EXPECT_EQ(pane.painter->HitTestFormulaLine(charts::line_style::kDraw3D, {71, 80}, pane.Positions(),
                                             {bar.data(), 0, 1}, {}, 12, 2, 0, &group),
            -1);
}

TEST(HitTestTest, PriceBarsSelect241UnlessTheStyleKeepsTheSelection) {
  drawtest::EnsureFormulaEnvironment();
  struct Case {
    std::uint32_t style;
    QPoint point;
    int expected;
    int selected;
  };
  const Case cases[] = {
      {0x80, {96, 85}, 1, charts::kPriceBarsId},
      {0x80 | charts::line_style::kKeepSelection, {96, 85}, 1, 9},
      {0x80, {96, 40}, -1, 9},
      {0x80, {86, 85}, -1, 9},
  };
  std::vector<marketdata::DayRecord> records(3);
  for (int i = 0; i < 3; ++i) {
    records[static_cast<std::size_t>(i)].date = static_cast<std::uint32_t>(20240102 + i);
    records[static_cast<std::size_t>(i)].open = 0;
    records[static_cast<std::size_t>(i)].close = 3;
  }
  for (const Case& c : cases) {
    drawtest::Pane pane(QRect(0, 0, 400, 200), -10, 10, 10, 20.0f);
    pane.painter->SetCurrentId(9);
    EXPECT_EQ(pane.painter->HitTestPriceBars(c.style, c.point, pane.Positions(), {records.data(), 0, 3}, 12), c.expected);
    EXPECT_TRUE(pane.painter->IsCurrentId(c.selected));
  }
  // The first index of the span belongs to position 0; unusable spans find nothing.
  drawtest::Pane pane(QRect(0, 0, 400, 200), -10, 10, 10, 20.0f);
  EXPECT_EQ(pane.painter->HitTestPriceBars(0x80, {76, 85}, pane.Positions(), {records.data(), 1, 3}, 12), 1);
  EXPECT_EQ(pane.painter->HitTestPriceBars(0x80, {76, 85}, pane.Positions(), {records.data(), -1, 3}, 12), -1);
  EXPECT_EQ(pane.painter->HitTestPriceBars(0x80, {76, 85}, {}, {records.data(), 0, 3}, 12), -1);
}

}  // namespace
