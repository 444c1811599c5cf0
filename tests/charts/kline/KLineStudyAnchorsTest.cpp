// The line-study coordinates of a K-line figure: bar dates as time coordinates, the x of a date
// left of the window, and the anchors kept on the bars while a study is dragged whole.

#include <gtest/gtest.h>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "tests/charts/figures/SegmentStudyFixture.h"
#include "tests/charts/kline/KLineTestBars.h"

namespace {

// Ten bars from 20240101 every other day, the window from bar 4, 20 units per bar from x 10.
class CStudyKLine : public charts::CDrawTechKLine {
 public:
  CStudyKLine() : charts::CDrawTechKLine(QRect(10, 10, 181, 100), QMargins(), -1, 1) {
    for (std::uint32_t at = 0; at < 10; ++at) series.AppendBar(charts::testbars::MakeBar(20240101 + 2 * at, 10, 12, 9, 11));
    SetKLineData(&series);
    SetTimeAxis(10);
    m_firstPoint = 4;
    SetAxisRange(20.0, 0.0);
  }
  void Select(charts::CLineStudy* study, int handle) {
    m_selectedStudy = study;
    m_selectedHandle = handle;
  }
  charts::CKLineData series;
};

TEST(KLineStudyAnchors, DatesAndIndexesMapBothWays) {
  CStudyKLine figure;
  struct Case {
    int index;
    int answer;
    std::uint32_t date;
  } byIndex[] = {{-1, 1, 20240101}, {0, 2, 20240101}, {3, 2, 20240107}, {9, 2, 20240119}, {10, 3, 20240119}};
  for (const Case& row : byIndex) {
    std::uint32_t date = 0;
    EXPECT_EQ(figure.IndexToDate(row.index, date), row.answer) << row.index;
    EXPECT_EQ(date, row.date) << row.index;
  }
  struct DateCase {
    std::uint32_t date;
    int answer;
    int index;
  } byDate[] = {{20231231, 1, 0}, {20240107, 1, 3}, {20240108, 1, 4}, {20240120, 0, -1}};
  for (const DateCase& row : byDate) {
    int index = -1;
    EXPECT_EQ(figure.DateToIndex(row.date, index), row.answer) << row.date;
    EXPECT_EQ(index, row.index) << row.date;
  }
  // The studies ask the same through the figure's own interface.
  const charts::CZQMinuteFigure& asked = figure;
  EXPECT_EQ(asked.IndexFromDate(20240108), 4);
  EXPECT_EQ(asked.IndexFromDate(20240120), std::nullopt);
  EXPECT_EQ(asked.BarDate(10), 20240119u);
  EXPECT_EQ(asked.StudyBars().size(), 10u);
  charts::CDrawTechKLine empty;
  std::uint32_t date = 0;
  EXPECT_EQ(empty.IndexToDate(2, date), 0);
  EXPECT_EQ(static_cast<const charts::CZQMinuteFigure&>(empty).BarDate(2), std::nullopt);
}

TEST(KLineStudyAnchors, AnAnchorLeftOfTheWindowGetsAPixelPositionLeftOfTheData) {
  CStudyKLine figure;
  // Bar 4 is the first visible one at x 10 + 4 * 20; bar 1 lies three bars to its left.
  const QPoint start = figure.AnchorToPoint(20240109, 10.0);
  EXPECT_EQ(start, QPoint(90, 60));
  EXPECT_EQ(figure.AnchorToPoint(20240103, 10.0).x(), 90 - 3 * 20);
  EXPECT_EQ(figure.AnchorToPoint(20240201, 10.0).x(), charts::kUnplacedCoordinate);
  // The date under an x is that of its bar, clamped to the first and last bars.
  EXPECT_EQ(figure.TimeAtX(90), 20240109.0);
  EXPECT_EQ(figure.TimeAtX(-500), 20240101.0);
  EXPECT_EQ(figure.TimeAtX(5000), 20240119.0);
  const charts::StudyAnchors anchors = figure.RectToAnchors(QRect(90, 60, 40, -20));
  EXPECT_EQ(anchors, (charts::StudyAnchors{20240109, 10.0, 20240113, 14.0}));
  EXPECT_EQ(figure.AnchorsToRect(anchors), QRect(90, 60, 40, -20));
  figure.SetAxisRange(10.0, 10.0);
  EXPECT_EQ(figure.AnchorToPoint(20240109, 10.0), QPoint(-1, -1));
}

TEST(KLineStudyAnchors, AWholeStudyDraggedPastTheBarsStopsAtTheFirstOrLastBar) {
  CStudyKLine figure;
  studyfixture::CSegmentStudy study(QRect(), &figure);
  const charts::StudyAnchors previous{20240105, 10, 20240111, 12};
  struct Case {
    const char* name;
    int handle;
    charts::StudyAnchors converted;
    int answer;
    charts::StudyAnchors kept;
  } cases[] = {
      {"a handle is not clamped", 2, {20240101, 10, 20240107, 12}, 0, {20240101, 10, 20240107, 12}},
      {"at the first bar", -1, {20240101, 10, 20240107, 12}, 1, {20240101, 10, 20240111, 12}},
      {"inside", -1, {20240103, 10, 20240109, 12}, 0, {20240103, 10, 20240109, 12}},
      {"at the last bar", -1, {20240113, 10, 20240119, 12}, 2, {20240105, 10, 20240119, 12}},
  };
  for (const Case& row : cases) {
    figure.Select(&study, row.handle);
    charts::StudyAnchors out = row.converted;
    EXPECT_EQ(figure.ClampAnchorDates(out, previous), row.answer) << row.name;
    EXPECT_EQ(out, row.kept) << row.name;
  }
  figure.Select(nullptr, 0);
}

}  // namespace
