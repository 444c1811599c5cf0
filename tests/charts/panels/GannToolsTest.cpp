// The Gann tools: the square's two numberings, cells, prices, colours, tip and title; the
// hexagon's rings, highlighted number, date angle, font and markings; the shared zoom, pan,
// layout rule and mouse; the parameter dialogs reached through the view; and bad parameters that
// must still draw.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/model/ChartTipInfo.h"
#include "charts/panels/CDrawGannHexagon.h"
#include "charts/panels/CDrawGannSquare.h"
#include "charts/panels/GannTools.h"
#include "settings/SharedStores.h"
#include "views/CZQBaseView.h"

namespace {

using charts::CDrawGannHexagon;
using charts::CDrawGannSquare;
using charts::GannGridPoint;

const QRect kToolRect(0, 0, 620, 520);  // a drawing area of 620 × 500 below the title strip

// A view whose tool dialogs answer as the test says and keep what they were asked.
class DialogView : public views::CZQBaseView {
 public:
  int ShowToolDialog(int kind, void* record) override {
    asked.push_back(kind);
    if (!confirm) return 0;
    if (kind == charts::kGannSquareKind) *static_cast<charts::GannSquareParams*>(record) = square;
    if (kind == charts::kGannHexagonKind) {
      auto* params = static_cast<charts::GannHexagonParams*>(record);
      seenHexagon = *params;
      *params = hexagon;
    }
    return 1;
  }
  std::vector<int> asked;
  bool confirm = true;
  charts::GannSquareParams square;
  charts::GannHexagonParams hexagon;
  charts::GannHexagonParams seenHexagon;
};

// Counts the layouts that actually compute the geometry.
template <class Tool>
class Counting : public Tool {
 public:
  int Layout() override {
    if (!this->IsLaidOut() && !this->DrawingArea().isEmpty()) ++layouts;
    return Tool::Layout();
  }
  int layouts = 0;
};

void Paint(charts::CZQDrawObj& tool, QRect rect = kToolRect) {
  QImage image(rect.right() + 40, rect.bottom() + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  tool.OnDraw(dc, rect);
}

class GannToolsTest : public testing::Test {
 protected:
  GannToolsTest() { CDrawGannSquare::SetShowNumbers(false); }
  ~GannToolsTest() override { CDrawGannSquare::SetShowNumbers(false); }

  // Every row of the grid, top to bottom, as its numbers.
  static std::vector<std::vector<int>> Rows(const CDrawGannSquare& square) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < square.Columns(); ++y) {
      std::vector<int> row;
      for (int x = 0; x < square.Columns(); ++x) row.push_back(square.NumberAt(x, y));
      rows.push_back(row);
    }
    return rows;
  }

  static void LayOut(CDrawGannSquare& square, int cells, bool normal) {
    square.SetRectInView(kToolRect, nullptr);
    square.SetCells(cells);
    square.SetNormalArrangement(normal);
    square.ClearLaidOut();
    square.Layout();
  }
};

// --- The square ---

TEST_F(GannToolsTest, TheSpiralOfSevenReadsRowByRowAsListedAndEndsBottomRight) {
  CDrawGannSquare square;
  LayOut(square, 7, false);
  const std::vector<std::vector<int>> expected = {
      {37, 36, 35, 34, 33, 32, 31}, {38, 17, 16, 15, 14, 13, 30}, {39, 18, 5, 4, 3, 12, 29}, {40, 19, 6, 1, 2, 11, 28},
      {41, 20, 7, 8, 9, 10, 27},    {42, 21, 22, 23, 24, 25, 26}, {43, 44, 45, 46, 47, 48, 49}};
  EXPECT_EQ(Rows(square), expected);
  EXPECT_EQ(square.Cells().size(), 49u);
  for (int cells : {9, 17, 25}) {
    LayOut(square, cells, false);
    EXPECT_EQ(square.NumberAt(cells - 1, cells - 1), cells * cells) << cells;
    EXPECT_EQ(square.NumberAt(cells / 2, cells / 2), 1) << cells;
  }
}

