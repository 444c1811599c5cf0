#include "charts/model/TrendAxisStep.h"

#include <gtest/gtest.h>

#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "marketdata/MarketTables.h"
#include "tests/settings/CodeTables.h"

namespace {

TEST(TrendAxisStep, TradingMinutesGiveTheDivisions) {
  const struct {
    int minutes;
    int step;
  } cases[] = {{225, 30}, {270, 40}, {210, 30}, {245, 40}, {105, 35}, {100, 10}, {240, 30},
               {0, 30},   {-5, 30},  {140, 35}, {330, 50}, {59, 10}, {50, 10}, {1, 10}};
  for (const auto& c : cases) EXPECT_EQ(charts::TrendAxisStepOfMinutes(c.minutes), c.step) << c.minutes;
  EXPECT_EQ(charts::RoundToTenMinutes(226), 30);
  EXPECT_EQ(charts::RoundToTenMinutes(59), 0);
}

TEST(TrendAxisStep, InstrumentsByClassAndTypeEntry) {
  settingstest::ResetTables();
  marketdata::MarketTypeEntry futures = marketdata::MakeTypeEntry("期货", 0x4100);
  futures.tradingMinutes = 225;
  marketdata::MarketTypeEntry shortDay = marketdata::MakeTypeEntry("短盘", 0x4101);
  shortDay.tradingMinutes = 105;
  ASSERT_EQ(settingstest::Build(settingstest::Market("期货", 0x4100, {futures, shortDay},
                                                     {settingstest::Instrument(0x4100, "IF01"),
                                                      settingstest::Instrument(0x4101, "AU01")})),
            1);
  marketdata::MarketTypeEntry forex = marketdata::MakeTypeEntry("外汇", 0x8100);
  forex.tradingMinutes = 225;
  ASSERT_EQ(settingstest::Build(settingstest::Market("外汇", 0x8100, {forex}, {settingstest::Instrument(0x8100, "USDJPY")})),
            1);

  EXPECT_EQ(charts::TrendAxisStep(nullptr), 30);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(charts::TrendAxisStep(&stock), 30);
  EXPECT_EQ(charts::TrendAxisStep(settingstest::Record(0x4100, "IF01")), 30);
  EXPECT_EQ(charts::TrendAxisStep(settingstest::Record(0x4101, "AU01")), 35);
  EXPECT_EQ(charts::TrendAxisStep(settingstest::Record(0x8100, "USDJPY")), 240);
  foundation::CStockRecord unknown;
  unknown.SetCode(foundation::StockCode(0x5301, "X1"));
  EXPECT_EQ(charts::TrendAxisStep(&unknown), 30);
  settingstest::ResetTables();
}

TEST(TrendAxisStep, SameClassAndTableScales) {
  EXPECT_TRUE(foundation::IsSameMarketClass(0x1101, 0x1000));
  EXPECT_TRUE(foundation::IsSameMarketClass(static_cast<foundation::MarketType>(0x11101), 0x1000));  // 16 bits
  EXPECT_FALSE(foundation::IsSameMarketClass(0x4101, 0x1000));
  for (int kind = -1; kind <= 30; ++kind) {
    const bool thousand = kind == 0 || (kind >= 2 && kind <= 11) || kind == 22 || kind == 23 || kind == 26;
    EXPECT_EQ(charts::TableValueScale(kind), thousand ? 1000 : 1) << kind;
  }
}

}  // namespace
