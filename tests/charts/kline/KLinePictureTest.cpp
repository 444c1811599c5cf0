// The K-line figure painted over 300 day bars of a sample program folder: candles, two moving
// averages drawn over them and the cursor value box, rendered offscreen to a PNG.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CostDistribution.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/KLineShared.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace charts {
namespace {

using marketdata::DayRecord;

constexpr int kPictureBars = 300;

// The last bars of the sample store's first share, prepared in the data source.
void LastBarsOfAShare(formula::CZQDataSource& source, std::vector<DayRecord>& bars) {
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
  platform::ByteWriter request;
  request.WriteZeros(20);
  foundation::WriteStockCode(request, shares[0]->Code());
  const std::vector<DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(request.Bytes());
  ASSERT_NE(days, nullptr);
  ASSERT_GE(days->size(), static_cast<std::size_t>(kPictureBars));
  bars.assign(days->end() - kPictureBars, days->end());
  storeformula::PrepareDayBars(source, *shares[0], bars);
}

TEST(KLinePicture, CandlesMovingAveragesAndCursorBox) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  formula::ScopedHostAllocator allocator;
  formula::CFormulaNameMap formulas;
  formula::SetPublishedMaps({&formulas, nullptr, storeformula::FilledRegistry()});
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);

  formula::CZQDataSource source;
  std::vector<DayRecord> bars;
  LastBarsOfAShare(source, bars);
  ASSERT_FALSE(HasFatalFailure());

  auto average = std::make_unique<formula::CExpression>();
  average->SetName("MA");
  average->SetKindByte(1);
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  ASSERT_EQ(average->CompileFormula("MA5:MA(CLOSE,5),COLORFFFF00;MA20:MA(CLOSE,20),COLORFF00FF;"), 0);
  formula::ExchangeDefaultDataSource(previous);

  // 300 bars of 4 pixels, the scale on the right.
  const QRect rect(10, 10, 4 * kPictureBars + 2 + 70, 460);
  const QMargins scale(0, 0, 70, 0);
  CDrawTechKLine price(rect, scale, "KLINE", 4, nullptr, nullptr);
  CDrawTechKLine lines(rect, scale, "", 4, nullptr, average.get());
  lines.AddStyle(0x40000);
  BarDataUpdate update;
  update.count = kPictureBars;
  update.bars = bars.data();
  for (CDrawTechKLine* figure : {&price, &lines}) {
    figure->SetDataSource(&source);
    figure->SetBarData(update, nullptr, false, -1);
    figure->SetCurrentBar(250, nullptr, nullptr);
  }
  ASSERT_EQ(price.GetVisibleCount(), kPictureBars);
  ASSERT_EQ(price.GetStartIndex(), 0);
  ASSERT_EQ(lines.MainChart()->LineCount(), 2);
  // The averages are in yuan, the prices in thousandths.
  lines.SetRange(price.RangeMax() / 1000, price.RangeMin() / 1000);

  QImage image(rect.width() + 20, rect.height() + 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    CChartDC dc(painter);
    price.OnDraw(dc, rect);
    lines.SetCursorBoxOffset(price.CursorBoxRight() - price.GetPainterRect().left() + 8);
    lines.OnDraw(dc, rect);
  }

  // Up and down candles, both averages and the cursor box's frame are on the picture.
  std::set<QRgb> colours;
  const QRect area = price.GetPainterRect();
  for (int y = area.top() + 1; y < area.bottom(); ++y) {
    for (int x = area.left() + 1; x < area.right(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  }
  const auto has = [&colours](settings::ColorRef colour) {
    const QColor c = ColourOf(colour);
    return colours.count(c.rgb() & 0xFFFFFF) != 0;
  };
  EXPECT_TRUE(has(CDrawTechKLine::ItemColour(kUpBarLineItem)));
  EXPECT_TRUE(has(CDrawTechKLine::ItemColour(kDownBarLineItem)));
  EXPECT_TRUE(has(0xFFFF00));
  EXPECT_TRUE(has(0xFF00FF));
  const QRect box = price.GetCursorBoxRect();
  ASSERT_FALSE(box.isEmpty());
  EXPECT_EQ(image.pixel(box.left(), box.center().y()) & 0xFFFFFF,
            ColourOf(CDrawTechKLine::ItemColour(21)).rgb() & 0xFFFFFF);

  formula::SetPublishedMaps({});
  storeformula::CloseSampleStore();
}

// The moving cost distribution drawn inside the daily price figure, in its three modes, at the
// right edge of the plot (display options 0x400000 and 0x200000).
TEST(KLinePicture, MovingCostDistributionInsideThePriceFigure) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  formula::ScopedHostAllocator allocator;
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  formula::CZQDataSource source;
  std::vector<DayRecord> bars;
  LastBarsOfAShare(source, bars);
  ASSERT_FALSE(HasFatalFailure());

  const QRect rect(10, 10, 2 * kPictureBars + 2 + 70, 400);
  const QMargins scale(0, 0, 70, 0);
  const std::uint32_t modes[] = {kCostFlameOption, kCostActivityOption, kCostFiveBandsOption};
  QImage sheet(rect.width() + 20, 3 * (rect.height() + 20), QImage::Format_RGB32);
  sheet.fill(Qt::black);
  BarDataUpdate update;
  update.count = kPictureBars;
  update.bars = bars.data();
  for (std::size_t m = 0; m < std::size(modes); ++m) {
    config.Flags().Clear(kCostFlameOption | kCostActivityOption | kCostFiveBandsOption | kCostRightEdgeOption, 0);
    config.Flags().Set(0x400000 | modes[m], 0);
    ApplyPainterColorScheme();
    CDrawTechKLine price(rect, scale, "KLINE", 2, nullptr, nullptr);
    price.SetDataSource(&source);
    price.SetBarData(update, nullptr, false, -1);
    price.SetCurrentBar(250, nullptr, nullptr);
    ASSERT_TRUE(price.MainChart() != nullptr && price.MainChart()->IsPriceChart());
    // Without the option that puts it inside the figure, the figure leaves it to its own pane.
    EXPECT_FALSE(price.ShowsCostDistribution());
    config.Flags().Set(kCostRightEdgeOption, 0);
    ASSERT_TRUE(price.ShowsCostDistribution());
    CostDistributionState().valid = 0;

    QImage image(rect.width() + 20, rect.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      CChartDC dc(painter);
      price.OnDraw(dc, rect);
    }
    EXPECT_TRUE(IsCostStateValid(CostDistributionState())) << m;
    EXPECT_EQ(GetCostDistribution().date, bars[250].date) << m;
    // Lines drawn leftwards from the plot's right edge, where no bar stands.
    const QRect area = price.GetPainterRect();
    int drawnNearEdge = 0;
    for (int y = area.top() + 1; y < area.bottom(); ++y) drawnNearEdge += (image.pixel(area.right() - 2, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(drawnNearEdge, 20) << m;
    QPainter sheetPainter(&sheet);
    sheetPainter.drawImage(0, static_cast<int>(m) * (rect.height() + 20), image);
  }
  formula::SetPublishedMaps({});
  storeformula::CloseSampleStore();
}

}  // namespace
}  // namespace charts