TEST_F(GannToolsTest, ByColumnsOneIsBottomLeftAndTheLastTopRightWithTheMiddleInTheCentre) {
  CDrawGannSquare square;
  LayOut(square, 7, true);
  EXPECT_EQ(square.NumberAt(0, 6), 1);
  EXPECT_EQ(square.NumberAt(0, 5), 2);
  EXPECT_EQ(square.NumberAt(1, 6), 8);
  EXPECT_EQ(square.NumberAt(6, 0), 49);
  EXPECT_EQ(square.NumberAt(3, 3), 25);
  EXPECT_EQ(square.CellColour(3, 3, 25), settings::MakeColorRef(200, 0, 0));
  ASSERT_TRUE(square.FindCell(49).has_value());
  EXPECT_EQ(*square.FindCell(49), (GannGridPoint{6, 0}));
  EXPECT_FALSE(square.FindCell(0).has_value());
  EXPECT_FALSE(square.FindCell(50).has_value());
  EXPECT_EQ(square.CreateCell(50), nullptr);
  EXPECT_EQ(square.CreateCell(0), nullptr);
}

// A cell count outside 7 … 25, or even, would overflow the 25 × 25 grid, divide by zero or leave
// a spiral without its last cell: it is taken to the nearest odd count within the range.
TEST_F(GannToolsTest, ACellCountOutsideTheOddSevenToTwentyFiveIsTakenToTheNearestOne) {
  const std::pair<int, int> cases[] = {{0, 7}, {-5, 7}, {6, 7}, {7, 7}, {8, 9}, {9, 9}, {24, 25}, {25, 25}, {26, 25}, {1000, 25}};
  for (const auto& [given, taken] : cases) {
    CDrawGannSquare square;
    LayOut(square, given, false);
    EXPECT_EQ(square.Columns(), taken) << given;
    EXPECT_EQ(static_cast<int>(square.Cells().size()), taken * taken) << given;
  }
}

TEST_F(GannToolsTest, TheDefaultSquareHasTheStartPriceInTheCentreAndEightMoreBottomRight) {
  CDrawGannSquare square;
  square.SetStartPrice(12.34f);
  LayOut(square, 9, false);
  auto price = [&](int x, int y) { return std::string(square.Cells()[square.NumberAt(x, y) - 1]->priceText); };
  EXPECT_EQ(price(4, 4), "12.340");
  EXPECT_EQ(price(5, 4), "12.440");
  EXPECT_EQ(price(8, 8), "20.340");
  // Colours: centre, selection (not over the centre), axis, diagonal, plain.
  EXPECT_EQ(square.CellColour(4, 4, 1), settings::MakeColorRef(200, 0, 0));
  EXPECT_EQ(square.CellColour(5, 4, 2), settings::MakeColorRef(0, 200, 200));
  EXPECT_EQ(square.CellColour(5, 5, 9), settings::MakeColorRef(0, 0, 200));
  // Cell 1 (the centre), then a cell of the centre row, become the selected one.
  const QRect centre = square.Cells()[0]->rect;
  EXPECT_EQ(square.OnToolClick(1, centre.center().x(), centre.center().y()), 1);
  EXPECT_EQ(square.SelectedNumber(), 1);
  EXPECT_EQ(square.CellColour(4, 4, 1), settings::MakeColorRef(200, 0, 0));
  const QRect right = square.Cells()[1]->rect;
  EXPECT_EQ(square.OnToolClick(1, right.center().x(), right.center().y()), 1);
  EXPECT_EQ(square.CellColour(5, 4, 2), settings::MakeColorRef(200, 100, 255));
  // The selection survives a new layout.
  square.ClearLaidOut();
  square.Layout();
  EXPECT_EQ(square.SelectedNumber(), 2);
}

