// The studies that count bars or fit their closes: cycle and Fibonacci time lines, and the
// regression line, band and channel, on a figure whose bar dates are its point numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "charts/studies/StudyRegression.h"
#include "charts/studies/StudyTimeLines.h"
#include "tests/charts/studies/StudyFixture.h"

namespace {

using charts::StudyAnchors;
using charts::studies::RegressionLines;

marketdata::DayRecord Bar(std::uint32_t date, std::int32_t close, std::int32_t high, std::int32_t low) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.open = close;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  return bar;
}

// A figure of 241 bars dated 0 .. 240, one per point, closes 15.
class CBarFigure : public studytest::CTestFigure {
 public:
  using studytest::CTestFigure::CTestFigure;
  std::span<const marketdata::DayRecord> StudyBars() const override { return bars; }
  std::optional<int> IndexFromDate(std::uint32_t date) const override {
    const auto found = std::lower_bound(bars.begin(), bars.end(), date,
                                        [](const marketdata::DayRecord& bar, std::uint32_t key) { return bar.date < key; });
    if (found == bars.end()) return std::nullopt;
    return static_cast<int>(found - bars.begin());
  }
  std::optional<std::uint32_t> BarDate(int index) const override {
    if (bars.empty()) return std::nullopt;
    return bars[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(bars.size()) - 1))].date;
  }
  std::vector<marketdata::DayRecord> bars;
};

CBarFigure* ShowBarFigure(studytest::CStudyView& view) {
  auto figure = studytest::MakeFigure<CBarFigure>(&view);
  for (std::uint32_t date = 0; date < 241; ++date) figure->bars.push_back(Bar(date, 15, 16, 14));
  CBarFigure* shown = figure.get();
  view.UseFigure(std::move(figure));
  return shown;
}

struct CycleProbe : charts::studies::CDrawLCycle {
  using charts::studies::CDrawLCycle::CDrawLCycle;
  using charts::studies::CDrawLCycle::LabelOf;
};
struct FibonacciProbe : charts::studies::CDrawLFibonacci {
  using charts::studies::CDrawLFibonacci::CDrawLFibonacci;
  using charts::studies::CDrawLFibonacci::LabelOf;
};

// The x of each piece from 1 to the handle count; -1 for an empty piece.
std::vector<int> PieceColumns(charts::studies::CDrawLBase& study) {
  std::vector<int> columns;
  for (int piece = 1; piece <= study.GetHandleCount(); ++piece) {
    const charts::studies::CStudySegment segment = study.CalcShape(piece);
    columns.push_back(segment.IsNull() ? -1 : segment.First().x());
  }
  return columns;
}

TEST(StudyTimeLines, CycleLinesStandAtWholeCyclesAndStopOnTheLastBar) {
  studytest::CStudyView view;
  CBarFigure* figure = ShowBarFigure(view);
  CycleProbe cycle(QRect(), figure);
  EXPECT_EQ(cycle.GetStyle() & 0x3000, 0x3000u);
  EXPECT_EQ(cycle.GetHandleCount(), 12);
  EXPECT_EQ(cycle.GetPieceCount(), 2);
  // Anchors on bars 10 and 15 (x 20 and 25): lines 0, 5, ..., 55 bars after the first.
  cycle.SetAnchors({10, 18, 15, 12});
  std::vector<int> expected;
  for (int k = 0; k < 12; ++k) expected.push_back(20 + 5 * k);
  EXPECT_EQ(PieceColumns(cycle), expected);
  // With the default open ends a line runs over the whole height of the data area.
  const charts::studies::CStudySegment third = cycle.CalcShape(3);
  EXPECT_EQ(std::abs(third.Second().y() - third.First().y()), figure->GetPainterRect().height());
  EXPECT_EQ(cycle.LabelOf(2, 10, 15), 5);
  EXPECT_EQ(cycle.LabelOf(2, 15, 10), 5);
  EXPECT_FALSE(cycle.LabelOf(3, 10, 15));
  // Lines past the last bar all stand on it.
  cycle.SetAnchors({230, 18, 235, 12});
  const std::vector<int> late = PieceColumns(cycle);
  EXPECT_EQ(late[2], 250);
  EXPECT_TRUE(std::all_of(late.begin() + 2, late.end(), [](int x) { return x == 250; }));
  // A list entry far beyond any bar stays on the last bar; a date the figure lacks gives no lines.
  charts::studies::FractionList huge{};
  huge.fill(1.0e300);
  cycle.SetFractions(huge);
  EXPECT_EQ(PieceColumns(cycle)[5], 250);
  cycle.SetAnchors({500, 18, 505, 12});
  EXPECT_EQ(PieceColumns(cycle)[4], -1);
  // Handles 3 and up have no point.
  EXPECT_EQ(cycle.GetHandle(3), QPoint(-1, -1));
}

