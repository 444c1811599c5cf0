// The data source's host queries, answered by the page frame from the local store of a sample
// program folder.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "formula/compiler/CZQDataSource.h"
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
#include "platform/Messages.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "tests/platform/EventPump.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace {

class HostQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override { storeformula::OpenSampleStore(); }
  void TearDown() override { storeformula::CloseSampleStore(); }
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
  formula::HostBarArray bars;
  const formula::BarQuery query{&request, &code, stock, &bars};
  EXPECT_EQ(Ask(formula::kQueryBars, &query), reinterpret_cast<std::intptr_t>(&bars)) << "the asker's storage";
  EXPECT_EQ(bars.bars.size(), dayCount);
  EXPECT_EQ(bars.bars.back().close, lastDay.close);
  request.periodType = 7;
  ASSERT_NE(Ask(formula::kQueryBars, &query), 0);
  EXPECT_GT(bars.bars.size(), 0u);
  EXPECT_LT(bars.bars.size() * 4, dayCount);
  request.periodType = 99;
  EXPECT_EQ(Ask(formula::kQueryBars, &query), 0) << "a period without bar files";
  EXPECT_TRUE(bars.bars.empty());
  const formula::BarQuery nowhere{&request, &code, stock, nullptr};
  request.periodType = 6;
  EXPECT_EQ(Ask(formula::kQueryBars, &nowhere), 0) << "no storage to answer into";

  // The quote record from the snapshot: its last price is the snapshot's.
  formula::DynaQuoteRecord quote;
  quote.last = -1;
  const formula::DynaQuoteQuery quoteQuery{text.c_str(), &quote};
  EXPECT_EQ(Ask(formula::kQueryDynaQuote, &quoteQuery), reinterpret_cast<std::intptr_t>(&quote));
  EXPECT_EQ(quote.code, code);
  EXPECT_EQ(quote.last, lastDay.close);
  EXPECT_EQ(quote.previousClose, stock->PreviousClose());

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
  const formula::DynaQuoteQuery unknown{"999999", &quote};
  EXPECT_EQ(Ask(formula::kQueryDynaQuote, &unknown), 0);
}

// A chart's two questions about an instrument, its day bars and its quote, with the asker's storage
// for the answers.
struct ChartQuestions {
  explicit ChartQuestions(const foundation::CStockRecord& stock) : text(stock.GetCodeText()) {
    request.periodType = 6;
    request.code = stock.Code();
    bars = formula::BarQuery{&request, &stock.Code(), &stock, &barAnswer};
    quote = formula::DynaQuoteQuery{text.c_str(), &quoteAnswer};
  }
  ChartQuestions(const ChartQuestions&) = delete;
  ChartQuestions& operator=(const ChartQuestions&) = delete;

  std::string text;
  formula::BarRequestBlock request;
  formula::HostBarArray barAnswer;
  formula::DynaQuoteRecord quoteAnswer;
  formula::BarQuery bars;
  formula::DynaQuoteQuery quote;
};

// The page frame answering "Compile Data" as the host window. While it answers a worker's second
// question, a chart on the user-interface thread asks for bars and a quote of another instrument,
// as a page recalculating there does.
class InterleavingHost : public platform::Window {
 public:
  InterleavingHost(childframe::CZQChildFrame& frame, const foundation::CStockRecord& other)
      : m_frame(frame), m_other(other) {}
  int interleaved = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::RegisterMessage("Compile Data")) return platform::Window::OnMessage(message, wParam, lParam);
    if (wParam == formula::kQueryDecimals) {
      const ChartQuestions chart(m_other);
      if (m_frame.OnHostCommand(formula::kQueryBars, reinterpret_cast<std::intptr_t>(&chart.bars)) != 0 &&
          m_frame.OnHostCommand(formula::kQueryDynaQuote, reinterpret_cast<std::intptr_t>(&chart.quote)) != 0) {
        ++interleaved;
      }
    }
    return m_frame.OnHostCommand(static_cast<std::int32_t>(wParam), lParam);
  }

 private:
  childframe::CZQChildFrame& m_frame;
  const foundation::CStockRecord& m_other;
};

TEST_F(HostQueriesTest, AWorkersAnswersStayItsOwnWhileTheInterfaceThreadAsksToo) {
  // Fixed fault: the bars and the quote record were answered in storage of the answering thread,
  // which the next question of any thread overwrote before the worker had read them.
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  const foundation::CStockRecord& mine = *shares[0];
  const foundation::CStockRecord& other = *shares[1];
  InterleavingHost host(frame, other);
  formula::SetFormulaHostWindow(host.Handle());

  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, mine.Code());
  const std::vector<marketdata::DayRecord> days = *marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());

  constexpr int kRounds = 20;
  std::atomic<int> wrongBars{0}, wrongQuotes{0}, rounds{0};
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] {
    for (int round = 0; round < kRounds; ++round) {
      const ChartQuestions chart(mine);
      const auto* gotBars =
          reinterpret_cast<const formula::HostBarArray*>(formula::CZQDataSource::Query(&chart.bars, formula::kQueryBars));
      const auto* gotQuote = reinterpret_cast<const formula::DynaQuoteRecord*>(
          formula::CZQDataSource::Query(&chart.quote, formula::kQueryDynaQuote));
      // The next round trip, as the data source makes it before it reads the bars.
      formula::CZQDataSource::Query(&mine.Code(), formula::kQueryDecimals);
      if (gotBars == nullptr || gotBars->bars.size() != days.size() || gotBars->bars.back().close != days.back().close) {
        ++wrongBars;
      }
      if (gotQuote == nullptr || !(gotQuote->code == mine.Code()) || gotQuote->last != days.back().close) ++wrongQuotes;
      ++rounds;
    }
  }));
  EXPECT_TRUE(testpump::PumpUntil([&] { return rounds.load() == kRounds; }, 60000));
  EXPECT_TRUE(worker.Join());
  formula::SetFormulaHostWindow(0);
  EXPECT_EQ(host.interleaved, kRounds) << "the interface thread asked between the worker's questions";
  EXPECT_EQ(wrongBars.load(), 0);
  EXPECT_EQ(wrongQuotes.load(), 0);
}

}  // namespace