TEST_F(GannToolsTest, CellsCarryTheirAnglePercentageAndTextWithSupportAndAZeroStart) {
  CDrawGannSquare square;
  LayOut(square, 17, false);
  const auto cell251 = square.CreateCell(251);
  ASSERT_NE(cell251, nullptr);
  EXPECT_NE(CDrawGannSquare::CellTip(*cell251).find("\r\n度数：90.00\r\n"), std::string::npos);
  char angle[16];
  std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(cell251->angle));
  EXPECT_STREQ(angle, "90.00");
  // A start price of 0: percentages against 1 (so no division by zero).
  const auto first = square.CreateCell(1);
  EXPECT_EQ(CDrawGannSquare::CellTip(*first), "编号：1\r\n数据：0.000\r\n度数：0.00\r\n百分比：-100.00%");
  const auto third = square.CreateCell(3);
  EXPECT_STREQ(third->priceText, "0.200");
  EXPECT_FLOAT_EQ(third->percentage, (0.2f - 1.0f) * 100.0f);
  // Support levels fall from the centre outwards.
  square.SetStartPrice(10.0f);
  EXPECT_EQ(CDrawGannSquare::CellTip(*square.CreateCell(1)), "编号：1\r\n数据：10.000\r\n度数：0.00\r\n百分比：0.00%");
  square.SetSupport(true);
  EXPECT_STREQ(square.CreateCell(11)->priceText, "9.000");
  // A price text longer than 23 characters is cut.
  square.SetStartPrice(1.0e30f);
  const auto huge = square.CreateCell(1);
  EXPECT_EQ(std::string(huge->priceText).size(), 23u);
}

TEST_F(GannToolsTest, CellsLieTwoPixelsApartAndThePointFindsTheirCellWithThePan) {
  CDrawGannSquare square;
  LayOut(square, 9, false);
  // Drawing area 620 × 500 from (0, 20): cells 68 × 55.
  EXPECT_EQ(square.GetCellRect(0, 0), QRect(2, 22, 66, 53));
  EXPECT_EQ(square.GetCellRect(1, 0), QRect(70, 22, 66, 53));
  EXPECT_FALSE(square.GetCellRect(9, 0).has_value());
  EXPECT_EQ(square.CellFromPoint(QPoint(70, 80)), (GannGridPoint{1, 1}));
  EXPECT_FALSE(square.CellFromPoint(QPoint(10, 10)).has_value());  // the title strip
  square.SetDrawOffset(QPoint(100, 0));
  EXPECT_FALSE(square.CellFromPoint(QPoint(70, 80)).has_value());
  EXPECT_EQ(square.CellFromPoint(QPoint(170, 80)), (GannGridPoint{1, 1}));
  EXPECT_EQ(square.CellAt(QPoint(170, 80))->number, square.NumberAt(1, 1));
  charts::ChartTipInfo tip;
  EXPECT_EQ(square.GetTipInfo(&tip, QPoint(5, 80)), 0);
  ASSERT_EQ(square.GetTipInfo(&tip, QPoint(170, 80)), 1);
  EXPECT_EQ(tip.title, "江恩工具");
  EXPECT_EQ(tip.valueText.rfind("编号：" + std::to_string(square.NumberAt(1, 1)) + "\r\n数据：", 0), 0u);
}

TEST_F(GannToolsTest, TheTitleNamesTheParametersAndPricesOrNumbers) {
  CDrawGannSquare square;
  square.SetStartPrice(12.5f);
  square.SetDecimals(2);
  LayOut(square, 9, false);
  Paint(square);
  EXPECT_EQ(square.GetTitleText(), "江恩正方   起始价格:12.50   变换系数:0.100   格数:9   阻力位   逆时针螺旋排列   显示价格");
  // Columns too narrow for the prices, even in the narrow font: all squares show numbers.
  square.SetStartPrice(123456789.0f);
  square.SetRectInView(QRect(0, 0, 200, 220), nullptr);
  square.ClearLaidOut();
  Paint(square, QRect(0, 0, 200, 220));
  ASSERT_TRUE(square.NumberFont().has_value());
  EXPECT_EQ(square.NumberFont()->pixelSize(), 12);
  EXPECT_FALSE(CDrawGannSquare::PricesFit());
  EXPECT_NE(square.GetTitleText().find("显示编号"), std::string::npos);
}

