// An indicator chosen on a minute pane is calculated over the day's minute bars and drawn over a
// scale aligned to whole price units; the figure's title and its answers to refreshes and to a
// recompiled formula.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "foundation/CStockRecord.h"
#include "marketdata/TradingSessions.h"
#include "platform/Messages.h"
#include "settings/CSysConfig.h"
#include "tests/charts/kline/KLineTestBars.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"

namespace charts {
namespace {

using marketdata::DayRecord;

constexpr int kPoints = 60;
constexpr int kDayPoints = 241;
// The pixels of the line the formulas draw in COLORFFFF00.
const QRgb kLineColour = ColourOf(0xFFFF00).rgb() & 0xFFFFFF;

// One bar per minute: closes from `first` up by `step` (prices in thousandths).
std::vector<DayRecord> MinuteBars(std::int32_t first, std::int32_t step) {
  std::vector<DayRecord> bars;
  for (int i = 0; i < kPoints; ++i) {
    const std::int32_t price = first + step * i;
    bars.push_back(testbars::MakeBar(2012121000u + static_cast<std::uint32_t>(930 + i), price, price, price, price,
                                     static_cast<std::uint32_t>(100 + i)));
  }
  return bars;
}

class KLineTrendIndicator : public testing::Test {
 protected:
  void SetUp() override {
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    m_config.LoadDefaults();
    m_stock.SetCode(foundation::StockCode{0x1101, "600000"});
    m_stock.SetName("浦发银行");
  }
  void TearDown() override { formula::SetPublishedMaps({}); }

  // The instrument's price unit, which the formulas' prices and the scale are divided by.
  int Unit() const { return marketdata::GetPriceUnitOfCode(&m_stock.Code()); }

  formula::CExpression* Compile(const std::string& name, const std::string& text) {
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(name);
    expression->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_source);
    EXPECT_EQ(expression->CompileFormula(text), 0) << text;
    formula::ExchangeDefaultDataSource(previous);
    m_expressions.push_back(std::move(expression));
    return m_expressions.back().get();
  }

  // A minute pane of a whole day showing the formula over the bars.
  std::unique_ptr<CDrawTechKLine> Pane(formula::CExpression* expression, const std::vector<DayRecord>& bars) {
    auto pane = std::make_unique<CDrawTechKLine>(QRect(0, 0, 482, 200), QMargins(40, 16, 40, 2), -1, 2);
    pane->SetTimeAxis(kDayPoints);
    if (expression != nullptr) pane->SelectMainKind(expression->GetName(), expression);
    m_source.Prepare(bars.data(), static_cast<int>(bars.size()), 1, 1, 0, Unit(), 2);
    BarDataUpdate update;
    update.count = static_cast<int>(bars.size());
    update.bars = bars.data();
    pane->SetTrendData(&m_source, update, nullptr, 2);
    return pane;
  }

  QImage Paint(CDrawTechKLine& pane, float maxFloor = -1, float minFloor = -1, bool* drawn = nullptr) {
    QImage image(482, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CChartDC dc(painter);
    const bool done = pane.CalcAxisScale(dc, QRect(0, 0, 482, 200), &m_stock, false, kDayPoints, maxFloor, minFloor, 0);
    if (drawn != nullptr) *drawn = done;
    painter.end();
    return image;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scope{&m_config};
  formula::CZQDataSource m_source;
  foundation::CStockRecord m_stock;
  std::vector<std::unique_ptr<formula::CExpression>> m_expressions;
};

TEST_F(KLineTrendIndicator, AMinutePaneCalculatesItsIndicatorAndDrawsItOverAWholeUnitScale) {
  const std::vector<DayRecord> bars = MinuteBars(10000, 10);
  std::unique_ptr<CDrawTechKLine> pane = Pane(Compile("TI", "A:CLOSE,COLORFFFF00;B:MA(CLOSE,5);"), bars);
  ASSERT_NE(pane->MainChart(), nullptr);
  ASSERT_TRUE(pane->IsTrendKindReady());
  // The kind holds one value per minute bar, in yuan, and its moving average.
  ASSERT_EQ(pane->MainChart()->ValueLength(), kPoints);
  const formula::FormulaLine* close = pane->MainChart()->GetLine(0);
  const formula::FormulaLine* average = pane->MainChart()->GetLine(1);
  ASSERT_NE(close, nullptr);
  ASSERT_NE(average, nullptr);
  const double q = Unit();
  EXPECT_DOUBLE_EQ(close->GetValues()[59].GetValue(), 10590 / q);
  EXPECT_NEAR(average->GetValues()[59].GetValue(), 10570 / q, 1e-9);
  EXPECT_EQ(pane->PeriodType(), 1) << "minute points";

  bool drawn = false;
  const QImage image = Paint(*pane, -1, -1, &drawn);
  testpictures::Keep(image, "minute-pane-indicator");
  ASSERT_TRUE(drawn);
  // The range of the 60 points calculated (not of the 241 the axis holds), in whole thousandths.
  EXPECT_NEAR(pane->RangeMin(), 10000 / q, 1e-9);
  EXPECT_NEAR(pane->RangeMax(), 10590 / q, 1e-9);
  // The line of A runs through the plot: at the last point near the top, left of the
  // middle of the day.
  const QRect plot = pane->GetPainterRect();
  int yellow = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = plot.left(); x < plot.left() + plot.width() / 3; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == kLineColour) ++yellow;
    }
  }
  EXPECT_GT(yellow, 20);
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    EXPECT_NE(image.pixel(plot.right() - 2, y) & 0xFFFFFF, kLineColour) << "nothing past the points calculated";
  }

  // Floors raise the ends (given in price units): the top to 11.00, the bottom to 10.20.
  Paint(*pane, 11000, 10200);
  EXPECT_NEAR(pane->RangeMax(), 11000 / q, 1e-9);
  EXPECT_NEAR(pane->RangeMin(), 10200 / q, 1e-9);
  // Without an instrument nothing is drawn.
  QImage none(10, 10, QImage::Format_RGB32);
  QPainter painter(&none);
  CChartDC dc(painter);
  EXPECT_FALSE(pane->CalcAxisScale(dc, QRect(), nullptr, false, kDayPoints, -1, -1, 0));
}

