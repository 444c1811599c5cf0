// The calculators' arithmetic and numbers, and the futures fee table with its file: the worked
// trades, the guards against dividing by nothing, the file read and written back unchanged, and
// damaged files (every prefix, short and non-numeric values, a very large table).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/tools/CalcNumbers.h"
#include "dialogs/tools/DlgFuturesCalc.h"
#include "dialogs/tools/DlgInvestCalc.h"
#include "dialogs/tools/FuturesFeeTable.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;

TEST(CalcNumbers, FormatAndReadNumbersAsTheCalculatorsShowAndTakeThem) {
  const struct {
    float value;
    const char* shown;
  } significant[] = {
      {14.111237F, "14.1112"}, {60000.0F, "60000"},   {3012.2F, "3012.2"},     {-2244.0F, "-2244"},
      {0.0F, "0"},             {999999.0F, "999999"}, {1234567.0F, "1234567"}, {0.00001F, "0.00001"},
      {-0.0F, "0"},
  };
  for (const auto& c : significant) EXPECT_EQ(FormatSignificant(c.value), c.shown) << c.value;
  EXPECT_EQ(FormatSignificant(INFINITY), "0");

  EXPECT_EQ(FormatTrimmedNumber(10.5, 3), "10.5");
  EXPECT_EQ(FormatTrimmedNumber(5.0, 3), "5");
  EXPECT_EQ(FormatTrimmedNumber(100.0, 3), "100");
  EXPECT_EQ(FormatTrimmedNumber(0.0, 3), "0");
  EXPECT_EQ(FormatTrimmedNumber(10.0, 2), "10");
  EXPECT_EQ(FormatFixed(-0.0004, 3), "0.000") << "no minus sign on a value that rounds to zero";

  const struct {
    const char* text;
    std::optional<float> whole;
    float leading;
  } reads[] = {
      {"", 0.0F, 0.0F},          {" 12.5 ", 12.5F, 12.5F},         {"1,5", std::nullopt, 1.0F},
      {"abc", std::nullopt, 0.0F}, {"1e3", 1000.0F, 1000.0F},      {"-2", -2.0F, -2.0F},
      {".5", 0.5F, 0.5F},        {"1e39", std::nullopt, 0.0F},     {"inf", std::nullopt, 0.0F},
      {"nan", std::nullopt, 0.0F}, {"+-1", std::nullopt, 0.0F},    {"12abc", std::nullopt, 12.0F},
  };
  for (const auto& c : reads) {
    EXPECT_EQ(ParseWholeNumber(c.text), c.whole) << c.text;
    EXPECT_EQ(LeadingNumber(c.text), c.leading) << c.text;
  }
  EXPECT_EQ(ParseWholeInteger(" 100 "), 100);
  EXPECT_EQ(ParseWholeInteger("99999999999"), std::nullopt);
  EXPECT_EQ(ParseWholeInteger("1.5"), std::nullopt);

  for (const char* plain : {"10.5", " 10 ", "", "1.2.3"}) EXPECT_TRUE(IsPlainNumber(plain)) << plain;
  for (const char* notPlain : {"1,5", "-1", "1e3", "abc"}) EXPECT_FALSE(IsPlainNumber(notPlain)) << notPlain;
}

// --- Futures ---

FuturesFeeItem Copper(float fee = 2.0F, std::uint8_t feeKind = 0) {
  FuturesFeeItem item;
  item.name = "铜";
  item.marginRatio = 10.0F;
  item.fee = fee;
  item.feeKind = feeKind;
  item.lotUnit = 10.0F;
  return item;
}

