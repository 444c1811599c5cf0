// Time-series figures: point and value mapping, line studies made by the tools, copied and
// deleted, and the drawn-lines file of the main price figure.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <cstring>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "tests/charts/figures/SegmentStudyFixture.h"
#include "tests/support/TestFolder.h"
#include "views/CZQView.h"

namespace {

using charts::CZQMinuteFigure;
using studyfixture::CSegmentStudy;

// A view whose logical and device units coincide, noting its redraws.
class CFigureTestView : public views::CZQView {
 public:
  void RedrawRect(const QRect& rect) override { ++redraws; }
  void InvalidateObject(views::CViewObject*) override { ++redraws; }
  int redraws = 0;
};

// A figure that can trade on the chart.
class CTradingFigure : public CZQMinuteFigure {
 public:
  using CZQMinuteFigure::CZQMinuteFigure;
  bool CanTradeOnChart() const override { return true; }
};

// A cut that shows bars of one period.
class CPeriodCut : public charts::CZQDrawObj {
 public:
  CPeriodCut(std::uint16_t kind, std::int32_t value) : kind(kind), value(value) {}
  bool GetPeriodKey(std::uint16_t& outKind, std::int32_t& outValue) const override {
    outKind = kind;
    outValue = value;
    return true;
  }
  std::uint16_t kind;
  std::int32_t value;
};

foundation::CStockRecord Stock(const char* code) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, code));
  return stock;
}

// A figure over (10, 0)-(252, 200) with 241 points one unit apart from x 10.
template <typename Figure = CZQMinuteFigure>
std::unique_ptr<Figure> MakeFigure(CFigureTestView& view) {
  auto figure = std::make_unique<Figure>(QRect(10, 0, 242, 200), QMargins());
  std::vector<charts::PointRecord> points;
  std::vector<float> values;
  for (int index = 0; index < 241; ++index) {
    points.push_back({static_cast<float>(10 + index), index});
    values.push_back(static_cast<float>(index) / 10);
  }
  figure->SetPoints(std::move(points), std::move(values));
  figure->SetAxisRange(20.0, 10.0);
  figure->SetView(&view);
  return figure;
}

std::string ReadAll(const std::string& path) { return testsupport::ReadFile(path); }

TEST(MinuteFigure, PointsAndValuesMapBothWays) {
  CFigureTestView view;
  auto figure = MakeFigure(view);
  const std::vector<std::pair<int, int>> byStep = {{10, 0}, {12, 2}, {250, 240}, {9, -1}, {-100, -1}};
  for (const auto& [x, index] : byStep) EXPECT_EQ(figure->PointFromPosition(x, 50, false), index) << x;
  EXPECT_EQ(figure->PointFromPosition(12, 50, true), 2);
  EXPECT_EQ(figure->PointFromPosition(12, 250, true), -1);
  EXPECT_EQ(figure->GetPointX(-1), -1);
  EXPECT_EQ(figure->GetPointX(241), -1);
  EXPECT_EQ(figure->GetPointX(5), 15);
  EXPECT_EQ(figure->GetPointValue(figure->LastPoint() + 1), charts::kInvalidValue);
  EXPECT_FLOAT_EQ(figure->GetPointValue(20), 2.0f);
  const QPoint at = figure->PointOfValue(30, 15.0);
  EXPECT_EQ(at.y(), 100);
  EXPECT_EQ(at.x(), 40);
  double value = 0;
  EXPECT_EQ(figure->ValueAtPoint(value, at.x(), at.y()), 30);
  EXPECT_DOUBLE_EQ(value, 15.0);
  figure->SetAxisRange(10.0, 10.0);
  EXPECT_EQ(figure->PointOfValue(30, 15.0).y(), -1);
}