TEST(StudyTimeLines, FibonacciLinesCountBarsFromTheFirstAnchorAndItsHandlesMoveOnlyUpAndDown) {
  studytest::CStudyView view;
  studytest::ScopedTools tools;
  CBarFigure* figure = ShowBarFigure(view);
  // Drawn from bar 50 to bar 57: a paint puts the second anchor on bar 51.
  view.Draw(30094, {60, 50}, {67, 150});
  ASSERT_EQ(figure->Studies().size(), 1u);
  auto* study = dynamic_cast<charts::studies::CDrawLFibonacci*>(figure->Studies().front().get());
  ASSERT_NE(study, nullptr);
  view.Picture();
  EXPECT_EQ(study->GetLineAnchor().firstTime, 50);
  EXPECT_EQ(study->GetLineAnchor().secondTime, 51);
  std::vector<int> expected;
  for (int bars : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144}) expected.push_back(60 + bars);
  EXPECT_EQ(PieceColumns(*study), expected);
  FibonacciProbe probe(QRect(), figure);
  EXPECT_FALSE(probe.LabelOf(2, 0, 1));
  EXPECT_EQ(probe.LabelOf(3, 0, 1), 2);
  EXPECT_EQ(probe.LabelOf(12, 0, 1), 144);
  // Handle 2 dragged anywhere keeps its bar and takes the height.
  const StudyAnchors before = study->GetLineAnchor();
  EXPECT_EQ(study->MoveHandle(2, {200, 40}, &view), 1);
  EXPECT_EQ(study->GetLineAnchor().firstTime, before.firstTime);
  EXPECT_EQ(study->GetLineAnchor().secondTime, 51);
  EXPECT_DOUBLE_EQ(study->GetLineAnchor().secondValue, 18.5);
  EXPECT_EQ(study->MoveHandle(1, {5, 190}, &view), 1);
  EXPECT_EQ(study->GetLineAnchor().firstTime, 50);
  EXPECT_EQ(study->MoveHandle(5, {5, 190}, &view), 0);
}

struct FitCase {
  const char* name;
  std::vector<marketdata::DayRecord> bars;
  std::optional<int> first, second;
  bool band;
  bool fitted;
  StudyAnchors record;  // after the fit, from {first bar date, 0, second bar date, 0}
  RegressionLines lines;
};