TEST(FuturesCalculation, WorksOutTheTradeLongAndShortWithThePricesPerTon) {
  const FuturesTrade trade{3000.0F, 3100.0F, 2.0F};
  const FuturesResult longTrade = CalculateFutures(trade, Copper(), 1.0F, 2.0F, 0);
  EXPECT_EQ(FormatSignificant(longTrade.openAmount), "60000");
  EXPECT_EQ(FormatSignificant(longTrade.closeAmount), "62000");
  EXPECT_EQ(FormatSignificant(longTrade.openMargin), "6000");
  EXPECT_EQ(FormatSignificant(longTrade.closeMargin), "6200");
  EXPECT_EQ(FormatSignificant(longTrade.fee), "244");
  EXPECT_EQ(FormatSignificant(longTrade.netProfit), "1756");
  EXPECT_EQ(FormatSignificant(longTrade.rate), "14.1112");
  // The fee of 244 spread over 20 tons: closing at the break-even price leaves the trade even.
  EXPECT_EQ(FormatSignificant(longTrade.breakEven), "3012.2");
  EXPECT_EQ(FormatSignificant(longTrade.minProfitPrice), "3042.2");
  EXPECT_EQ(FormatSignificant(longTrade.maxStopPrice), "2952.2");

  const FuturesResult shortTrade = CalculateFutures(trade, Copper(), 1.0F, 2.0F, 1);
  EXPECT_EQ(FormatSignificant(shortTrade.netProfit), "-2244");
  EXPECT_EQ(FormatSignificant(shortTrade.breakEven), "2987.8");
  EXPECT_EQ(FormatSignificant(shortTrade.minProfitPrice), "2957.8");
  EXPECT_EQ(FormatSignificant(shortTrade.maxStopPrice), "3047.8");

  // A fee per lot, both sides, whatever the prices.
  for (const float close : {1.0F, 3100.0F, 99999.0F}) {
    EXPECT_EQ(CalculateFutures({3000.0F, close, 2.0F}, Copper(5.0F, 1), 0.0F, 0.0F, 0).fee, 20.0F);
  }
}

TEST(FuturesCalculation, NoLotsOrTonsGiveNoPricesRatherThanDividingByNothing) {
  for (const auto& [lots, lotUnit] : {std::pair{0.0F, 10.0F}, std::pair{2.0F, 0.0F}, std::pair{0.0F, 0.0F}}) {
    FuturesFeeItem item = Copper();
    item.lotUnit = lotUnit;
    const FuturesResult r = CalculateFutures({3000.0F, 3100.0F, lots}, item, 1.0F, 2.0F, 0);
    EXPECT_EQ(r.breakEven, 0.0F);
    EXPECT_EQ(r.minProfitPrice, 0.0F);
    EXPECT_EQ(r.maxStopPrice, 0.0F);
    EXPECT_EQ(r.rate, 0.0F) << "all-zero margins and fee give no rate";
  }
}

class FuturesFeeFile : public testing::Test {
 protected:
  std::string Path() const { return testsupport::ProgramFolder() + "Setting/FuturesCalc.ini"; }
  void Write(const std::string& utf8) { testsupport::WriteFile("Setting/FuturesCalc.ini", platform::Utf8ToGbk(utf8)); }
  std::string Read() const { return platform::GbkToUtf8(testsupport::ReadFile(Path())); }
};