// --- The base: zoom, pan, the layout rule and the mouse ---

TEST_F(GannToolsTest, ZoomStepsStopAtFiveAndTwentyAndEndLaysOutOnlyAfterAChange) {
  Counting<CDrawGannSquare> square;
  square.SetRectInView(kToolRect, nullptr);
  Paint(square);
  EXPECT_EQ(square.layouts, 1);
  for (int i = 0; i < 7; ++i) square.ZoomStep(false);
  EXPECT_EQ(square.CellCount(), 5);
  EXPECT_EQ(square.GetScaledArea(), QRect(0, 20, 310, 250));
  for (int i = 0; i < 20; ++i) square.ZoomStep(true);
  EXPECT_EQ(square.CellCount(), 20);
  const int afterSteps = square.layouts;
  EXPECT_EQ(afterSteps, 28);
  square.MoveBy(QPoint(0, 0), false, true);  // End: back to 10, laid out again
  EXPECT_EQ(square.CellCount(), 10);
  EXPECT_EQ(square.layouts, afterSteps + 1);
  square.MoveBy(QPoint(0, 0), false, true);  // End at 10: nothing to lay out
  EXPECT_EQ(square.layouts, afterSteps + 1);
  square.MoveBy(QPoint(7, -3), false, false);
  square.MoveBy(QPoint(0, 0), true, false);  // Home: the pan back, the geometry kept
  EXPECT_EQ(square.DrawOffset(), QPoint(0, 0));
  EXPECT_EQ(square.layouts, afterSteps + 1);
  // A new rectangle alone keeps the geometry until the next change.
  const QRect before = square.Cells()[0]->rect;
  square.SetRectInView(QRect(0, 0, 300, 300), nullptr);
  Paint(square, QRect(0, 0, 300, 300));
  EXPECT_EQ(square.Cells()[0]->rect, before);
  square.ZoomStep(true);
  square.ZoomStep(false);
  EXPECT_NE(square.Cells()[0]->rect, before);
}

TEST_F(GannToolsTest, ADragPansByTheMouseMovementAndLeavesTheTitleStrip) {
  DialogView view;
  CDrawGannSquare square;
  square.SetView(&view);
  square.SetRectInView(kToolRect, nullptr);
  Paint(square);
  const QRect title = square.TitleRect();
  EXPECT_EQ(square.OnLButtonDown(1, 100, 100, &view), 1);
  EXPECT_EQ(square.OnMouseMove(1, 130, 90, &view), 1);
  EXPECT_EQ(square.OnMouseMove(1, 125, 95, &view), 1);
  EXPECT_EQ(square.OnLButtonUp(0, 125, 95, &view), 1);
  EXPECT_EQ(square.DrawOffset(), QPoint(25, -5));
  EXPECT_EQ(square.OnMouseMove(0, 200, 200, &view), 1);
  EXPECT_EQ(square.DrawOffset(), QPoint(25, -5));
  Paint(square);
  EXPECT_EQ(square.TitleRect(), title);
  // Without a view a press outside the tool is not taken.
  CDrawGannSquare alone;
  alone.SetRectInView(kToolRect, nullptr);
  EXPECT_EQ(alone.OnLButtonDown(1, 700, 10, nullptr), 0);
  EXPECT_EQ(alone.OnLButtonDown(1, 70, 10, nullptr), 1);
}

TEST_F(GannToolsTest, ADoubleClickOnTheTitleOpensTheParametersAndBelowSelects) {
  DialogView view;
  view.confirm = false;
  CDrawGannSquare square;
  square.SetView(&view);
  square.SetRectInView(kToolRect, nullptr);
  Paint(square);
  square.OnLButtonDblClk(1, 50, 10, &view);
  EXPECT_EQ(view.asked, std::vector<int>{charts::kGannSquareKind});
  const QRect cell = square.Cells()[4]->rect;
  square.OnLButtonDblClk(1, cell.center().x(), cell.center().y(), &view);
  EXPECT_EQ(view.asked.size(), 1u);
  EXPECT_EQ(square.SelectedNumber(), 5);
}