TEST(MinuteFigure, RangeHelpersSkipTheInvalidValueAndGiveTheirStartForAnEmptyRange) {
  const std::int32_t values[] = {5, charts::kInvalidValue, -3, 12, 7};
  struct Case {
    int from, to;
    std::int32_t max, min;
  } cases[] = {{0, 5, 12, -3}, {1, 2, -100, 100}, {3, 3, -100, 100}, {4, 5, 7, 7}};
  const double formulaValues[] = {5.5, static_cast<double>(charts::kInvalidValue), -3.0, 12.25, 7.0};
  for (const Case& row : cases) {
    std::int32_t low = 100;
    EXPECT_EQ(CZQMinuteFigure::MaxMinOfInts(values, row.from, row.to, -100, low), row.max) << row.from;
    EXPECT_EQ(low, row.min) << row.from;
    double tracked = 100.0;
    EXPECT_EQ(CZQMinuteFigure::MaxOfIntsTrackMin(values, row.from, row.to, -100, tracked), row.max) << row.from;
    EXPECT_DOUBLE_EQ(tracked, row.min) << row.from;
  }
  EXPECT_DOUBLE_EQ(CZQMinuteFigure::MaxOfValues(formulaValues, 0, 5, -100.0), 12.25);
  EXPECT_DOUBLE_EQ(CZQMinuteFigure::MaxOfValues(formulaValues, 1, 2, -100.0), -100.0);
  // A range that runs past the values reads none of what lies beyond.
  EXPECT_DOUBLE_EQ(CZQMinuteFigure::MaxOfValues(formulaValues, 4, 50, -100.0), 7.0);
  double beyond = 100.0;
  EXPECT_EQ(CZQMinuteFigure::MaxOfIntsTrackMin(values, -3, 50, -100, beyond), 12);
  EXPECT_DOUBLE_EQ(beyond, -3.0);
  EXPECT_EQ(CZQMinuteFigure::MaxAbsDeviation(values, 0, 5, 6, true), 9);
  EXPECT_EQ(CZQMinuteFigure::MaxAbsDeviation(values, 0, 5, 6, false), 6);
  // Minute records: the price is the first field of 10 bytes; zero and negative prices are no data.
  std::vector<std::byte> records(30);
  const std::int32_t prices[] = {1000, 0, 1300};
  for (int at = 0; at < 3; ++at) std::memcpy(records.data() + at * 10, &prices[at], 4);
  EXPECT_EQ(CZQMinuteFigure::MaxAbsDeviationOfRecords(records, 0, 9, 1100, true), 200);
  EXPECT_EQ(CZQMinuteFigure::MaxAbsDeviationOfRecords(records, 0, 2, 1100, false), 0);
  // Bars without a date are skipped; indexes past the bars too.
  CFigureTestView view;
  auto figure = MakeFigure(view);
  std::vector<marketdata::DayRecord> bars(3);
  bars[0] = {20240102, 10, 15, 8, 12, 100, 1000, 0, 0, 0};
  bars[1] = {0, 99, 99, 1, 99, 1, 1, 0, 0, 0};
  bars[2] = {20240103, 12, 18, 11, 17, 200, 3000, 0, 0, 0};
  std::int64_t low = 1000;
  EXPECT_EQ(figure->MaxMinOfBars(2, bars, 0, 10, 0, low), 18);
  EXPECT_EQ(low, 15);
  double sum = 0;
  figure->SumOfBars(6, bars, 0, 3, sum);
  EXPECT_DOUBLE_EQ(sum, 4000.0);
}

TEST(MinuteFigure, ZoomStepsAreClampedToTheTables) {
  EXPECT_EQ(charts::GetKLineZoomStepCount(0), 17);
  EXPECT_EQ(charts::GetKLineZoomStepCount(1), 17);
  const std::vector<std::pair<int, int>> cases = {{-3, 0}, {0, 0}, {9, 9}, {16, 16}, {17, 16}, {40, 16}};
  for (const auto& [step, clamped] : cases) EXPECT_EQ(charts::ClampKLineZoomStep(step), clamped) << step;
}

