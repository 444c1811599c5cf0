// The main-chart objects: the factory, the price chart's range and marks, MIKE, period exclusion
// and the copies of the bars to the clipboard.

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <memory>
#include <vector>

#include "charts/figures/CDragObjManager.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "formula/compiler/CExpression.h"
#include "platform/MessageBox.h"
#include "tests/charts/kline/KLineTestBars.h"

namespace charts {
namespace {

using marketdata::DayRecord;

using testbars::MakeBar;

// A K-line figure that draws the series with a main-chart object of its own.
struct FigureWithBars {
  explicit FigureWithBars(const std::vector<DayRecord>& bars, std::unique_ptr<CTechAnalysisObj> object) {
    data.SetBars(bars);
    data.SetCount(static_cast<std::int32_t>(bars.size()));
    figure.SetKLineData(&data);
    figure.SetTimeAxis(static_cast<int>(bars.size()));
    figure.SetMainChart(std::move(object));
    figure.MainChart()->SetValueLength(static_cast<int>(bars.size()));
  }
  CTechAnalysisObj& Chart() { return *figure.MainChart(); }

  CKLineData data;
  CDrawTechKLine figure{QRect(0, 0, 400, 300), QMargins(), -1, 2};
};

TEST(TechAnalysisObj, CreateByNameMakesTheKindOfTheName) {
  struct Case {
    const char* name;
    bool strict;
    bool made;
    bool priceChart;
    int kindId;
  };
  const Case cases[] = {
      {"xo", true, true, true, 28731},      {"KLINE", true, true, true, 28724}, {"close", false, true, true, 28725},
      {"Bar", true, true, true, 28726},     {"TWR", true, true, true, 28727},   {"CNDEQV", true, true, true, 28728},
      {"NewPrice", true, true, true, 28730}, {"MACD", true, false, false, -1},  {"MACD", false, true, false, -1},
      {"", false, true, false, -1},         {"", true, false, false, -1},       {nullptr, true, true, false, -1},
  };
  for (const Case& c : cases) {
    const std::string label = c.name != nullptr ? c.name : "(null)";
    const std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::CreateByName(c.name, c.strict);
    ASSERT_EQ(object != nullptr, c.made) << label;
    if (!object) continue;
    EXPECT_EQ(object->IsPriceChart(), c.priceChart) << label;
    EXPECT_EQ(object->GetKindId(), c.kindId) << label;
    // -1 names every price chart and no formula object.
    EXPECT_EQ(object->IsKindId(-1), c.priceChart) << label;
    EXPECT_EQ(object->IsKindId(c.kindId), c.priceChart) << label;
  }
  // Each class can be made by its name, as pages make their objects.
  ASSERT_TRUE(RegisterMainChartClasses());
  for (const char* className : {"CTechAnalysisObj", "CTechAnalysisKLine", "CTechAnalysisMIKE"}) {
    const std::unique_ptr<platform::CObject> made = platform::CreateObjectByName(className);
    ASSERT_NE(made, nullptr) << className;
    EXPECT_TRUE(made->IsKindOf(&CTechAnalysisObj::kRuntimeClass)) << className;
  }
  EXPECT_EQ(FindMainChartKindById(28725)->menuText, "收盘价线");
  EXPECT_EQ(FindMainChartKindById(28729), nullptr);
}

TEST(TechAnalysisObj, PriceRangeIsWidenedAndMarksTheHighAndLowBars) {
  std::vector<DayRecord> bars = {MakeBar(1, 102, 105, 101, 104), MakeBar(2, 104, 110, 103, 108), MakeBar(3, 0, 0, 0, 0),
                                 MakeBar(4, 106, 107, 100, 101), MakeBar(5, 101, 103, 100, 102)};
  FigureWithBars pane(bars, CTechAnalysisObj::CreateByName("KLINE", true));
  CTechAnalysisObj& chart = pane.Chart();
  chart.CalcRange(&pane.figure, 0, 5, 1);
  EXPECT_DOUBLE_EQ(chart.GetMaxValue(), 110.5);
  EXPECT_DOUBLE_EQ(chart.GetMinValue(), 99.475);
  ASSERT_NE(chart.GetHighMark(), nullptr);
  EXPECT_EQ(chart.GetHighMark()->index, 1);
  EXPECT_EQ(chart.GetHighMark()->value, 110);
  // The first of two equal lows.
  EXPECT_EQ(chart.GetLowMark()->index, 3);

  // A point on a bar hits it; a point beside the bars hits nothing.
  const double top = chart.GetMaxValue();
  const double bottom = chart.GetMinValue();
  const int x = pane.figure.GetBarX(1);
  ASSERT_GE(x, 0);
  EXPECT_EQ(chart.HitTest(&pane.figure, x, pane.figure.YOfValue(106, bottom, top), 0, 5, 0, 0, nullptr), 1);
  EXPECT_EQ(chart.HitTest(&pane.figure, x, pane.figure.YOfValue(101, bottom, top), 0, 5, 0, 0, nullptr), -1);
  EXPECT_EQ(chart.HitTest(&pane.figure, x, pane.figure.YOfValue(106, bottom, top), 0, 9, 0, 0, nullptr), -1);

  // A range outside the values changes nothing; no values leave the range unset.
  chart.CalcRange(&pane.figure, 2, 9, 1);
  EXPECT_DOUBLE_EQ(chart.GetMaxValue(), 110.5);
  chart.SetValueLength(0);
  chart.CalcRange(&pane.figure, 0, 5, 1);
  double max = 0, min = 0;
  EXPECT_FALSE(chart.GetRangeIfSet(max, min));
}

TEST(TechAnalysisObj, PercentAxisEndsFollowTheBaseValue) {
  FigureWithBars pane({MakeBar(1, 1900, 2100, 1800, 2000), MakeBar(2, 2000, 2300, 1950, 2200)},
                      CTechAnalysisObj::CreateByName("KLINE", true));
  CTechAnalysisObj& chart = pane.Chart();
  chart.CalcRange(&pane.figure, 0, 2, 1);
  // Without a base value (and alone in its group) the axis is the object's own range.
  EXPECT_DOUBLE_EQ(chart.GetPercentTop(&pane.figure, 10), chart.GetMaxValue());
  EXPECT_DOUBLE_EQ(chart.GetGroupMin(&pane.figure), chart.GetMinValue());
  pane.figure.SetBaseValue(2000);
  EXPECT_DOUBLE_EQ(chart.GetPercentTop(&pane.figure, 10), 2200);
  EXPECT_DOUBLE_EQ(chart.GetPercentBottom(&pane.figure, -10), 1800);
  // A formula object takes the base in shown prices (unit 1000 without an instrument).
  CTechAnalysisObj indicator;
  EXPECT_DOUBLE_EQ(indicator.GetPercentTop(&pane.figure, 10), 2.2);
  // On the absolute axis the range stays.
  pane.figure.Painter()->SetState(0x2000000);
  EXPECT_DOUBLE_EQ(chart.GetPercentBottom(&pane.figure, -10), chart.GetMinValue());
}

TEST(TechAnalysisObj, GroupRangeJoinsThePriceChartAndItsOverlays) {
  CZQBase cut;
  CDrawTechKLine priceFigure;
  CDrawTechKLine overlayFigure;
  CDrawTechKLine paneFigure;
  for (CDrawTechKLine* figure : {&priceFigure, &overlayFigure, &paneFigure}) cut.AddChild(figure);
  CDragObjManager group(QRect(), nullptr, &cut);
  for (CDrawTechKLine* figure : {&priceFigure, &overlayFigure, &paneFigure}) {
    group.AddObject(figure->GetId(), false);
    figure->SetPaneGroup(&group, true);
  }
  priceFigure.SetMainChart(CTechAnalysisObj::CreateByName("KLINE", true));
  priceFigure.MainChart()->SetRange(110500, 99475);  // in the price unit 1000
  // An average drawn over the main chart, and an indicator of its own scale.
  formula::CExpression over;
  over.SetName("OVER");
  over.SetKindByte(1);
  over.SetStyle(8);
  overlayFigure.SetMainChart(std::make_unique<CTechAnalysisObj>());
  ASSERT_TRUE(overlayFigure.MainChart()->SetFormulaFromExpression(&over));
  overlayFigure.MainChart()->SetRange(112.0, 98.0);
  formula::CExpression own;
  own.SetName("OWN");
  own.SetKindByte(1);
  paneFigure.SetMainChart(std::make_unique<CTechAnalysisObj>());
  ASSERT_TRUE(paneFigure.MainChart()->SetFormulaFromExpression(&own));
  paneFigure.MainChart()->SetRange(5.0, -5.0);

  EXPECT_DOUBLE_EQ(priceFigure.MainChart()->GetGroupMin(&priceFigure), 98000);
  EXPECT_DOUBLE_EQ(priceFigure.MainChart()->GetGroupMax(&priceFigure), 112000);
  EXPECT_DOUBLE_EQ(overlayFigure.MainChart()->GetGroupMin(&overlayFigure), 98.0);
  EXPECT_DOUBLE_EQ(overlayFigure.MainChart()->GetGroupMax(&overlayFigure), 112.0);
  // An indicator of its own scale keeps its own range.
  EXPECT_DOUBLE_EQ(paneFigure.MainChart()->GetGroupMin(&paneFigure), -5.0);
  EXPECT_DOUBLE_EQ(paneFigure.MainChart()->GetGroupMax(&paneFigure), 5.0);
}

TEST(TechAnalysisObj, MikeLinesAtTheFirstFullWindow) {
  std::vector<DayRecord> bars;
  for (int i = 0; i < 30; ++i) bars.push_back(MakeBar(static_cast<std::uint32_t>(i + 1), 95 + i, 100 + i, 90 + i, 95 + i));
  CTechAnalysisMIKE mike;
  EXPECT_EQ(mike.TypeNumber(), 5);
  EXPECT_EQ(mike.GetMaxParameter(), 25);
  mike.SetValueLength(30);
  int mode = 1;
  mike.Calculate(bars, 0, 30, mode, nullptr, nullptr);
  EXPECT_EQ(mode, 0);
  const auto& arrays = mike.OwnArrays();
  ASSERT_EQ(arrays.size(), 7u);
  for (const auto& array : arrays) {
    ASSERT_EQ(array.size(), 30u);
    EXPECT_EQ(array[24], 0);
  }
  // Bars 0 .. 24: H 124, L 90, S = sum of (285 + 3i) / 3 = 2675, N 25; the close of bar 25 is 120.
  const std::int32_t expected[7] = {124, 141, 158, 90, 73, 56, 120};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(arrays[static_cast<std::size_t>(k)][25], expected[k]) << k;

  // Bars the range asks for beyond the series are left alone, and N below 1 calculates nothing.
  CTechAnalysisMIKE shortSeries;
  shortSeries.SetValueLength(40);
  shortSeries.Calculate(bars, 0, 40, mode, nullptr, nullptr);
  EXPECT_EQ(shortSeries.OwnArrays()[6][29], 124);
  EXPECT_EQ(shortSeries.OwnArrays()[6][35], 2147483647);
  shortSeries.Parameters()[0] = 0;
  shortSeries.Calculate(bars, 0, 30, mode, nullptr, nullptr);
  EXPECT_EQ(shortSeries.OwnArrays()[6][29], 124);
}

TEST(TechAnalysisObj, PeriodExclusionFollowsTheFormulasWord) {
  formula::CExpression formula;
  formula.SetName("EXCL");
  formula.SetKindByte(1);
  CDrawTechKLine figure;
  CTechAnalysisObj object;
  ASSERT_TRUE(object.SetFormulaFromExpression(&formula));
  // Without outputs the formula is attached again before the next calculation.
  EXPECT_NE(object.Formula().paneFlags & kPaneAttachAgain, 0);
  struct Case {
    std::uint16_t word;
    int period;
    bool excluded;
  };
  const Case cases[] = {{1 << 6, 6, true}, {1 << 6, 7, false}, {(1 << 6) | (1 << 9), 9, true},
                        {0x8000 | (1 << 6), 6, false}, {0, 6, false}};
  for (const Case& c : cases) {
    formula.SetExcludedPeriods(c.word);
    figure.SetPeriodType(c.period);
    EXPECT_EQ(object.IsExcludedInPeriod(&figure), c.excluded) << c.word << " " << c.period;
    EXPECT_EQ((object.Formula().paneFlags & kPaneExcluded) != 0, c.excluded) << c.word << " " << c.period;
  }
  EXPECT_FALSE(object.IsExcludedInPeriod(nullptr));
  // A different formula is refused, with the object as it was.
  formula::CExpression other;
  other.SetName("OTHER");
  EXPECT_FALSE(object.SetFormulaFromExpression(&other));
  EXPECT_EQ(object.Formula().name, "EXCL");
  EXPECT_FALSE(object.SetFormula("EXCL", 3));
  EXPECT_FALSE(object.SetFormula("", 1));
}

class ClipboardCopies : public testing::Test {
 protected:
  // A sample instrument: three days at unit 1000.
  std::vector<DayRecord> SampleBars() const {
    std::vector<DayRecord> bars = {MakeBar(20240102, 10500, 10800, 10400, 10700), MakeBar(20240103, 10700, 10900, 10600, 10650),
                                   MakeBar(20240104, 10650, 11000, 10500, 10990)};
    for (std::size_t i = 0; i < bars.size(); ++i) {
      bars[i].volume = 123456 + static_cast<std::uint32_t>(i);
      bars[i].amount = 98765 + static_cast<std::int32_t>(i);
    }
    return bars;
  }
  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