TEST_F(FuturesFeeFile, ReadsAVarietyAndWritesItBackUnchanged) {
  Write("[futures]\r\n铜=10.000;2.000;10.000000;0;0.000;0\r\n大豆=5.500;3.000; 1.500000;1;1.250;1\r\n"
        "[system]\r\nLoss=2.000\r\nminprofit=1.000\r\nType=1\r\nMarket=1\r\nT0=3\r\n");
  FuturesFeeTable table(Path());
  ASSERT_EQ(table.Count(), 2);
  const FuturesFeeItem* copper = table.GetItem(0);
  EXPECT_EQ(copper->name, "铜");
  EXPECT_EQ(copper->marginRatio, 10.0F);
  EXPECT_EQ(copper->fee, 2.0F);
  EXPECT_EQ(copper->lotUnit, 10.0F);
  EXPECT_EQ(copper->feeKind, 0);
  EXPECT_EQ(table.GetItem(1)->feeKind, 1);
  EXPECT_EQ(table.GetItem(1)->t0Fee, 1.25F);
  EXPECT_EQ(table.maxLoss, 2.0F);
  EXPECT_EQ(table.minProfit, 1.0F);
  EXPECT_EQ(table.direction, 1);
  EXPECT_EQ(table.selected, 1);
  EXPECT_EQ(table.t0, 3);
  EXPECT_EQ(table.GetItem(2), nullptr);
  EXPECT_EQ(table.GetItem(-1), nullptr);

  ASSERT_TRUE(table.Save());
  const std::string saved = Read();
  EXPECT_NE(saved.find("铜=10.000;2.000;10.000000;0;0.000;0\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("大豆=5.500;3.000;1.500000;1;1.250;1\r\n"), std::string::npos) << saved;
  for (const char* key : {"Loss=2.000", "minprofit=1.000", "Type=1", "Market=1", "T0=3"}) {
    EXPECT_NE(saved.find(key), std::string::npos) << key;
  }
}

TEST_F(FuturesFeeFile, ASaveKeepsOtherSectionsAndARemovedVarietyDoesNotComeBack) {
  Write("; 费率\r\n[其他]\r\na=1\r\n[futures]\r\n铜=10;2;10;0;0;0\r\n铝=8;2;5;0;0;0\r\n");
  FuturesFeeTable table(Path());
  ASSERT_EQ(table.Count(), 2);
  table.Remove(0);
  table.Remove(7);  // out of range: nothing
  ASSERT_TRUE(table.Save());
  FuturesFeeTable again(Path());
  ASSERT_EQ(again.Count(), 1);
  EXPECT_EQ(again.GetItem(0)->name, "铝");
  const std::string saved = Read();
  EXPECT_EQ(saved.rfind("; 费率\r\n[其他]\r\na=1\r\n", 0), 0u) << saved;
}

TEST_F(FuturesFeeFile, DamagedValuesAreSkippedOrReadAsZeroAndNameRepeatsKeepTheFirst) {
  Write("[futures]\r\n"
        "零=\r\n一=1\r\n二=1;2\r\n三=1;2;3\r\n四=1;2;3;4\r\n五=1;2;3;4;5\r\n"
        "字=x;y;z;w;v;u\r\n大=1e39;nan;-inf;99999999999;1e30;1e30\r\n"
        "铜=10;2;10;0;0;0\r\nCU=1;1;1;1;1;1\r\ncu=9;9;9;9;9;9\r\n铜=7;7;7;7;7;7\r\n");
  FuturesFeeTable table(Path());
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i) names.push_back(table.GetItem(i)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"字", "大", "铜", "CU"}));
  const FuturesFeeItem* letters = table.FindByName("字");
  EXPECT_EQ(letters->marginRatio, 0.0F);
  EXPECT_EQ(letters->feeKind, 0);
  const FuturesFeeItem* huge = table.FindByName("大");
  for (const float value : {huge->marginRatio, huge->fee, huge->lotUnit, huge->t0Fee}) EXPECT_TRUE(std::isfinite(value));
  EXPECT_EQ(table.FindByName("铜")->marginRatio, 10.0F);
  EXPECT_EQ(table.FindByName("cu"), nullptr) << "names compare byte by byte";
  EXPECT_TRUE(table.HasName("cu")) << "but the file keeps one key for both";
}

TEST_F(FuturesFeeFile, EveryPrefixOfAFileReadsCleanly) {
  const std::string whole = platform::Utf8ToGbk(
      "[futures]\r\n铜=10.000;2.000;10.000000;0;0.000;0\r\n大豆=5.500;3.000; 1.500000;1;1.250;1\r\n"
      "[system]\r\nLoss=2.000\r\nminprofit=1.000\r\nType=1\r\nMarket=1\r\nT0=3\r\n");
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    testsupport::WriteFile("Setting/FuturesCalc.ini", whole.substr(0, length));
    FuturesFeeTable table(Path());
    ASSERT_LE(table.Count(), 2) << length;
    for (int i = 0; i < table.Count(); ++i) EXPECT_FALSE(table.GetItem(i)->name.empty()) << length;
  }
  FuturesFeeTable missing(testsupport::ProgramFolder() + "Setting/none.ini");
  EXPECT_EQ(missing.Count(), 0);
  EXPECT_EQ(missing.direction, 0);
}

TEST_F(FuturesFeeFile, TenThousandVarietiesGoRoundTheFile) {
  FuturesFeeTable table(Path());
  for (int i = 0; i < 10000; ++i) {
    FuturesFeeItem item = Copper(static_cast<float>(i % 7));
    item.name = "品种" + std::to_string(i);
    table.Add(std::move(item));
  }
  table.selected = 9999;
  ASSERT_TRUE(table.Save());
  FuturesFeeTable again(Path());
  ASSERT_EQ(again.Count(), 10000);
  EXPECT_EQ(again.GetItem(9999)->name, "品种9999");
  EXPECT_EQ(again.GetItem(9999)->fee, static_cast<float>(9999 % 7));
  EXPECT_EQ(again.selected, 9999);
}

