// Formula texts that call the built-ins of both registrations, compiled and calculated over a
// prepared instrument whose host answers finance, real-time quotes, an index, sector members and
// history finance files: every family gives values where the data exist, and no line ever holds the
// series mark or the no-data value of the getters as a number.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/market/SectorMembers.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"
#include "tests/formula/builtins/MarketHostFixture.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

constexpr std::int32_t kCompiledBars = 40;

// Bars on consecutive weekdays from 2024-01-02 whose closes wander up and down.
std::vector<marketdata::DayRecord> WanderingBars(std::int32_t count, std::int32_t base) {
  std::vector<marketdata::DayRecord> bars;
  std::int32_t day = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    // Dates of January and February 2024 without weekends (2024-01-01 is a Monday).
    while ((day % 7) >= 5) ++day;
    const std::int32_t month = day < 31 ? 1 : 2;
    const std::int32_t date = 20240000 + month * 100 + (month == 1 ? day + 1 : day - 30);
    ++day;
    const std::int32_t close = base + ((i * 37) % 23) * 10 - 100 + i * 3;
    const std::int32_t open = close - 20 + (i % 5) * 10;
    bars.push_back(MakeBar(static_cast<std::uint32_t>(date), open, std::max(open, close) + 15,
                           std::min(open, close) - 15, close, 10000 + static_cast<std::uint32_t>(i) * 137,
                           500000 + i * 1000));
  }
  return bars;
}

class CompiledBuiltins : public testing::Test {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    HostInstrument& stock = m_host.Add(0x1101, "600000");
    stock.record.SetPreviousClose(1000);
    stock.finance = std::make_unique<marketdata::FinanceRecord>();
    for (std::size_t w = 1; w < stock.finance->words.size(); ++w) stock.finance->words[w] = 100.0f + w;
    stock.finance->words[9] = 3000.5f;
    stock.quote = std::make_unique<formula::DynaQuoteRecord>();
    formula::DynaQuoteRecord& quote = *stock.quote;
    quote.code = stock.record.Code();
    quote.previousClose = 1000;
    quote.averageVolume5 = 120000;
    quote.elapsedMinutes = 120;
    quote.open = 1010;
    quote.high = 1080;
    quote.low = 990;
    quote.last = 1050;
    quote.totalVolume = 150000;
    quote.amount = 1.5e6f;
    quote.bidPrice = {1049, 1048, 1047, 1046, 1045};
    quote.bidVolume = {500, 400, 300, 200, 100};
    quote.askPrice = {1051, 1052, 1053, 1054, 1055};
    quote.askVolume = {600, 500, 400, 300, 200};
    quote.handSize = 100;
    quote.capital = 3.0e7;
    quote.earningsPerShare = 0.5;
    quote.dayMinutes = 240;
    HostInstrument& index = m_host.Add(0x1100, "1A0001");
    index.bars = WanderingBars(kCompiledBars, 300000);
    m_host.Add(0x1101, "600001").record.SetPreviousClose(2000);
    m_bars = WanderingBars(kCompiledBars, 1000);
    PrepareStock(m_source, m_bars);
    WriteHistoryFinance("600000", {{20231231, 1.5f}, {20240331, 2.5f}}, 1.0f);
    WriteHistoryFinance("600001", {{20231231, 4.5f}}, 1.0f);
    formula::InstallSectorCodeReader([](const std::string& sector, std::vector<std::string>& codes) {
      if (sector != "银行") return false;
      codes = {"600000", "600001"};
      return true;
    });
    formula::InstallSectorMemberReader([](const std::string& sector, std::vector<formula::SectorMember>& members) {
      if (sector != "银行") return false;
      formula::SectorMember first;
      first.code = formula::StockCode{0x1101, "600000"};
      first.open = 1010;
      first.last = 1100;
      first.volume = 150000;
      first.amount = 1.5e6f;
      first.previousClose = 1000.0;
      formula::SectorMember second = first;
      second.code = formula::StockCode{0x1101, "600001"};
      second.last = 1900;
      second.previousClose = 2000.0;
      members = {first, second};
      return true;
    });
  }
  void TearDown() override {
    formula::InstallSectorCodeReader({});
    formula::InstallSectorMemberReader({});
  }

  MarketHost m_host;
  formula::CZQDataSource m_source;
  std::vector<marketdata::DayRecord> m_bars;
};

