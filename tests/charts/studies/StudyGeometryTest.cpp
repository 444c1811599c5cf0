// The screen geometry of the studies: clipping a line to the drawing area and the visible part of
// a piece between two value points with its open ends.

#include <gtest/gtest.h>

#include <cmath>

#include "charts/studies/StudyLines.h"
#include "tests/charts/studies/StudyFixture.h"

namespace {

using charts::studies::CStudyLine;
using charts::studies::CStudySegment;

TEST(StudyGeometry, ALineIsClippedToTheRectangleEdgesInTheirOrder) {
  const QRect area(10, 10, 242, 200);
  struct Case {
    const char* name;
    QPoint a, b;
    int count;
    QPoint first, second;
  } cases[] = {
      {"horizontal inside", {0, 50}, {5, 50}, 2, {10, 50}, {252, 50}},
      {"horizontal below", {0, 300}, {5, 300}, 0, {}, {}},
      {"vertical inside", {60, 0}, {60, 5}, 2, {60, 10}, {60, 210}},
      {"vertical left of it", {5, 0}, {5, 9}, 0, {}, {}},
      {"steep, top and bottom", {100, 0}, {110, 300}, 2, {100, 10}, {107, 210}},
      {"through the bottom-left corner only", {10, 210}, {11, 211}, 1, {10, 210}, {10, 210}},
  };
  for (const Case& row : cases) {
    QPoint first, second;
    EXPECT_EQ(CStudyLine(row.a, row.b).ClipToRect(area, first, second), row.count) << row.name;
    if (row.count == 0) continue;
    EXPECT_EQ(first, row.first) << row.name;
    EXPECT_EQ(second, row.second) << row.name;
  }
  EXPECT_TRUE(CStudyLine({0, 0}, {0, 9}).IsVertical());
  EXPECT_FALSE(CStudyLine({0, 0}, {5, 5}).XAtY(3) != 3);
  EXPECT_FALSE(CStudyLine({0, 7}, {5, 7}).XAtY(3).has_value());
}

TEST(StudyGeometry, APieceShowsOnlyWhereItsAnchorsOrOpenEndsBringItIntoTheArea) {
  studytest::CStudyView view;
  // x = 10 + time, y = 210 - 20 * (value - 10) over (10, 10)-(252, 210).
  charts::studies::CDrawLSegment study(QRect(40, 60, 100, 50), view.figure.get());
  const double nan = std::nan("");
  constexpr std::uint32_t kLeft = charts::studies::kLeftOpen, kRight = charts::studies::kRightOpen;
  struct Case {
    const char* name;
    double t1, v1, t2, v2;
    std::uint32_t style;
    QPoint first, second;  // both null: empty
  } cases[] = {
      {"both inside", 20, 15, 100, 12, 0, {30, 110}, {110, 170}},
      {"both outside, crossing", 20, 25, 100, 5, 0, {}, {}},
      {"both outside, open both ways", 20, 25, 100, 5, kLeft | kRight, {50, 10}, {90, 210}},
      {"first outside", 20, 25, 100, 15, 0, {70, 10}, {110, 110}},
      {"horizontal, open to the left", 20, 15, 100, 15, kLeft, {10, 110}, {110, 110}},
      {"vertical, open upwards past the second", 50, 12, 50, 18, kRight, {60, 170}, {60, 10}},
      {"no such bar", 20, 15, 500, 15, 0, {}, {}},
      {"a value that is no number", 20, nan, 100, 15, kLeft | kRight, {}, {}},
  };
  for (const Case& row : cases) {
    const CStudySegment piece = study.MakeSegment(row.t1, row.v1, row.t2, row.v2, row.style);
    EXPECT_EQ(piece.First(), row.first) << row.name;
    EXPECT_EQ(piece.Second(), row.second) << row.name;
    EXPECT_EQ(piece.IsNull(), row.first.isNull() && row.second.isNull()) << row.name;
  }
}

}  // namespace

namespace {

TEST(StudyGeometry, ALevelLineStaysInsideTheFigureAndAGoldenStudyKeepsAWidth) {
  studytest::CStudyView view;
  charts::studies::CDrawLLevel level(QRect(50, 100, 100, 0), view.figure.get());
  // The figure ends at x 252 and the value label takes 60: the line ends at 182 at the most.
  struct Case {
    const char* name;
    QRect given, fitted;
  } cases[] = {
      {"towards the right edge", QRect(150, 100, 100, 0), QRect(82, 100, 100, 0)},
      {"left of the figure", QRect(-20, 100, 100, 0), QRect(10, 100, 100, 0)},
      {"collapsed", QRect(50, 100, 0, 0), QRect(50, 100, 100, 0)},
      {"inside", QRect(20, 100, 100, 0), QRect(20, 100, 100, 0)},
  };
  for (const Case& row : cases) {
    QRect rect = row.given;
    EXPECT_EQ(level.FitRect(rect), 1) << row.name;
    EXPECT_EQ(rect, row.fitted) << row.name;
  }
  // A move that would put both ends on one bar is refused.
  const charts::StudyAnchors before = level.GetLineAnchor();
  EXPECT_FALSE(level.SetRectInView(QRect(60, 120, 0, 0), &view));
  EXPECT_EQ(level.GetLineAnchor(), before);

  charts::studies::CDrawLGolden golden(QRect(100, 50, 0, 70), view.figure.get());
  ASSERT_EQ(golden.GetLineAnchor().firstTime, golden.GetLineAnchor().secondTime);
  const charts::studies::CStudySegment top = golden.CalcShape(1);
  EXPECT_EQ(golden.GetLineAnchor().secondTime, golden.GetLineAnchor().firstTime + 1.0);
  EXPECT_EQ(top.First(), QPoint(10, 50));
  EXPECT_EQ(top.Second(), QPoint(252, 50));
  // Level k + 3 lies at first value + ratio k x (second - first); 1.618 lies beyond the second.
  EXPECT_EQ(golden.CalcShape(4).First().y(), 50 + static_cast<int>(std::lround(0.382 * 70)));
  EXPECT_EQ(golden.CalcShape(7).First().y(), 50 + static_cast<int>(std::lround(1.618 * 70)));
  EXPECT_TRUE(golden.CalcShape(9).IsNull());
}

}  // namespace
