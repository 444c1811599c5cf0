// Output lines of formulas in their line styles: breaks at missing values, sticks coloured by
// sign or by the bar's direction, filled bars, shaded bars, bar groups, dots at the previous
// point, the zero line and the thinned selection marks; and a picture of one pane per line
// style from formulas compiled over fixture bars.

#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "tests/charts/painter/DrawingFixture.h"

namespace {


std::vector<formula::FormulaValue> Values(std::initializer_list<double> numbers) {
  return std::vector<formula::FormulaValue>(numbers.begin(), numbers.end());
}

// A pane of 400 by 200 pixels over -10..10: value v lies at pixel y 100 - 10·v; bar i at
// x = 76 + 20·i, bars 12 pixels wide.
class LineStyleTest : public drawtest::PaneTest {
 protected:
  void SetUp() override {
    StartPane(-10, 10);
  }

  static int Y(double v) { return static_cast<int>(100 - 10 * v); }
};

TEST_F(LineStyleTest, MissingValuesBreakThePlainLine) {
  m_pane->Draw(Values({1, 2, drawtest::kNone, 3, drawtest::kNone, 4, 5}), 0);
  const QImage image = Finish();
  EXPECT_GT(drawtest::CountColour(image, QRect(X(0) + 1, 0, X(1) - X(0) - 2, 200), drawtest::kYellow), 10);
  EXPECT_GT(drawtest::CountColour(image, QRect(X(5) + 1, 0, X(6) - X(5) - 2, 200), drawtest::kYellow), 10);
  // Nothing joins bar 1 to bar 5, and bar 3 alone has no previous point.
  EXPECT_EQ(drawtest::CountInk(image, QRect(X(1) + 1, 0, X(5) - X(1) - 2, 200)), 0);
}

TEST_F(LineStyleTest, AllMissingValuesDrawNothingAndAreNeverHit) {
  const auto values = Values({drawtest::kNone, drawtest::kNone, drawtest::kNone});
  m_pane->Draw(values, 0);
  const QImage image = Finish();
  EXPECT_EQ(drawtest::CountInk(image, image.rect()), 0);
  for (int bar = 0; bar < 3; ++bar) {
    EXPECT_EQ(m_pane->painter->HitTestFormulaLine(0, QPoint(X(bar), 100), m_pane->Positions(), {values.data(), 0, 3}, {},
                                                  12, 1, 0, nullptr),
              -1);
  }
}

TEST_F(LineStyleTest, ColourSticksBySignAndFilledWithPenStyleMinus100) {
  m_pane->Draw(Values({-1, 0, 2}), charts::line_style::kColorStick);
  m_pane->lineItem.penStyle = -100;
  // The same values as filled bars, three bars to the right.
  m_pane->Draw(Values({drawtest::kNone, drawtest::kNone, drawtest::kNone, drawtest::kNone, -1, 0, 2}), charts::line_style::kColorStick);
  const QImage image = Finish();
  EXPECT_EQ(image.pixel(X(0), Y(-0.5)) & 0xFFFFFF, drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(2), Y(1)) & 0xFFFFFF, drawtest::kRed & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(0) - 3, Y(-0.5)) & 0xFFFFFF, 0u) << "a plain stick is one pixel wide";
  EXPECT_EQ(image.pixel(X(4) - 3, Y(-0.5)) & 0xFFFFFF, drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(6) + 3, Y(1)) & 0xFFFFFF, drawtest::kRed & 0xFFFFFF);
}

TEST_F(LineStyleTest, VolumeSticksFollowTheOwnersBarDirection) {
  m_pane->owner->upBars = {true, false, true};
  m_pane->Draw(Values({5, 5, 5}), charts::line_style::kVolStick);
  const QImage image = Finish();
  EXPECT_EQ(image.pixel(X(0) - 3, Y(2)) & 0xFFFFFF, drawtest::kRed & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(1) - 3, Y(2)) & 0xFFFFFF, drawtest::kGreen & 0xFFFFFF);
  EXPECT_EQ(image.pixel(X(2) + 3, Y(2)) & 0xFFFFFF, drawtest::kRed & 0xFFFFFF);
}

TEST_F(LineStyleTest, ZeroHeightShadedBarIsALineAbove) {
  m_pane->Draw(Values({0}), charts::line_style::kDraw3D);
  const QImage image = Finish();
  EXPECT_EQ(image.pixel(X(0), Y(0) - 1) & 0xFFFFFF, drawtest::kYellow & 0xFFFFFF);
  EXPECT_EQ(drawtest::CountInk(image, QRect(0, Y(0), 400, 100)), 0);
}

TEST_F(LineStyleTest, GroupMembersShiftByMemberWidthTimesIndex) {
  m_pane->owner->upBars = {true};
  const charts::GroupLayout group{3, 4};
  m_pane->Draw(Values({5}), charts::line_style::kVolStick, 0, &group);
  m_pane->upItem.colour = 0xFF0000;  // blue
  m_pane->upFillItem.colour = 0xFF0000;
  m_pane->Draw(Values({5}), charts::line_style::kVolStick, 2, &group);
  const QImage image = Finish();
  auto leftmost = [&image](QRgb colour) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, Y(2)) & 0xFFFFFF) == (colour & 0xFFFFFF)) return x;
    }
    return -1;
  };
  const int first = leftmost(drawtest::kRed);
  ASSERT_GE(first, 0);
  EXPECT_EQ(leftmost(0xFF0000FF), first + 8);
}