// No number of the line is the series mark or the getters' no-data value.
testing::AssertionResult HoldsNoMarker(const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == formula::SeriesResult || values[i] == formula::LowestValue) {
      return testing::AssertionFailure() << "bar " << i << " holds " << values[i];
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(CompiledBuiltins, EveryFamilyGivesValuesThroughCompiledText) {
  struct Case {
    const char* family;
    const char* text;
    double last;  // the value of the last element; InvalidValue: not tested
  };
  const Case cases[] = {
      {"bar fields", "X:CLOSE+OPEN-HIGH+LOW+VOL/1000+AMOUNT/10000;", kNone},
      {"times", "X:YEAR*0+MONTH+DAY+WEEKDAY+DATE/100000000;", kNone},
      {"look-back and windows", "X:REF(C,1)+HHV(H,5)+LLV(L,5)+SUM(V,3)/1000+BARSCOUNT(C)+BARSLAST(C>O);", kNone},
      {"moving averages and dispersion", "X:MA(C,5)+EMA(C,5)+SMA(C,5,1)+STD(C,5)+SLOPE(C,5)+WMA(C,3);", kNone},
      {"mathematics and logic", "X:ABS(C-O)+MAX(C,O)+SQRT(C)+IF(C>O,1,2)+CROSS(C,MA(C,3))+NOT(C>O);", kNone},
      {"rounding and order", "X:ROUND(C)+INTPART(C)+CEILING(C)+HOD(C,5)+LOD(C,5)+TR;", kNone},
      {"selection", "X:EXIST(C>O,5)+EVERY(C>0,5)+BETWEEN(C,L,H)+VALUEWHEN(C>O,C)+LAST(C>0,3,1);", kNone},
      {"signals and filters", "X:FILTER(C>O,2)+COUNTEX(C>O,1)+FILTERX(C>O,2)+BACKSET(C>O,2);", kNone},
      {"turning points and stops", "X:ZIG(3,5)+SAR(5,2,20)+SARTURN(5,2,20);", kNone},
      {"drawing", "X:DRAWTEXT(C>0,C,'价');", kNone},
      {"bar position and bounds", "X:BARPOS+ISLASTBAR+LBOUND(MA(C,5))+UBOUND(C)+DATACOUNT;", kNone},
      {"index", "X:INDEXC+INDEXO+INDEXV;", kNone},
      {"finance and real time", "X:FINANCE(7)+CAPITAL/1000000+DYNAINFO(7)+DYNAINFO(4);", 3000.5 + 300050.0 / 1000000 + 10.5 + 10.1},
      {"quote levels", "X:ASKPRICE(1)+BIDPRICE(1);", 10.51 + 10.49},
      {"interval statistics", "X:QIANGDU(5,0,0)+ZHANGDIEFUDU(5,0)+BETWEENCLOSE+BETWEENVOL/1000+BETWEENHIGH;", kNone},
      {"sector statistics", "X:BK_NUM('银行')+BK_ZHANGDIEFUDU('银行')+BK_VOL('银行');", 2 + (10.0 - 5.0) / 2 + 3000},
      {"history finance", "X:PROFFINON('5',0,0);", 2.5},
      {"sector history finance", "X:BLOCKCALC('5','银行',0,0);", 2.5},
  };
  for (const Case& row : cases) {
    const LineValues lines = CompileAndCalculate(row.text, m_source);
    ASSERT_EQ(FirstError(), "") << row.family;
    const auto found = lines.find("X");
    ASSERT_NE(found, lines.end()) << row.family;
    const std::vector<double>& values = found->second;
    ASSERT_FALSE(values.empty()) << row.family;
    EXPECT_TRUE(HoldsNoMarker(values)) << row.family;
    const auto present = std::count_if(values.begin(), values.end(), [](double v) { return v != kNone; });
    EXPECT_GT(present, 0) << row.family;
    if (row.last != kNone) EXPECT_NEAR(values.back(), row.last, 1e-6) << row.family;
  }
}

TEST_F(CompiledBuiltins, WithoutDataALineHasNoValueNeverTheMark) {
  // A code without history, a sector without members and a series without values.
  const char* texts[] = {
      "X:PROFFINON('5',0,0,0,0,'600009');",
      "X:BLOCKCALC('5','保险',0,0);",
      "X:LBOUND(IF(C<0,C,NULL));",
      "X:UBOUND(IF(C<0,C,NULL));",
  };
  for (const char* text : texts) {
    const LineValues lines = CompileAndCalculate(text, m_source);
    ASSERT_EQ(FirstError(), "") << text;
    const auto found = lines.find("X");
    if (found == lines.end()) continue;
    EXPECT_TRUE(HoldsNoMarker(found->second)) << text;
    for (double value : found->second) EXPECT_EQ(value, kNone) << text;
  }
}

}  // namespace
}  // namespace formulatest