TEST(MinuteFigure, APressWithAToolMakesTheStudyOfThatTool) {
  studyfixture::ScopedSegmentMaker maker;
  struct Case {
    const char* name;
    int tool;
    QPoint press;
    int result;
    QRect rect;  // of the new study; null for none
    int handle;
  } cases[] = {
      {"segment", 30084, {200, 150}, charts::kWholeHandle, QRect(200, 150, 100, 100), 2},
      {"level near the right edge", 30101, {202, 120}, charts::kWholeHandle, QRect(102, 120, 100, 0), 1},
      {"level with room", 30101, {50, 120}, charts::kWholeHandle, QRect(50, 120, 100, 0), 1},
      {"pan tool", 3, {60, 60}, -1, QRect(), 0},
      {"tool without a class", 30090, {60, 60}, 0, QRect(), 0},
      {"trading line on a figure that cannot trade", 30102, {60, 60}, 0, QRect(), 0},
  };
  for (const Case& row : cases) {
    CFigureTestView view;
    auto figure = MakeFigure(view);
    view.SetDrawTool(row.tool);
    EXPECT_EQ(figure->HitTest(row.press, &view, true, 1), row.result) << row.name;
    if (row.rect.isNull()) {
      EXPECT_TRUE(figure->Studies().empty()) << row.name;
      continue;
    }
    ASSERT_EQ(figure->Studies().size(), 1u) << row.name;
    const charts::CLineStudy* study = figure->Studies().front().get();
    EXPECT_EQ(study->GetObjectRect(), row.rect) << row.name;
    EXPECT_EQ(figure->SelectedStudy(), study) << row.name;
    EXPECT_EQ(figure->SelectedHandle(), row.handle) << row.name;
    EXPECT_EQ(study->ToolId(), static_cast<std::uint32_t>(row.tool)) << row.name;
    EXPECT_EQ(study->StudyName(), charts::StudyToolName(row.tool)) << row.name;
    EXPECT_EQ(view.GetDrawTool(), 30103 * 65536) << row.name;
  }
}

TEST(MinuteFigure, StudiesAreEditedCopiedAndDeleted) {
  studyfixture::ScopedSegmentMaker maker;
  CFigureTestView view;
  auto figure = MakeFigure<CTradingFigure>(view);
  view.SetDrawTool(30084);
  ASSERT_EQ(figure->HitTest({100, 50}, &view, true, 1), charts::kWholeHandle);
  // The drag of the press moves anchor 2 even while the mouse runs ahead of it; the release ends it.
  figure->MoveHandleTo(charts::kWholeHandle, {160, 90}, &view, 512);
  figure->MoveHandleTo(charts::kWholeHandle, {170, 95}, &view, 514);
  charts::CLineStudy* segment = figure->Studies().front().get();
  EXPECT_EQ(segment->GetObjectRect(), QRect(QPoint(100, 50), QSize(70, 45)));
  // Copies land 10 right and 10 down and are selected; a trading study is not copied.
  EXPECT_EQ(figure->CopyStudy(segment, &view), 1);
  ASSERT_EQ(figure->Studies().size(), 2u);
  EXPECT_EQ(figure->Studies().back()->GetObjectRect(), QRect(QPoint(110, 60), QSize(70, 45)));
  EXPECT_EQ(figure->SelectedStudy(), figure->Studies().back().get());
  view.SetDrawTool(30102);
  ASSERT_EQ(figure->HitTest({100, 150}, &view, true, 1), charts::kWholeHandle);
  EXPECT_EQ(figure->CopyStudy(figure->Studies().back().get(), &view), 0);
  EXPECT_EQ(figure->DoStudyCommand(&view, 6, 1), 3);
  // Delete removes the selected study (the trading one), command 3 the rest.
  EXPECT_EQ(figure->OnCursorKey(charts::kKeyDelete, 1, 0, &view), 1);
  EXPECT_EQ(figure->DoStudyCommand(&view, 6, 1), 2);
  EXPECT_EQ(figure->SelectedStudy(), nullptr);
  EXPECT_EQ(figure->DoStudyCommand(&view, 3, 1), 1);
  EXPECT_TRUE(figure->Studies().empty());
  EXPECT_EQ(figure->DoStudyCommand(&view, 3, 1), 0);
}