TEST_F(FuturesFeeFile, ASaveThatCannotWriteSaysSoAndLeavesNothingBehind) {
  // A folder where the file should be: it can be neither read nor replaced.
  testsupport::WriteFile("Setting/FuturesCalc.ini/inside", "x");
  FuturesFeeTable table(Path());
  table.Add(Copper());
  EXPECT_FALSE(table.Save());
  EXPECT_EQ(testsupport::ReadFile(Path() + "/inside"), "x");
}

// --- Stock ---

struct StockCase {
  StockTrade trade;
  const char* breakEven;
  const char* invested;
  const char* returned;
  const char* totalFee;
  const char* profit;
  const char* rate;
};

TEST(StockCalculation, WorksOutTheTradeWithTheMinimumFee) {
  const StockCase cases[] = {
      {{1000, 5.5F, 10.0F, 10.0F, 10.5F}, "10.111", "10055.000", "10442.250", "112.750", "387.250", "3.85%"},
      // Each side below the minimum fee.
      {{100, 5.5F, 10.0F, 10.0F, 10.2F}, "10.200", "1010.000", "1010.000", "20.000", "0.000", "0.00%"},
      // Less than one yuan invested: no rate.
      {{1, 0.0F, 0.0F, 0.5F, 0.6F}, "0.500", "0.500", "0.600", "0.000", "0.100", "0.000"},
      // No shares: nothing traded, no fee (the empty form showed -200.00%).
      {{0, 5.5F, 10.0F, 10.0F, 10.5F}, "0.000", "0.000", "0.000", "0.000", "0.000", "0.000"},
      // At exactly 10 ‰ the break-even price is worked out like any other.
      {{1000, 10.0F, 0.0F, 10.0F, 10.0F}, "10.202", "10100.000", "9900.000", "200.000", "-200.000", "-1.98%"},
      // Fees of the whole price or more leave no break-even price, and nothing divides by zero.
      {{1000, 1000.0F, 0.0F, 10.0F, 10.0F}, "0.000", "20000.000", "0.000", "20000.000", "-20000.000", "-100.00%"},
  };
  for (const StockCase& c : cases) {
    const StockResult r = CalculateStock(c.trade);
    const std::string name = std::to_string(c.trade.shares) + " @ " + std::to_string(c.trade.ratePerMille);
    EXPECT_EQ(FormatFixed(r.breakEven, 3), c.breakEven) << name;
    EXPECT_EQ(FormatFixed(r.invested, 3), c.invested) << name;
    EXPECT_EQ(FormatFixed(r.returned, 3), c.returned) << name;
    EXPECT_EQ(FormatFixed(r.totalFee, 3), c.totalFee) << name;
    EXPECT_EQ(FormatFixed(r.profit, 3), c.profit) << name;
    EXPECT_EQ(r.rateText, c.rate) << name;
  }
  EXPECT_EQ(SideFee(1000, 10.0F, 0.0055F, 10.0F), 55.0F);
  EXPECT_EQ(SideFee(100, 10.0F, 0.0055F, 10.0F), 10.0F);
  // Prices no float can multiply out stay finite where they are truncated.
  EXPECT_EQ(SideFee(2000000000, 3e38F, 1.0F, 10.0F), INFINITY);
}

TEST(StockCalculation, GivesTheExRightsPrice) {
  EXPECT_EQ(ExRightsPriceText({10.0F, 0.2F, 0.3F, 0.1F, 5.0F}), "7.357");
  EXPECT_EQ(ExRightsPriceText({10.0F, 0.0F, 0.0F, 0.0F, 0.0F}), "10.000");
  EXPECT_EQ(ExRightsPriceText({0.0F, 0.0F, 0.0F, 0.0F, 0.0F}), "0.000");
  EXPECT_EQ(ExRightsPriceText({0.0004F, 0.0F, 0.0F, 0.0F, 0.0F}), "0.000");
  EXPECT_EQ(ExRightsPriceText({10.0F, 0.0F, -1.0F, 0.0F, 0.0F}), "0.000") << "no shares after the event";
  EXPECT_EQ(ExRightsPriceText({3e38F, -3e38F, 0.0F, 0.0F, 0.0F}), "0.000");
}

}  // namespace
