// Value and pixel mappings, margins, tips, hit tests and the highlight of the indicator painter.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/charts/painter/PainterFixture.h"

namespace {

using charts::CIndicatorPainter;
using paintertest::FakeOwner;
using paintertest::MakePainter;

constexpr double kInvalid = 2147483647.0;

TEST(PainterMappingTest, ValueToYCoversSpansKindsAndPlotHeights) {
  struct Case {
    const char* name;
    int kind;
    double min, max, value;
    int plotHeight;
    double expected;
  };
  const Case cases[] = {
      {"linear", 0, 10, 20, 15, 100, 50},
      {"linear at the bottom", 1, 10, 20, 10, 100, 0},
      {"span 0", 0, 10, 10, 10.25, 100, 25.5},
      {"span 0 with an invalid minimum", 0, kInvalid, kInvalid, 0.25, 100, 25.5},
      {"log10", 4, 10, 1000, 100, 100, 50},
      {"ln", 5, 1, std::exp(2.0), std::exp(1.0), 100, 50},
      {"log10 span 0", 4, 10, 10, 100, 100, 100.5},
      {"log10 span 0 with an invalid minimum", 4, kInvalid, kInvalid, 10, 100, 100.5},
      {"zero-height plot", 0, 10, 20, 15, 0, 0},
      {"zero-height plot, span 0", 0, 10, 10, 15, 0, 0.5},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 200, 200));
    painter->SetMargins(0, 0, 0, 0);
    painter->SetRect(QRect(0, 0, 200, c.plotHeight));
    painter->SetScaleKind(c.kind);
    painter->SetScale(c.min, c.max, 0, 1, 2);
    EXPECT_NEAR(painter->ValueToY(c.value), c.expected, 1e-9) << c.name;
  }
}

TEST(PainterMappingTest, MapPointScalesWorldUnitsAndClampsY) {
  struct Case {
    const char* name;
    QRect figure;
    double x, y;
    QPoint expected;
  };
  // Margins 0: the plot is the figure rectangle; world (0, 0) .. (100, 50).
  const Case cases[] = {
      {"inside", QRect(0, 0, 200, 100), 50, 25, QPoint(100, 50)},
      {"above the plot", QRect(0, 0, 200, 100), 10, 60, QPoint(20, 1)},
      {"below the plot", QRect(0, 0, 200, 100), 10, -5, QPoint(20, 99)},
      {"x is not clamped", QRect(0, 0, 200, 100), 150, 25, QPoint(300, 50)},
      {"zero-width plot", QRect(0, 0, 0, 100), 50, 25, QPoint(0, 50)},
      {"zero-height plot", QRect(0, 0, 200, 0), 50, 25, QPoint(100, 1)},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, c.figure);
    painter->SetMargins(0, 0, 0, 0);
    painter->SetWorldRange(0, 0, 100, 50);
    painter->SetRect(c.figure);
    EXPECT_EQ(painter->MapPoint(c.x, c.y), c.expected) << c.name;
  }
}

TEST(PainterMappingTest, YToValueTextWritesTheValueUnderTheCursor) {
  struct Case {
    const char* name;
    int kind;
    int divisor;
    int plotHeight;
    QPoint point;
    int result;
    const char* text;
  };
  // Range 10 .. 20 over a plot from y 0 to 100, two decimals; the owner labels no values
  // (kind flag 1), so no unit applies.
  const Case cases[] = {
      {"middle", 0, 1, 100, QPoint(5, 50), 1, "15.00"},
      {"top", 0, 1, 100, QPoint(5, 0), 1, "20.00"},
      {"divided", 0, 10, 100, QPoint(5, 50), 1, "1.50"},
      {"below the plot", 0, 1, 100, QPoint(5, 101), 0, ""},
      {"zero divisor", 0, 0, 100, QPoint(5, 50), 0, ""},
      {"zero-height plot", 0, 1, 0, QPoint(5, 0), 0, ""},
      {"above the range", 0, 1, 100, QPoint(5, -10), 0, ""},
      {"log10 middle", 4, 1, 100, QPoint(5, 50), 1, "14.14"},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 200, c.plotHeight));
    owner->kindFlags = 1;
    painter->SetMargins(0, 0, 0, 0);
    painter->SetRect(QRect(0, 0, 200, c.plotHeight));
    painter->SetScaleKind(c.kind);
    painter->SetScale(10, 20, 0, c.divisor, 2);
    charts::ChartTipInfo tip;
    tip.valueText = "the tip's own text";
    tip.cursorValueText = "old";
    EXPECT_EQ(painter->YToValueText(&tip, c.point), c.result) << c.name;
    EXPECT_EQ(tip.cursorValueText, c.text) << c.name;
    // The value under the cursor has a text of its own: the tip's text stays.
    EXPECT_EQ(tip.valueText, "the tip's own text") << c.name;
  }
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 200, 100));
  EXPECT_EQ(painter->YToValueText(nullptr, QPoint(5, 5)), 0);
}