TEST_F(GannToolsTest, TheSquaresParametersTakeEffectAtTheNextPaintAndCancelChangesNothing) {
  DialogView view;
  Counting<CDrawGannSquare> square;
  square.SetView(&view);
  square.SetRectInView(kToolRect, nullptr);
  square.SetStartPrice(10.0f);
  Paint(square);
  view.confirm = false;
  EXPECT_EQ(square.ShowSettings(), 0);
  EXPECT_TRUE(square.IsLaidOut());
  view.confirm = true;
  view.square = {10.0, 0.1, 9, 0, 0, 0};
  EXPECT_EQ(square.ShowSettings(), 0);  // the same values
  view.square = {20.0, 0.5, 11, 1, 1, 1};
  EXPECT_EQ(square.ShowSettings(), 1);
  EXPECT_FALSE(square.IsLaidOut());
  Paint(square);
  EXPECT_EQ(square.layouts, 2);
  EXPECT_EQ(square.Columns(), 11);
  EXPECT_TRUE(square.IsNormalArrangement());
  EXPECT_TRUE(square.IsSupport());
  EXPECT_TRUE(CDrawGannSquare::ShowNumbers());
  EXPECT_EQ(square.GetTitleText(), "江恩正方   起始价格:20.00   变换系数:0.500   格数:11   支撑位   普通排列   显示编号");
  // Without a view there is no dialog.
  CDrawGannSquare alone;
  EXPECT_EQ(alone.ShowSettings(), 0);
}

// --- The hexagon ---

TEST_F(GannToolsTest, TheHexagonsRingsHoldTheirNumbersFromTheCornerAtSixtyDegrees) {
  CDrawGannHexagon hexagon;
  hexagon.SetRectInView(kToolRect, nullptr);
  hexagon.Layout();
  const QPoint centre = hexagon.Centre();
  EXPECT_EQ(centre, QPoint(310, 270));
  EXPECT_EQ(hexagon.Radius(), 250);
  struct Ring {
    int ring;
    int first;
    int last;
  };
  for (const Ring& ring : {Ring{0, 1, 6}, Ring{1, 7, 18}, Ring{2, 19, 36}, Ring{14, 631, 720}, Ring{15, 721, 816}}) {
    const auto& sides = hexagon.Rings()[static_cast<std::size_t>(ring.ring)].sides;
    EXPECT_EQ(sides[0].cells.front().number, ring.first) << ring.ring;
    EXPECT_EQ(sides[5].cells.back().number, ring.last) << ring.ring;
  }
  // Number 1 ends side 0 on the corner at 60°, number 6 ends side 5 on the corner at 0°.
  const auto& inner = hexagon.Rings()[0].sides;
  EXPECT_EQ(inner[0].end, charts::GannPolarPoint(centre, 60, 250 / 16.0));
  EXPECT_EQ(inner[5].end, charts::GannPolarPoint(centre, 0, 250 / 16.0));
  EXPECT_EQ(inner[5].end, QPoint(325, 270));
  // Drawn, the outer ring shows no numbers; 720 is written.
  Paint(hexagon);
  for (const auto& side : hexagon.Rings()[15].sides) {
    for (const auto& cell : side.cells) EXPECT_TRUE(cell.rect.isNull()) << cell.number;
  }
  ASSERT_NE(hexagon.FindNumber(720), nullptr);
  EXPECT_FALSE(hexagon.FindNumber(720)->rect.isNull());
  EXPECT_EQ(hexagon.FindNumber(817), nullptr);
}

