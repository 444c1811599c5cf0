// Formula texts calculated for an instrument of a sample program folder: the sector averages of
// history finance equal the mean of the members' own records.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/SectorCodes.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tools/sampledata/SampleData.h"

namespace {

class SampleStoreFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    formula::InstallSectorCodeReader(&settings::ReadSectorMemberCodes);
  }
  void TearDown() override {
    formula::InstallSectorCodeReader({});
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  // Prepares the source with the day bars of the store's instrument.
  void PrepareInstrument(const foundation::CStockRecord& stock) {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, stock.Code());
    const std::vector<marketdata::DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    ASSERT_NE(days, nullptr);
    m_bars = *days;
    storeformula::PrepareDayBars(m_source, stock, m_bars);
  }

  // The values of line X of the formula text.
  std::vector<double> LineX(const std::string& text) { return storeformula::LineX(m_source, text); }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  formula::CZQDataSource m_source;
  std::vector<marketdata::DayRecord> m_bars;
};

TEST_F(SampleStoreFormulas, SectorAverageOfHistoryFinance) {
  std::vector<std::string> members;
  ASSERT_TRUE(settings::ReadSectorMemberCodes("沪市精选", members));
  // The hand-computed mean of value 5 of each report date over the members that report it.
  std::map<std::int32_t, std::pair<double, int>> sums;
  for (const std::string& member : members) {
    marketdata::HisFinanceSet set;
    if (marketdata::LoadHisFinanceFile(member, set) == 0) continue;
    for (int i = 0; i < marketdata::GetHisFinanceCount(set); ++i) {
      const marketdata::HisFinanceRecordView record = marketdata::GetHisFinanceRecord(set, i);
      auto& [sum, count] = sums[marketdata::HisFinanceDate(record)];
      sum += static_cast<float>(marketdata::GetHisFinanceValueByIndex(record, 5));
      ++count;
    }
  }
  ASSERT_FALSE(sums.empty());
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  PrepareInstrument(*shares[0]);
  EXPECT_FALSE(LineX("X:C;").empty());
  EXPECT_FALSE(LineX("X:PROFFINON('5',0,0);").empty());
  const std::vector<double> values = LineX("X:BLOCKCALC('5','沪市精选',0,0);");
  ASSERT_EQ(values.size(), sums.size());
  std::size_t i = 0;
  for (const auto& [date, sum] : sums) {
    EXPECT_NEAR(values[i], static_cast<float>(sum.first / sum.second), 1e-4) << date;
    ++i;
  }
}

}  // namespace