TEST(PainterMappingTest, CalcMarginsFollowsTheStateBitsAndKindFlags) {
  struct Case {
    const char* name;
    std::uint32_t set, clear;
    std::uint16_t flags;
    charts::PainterMargins expected;
    int lineHeight;
  };
  // Bands: left 66 (line height 45), top 20, right 50, bottom 23; top margin preset to 7.
  const Case cases[] = {
      {"after construction", 0, 0, 0, {66, 0, 70, 0}, 48},
      {"labelled pane: right margin 70", 0x40000, 0, 0, {66, 0, 70, 0}, 48},
      {"unlabelled pane: right band", 0, 0, 1, {66, 0, 50, 0}, 46},
      {"title band and bottom", 0x80100, 0, 0, {66, 20, 70, 24}, 48},
      {"fixed top margin", 0x20100, 0, 0, {66, 7, 70, 0}, 48},
      {"no left or right", 0, 0x50000, 0, {0, 0, 0, 0}, 48},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 300, 200));
    painter->SetStateBits(0x20000);
    painter->SetMargins(0, 7, 0, 0);
    painter->ClearStateBits(0x20000);
    painter->SetStateBits(c.set);
    painter->ClearStateBits(c.clear);
    std::int32_t lineHeight = 0;
    const charts::PainterMargins m = painter->CalcMargins(lineHeight, c.flags, nullptr);
    EXPECT_EQ(m.left, c.expected.left) << c.name;
    EXPECT_EQ(m.top, c.expected.top) << c.name;
    EXPECT_EQ(m.right, c.expected.right) << c.name;
    EXPECT_EQ(m.bottom, c.expected.bottom) << c.name;
    EXPECT_EQ(lineHeight, c.lineHeight) << c.name;
    painter->SetRect(QRect(0, 0, 300, 200));
    EXPECT_EQ(painter->PlotRect().left(), c.expected.left) << c.name;
    EXPECT_EQ(painter->PlotRect().width(), 300 - c.expected.left - c.expected.right) << c.name;
  }
}

TEST(PainterMappingTest, HitTestFindsSegmentsWhereTheyAreDrawn) {
  struct Case {
    const char* name;
    std::uint32_t style;
    QRect rect;  // first end at the top-left corner, second end at the bottom-right corner
    QPoint point;
    int result;
  };
  const QRect falling(QPoint(10, 10), QPoint(110, 60));
  const QRect rising(QPoint(10, 60), QPoint(110, 10));
  const Case cases[] = {
      {"1 px from an end", 0, falling, QPoint(11, 11), 1},
      {"1 px from the other end", 0, falling, QPoint(109, 61), 1},
      {"7 px above the line", 0, falling, QPoint(60, 28), 1},
      {"8 px above the line", 0, falling, QPoint(60, 27), 0},
      {"7 px below the line", 0, falling, QPoint(60, 42), 1},
      {"left of the segment", 0, falling, QPoint(5, 10), 0},
      {"rising segment on its line", 0, rising, QPoint(60, 35), 1},
      {"rising segment, mirrored point", 0, rising, QPoint(30, 20), 0},
      {"rising segment near its lower end", 0, rising, QPoint(20, 55), 1},
      {"vertical segment", 0, QRect(QPoint(40, 60), QPoint(40, 10)), QPoint(40, 30), 1},
      {"vertical segment beside", 0, QRect(QPoint(40, 60), QPoint(40, 10)), QPoint(41, 30), 0},
      {"dots are not testable", 0x10, falling, QPoint(11, 11), 2},
      {"stick area inside", 0x4, falling, QPoint(109, 59), 1},
      {"stick area right edge excluded", 0x4, falling, QPoint(110, 30), 0},
      {"stick area of a rising rectangle", 0x80, rising, QPoint(30, 20), 1},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 300, 200));
    EXPECT_EQ(painter->HitTest(c.style, c.point, c.rect, 0), c.result) << c.name;
  }
}