// The 画线交易 press places a level line 100 wide at the press: within the kept points of a figure
// that has point values, within the data rectangle of a figure of bars (the places of its bars
// but no values, as a K-line figure keeps them), and moved left by 100 where it would run into
// the right end.
TEST(MinuteFigure, ATradingLineIsPlacedWithinThePointsOrTheDataOfAFigureOfBars) {
  studyfixture::ScopedSegmentMaker maker;
  struct Case {
    const char* name;
    bool keepsPoints;
    QPoint press;
    QRect rect;
  } cases[] = {
      {"points, with room", true, {20, 80}, QRect(20, 80, 100, 0)},
      {"points, near the right end", true, {200, 80}, QRect(100, 80, 47, 0)},
      {"bars, with room", false, {20, 80}, QRect(20, 80, 100, 0)},
      {"bars, near the right end", false, {200, 80}, QRect(100, 80, 52, 0)},
  };
  for (const Case& row : cases) {
    CFigureTestView view;
    std::unique_ptr<CTradingFigure> figure;
    if (row.keepsPoints) {
      figure = MakeFigure<CTradingFigure>(view);
    } else {
      figure = std::make_unique<CTradingFigure>(QRect(10, 0, 242, 200), QMargins());
      std::vector<charts::PointRecord> places;
      for (int index = 0; index < 120; ++index) places.push_back({static_cast<float>(10 + 2 * index), index});
      figure->SetPoints(std::move(places), {});
      figure->SetPointCount(120);
      figure->SetAxisRange(20.0, 10.0);
      figure->SetView(&view);
    }
    view.SetDrawTool(30102);
    ASSERT_EQ(figure->HitTest(row.press, &view, true, 1), charts::kWholeHandle) << row.name;
    ASSERT_EQ(figure->Studies().size(), 1u) << row.name;
    EXPECT_EQ(figure->Studies().front()->GetObjectRect(), row.rect) << row.name;
    EXPECT_EQ(figure->Studies().front()->ToolId(), 30102u) << row.name;
    EXPECT_EQ(figure->SelectedHandle(), 1) << row.name;
  }
}

TEST(MinuteFigure, AnOrderBecomesATradingLineOfItsValuePoints) {
  studyfixture::ScopedSegmentMaker maker;
  CFigureTestView view;
  auto plain = MakeFigure(view);
  auto figure = MakeFigure<CTradingFigure>(view);
  struct Case {
    const char* name;
    QRect order;  // as drawn
    QRect line;   // of the trading study
  } cases[] = {{"room to the right", QRect(50, 100, 30, 0), QRect(50, 100, 100, 0)},
               {"near the right edge", QRect(200, 60, 20, 0), QRect(100, 60, 100, 0)}};
  for (const Case& row : cases) {
    const charts::StudyValuePoints points = figure->RectToValues(row.order);
    EXPECT_EQ(figure->ValuesToRect(points), row.order) << row.name;
    EXPECT_FALSE(plain->AddTradeLine(points)) << row.name;
    ASSERT_TRUE(figure->AddTradeLine(points)) << row.name;
    const charts::CLineStudy* line = figure->SelectedStudy();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetObjectRect(), row.line) << row.name;
    EXPECT_EQ(line->ToolId(), charts::kToolTradeLine) << row.name;
    EXPECT_EQ(line->StudyName(), "画线交易") << row.name;
    EXPECT_EQ(line->ExtraFlags() & 0x0002, 0x0002) << row.name;
    EXPECT_EQ(line->OrderPoints().secondIndex, points.secondIndex) << row.name;
    EXPECT_EQ(figure->SelectedHandle(), 1) << row.name;
  }
}

TEST(MinuteFigure, TheDrawnLinesFileIsNamedByCodeAndPeriodInsideItsFolder) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSaveDrawInfo);
  struct Case {
    const char* name;
    const char* code;
    int periodKind;  // -1: no parent cut
    std::string file;
  } cases[] = {
      {"no cut", "600000", -1, "600000.dawline"},
      {"keyed period", "600000", 0x10, "600000,10,7.dawline"},
      {"keyed period e0", "000001", 0xE0, "000001,e0,7.dawline"},
      {"other period", "600000", 0x20, "600000,.dawline"},
      {"code with folders", "../abc", -1, "abc.dawline"},
      {"code that is only folders", "../../", -1, ""},
  };
  for (const Case& row : cases) {
    CFigureTestView view;
    auto figure = MakeFigure(view);
    CPeriodCut cut(static_cast<std::uint16_t>(row.periodKind), 7);
    if (row.periodKind >= 0) figure->SetParent(&cut);
    const std::string path = figure->DrawLinesPath(Stock(row.code));
    EXPECT_EQ(path, row.file.empty() ? "" : folder + row.file) << row.name;
  }
}

