// The axis text of a minute index, from the trading sessions of the cut's instrument.

#include "tests/marketdata/MarketDataFixture.h"

#include "charts/cuts/CCutBase.h"

namespace {

class CutAxisTextTest : public MarketDataTest {};

TEST_F(CutAxisTextTest, AMinuteIndexReadsAsItsTradingTime) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")}, 20240305)), 1);
  charts::CCutBase cut(QRect(0, 0, 100, 100));
  foundation::CStockRecord stock;
  stock.SetCode(StockCode(0x1101, "600000"));
  cut.SetStockRecord(&stock);
  // Minute 45 of the day is 10:15 on 5 March.
  struct Case {
    int position;
    int kind;
    const char* text;
  } cases[] = {{45, 1, "03/05-10:15"}, {45, 3, "10:15"}, {45, 4, "10:15"}, {45, 2, "03051015"},
               {45, 0, "03051015"}, {-1, 1, ""}, {236, 4, "15:00"}};
  for (const Case& row : cases) {
    std::string text = "old";
    EXPECT_EQ(cut.FormatAxisText(text, row.position, 0, row.kind), row.text) << row.position << " " << row.kind;
    EXPECT_EQ(text, row.text);
  }
}

}  // namespace
