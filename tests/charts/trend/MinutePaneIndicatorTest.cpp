// An indicator chosen on a minute pane of the intraday page is calculated over the day's minute
// bars and follows the day as points arrive.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTVolume.h"
#include "charts/trend/TrendCutHooks.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/TradingSessions.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"

namespace {

using charts::CCutStockTrend;

class MinutePaneIndicatorTest : public IntradayCutTest {
 protected:
  void SetUp() override {
    IntradayCutTest::SetUp();
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
  }
  void TearDown() override {
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
    formula::SetPublishedMaps({});
    IntradayCutTest::TearDown();
  }
  formula::CExpression* Compile(const std::string& name, const std::string& text) {
    m_expression = std::make_unique<formula::CExpression>();
    m_expression->SetName(name);
    m_expression->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_compileSource);
    EXPECT_EQ(m_expression->CompileFormula(text), 0) << text;
    formula::ExchangeDefaultDataSource(previous);
    return m_expression.get();
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  formula::CZQDataSource m_compileSource;
  std::unique_ptr<formula::CExpression> m_expression;
};

TEST_F(MinutePaneIndicatorTest, AnIndicatorChosenOnTheVolumePaneFollowsTheDay) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  FillDay(cut, 60, QRect(0, 0, 640, 480));
  formula::CExpression* expression = Compile("MV", "VV:VOL,COLORFFFF00;CC:CLOSE;");
  charts::TrendViewNotice notice;
  notice.kind = charts::kNoticeIndicatorChosen;
  notice.expression = expression;
  cut.OnTrendNotice(0, &notice);

  charts::CDrawTVolume* volume = cut.VolumePane();
  ASSERT_NE(volume->MainChart(), nullptr);
  EXPECT_EQ(cut.PaneFormulas()[1], "MV");
  ASSERT_TRUE(volume->IsTrendKindReady());
  ASSERT_EQ(volume->MainChart()->ValueLength(), 60);
  // The minute bars: each point's price (in yuan) and its own minute's volume.
  const formula::FormulaLine* close = volume->MainChart()->GetLine(1);
  ASSERT_NE(close, nullptr);
  EXPECT_DOUBLE_EQ(close->GetValues()[10].GetValue(),
                   cut.MinuteBars()[10].close / static_cast<double>(marketdata::GetPriceUnitOfCode(&stock.Code())));
  EXPECT_TRUE(cut.TrendPane()->FigureBars().empty()) << "a pane without an indicator keeps no bars";

  // More of the day arrives: the indicator is calculated over every point.
  FillDay(cut, 90, QRect(0, 0, 640, 480));
  EXPECT_EQ(volume->MainChart()->ValueLength(), 90);
  EXPECT_EQ(cut.FeedPaneIndicators(0, &view), 1);

  // The pane draws the indicator in place of its volume bars.
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  volume->Draw(painter, QRect(0, 0, 640, 480));
  painter.end();
  testpictures::Keep(image, "volume-pane-indicator");
  const QRect plot = volume->GetPainterRect();
  const QRgb kLine = charts::ColourOf(0xFFFF00).rgb() & 0xFFFFFF;
  int yellow = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = plot.left(); x <= plot.right(); ++x) yellow += (image.pixel(x, y) & 0xFFFFFF) == kLine ? 1 : 0;
  }
  EXPECT_GT(yellow, 30);

  // Chosen again, the indicator goes and the pane keeps no bars.
  cut.OnTrendNotice(0, &notice);
  EXPECT_EQ(volume->MainChart(), nullptr);
  EXPECT_TRUE(volume->FigureBars().empty());
}

}  // namespace
