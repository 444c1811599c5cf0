// The Gann analysis cut: which figure a page kind shows, the start price it hands the figure, and
// the keys that change the figure's cells and offset.

#include <gtest/gtest.h>

#include "charts/trend/CCutGannAnalysis.h"
#include "views/CZQBaseView.h"

namespace {

class CGannTestFigure : public charts::CGannFigure {
 public:
  void SetStartPrice(float value) override { price = value; }
  void SetDecimals(int value) override { decimals = value; }
  void SetGannMode(int value) override { mode = value; }
  int CellCount() const override { return cells; }
  void SetCellCount(int count) override { cells = count; }
  QPoint DrawOffset() const override { return offset; }
  void SetDrawOffset(QPoint value) override { offset = value; }
  void Recalculate() override { ++recalculations; }
  // Text for points right of x = 0 only.
  int FillTip(charts::ChartTipInfo* tip, QPoint point) override {
    if (point.x() < 0) return 0;
    tip->title = "江恩正方";
    tip->valueText = point.y() > 100 ? "编号：1\r\n数据：12.34" : "12.34";
    return 1;
  }
  int ShowSettings() override { return ++settingsShown; }
  int GetMenuId() const override { return 26091; }
  int OnLButtonUp(std::uint32_t, int, int, views::CZQView*) override { return ++releases; }
  int settingsShown = 0;
  int releases = 0;
  float price = -1;
  int decimals = -1;
  int mode = -1;
  int cells = charts::kGannDefaultCells;
  QPoint offset;
  int recalculations = 0;
};

// A view that keeps the tip it is asked to show.
class TipView : public views::CZQBaseView {
 public:
  int ShowChartTip(int id, const std::string& title, const std::string&, const std::string& value) override {
    shownId = id;
    shown = title + " " + value;
    return 1;
  }
  int shownId = 0;
  std::string shown;
};

class GannCutTest : public ::testing::Test {
 protected:
  GannCutTest() {
    charts::InstallGannFigureMaker([this](int kind) -> std::unique_ptr<charts::CGannFigure> {
      ++made;
      return std::make_unique<CGannTestFigure>();
    });
    stock.SetCode(foundation::StockCode(0x1101, "600000"));
    stock.SetPreviousClose(12340);
  }
  ~GannCutTest() override { charts::InstallGannFigureMaker({}); }
  void Open(charts::CCutGannAnalysis& cut, int kind) {
    settings::CodeRecord record;
    record.kind = kind;
    cut.SetCodeRecord(&record);
    cut.CreateGannFigure(&stock, &view);
  }
  views::CZQBaseView view;
  foundation::CStockRecord stock;
  int made = 0;
};

TEST_F(GannCutTest, ThePageKindChoosesTheFigureWhichIsMadeOnceAndTakesThePreviousClose) {
  charts::CCutGannAnalysis cut(QRect(0, 0, 500, 400), &view, &stock);
  Open(cut, 120);
  EXPECT_EQ(cut.Figure(), nullptr);
  EXPECT_EQ(cut.OnKeyDown(33, 0, &view), 0);
  Open(cut, charts::kGannSquareKind);
  ASSERT_NE(cut.Figure(), nullptr);
  EXPECT_EQ(cut.Figure()->GetId(), charts::kGannSquareId);
  auto* square = static_cast<CGannTestFigure*>(cut.Figure());
  EXPECT_FLOAT_EQ(square->price, 12340.0f / cut.PriceUnit());
  EXPECT_EQ(square->mode, 0);
  Open(cut, charts::kGannHexagonKind);
  EXPECT_EQ(cut.Figure()->GetId(), charts::kGannHexagonId);
  Open(cut, charts::kGannSquareKind);
  EXPECT_EQ(cut.Figure(), square);
  EXPECT_EQ(made, 2);
}

TEST_F(GannCutTest, KeysChangeCellsWithinTheirRangeAndMoveTheOffset) {
  charts::CCutGannAnalysis cut(QRect(0, 0, 500, 400), &view, &stock);
  Open(cut, charts::kGannSquareKind);
  auto* figure = static_cast<CGannTestFigure*>(cut.Figure());
  struct Step {
    int key;
    int repeat;
    int cells;
    QPoint offset;
  };
  const Step steps[] = {{33, 9, 5, {0, 0}},  {34, 30, 20, {0, 0}}, {35, 1, 10, {0, 0}}, {37, 1, 10, {-2, 0}},
                        {38, 1, 10, {-2, -2}}, {39, 2, 10, {2, -2}}, {40, 1, 10, {2, 0}}, {36, 1, 10, {0, 0}}};
  for (const Step& step : steps) {
    for (int i = 0; i < step.repeat; ++i) EXPECT_EQ(cut.OnKeyDown(step.key, 0, &view), 1);
    EXPECT_EQ(figure->cells, step.cells) << step.key;
    EXPECT_EQ(figure->offset, step.offset) << step.key;
  }
  EXPECT_GT(figure->recalculations, 0);
}

TEST_F(GannCutTest, TheFiguresTextForThePointIsShownAsTheViewsTip) {
  TipView tips;
  charts::CCutGannAnalysis cut(QRect(0, 0, 500, 400), &tips, &stock);
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(10, 10), &tips), 0);  // no figure yet
  settings::CodeRecord record;
  record.kind = charts::kGannHexagonKind;
  cut.SetCodeRecord(&record);
  cut.CreateGannFigure(&stock, &tips);
  ASSERT_NE(cut.Figure(), nullptr);
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(-5, 10), &tips), 0);
  EXPECT_EQ(tips.shownId, 0);
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(10, 10), nullptr), 0);
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(10, 10), &tips), 1);
  EXPECT_EQ(tips.shownId, charts::kGannTipId);
  EXPECT_EQ(tips.shown, "江恩正方 12.34");
  EXPECT_EQ(cut.TipInfo().valueText, "12.34");
  // Lines of a tip break at "\n" in the tip window.
  EXPECT_EQ(cut.OnMouseOverMarker(0, QPoint(10, 200), &tips), 1);
  EXPECT_EQ(tips.shown, "江恩正方 编号：1\n数据：12.34");
}