TEST_F(GannToolsTest, TheHighlightedNumberIsThePriceTimesTheCoefficientRounded) {
  struct Case {
    float price;
    float coefficient;
    int number;
  };
  for (const Case& c : {Case{3000.0f, 0.1f, 300}, Case{12.34f, 10.0f, 123}, Case{0.0f, 0.1f, 0},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.1f, 0}, Case{1.0e30f, 1.0e30f, 0},
                        Case{-1.0e30f, 0.1f, 0}}) {
    CDrawGannHexagon hexagon;
    hexagon.SetRectInView(kToolRect, nullptr);
    hexagon.SetStartPrice(c.price);
    hexagon.SetCoefficient(c.coefficient);
    hexagon.Layout();
    EXPECT_EQ(hexagon.HighlightedNumber(), c.number) << c.price;
    if (c.number > 0) {
      EXPECT_EQ(hexagon.FindNumber(c.number)->flags & charts::kGannHexHighlight, charts::kGannHexHighlight);
      EXPECT_EQ(hexagon.FindNumber(c.number + 1)->flags & charts::kGannHexHighlight, 0);
    }
  }
}

TEST_F(GannToolsTest, TheDateAngleAndTheCrossFollowTheStartDate) {
  EXPECT_EQ(charts::GannDateAngle(20240321), 0);
  EXPECT_EQ(charts::GannDateAngle(19990321), 0);
  EXPECT_EQ(charts::GannDateAngle(20240101), -80);
  EXPECT_EQ(charts::GannDateAngle(20240621), 90);
  EXPECT_EQ(charts::GannDateAngle(-1), 0);
  const CDrawGannHexagon::CrossLengths cross = CDrawGannHexagon::CrossFor(-80, 160);
  EXPECT_EQ(cross.m, -20);
  EXPECT_TRUE(cross.swapped);
  EXPECT_EQ(cross.mPrime, 10);
  const double apothem = std::cos(0.5235987755833333) * 160;
  EXPECT_EQ(cross.l1, static_cast<int>(apothem / std::cos(20 * 3.1415926535 / 180)));
  EXPECT_EQ(cross.l2, static_cast<int>(apothem / std::cos(10 * 3.1415926535 / 180)));
  const CDrawGannHexagon::CrossLengths zero = CDrawGannHexagon::CrossFor(0, 160);
  EXPECT_FALSE(zero.swapped);
  EXPECT_EQ(zero.mPrime, 0);
  EXPECT_EQ(zero.l2, static_cast<int>(apothem));
}

TEST_F(GannToolsTest, TheNumberFontIsNarrowUpToZoomOneAndThePlainAxisFontAbove) {
  CDrawGannHexagon hexagon;
  hexagon.SetRectInView(kToolRect, nullptr);
  hexagon.Layout();
  ASSERT_TRUE(hexagon.NumberFont().has_value());
  EXPECT_EQ(hexagon.NumberFont()->pixelSize(), 12);
  hexagon.ZoomStep(true);
  ASSERT_TRUE(hexagon.NumberFont().has_value());
  EXPECT_EQ(*hexagon.NumberFont(), charts::GannAxisFont());
}

// The number whose frame a double click at the point changes: the first whose rectangle holds it.
int NumberAt(const CDrawGannHexagon& hexagon, QPoint point) {
  for (const auto& ring : hexagon.Rings()) {
    for (const auto& side : ring.sides) {
      for (const auto& cell : side.cells) {
        if (cell.rect.contains(point)) return cell.number;
      }
    }
  }
  return 0;
}

TEST_F(GannToolsTest, DoubleClicksOnANumberFrameItInTheRiseThenFallColourThenNotAtAll) {
  DialogView view;
  CDrawGannHexagon hexagon;
  hexagon.SetView(&view);
  hexagon.SetRectInView(kToolRect, nullptr);
  Paint(hexagon);
  const QRect rect = hexagon.FindNumber(700)->rect;
  ASSERT_FALSE(rect.isNull());
  const QPoint point = rect.center();
  const int number = NumberAt(hexagon, point);
  ASSERT_GT(number, 0);
  for (int expected : {1, 2, 0, 1}) {
    hexagon.OnLButtonDblClk(1, point.x(), point.y(), &view);
    EXPECT_EQ(hexagon.FindNumber(number)->flags & charts::kGannHexMarkMask, expected);
  }
  // Markings survive zooming and panning.
  hexagon.ZoomStep(true);
  hexagon.MoveBy(QPoint(5, 5), false, false);
  Paint(hexagon);
  EXPECT_EQ(hexagon.FindNumber(number)->flags & charts::kGannHexMarkMask, 1);
  EXPECT_EQ(hexagon.OnToolClick(1, 2, 2), 0);
}