TEST(PainterMappingTest, HitTestOfMarksRecordsTheModeBit) {
  struct Case {
    const char* name;
    std::uint32_t mode;
    int count;
    std::uint32_t style;
    QPoint point;
    int result;
    std::vector<std::uint32_t> hits;
  };
  const QRect mark(QPoint(10, 10), QPoint(30, 30));
  const Case cases[] = {
      {"mode 2, band below", 2, 0, 0x40000, QPoint(20, 40), 1, {0x20000000}},
      {"mode 2, inside the mark", 2, 0, 0x40000, QPoint(20, 20), 0, {}},
      {"mode 4, last bar: band above", 4, 1, 0x40000, QPoint(20, 0), 1, {0x80000000}},
      {"mode 4, other bars: the mark", 4, 9, 0x40000, QPoint(20, 20), 1, {0x80000000}},
      {"mode 8 without recording", 8, 0, 0x44000, QPoint(20, 46), 1, {}},
      {"no mode", 0, 0, 0x40000, QPoint(20, 20), 0, {}},
  };
  for (const Case& c : cases) {
    FakeOwner* owner = nullptr;
    auto painter = MakePainter(owner, QRect(0, 0, 300, 200));
    owner->modeBits = c.mode;
    owner->dataCount = c.count;
    EXPECT_EQ(painter->HitTest(c.style, c.point, mark, 0), c.result) << c.name;
    EXPECT_EQ(owner->hits, c.hits) << c.name;
  }
}

TEST(PainterMappingTest, ScalesHighlightAndValueTexts) {
  FakeOwner* owner = nullptr;
  auto painter = MakePainter(owner, QRect(0, 0, 300, 200));
  painter->SetScale(1, 2, 5, 100, 3);
  painter->SetScale(3, 4, -1, -1, -1);
  painter->SetScale(3, 4, kInvalid, -1, -1);
  EXPECT_EQ(painter->Min(), 3);
  EXPECT_EQ(painter->Max(), 4);
  charts::ChartTipInfo tip;
  painter->SetMargins(0, 0, 0, 0);
  owner->kindFlags = 1;
  painter->SetRect(QRect(0, 0, 300, 100));
  ASSERT_EQ(painter->YToValueText(&tip, QPoint(0, 0)), 1);
  EXPECT_EQ(tip.cursorValueText, "0.040");  // divisor 100 and decimals 3 were kept

  // A highlight of mode 1 replaces only an existing rectangle; mode 0 sets it and the state bit.
  painter->SetHighlight(QRect(1, 1, 10, 10), 1);
  EXPECT_TRUE(painter->GetHighlightRect().isEmpty());
  painter->SetHighlight(QRect(1, 1, 10, 10), 0);
  EXPECT_EQ(painter->GetHighlightRect(), QRect(1, 1, 10, 10));
  EXPECT_EQ(painter->GetHighlightEdge(), QRect(QPoint(1, 1), QPoint(1, 10)));
  painter->SetHighlight(QRect(2, 2, 5, 5), 1);
  EXPECT_EQ(painter->GetHighlightRect(), QRect(2, 2, 5, 5));
  painter->ClearHighlight();
  EXPECT_TRUE(painter->GetHighlightRect().isEmpty());
  EXPECT_TRUE(painter->GetHighlightEdge().isEmpty());

  struct Format {
    int decimals;
    double value;
    const char* text;
  } formats[] = {{2, 1.005, "1.00"}, {0, 12.6, "13"}, {3, -0.5, "-0.500"}, {2, -0.0004, "0.00"}, {0, -0.3, "0"}, {2, -0.005, "-0.01"}};
  for (const Format& f : formats) EXPECT_EQ(CIndicatorPainter::FormatValue(f.decimals, f.value), f.text);
  EXPECT_EQ(CIndicatorPainter::GetUnitCaption(100), "x百");
  EXPECT_EQ(CIndicatorPainter::GetUnitCaption(1000000000), "x10亿");
  EXPECT_EQ(CIndicatorPainter::GetUnitCaption(12345), "越界");
  EXPECT_FLOAT_EQ(CIndicatorPainter::PowInt(2.0f, 10), 1024.0f);
  EXPECT_FLOAT_EQ(CIndicatorPainter::PowInt(2.0f, -2), 0.25f);
  EXPECT_FALSE(CIndicatorPainter::IsValid(kInvalid));
  EXPECT_FALSE(CIndicatorPainter::IsValid(-2147483648.0));
  EXPECT_TRUE(CIndicatorPainter::IsValid(0));
}

}  // namespace