// The Gann page keeps its display kind 116 and names the tool in the low flags byte; the cut
// shows that tool, passes it the release, asks it for its menu and opens its parameters for 30080.
TEST_F(GannCutTest, TheGannPageRecordNamesTheToolInItsFlagsAndTheCutPassesMenuAndSettings) {
  charts::CCutGannAnalysis cut(QRect(0, 0, 500, 400), &view, &stock);
  EXPECT_EQ(cut.GetPageMenuId(QPoint(10, 10), &view), -1);
  EXPECT_EQ(cut.OnMenuCommand(charts::kGannSettingsCommand), 0);
  settings::CodeRecord record;
  record.kind = charts::kGannPageKind;
  record.flags = 0x0100 | charts::kGannHexagonKind;
  cut.SetCodeRecord(&record);
  cut.CreateGannFigure(&stock, &view);
  ASSERT_NE(cut.Figure(), nullptr);
  EXPECT_EQ(cut.Figure()->GetId(), charts::kGannHexagonId);
  auto* figure = static_cast<CGannTestFigure*>(cut.Figure());
  EXPECT_EQ(cut.GetPageMenuId(QPoint(10, 10), &view), 26091);
  EXPECT_EQ(cut.OnMenuCommand(30081), 0);
  EXPECT_EQ(cut.OnMenuCommand(charts::kGannSettingsCommand), 1);
  EXPECT_EQ(figure->settingsShown, 1);
  EXPECT_EQ(cut.OnLButtonUp(0, 5, 5, &view), 1);
  EXPECT_EQ(figure->releases, 1);
  // The figure covers the cut wherever the page puts it.
  cut.SetRectInView(QRect(0, 30, 640, 480), nullptr);
  EXPECT_EQ(figure->GetObjectRect(), QRect(0, 30, 640, 480));
}

}  // namespace