TEST_F(GannToolsTest, TheHexagonsParametersStoreTheDateWithTimeMinusOne) {
  DialogView view;
  Counting<CDrawGannHexagon> hexagon;
  hexagon.SetView(&view);
  hexagon.SetRectInView(kToolRect, nullptr);
  hexagon.SetStartPrice(12.5f);
  hexagon.SetDecimals(2);
  Paint(hexagon);
  view.confirm = false;
  EXPECT_EQ(hexagon.ShowSettings(), 0);
  EXPECT_NE(hexagon.GetStartTime(), -1);
  view.confirm = true;
  view.hexagon = {12.5, 0.1, hexagon.GetStartDate()};
  EXPECT_EQ(hexagon.ShowSettings(), 0);
  EXPECT_EQ(view.seenHexagon.startDate, hexagon.GetStartDate());
  EXPECT_EQ(hexagon.GetStartTime(), -1);
  EXPECT_TRUE(hexagon.IsLaidOut());
  view.hexagon = {3000.0, 0.1, 20240101};
  EXPECT_EQ(hexagon.ShowSettings(), 1);
  Paint(hexagon);
  EXPECT_EQ(hexagon.layouts, 2);
  EXPECT_EQ(hexagon.DateAngle(), -80);
  EXPECT_EQ(hexagon.GetTitleText(), "江恩六角  起始时间:20240101   起始价格:3000.00   变换系数:0.100");
  // A double click on the title strip opens the same dialog.
  hexagon.OnLButtonDblClk(1, 40, 5, &view);
  EXPECT_EQ(view.asked.back(), charts::kGannHexagonKind);
}

// Parameters that no dialog should give still draw: no crash, no undefined conversion.
TEST_F(GannToolsTest, NonsenseParametersStillDraw) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {nan, 1.0e30, -1.0e30, 1.0e300, -1.0e300, std::numeric_limits<double>::infinity()};
  for (double value : values) {
    for (std::int32_t date : {0, 99999999, -1, 20240321}) {
      DialogView view;
      view.hexagon = {value, value, date};
      view.square = {value, value, 25, 0, 0, 0};
      CDrawGannHexagon hexagon;
      hexagon.SetView(&view);
      hexagon.SetRectInView(kToolRect, nullptr);
      hexagon.ShowSettings();
      Paint(hexagon);
      EXPECT_FALSE(hexagon.GetTitleText().empty());
      CDrawGannSquare square;
      square.SetView(&view);
      square.SetRectInView(kToolRect, nullptr);
      square.ShowSettings();
      Paint(square);
      charts::ChartTipInfo tip;
      square.GetTipInfo(&tip, QPoint(310, 270));
      EXPECT_FALSE(square.GetTitleText().empty());
    }
  }
}

// The start-up's Gann tools make the page frames' one shared square on first use, hand out the same
// one until the frames release their stores, and free it then.
TEST_F(GannToolsTest, TheSharedSquareIsMadeOnceAndFreedWithTheStores) {
  charts::InstallGannTools();
  void* first = settings::GetGannSquareTool();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<CDrawGannSquare*>(first)->CellCount(), CDrawGannSquare().CellCount());
  EXPECT_EQ(settings::GetGannSquareTool(), first);
  settings::ReleaseSharedStores();
  void* again = settings::GetGannSquareTool();
  ASSERT_NE(again, nullptr);
  settings::ReleaseSharedStores();
  settings::InstallGannSquareTool({}, {});
  EXPECT_EQ(settings::GetGannSquareTool(), nullptr);
}

}  // namespace