TEST_F(LineStyleTest, DotsAreDrawnAtThePreviousPoint) {
  const std::uint32_t styles[] = {charts::line_style::kCrossDot, charts::line_style::kCircleDot, charts::line_style::kPointDot};
  for (std::uint32_t style : styles) {
    m_image.fill(Qt::black);
    m_pane->Draw(Values({1, 2, 3}), style);
    EXPECT_GT(drawtest::CountInk(m_image, QRect(X(0) - 4, Y(1) - 4, 9, 9)), 0) << style;
    EXPECT_GT(drawtest::CountInk(m_image, QRect(X(1) - 4, Y(2) - 4, 9, 9)), 0) << style;
    EXPECT_EQ(drawtest::CountInk(m_image, QRect(X(2) - 4, Y(3) - 4, 9, 9)), 0) << style << ": the last bar has no next one";
  }
  Finish();
}

TEST_F(LineStyleTest, ZeroLineCrossesTheRegion) {
  m_pane->Draw(Values({drawtest::kNone}), charts::line_style::kZeroLine);
  const QImage image = Finish();
  const QRect plot = m_pane->painter->PlotRect();
  EXPECT_GE(drawtest::CountColour(image, QRect(plot.left(), Y(0), plot.width(), 1), drawtest::kYellow), plot.width() - 1);
}

TEST_F(LineStyleTest, SelectionMarksOnTheSelectedLineAreThinned) {
  int last = 0;
  EXPECT_EQ(m_pane->painter->DrawSelectionMark(28, 0, last, 28), 0);
  EXPECT_EQ(m_pane->painter->DrawSelectionMark(29, 0, last, 28), 1);
  EXPECT_EQ(last, 29);
  m_image.fill(Qt::black);
  m_pane->painter->SetCurrentId(0x10001);
  m_pane->Draw(Values({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 0, 1);
  const QImage image = Finish();
  // The inverted squares show white on the black background two rows above the line.
  std::vector<int> starts;
  for (int x = 1; x < image.width(); ++x) {
    const bool white = (image.pixel(x, Y(1) - 2) & 0xFFFFFF) == 0xFFFFFF;
    const bool before = (image.pixel(x - 1, Y(1) - 2) & 0xFFFFFF) == 0xFFFFFF;
    if (white && !before) starts.push_back(x);
  }
  ASSERT_GE(starts.size(), 3u);
  const int gap = m_pane->painter->PlotRect().width() / 10;
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], gap);
}

TEST(LineStylePictures, OnePanePerStyleFromCompiledFormulas) {
  const auto bars = drawtest::SwingBars(40);
  const drawtest::CompiledFormula compiled(
      "PLAIN:MA(CLOSE,5)-100;ST:CLOSE-OPEN,STICK;CS:CLOSE-OPEN,COLORSTICK;VS:VOL/200,VOLSTICK;"
      "LS:CLOSE-OPEN,LINESTICK;CD:MA(CLOSE,3)-100,CROSSDOT;CI:MA(CLOSE,3)-100,CIRCLEDOT;"
      "PD:MA(CLOSE,3)-100,POINTDOT;D3:CLOSE-OPEN,DRAW3D;L3:MA(CLOSE,3)-100,LINEDRAW3D;",
      bars);
  ASSERT_EQ(compiled.Errors(), 0) << compiled.FirstError();
  struct Expected {
    const char* name;
    std::uint32_t bit;
  };
  const Expected expected[] = {{"PLAIN", 0},          {"ST", 0x1},   {"CS", 0x2},   {"VS", 0x4},  {"LS", 0x8},
                               {"CD", 0x10},          {"CI", 0x20},  {"PD", 0x40},  {"D3", 0x200}, {"L3", 0x8000}};
  QImage image(800, 500, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter qp(&image);
  charts::CChartDC dc(qp);
  int k = 0;
  for (const Expected& e : expected) {
    const drawtest::CompiledLine* line = compiled.Line(e.name);
    ASSERT_NE(line, nullptr) << e.name;
    EXPECT_EQ(line->style.style & 0xFFFF, e.bit) << e.name;
    const QRect rect((k % 2) * 400, (k / 2) * 100, 400, 100);
    drawtest::Pane pane(rect, -12, 12, 40, 7.0f);
    for (int i = 0; i < 40; ++i) pane.owner->upBars.push_back(bars[static_cast<std::size_t>(i)].close >= bars[static_cast<std::size_t>(i)].open);
    ASSERT_TRUE(pane.painter->BeginDraw(dc));
    pane.Draw(*line);
    qp.setPen(Qt::gray);
    qp.drawText(rect.left() + 4, rect.top() + 14, QString::fromLatin1(e.name));
    pane.painter->EndDraw();
    EXPECT_GT(drawtest::CountInk(image, pane.painter->PlotRect()), 30) << e.name;
    ++k;
  }
  qp.end();
  drawtest::SavePicture(image, "line-styles.png");
}

}  // namespace