  platform::MessageBoxRecorder m_boxes{platform::MessageBoxAnswer::Ok};
};

TEST_F(ClipboardCopies, EveryBarAsStored) {
  FigureWithBars pane(SampleBars(), CTechAnalysisObj::CreateByName("KLINE", true));
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(pane.Chart().OnCommand(kCommandCopyData, nullptr), 1);
  EXPECT_EQ(Clipboard(),
            " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
            "20240102\t10500\t10800\t10400\t10700\t123456\t98765\t\r\n"
            "20240103\t10700\t10900\t10600\t10650\t123457\t98766\t\r\n"
            "20240104\t10650\t11000\t10500\t10990\t123458\t98767\t\r\n");
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"数据已复制到剪贴板上！"});

  // A figure without bars copies nothing.
  CTechAnalysisKLine lonely;
  EXPECT_EQ(lonely.CopyToClipboard(), 0);
}

TEST_F(ClipboardCopies, TheScreenWindowWithFormattedPrices) {
  FigureWithBars pane(SampleBars(), CTechAnalysisObj::CreateByName("KLINE", true));
  const std::string header = " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n";
  const std::string rows[] = {"20240102\t10.50\t10.80\t10.40\t10.70\t123456\t98765\t\r\n",
                              "20240103\t10.70\t10.90\t10.60\t10.65\t123457\t98766\t\r\n",
                              "20240104\t10.65\t11.00\t10.50\t10.99\t123458\t98767\t\r\n"};
  struct Case {
    double fit;
    double rightmost;
    int result;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      // The window of the visible bars.
      {3, 1, 1, header + rows[0] + rows[1] + rows[2], "已复制20240102至20240104数据到剪贴板上!"},
      // A wider window starts at the first bar.
      {5, 1, 1, header + rows[0] + rows[1] + rows[2], "已复制20240102至20240104数据到剪贴板上!"},
      // A window whose right edge lies beyond the last bar copies up to the last bar only.
      {2, 2.5, 1, header + rows[2], "已复制20240104至20240104数据到剪贴板上!"},
      // Refused: no bar fits, or the window starts past the bars.
      {0.5, 1, 0, "", ""},
      {2, 5, 0, "", ""},
  };
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setText(QString());
    const std::size_t shown = m_boxes.Texts().size();
    pane.figure.SetScreenWindow(c.fit, c.rightmost);
    EXPECT_EQ(pane.Chart().CopyRangeToClipboard(&pane.figure), c.result) << c.fit << " " << c.rightmost;
    EXPECT_EQ(Clipboard(), c.text) << c.fit << " " << c.rightmost;
    const std::vector<std::string> texts = m_boxes.Texts();
    ASSERT_EQ(texts.size(), shown + (c.result != 0 ? 1 : 0)) << c.fit << " " << c.rightmost;
    if (c.result != 0) EXPECT_EQ(texts.back(), c.message);
  }
  EXPECT_EQ(pane.Chart().CopyRangeToClipboard(nullptr), 0);
}

}  // namespace
}  // namespace charts