TEST_F(KLineTrendIndicator, EmptyFlatAndMissingDataDrawNothingWrong) {
  formula::CExpression* expression = Compile("TF", "A:CLOSE;");
  struct Case {
    const char* what;
    std::vector<DayRecord> bars;
    bool ready;
  };
  const Case cases[] = {
      {"a flat day", MinuteBars(10000, 0), true},
      {"a day with one point", std::vector<DayRecord>(1, testbars::MakeBar(2012121000u + 930, 9000, 9000, 9000, 9000)), true},
      {"no points", {}, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDrawTechKLine> pane = Pane(expression, c.bars);
    EXPECT_EQ(pane->IsTrendKindReady(), c.ready) << c.what;
    bool drawn = false;
    Paint(*pane, -1, -1, &drawn);
    EXPECT_TRUE(drawn) << c.what;
    if (c.ready) {
      // A single value still gets a range one unit high: nothing is divided by an empty range.
      EXPECT_GT(pane->RangeMax(), pane->RangeMin()) << c.what;
    }
  }
  // A pane without an indicator keeps no bars of the cut's.
  std::unique_ptr<CDrawTechKLine> plain = Pane(nullptr, MinuteBars(10000, 10));
  EXPECT_TRUE(plain->FigureBars().empty());
  EXPECT_FALSE(plain->IsTrendKindReady());
  // Choosing the same formula again takes the indicator away.
  std::unique_ptr<CDrawTechKLine> pane = Pane(expression, MinuteBars(10000, 10));
  pane->SelectMainKind(expression->GetName(), expression);
  EXPECT_EQ(pane->MainChart(), nullptr);
}

TEST_F(KLineTrendIndicator, TitlesRefreshesAndRecompiledFormulas) {
  const std::vector<DayRecord> bars = MinuteBars(10000, 10);
  formula::CExpression* first = Compile("TR", "A:CLOSE;");
  std::unique_ptr<CDrawTechKLine> pane = Pane(first, bars);
  EXPECT_EQ(pane->GetTitle("任意"), "TR") << "an indicator's own title";
  CDrawTechKLine plain(QRect(0, 0, 200, 100), QMargins(), -1, 2);
  EXPECT_EQ(plain.GetTitle("分时"), "分时");
  CDrawTechKLine price(QRect(0, 0, 400, 200), QMargins(40, 0, 0, 0), "KLINE", 8, nullptr, nullptr);
  ASSERT_NE(price.MainChart(), nullptr);
  EXPECT_EQ(price.GetTitle("日线"), "日线");
  EXPECT_EQ(price.GetTitle(""), "") << "no series: no instrument name";

  // A recompiled formula of the same name is taken and calculated again.
  formula::CExpression* second = Compile("TR", "A:CLOSE*2;");
  pane->OnFormulaChanged(nullptr, 0, second);
  EXPECT_EQ(pane->MainChart()->GetExpression(), second);
  EXPECT_DOUBLE_EQ(pane->MainChart()->GetLine(0)->GetValues()[59].GetValue(), 21180.0 / Unit());
  // Another formula changes nothing here unless the update notice names it.
  formula::CExpression* other = Compile("OTHER", "A:CLOSE*3;");
  pane->OnFormulaChanged(nullptr, 0, other);
  EXPECT_EQ(pane->MainChart()->GetExpression(), second);
  // A refresh recalculates only a kind that asks for it at every refresh: none here.
  pane->OnRefresh(0, nullptr);
  EXPECT_DOUBLE_EQ(pane->MainChart()->GetLine(0)->GetValues()[59].GetValue(), 21180.0 / Unit());
}

}  // namespace
}  // namespace charts