TEST(StudyRegression, LeastSquaresFitAndTheBandsDeviations) {
  const std::vector<marketdata::DayRecord> rising{Bar(1, 10, 11, 9), Bar(2, 12, 13, 9), Bar(3, 14, 19, 13), Bar(4, 16, 17, 15)};
  const std::vector<marketdata::DayRecord> flat{Bar(1, 15, 17, 14), Bar(2, 15, 19, 11), Bar(3, 15, 16, 13)};
  const FitCase cases[] = {
      {"a rising line", rising, 0, 3, false, true, {1, 10, 4, 16}, {{1, 10, 4, 16}, 0, 0, {}, {}}},
      {"a band through the highest high and lowest low", rising, 0, 3, true, true, {1, 15, 4, 13},
       {{1, 10, 4, 16}, 5, 3, {1, 15, 4, 21}, {1, 7, 4, 13}}},
      {"two adjacent bars", rising, 1, 2, false, true, {2, 12, 3, 14}, {{2, 12, 3, 14}, 0, 0, {}, {}}},
      {"equal closes", flat, 0, 2, true, true, {1, 19, 3, 11}, {{1, 15, 3, 15}, 4, 4, {1, 19, 3, 19}, {1, 11, 3, 11}}},
      {"one bar", rising, 2, 2, true, false, {3, 0, 3, 0}, {}},
      {"second anchor first", rising, 3, 1, true, false, {4, 0, 4, 0}, {}},
      {"second date past the bars", rising, 1, std::nullopt, true, false, {2, 0, 2, 0}, {}},
      {"no bars", {}, 0, 3, true, false, {1, 0, 4, 0}, {}},
  };
  for (const FitCase& row : cases) {
    const double firstDate = row.first && !row.bars.empty() ? row.bars[static_cast<std::size_t>(*row.first)].date : 1;
    const double secondDate = row.second && !row.bars.empty() ? row.bars[static_cast<std::size_t>(*row.second)].date
                                                              : (row.bars.empty() ? 4 : 9);
    StudyAnchors record{firstDate, 0, secondDate, 0};
    RegressionLines lines;
    EXPECT_EQ(charts::studies::FitRegression(row.bars, row.first, row.second, record, lines, row.band), row.fitted)
        << row.name;
    EXPECT_EQ(record, row.record) << row.name;
    EXPECT_EQ(lines.line, row.lines.line) << row.name;
    EXPECT_DOUBLE_EQ(lines.upperDeviation, row.lines.upperDeviation) << row.name;
    EXPECT_DOUBLE_EQ(lines.lowerDeviation, row.lines.lowerDeviation) << row.name;
    EXPECT_EQ(lines.upper, row.lines.upper) << row.name;
    EXPECT_EQ(lines.lower, row.lines.lower) << row.name;
  }
}

TEST(StudyRegression, DrawingRefitsAndTheChannelRunsItsOuterLinesOn) {
  studytest::CStudyView view;
  studytest::ScopedTools tools;
  CBarFigure* figure = ShowBarFigure(view);
  for (std::size_t at = 0; at < figure->bars.size(); ++at) {
    const std::int32_t close = 12 + static_cast<std::int32_t>(at % 5);
    figure->bars[at] = Bar(static_cast<std::uint32_t>(at), close, close + 1, close - 2);
  }
  // Drawn from bar 20 to bar 120 at any height: the anchors take the band's corners.
  view.Draw(30092, {30, 30}, {130, 190});
  ASSERT_EQ(figure->Studies().size(), 1u);
  auto* channel = dynamic_cast<charts::studies::CDrawLRegChannel*>(figure->Studies().front().get());
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->GetStyle() & 0x3000, 0x2000u);
  StudyAnchors record{20, 0, 120, 0};
  RegressionLines expected;
  ASSERT_TRUE(charts::studies::FitRegression(figure->bars, 20, 120, record, expected, true));
  EXPECT_EQ(channel->GetLineAnchor(), record);
  EXPECT_EQ(channel->Lines().upper, expected.upper);
  EXPECT_EQ(channel->Lines().lower, expected.lower);
  // The regression line ends at its anchors, the outer lines run on to the right edge.
  const QRect area = figure->GetPainterRect();
  EXPECT_EQ(channel->CalcShape(1).Second().x(), 130);
  EXPECT_EQ(channel->CalcShape(2).Second().x(), area.x() + area.width());
  EXPECT_EQ(channel->CalcShape(3).Second().x(), area.x() + area.width());
  EXPECT_EQ(channel->GetPieceCount(), 2);
  // Handle 1 on the fitted line's first end; moving it refits from the new bar.
  EXPECT_EQ(channel->GetHandle(1), channel->CalcShape(1).First());
  EXPECT_EQ(channel->MoveHandle(1, {50, 100}, &view), 1);
  StudyAnchors moved{40, 0, 120, 0};
  ASSERT_TRUE(charts::studies::FitRegression(figure->bars, 40, 120, moved, expected, true));
  EXPECT_EQ(channel->GetLineAnchor(), moved);
}

TEST(StudyRegression, AFigureWithoutBarsNeverRefits) {
  studytest::CStudyView view;
  charts::studies::CDrawLRegBand band(QRect(40, 60, 100, 50), view.figure.get());
  const RegressionLines before = band.Lines();
  const StudyAnchors anchors = band.GetLineAnchor();
  band.Recalculate();
  EXPECT_EQ(band.GetLineAnchor(), anchors);
  EXPECT_EQ(band.Lines().line, before.line);
  EXPECT_EQ(band.Lines().line, anchors);
}

}  // namespace
