// The order-size pie (龙) of the Level-2 page's simple bar, reached as a user does (a code typed,
// 报价 → LEVEL2走势, the bar's 龙 tab): its eight amounts are those of the day's trades of the
// store that answers, the local store without a server and the server's beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketTables.h"
#include "marketdata/OrderFlowAnswers.h"
#include "marketdata/TradingSessions.h"
#include "platform/ProgramFolder.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// The pie's words as the probe reports them (the answer type, super-large to small buy, then
// sell) for the order-size flow of 600000's trades of the day in a program folder's store.
std::optional<std::vector<std::string>> ExpectedPie(const std::string& programFolder) {
  platform::SetProgramFolder(programFolder);
  e2e::FolderData data;
  const foundation::StockCode code(0x1101, "600000");
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(code.marketType);
  if (table == nullptr) return std::nullopt;
  const auto today = static_cast<std::uint32_t>(table->Head().date);
  marketdata::CIndexedDayFile file;
  marketdata::CByteBlock trades;
  if (!file.Open(marketdata::GetDataFilePath(&code, marketdata::kKindTicks), marketdata::kDayFileTagTicks) || !file.Load() ||
      !file.ReadItems(&trades, nullptr, static_cast<int>(today), -1, 0, today)) {
    return std::nullopt;
  }
  const marketdata::OrderFlow flow = marketdata::OrderFlowOfTrades(trades.Bytes(), code.marketType, marketdata::GetPriceUnitOfCode(&code));
  std::vector<std::string> words{"orderflow", "-"};
  for (int size = 3; size >= 0; --size) words.push_back(std::to_string(flow.buyAmount[static_cast<std::size_t>(size)]));
  for (int size = 3; size >= 0; --size) words.push_back(std::to_string(flow.sellAmount[static_cast<std::size_t>(size)]));
  return words;
}

// The amounts of a pie report (its words after the answer type).
std::vector<std::string> Amounts(const std::vector<std::string>& words) {
  return words.size() == 10 ? std::vector<std::string>(words.begin() + 2, words.end()) : std::vector<std::string>();
}

// The pie of 600000's Level-2 page once it shows the amounts, or its last report.
std::vector<std::string> ShownPie(e2e::TerminalProcess& terminal, const std::vector<std::string>& expected) {
  EXPECT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  EXPECT_TRUE(terminal.Do("menu 报价>LEVEL2走势"));
  EXPECT_NE(terminal.Ask("await lvl2bars =picture:40054", "lvl2bars "), "");
  EXPECT_TRUE(ClickAt(terminal, "left", "lvl2tab 龙"));
  EXPECT_NE(terminal.Ask("await lvl2bars =picture:40035", "lvl2bars ").find("tabs:逐|龙*"), std::string::npos);
  std::vector<std::string> shown = Words(terminal.Ask("orderflow"));
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       Amounts(shown) != Amounts(expected) && std::chrono::steady_clock::now() < until;) {
    shown = Words(terminal.Ask("orderflow"));
  }
  return shown;
}

// The pie shows the amounts as an order-size answer brought them.
void ExpectPie(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
  ASSERT_EQ(shown.size(), 10u) << testing::PrintToString(shown);
  EXPECT_EQ(Amounts(shown), Amounts(expected));
  EXPECT_TRUE(shown[1] == std::to_string(marketdata::kOrderFlowType) || shown[1] == std::to_string(marketdata::kOrderFlowListType))
      << shown[1];
}

// Without a server: the local store answers the pie's requests.
TEST_F(TerminalTest, TheOrderSizePieShowsTheStoresTradesWithoutAServer) {
  std::optional<std::vector<std::string>> expected = ExpectedPie(folder);
  platform::SetProgramFolder(folder);
  ASSERT_TRUE(expected.has_value());
  long long total = 0;
  for (std::size_t n = 2; n < expected->size(); ++n) total += std::stoll((*expected)[n]);
  ASSERT_GT(total, 0) << "the day's trades have amounts";

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ExpectPie(ShownPie(terminal, *expected), *expected);
  Quit(terminal);
}

// Beside the server: its answers, from its own day's trades.
TEST_F(TerminalTest, TheOrderSizePieShowsTheServersTradesBesideIt) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  std::optional<std::vector<std::string>> expected = ExpectedPie(folder + "server/");
  platform::SetProgramFolder(folder);
  ASSERT_TRUE(expected.has_value());
  const std::optional<std::vector<std::string>> local = ExpectedPie(folder);
  platform::SetProgramFolder(folder);
  ASSERT_TRUE(local.has_value());
  EXPECT_NE(Amounts(*expected), Amounts(*local)) << "the server's day trades otherwise than the store's";
  ExpectPie(ShownPie(terminal, *expected), *expected);
  Quit(terminal);
}

}  // namespace
