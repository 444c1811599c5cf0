// Quote field values for formulas, from an instrument's summary.

#include <gtest/gtest.h>

#include "marketdata/FinanceData.h"
#include "marketdata/QuoteFieldValues.h"
#include "platform/ByteWriter.h"

using namespace marketdata;
namespace f = marketdata::summary_field;

namespace {

StockSummary Summary(std::initializer_list<std::pair<std::size_t, std::int32_t>> words,
                     double capital = 0, double earnings = 0, float amount = 0) {
  StockSummary summary;
  platform::ByteWriter writer(summary.bytes);
  for (const auto& [offset, value] : words) {
    writer.Seek(offset);
    writer.WriteI32LE(value);
  }
  writer.Seek(f::kCapital);
  writer.WriteF64LE(capital);
  writer.WriteF64LE(earnings);
  if (amount != 0) {
    writer.Seek(f::kAmount);
    writer.WriteF32LE(amount);
  }
  return summary;
}

TEST(QuoteFieldValues, ValuesByField) {
  const double none = kNoFinanceValue;
  struct Case {
    const char* name;
    StockSummary summary;
    int field;
    double unit;
    double value;
  };
  const Case cases[] = {
      {"昨收 with a price unit of 0 taken as 1", Summary({{f::kPreviousClose, 1234}}), 3, 0, 1234},
      {"现价 in units of 100", Summary({{f::kLast, 1234}}), 7, 100, 12.34},
      {"现价 by its FieldId", Summary({{f::kLast, 1234}}), 10049, 100, 12.34},
      {"总手 with a trading unit of 0 taken as 100", Summary({{f::kTotalVolume, 12345}}), 8, 1, 123},
      {"总手 with a trading unit of 10", Summary({{f::kTotalVolume, 12345}, {f::kTradingUnit, 10}}), 8, 1, 1234},
      {"振幅 without a previous close", Summary({{f::kHigh, 10}}), 13, 1, none},
      {"涨幅%", Summary({{f::kPreviousClose, 1000}, {f::kLast, 1100}}), 14, 1, 10},
      {"涨幅% without a last price", Summary({{f::kPreviousClose, 1000}}), 14, 1, none},
      {"委比 with equal sides is 0", Summary({{f::kBidPrice1 + 4, 300}, {f::kAskPrice1 + 4, 300}}), 15, 1, 0},
      {"委比 with bids 300 and asks 100", Summary({{f::kBidPrice1 + 4, 300}, {f::kAskPrice1 + 4, 100}}), 15, 1, 50},
      {"委比 with no bids or asks", Summary({}), 15, 1, none},
      {"委差 of -150 shares in lots of 100", Summary({{f::kAskPrice1 + 4, 150}}), 16, 1, -1},
      {"量比 without a base volume", Summary({{f::kTotalVolume, 100}}), 17, 1, none},
      {"换手率 with a capital of 5000", Summary({{f::kTotalVolume, 100000}}, 5000), 37, 1, 0.002},
      {"换手率 with a capital of 0", Summary({{f::kTotalVolume, 100000}}), 37, 1, 0},
      {"市盈率 with earnings of 0", Summary({{f::kLast, 1000}}), 39, 1, none},
      {"市盈率", Summary({{f::kLast, 2000}}, 0, 0.5), 39, 100, 40},
      {"field 24 has no value", Summary({{f::kLast, 1}}), 24, 1, none},
      {"field 41 without an ask-2 price is 0", Summary({{f::kAmount, 50}}), 41, 1, 0},
      {"field 41", Summary({{f::kAmount, 50}, {f::kAskPrice1 + 8, 20}}), 41, 1, 30},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(GetQuoteFieldValue(c.summary, c.field, c.unit), c.value) << c.name;
  }
  EXPECT_TRUE(HasNoQuotePrice(Summary({})));
  EXPECT_FALSE(HasNoQuotePrice(Summary({{f::kPreviousClose, 1}})));
}

}  // namespace
