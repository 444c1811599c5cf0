// The intraday series commands: sticks from the bottom edge coloured by the price direction,
// bars up and down from the middle, the price line with its marks, gaps, extension to the right
// edge and legend.

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <climits>

#include "charts/draw/CChartDC.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {


// A pane of 400 by 200 pixels; bar i at x = 76 + 20·i.
class IntradaySeriesTest : public drawtest::PaneTest {
 protected:
  void SetUp() override {
    StartPane(0, 100);
    m_series.positions = m_pane->Positions();
    m_series.maximum = 100;
    m_series.minimum = 0;
  }

  QRgb At(int x, int y) const { return m_image.pixel(x, y) & 0xFFFFFF; }

  charts::ScaledSeries m_series;
  settings::CColorItem m_up{0x0000FF, 0, 1};
  settings::CColorItem m_down{0x00FF00, 0, 1};
};

TEST_F(IntradaySeriesTest, SticksSpanTheRegionAndSkipTheMinimum) {
  const std::vector<std::int32_t> values{0, 100, 50};
  m_pane->painter->DrawScaledSticks(m_series, {}, {values.data(), 0, 3}, &m_up, &m_down);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(0) - 2, 0, 5, 200)), 0);
  EXPECT_EQ(At(X(1), 199), drawtest::kRed & 0xFFFFFF) << "one pixel above the bottom edge";
  EXPECT_EQ(At(X(1), 1), drawtest::kRed & 0xFFFFFF) << "one pixel below the top edge";
  EXPECT_EQ(At(X(1), 0), 0u);
  // A degenerate range draws nothing.
  m_image.fill(Qt::black);
  m_series.minimum = 100;
  m_pane->painter->DrawScaledSticks(m_series, {}, {values.data(), 0, 3}, &m_up, &m_down);
  EXPECT_EQ(drawtest::CountInk(m_image, m_image.rect()), 0);
}

TEST_F(IntradaySeriesTest, StickPensFollowTheDirectionOfThePrice) {
  const std::vector<std::int32_t> values{50, 50, 50, 50};
  const std::vector<charts::TrendRecord> records{{10, 0, 0}, {9, 0, 0}, {9, 0, 0}, {11, 0, 0}};
  const std::vector<std::int32_t> prices{10, 9, 9, 11};
  const QRgb expected[] = {drawtest::kRed, drawtest::kGreen, drawtest::kRed, drawtest::kRed};
  m_pane->painter->DrawScaledSticks(m_series, {records.data(), 0, 4}, {values.data(), 0, 4}, &m_up, &m_down);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(X(i), 150), expected[i] & 0xFFFFFF) << "records, bar " << i;
  m_image.fill(Qt::black);
  m_pane->painter->DrawScaledSticksByValues(m_series, {prices.data(), 0, 4}, {values.data(), 0, 4}, &m_up, &m_down);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(X(i), 150), expected[i] & 0xFFFFFF) << "prices, bar " << i;
}

TEST_F(IntradaySeriesTest, CentredBarsCoverTheMiddleLineAndTheirHeight) {
  const std::vector<std::int32_t> values{50, -50, INT_MAX, 0};
  m_pane->painter->DrawCentredBars(m_pane->Positions(), {values.data(), 0, 4}, 100, &m_up, &m_down);
  EXPECT_EQ(At(X(0), 100), drawtest::kRed & 0xFFFFFF);
  EXPECT_EQ(At(X(0), 0), drawtest::kRed & 0xFFFFFF);
  EXPECT_EQ(At(X(0), 101), 0u);
  EXPECT_EQ(At(X(1), 100), drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(At(X(1), 199), drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(At(X(1), 99), 0u);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(2) - 2, 0, 25, 200)), 0);
  m_image.fill(Qt::black);
  m_pane->painter->DrawCentredBars(m_pane->Positions(), {values.data(), 0, 4}, 0, &m_up, &m_down);
  EXPECT_EQ(drawtest::CountInk(m_image, m_image.rect()), 0) << "magnitude 0";
}

TEST_F(IntradaySeriesTest, TrendLineGapsMarksAndTheRightEdge) {
  const int right = m_pane->painter->PlotRect().right();
  const std::vector<charts::TrendRecord> records{{10, 1, 0}, {20, 0, 0}, {INT_MAX, 0, 0}, {30, 0, 0}, {40, 0, 0}};
  m_series.style = charts::line_style::kExtendRight;
  m_pane->painter->DrawTrendLine(m_series, {records.data(), 0, 5}, &m_up, 0, 0, nullptr);
  EXPECT_GT(drawtest::CountInk(m_image, QRect(X(0) + 1, 150, X(1) - X(0) - 2, 40)), 0);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(1) + 1, 30, X(3) - X(1) - 2, 170)), 0) << "a record without a price breaks the line";
  EXPECT_GT(drawtest::CountInk(m_image, QRect(X(3) + 1, 110, X(4) - X(3) - 2, 40)), 0);
  EXPECT_EQ(At(right - 1, 200 - 80), drawtest::kRed & 0xFFFFFF) << "continues at the last height to the right edge";
  // The first record asks for a mark at the second point, hanging from the top edge.
  EXPECT_GT(drawtest::CountInk(m_image, QRect(X(1) - 12, 0, 16, 16)), 0);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(4) - 12, 0, 16, 16)), 0);
  m_image.fill(Qt::black);
  m_series.style = 0;
  const std::vector<std::int32_t> values{10, 20};
  m_pane->painter->DrawScaledLine(m_series, {values.data(), 0, 2}, &m_up, 0, 0, nullptr);
  EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(1) + 2, 0, right - X(1) - 2, 200)), 0);
}

TEST_F(IntradaySeriesTest, LegendNeedsTheSwitchAPositiveRowAndAText) {
  const std::vector<std::int32_t> values{10, 20};
  const std::string text = "均价";
  struct Case {
    bool on;
    int row;
    const std::string* legend;
    bool drawn;
  };
  const Case cases[] = {{true, 1, &text, true}, {false, 1, &text, false}, {true, 0, &text, false}, {true, 1, nullptr, false}};
  int plain = -1;
  for (const Case& c : cases) {
    m_image.fill(Qt::black);
    m_pane->painter->SetLegendSwitch(c.on);
    m_pane->painter->DrawScaledLine(m_series, {values.data(), 0, 2}, &m_up, 0x00FFFF, c.row, c.legend);
    const int ink = drawtest::CountInk(m_image, m_image.rect());
    if (!c.drawn) {
      if (plain < 0) plain = ink;
      EXPECT_EQ(ink, plain);
    }
  }
  m_image.fill(Qt::black);
  m_pane->painter->SetLegendSwitch(true);
  m_pane->painter->DrawScaledLine(m_series, {values.data(), 0, 2}, &m_up, 0x00FFFF, 1, &text);
  EXPECT_GT(drawtest::CountInk(m_image, m_image.rect()), plain);
}

}  // namespace