TEST(MinuteFigure, TheDrawnLinesFileKeepsEveryStudyAndIsRemovedOnlyWhenItHoldsNone) {
  CFigureTestView view;
  const foundation::CStockRecord stock = Stock("600000");
  std::string path;
  std::string studyBytes;
  {
    studyfixture::ScopedSegmentMaker maker;
    auto figure = MakeFigure<CTradingFigure>(view);
    ASSERT_TRUE(figure->RestoreId(charts::kMainFigureId, charts::kDragFree));
    path = figure->DrawLinesPath(stock);
    view.SetDrawTool(30098);
    ASSERT_EQ(figure->HitTest({40, 30}, &view, true, 1), charts::kWholeHandle);
    view.SetDrawTool(30102);
    ASSERT_EQ(figure->HitTest({60, 80}, &view, true, 1), charts::kWholeHandle);
    platform::Archive fields;
    figure->Studies().front()->Serialize(fields);
    studyBytes.assign(reinterpret_cast<const char*>(fields.Bytes().data()), fields.Bytes().size());
    ASSERT_TRUE(figure->LoadSaveDrawLines(&stock, true));
  }
  // Header 0, 1, 0, 0; count 2; the text study's id and fields; the trading study's id alone.
  platform::Archive expected;
  for (std::uint32_t value : {0u, 1u, 0u, 0u, 2u, 30098u}) expected.WriteDword(value);
  const std::string head(reinterpret_cast<const char*>(expected.Bytes().data()), expected.Bytes().size());
  platform::Archive tail;
  tail.WriteDword(30102);
  const std::string end(reinterpret_cast<const char*>(tail.Bytes().data()), tail.Bytes().size());
  EXPECT_EQ(ReadAll(path), head + studyBytes + end);

  // Without the study classes nothing can be read, and the file stays for a program that can.
  {
    auto figure = MakeFigure(view);
    ASSERT_TRUE(figure->RestoreId(charts::kMainFigureId, charts::kDragFree));
    EXPECT_FALSE(figure->LoadSaveDrawLines(&stock, false));
    EXPECT_TRUE(figure->Studies().empty());
    EXPECT_TRUE(testsupport::FileExists(path));
  }
  studyfixture::ScopedSegmentMaker maker;
  {
    auto figure = MakeFigure(view);
    ASSERT_TRUE(figure->RestoreId(charts::kMainFigureId, charts::kDragFree));
    EXPECT_TRUE(figure->LoadSaveDrawLines(&stock, false));
    ASSERT_EQ(figure->Studies().size(), 1u);
    EXPECT_EQ(figure->Studies().front()->ToolId(), 30098u);
    EXPECT_EQ(figure->Studies().front()->GetObjectRect(), QRect(40, 30, 100, 20));
    EXPECT_EQ(figure->Studies().front()->StudyName(), "文本");
    EXPECT_TRUE(testsupport::FileExists(path));
  }
  // A file of trading studies only is kept; a file of no studies is removed.
  struct Case {
    const char* name;
    std::vector<std::uint32_t> words;
    bool kept;
  } cases[] = {{"trading studies only", {0, 1, 0, 0, 1, 30102}, true}, {"no study", {0, 1, 0, 0, 0}, false}};
  for (const Case& row : cases) {
    platform::Archive file;
    for (std::uint32_t word : row.words) file.WriteDword(word);
    ASSERT_TRUE(file.SaveToFile(path));
    auto figure = MakeFigure(view);
    ASSERT_TRUE(figure->RestoreId(charts::kMainFigureId, charts::kDragFree));
    EXPECT_TRUE(figure->LoadSaveDrawLines(&stock, false)) << row.name;
    EXPECT_TRUE(figure->Studies().empty()) << row.name;
    EXPECT_EQ(testsupport::FileExists(path), row.kept) << row.name;
  }
  // Only the main price figure keeps a file.
  auto other = MakeFigure(view);
  EXPECT_FALSE(other->LoadSaveDrawLines(&stock, true));
}

}  // namespace
