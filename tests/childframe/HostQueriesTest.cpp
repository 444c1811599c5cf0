// The data source's host queries, answered by the page frame from the local store of a sample
// program folder.

#include <gtest/gtest.h>

#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "formula/compiler/HostRecords.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "tools/sampledata/SampleData.h"

namespace {

class HostQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sampledata::SampleOptions options;
    options.years = 2;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    marketdata::LoadStockFiles("");
    marketdata::OpenAllMarketStores();
    marketdata::LoadCurrentFinance("");
  }
  void TearDown() override {
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
    marketdata::ReleaseCurrentFinance(true);
  }
  std::intptr_t Ask(std::int32_t command, const void* argument) {
    return frame.OnHostCommand(command, reinterpret_cast<std::intptr_t>(argument));
  }

  childframe::CZQChildFrame frame;
};

TEST_F(HostQueriesTest, AnswersTheDataSourceFromTheLocalStore) {
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  const foundation::CStockRecord* stock = shares[0];
  const foundation::StockCode& code = stock->Code();
  const std::string text = stock->GetCodeText();

  EXPECT_EQ(Ask(formula::kQueryStockByText, text.c_str()), reinterpret_cast<std::intptr_t>(stock));
  EXPECT_EQ(Ask(formula::kQueryStockInfo, &code), reinterpret_cast<std::intptr_t>(stock));
  EXPECT_EQ(Ask(formula::kQueryPriceUnit, &code), marketdata::GetPriceUnitOfCode(&code));
  EXPECT_EQ(Ask(formula::kQueryDecimals, &code), marketdata::GetCodeDecimals(&code));
  EXPECT_EQ(Ask(formula::kQueryFinance, &code), reinterpret_cast<std::intptr_t>(marketdata::FindFinanceRecord(&code)));
  EXPECT_NE(Ask(formula::kQueryFinance, &code), 0);

  // Bars of the day file, and the same file compressed to weeks.
  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, code);
  const std::vector<marketdata::DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  ASSERT_NE(days, nullptr);
  const std::size_t dayCount = days->size();
  const marketdata::DayRecord lastDay = days->back();
  formula::BarRequestBlock request;
  request.periodType = 6;
  request.code = code;
  const formula::BarQuery query{&request, &code, stock};
  const auto* bars = reinterpret_cast<const formula::HostBarArray*>(Ask(formula::kQueryBars, &query));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(static_cast<std::size_t>(bars->count), dayCount);
  EXPECT_EQ(bars->bars[bars->count - 1].close, lastDay.close);
  request.periodType = 7;
  const auto* weeks = reinterpret_cast<const formula::HostBarArray*>(Ask(formula::kQueryBars, &query));
  ASSERT_NE(weeks, nullptr);
  EXPECT_GT(weeks->count, 0);
  EXPECT_LT(weeks->count * 4, static_cast<std::int32_t>(dayCount));
  request.periodType = 99;
  EXPECT_EQ(Ask(formula::kQueryBars, &query), 0) << "a period without bar files";

  // The quote record from the snapshot: its last price is the snapshot's.
  const auto* quote = reinterpret_cast<const formula::DynaQuoteRecord*>(Ask(formula::kQueryDynaQuote, text.c_str()));
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->code, code);
  EXPECT_EQ(quote->last, lastDay.close);
  EXPECT_EQ(quote->previousClose, stock->PreviousClose());

  // Sector membership from the sample's sectors.
  std::vector<foundation::CStockRecord*> members;
  settings::GetSysConfig()->ReadBlockMembers(&members, "沪市精选", 0);
  ASSERT_FALSE(members.empty());
  const std::string member = members[0]->GetCodeText();
  formula::HostRequestBlock block;
  formula::ResetRequestBlock(block, 1);
  block.first = member.c_str();
  block.second = "沪市精选";
  EXPECT_EQ(Ask(formula::kQueryInBlock, &block), 1);
  block.second = "沪市基金";
  EXPECT_EQ(Ask(formula::kQueryInBlock, &block), 0);

  for (std::int32_t command : {0, 7, 0x1000A, 0x10010}) {
    EXPECT_EQ(Ask(command, &code), 0) << command;
  }
  EXPECT_EQ(Ask(formula::kQueryStockInfo, nullptr), 0);
  EXPECT_EQ(Ask(formula::kQueryDynaQuote, "999999"), 0);
}

}  // namespace
