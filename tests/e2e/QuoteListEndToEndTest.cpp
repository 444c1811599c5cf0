// The quote list, the first page a user reaches: the market of "启动首页" listed from the store at
// once, its tabs switching the market, F6 turning to the self-selected list, and beside the test
// quote server the prices the server pushes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// "quotelist <market> <rows> <filled rows> <tabs> <first row>" as words; fewer without a list.
std::vector<std::string> QuoteList(e2e::TerminalProcess& terminal, const std::string& ask = "quotelist") {
  return Words(terminal.Ask(ask, "quotelist "));
}

// The price cell (the fifth cell) of the list's first row.
std::string FirstRowPrice(const std::vector<std::string>& list) {
  if (list.size() < 6) return "";
  std::vector<std::string> cells;
  std::string cell;
  for (const char c : list[5] + ",") {
    if (c == ',') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells.size() > 4 ? cells[4] : "";
}

TEST_F(TerminalTest, StartsOnTheQuoteListOfItsStartMarketAndSwitchesByTabsAndF6) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("page"), "page CViewReport 130 0  -");
  // The sample's start market 1100 (the Shanghai indices) under its tab, every row priced from the
  // store before any server answers.
  std::vector<std::string> list = QuoteList(terminal, "await quotelist");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[1], "1100");
  EXPECT_GT(std::stoi(list[2]), 0);
  // The store answers the list's request a moment after the rows are there.
  for (int tries = 0; list.size() == 6 && list[3] != list[2] && tries < 20000; ++tries) list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[3], list[2]) << "every row is priced";
  EXPECT_EQ(list[4], "指数*|Ａ股|Ｂ股|债券|基金|深市|自选股|自选板块");
  EXPECT_EQ(list[5].rfind("_,000001,上证指数,", 0), 0u) << list[5];

  // A click on the tab Ａ股 lists the Shanghai A shares, priced too.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_GT(std::stoi(list[2]), 0);
  for (int tries = 0; list.size() == 6 && list[3] != list[2] && tries < 20000; ++tries) list = QuoteList(terminal);
  EXPECT_EQ(list[3], list[2]) << "every row is priced";
  EXPECT_NE(list[4].find("Ａ股*"), std::string::npos) << list[4];
  EXPECT_EQ(list[5].rfind("_,600000,浦发银行,", 0), 0u) << list[5];

  // F6: the self-selected list under its tab.
  ASSERT_TRUE(terminal.Do("key F6"));
  const auto selfSelected = [](const std::vector<std::string>& shown) {
    return shown.size() >= 5 && (shown[4].find("自选股*") != std::string::npos || shown[4].find("自选板块*") != std::string::npos);
  };
  list = QuoteList(terminal);
  for (int tries = 0; !selfSelected(list) && tries < 20000; ++tries) list = QuoteList(terminal);
  EXPECT_TRUE(selfSelected(list)) << terminal.Ask("quotelist");
  Quit(terminal);
  EXPECT_EQ(RunLog().find("启动首页未能打开"), std::string::npos);
}

TEST_F(TerminalTest, TheQuoteListTakesThePricesTheServerPushes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  // The first price shown, then the server's pushes move it; the test waits for one (a bounded
  // number of round trips to the terminal, far more than the server's pushes take).
  std::string first = FirstRowPrice(list);
  for (int tries = 0; first.find_first_of("0123456789") == std::string::npos && tries < 100000; ++tries) {
    first = FirstRowPrice(QuoteList(terminal));
  }
  ASSERT_NE(first.find_first_of("0123456789"), std::string::npos) << terminal.Ask("quotelist");
  std::string now = first;
  for (int tries = 0; now == first && tries < 100000; ++tries) now = FirstRowPrice(QuoteList(terminal));
  EXPECT_NE(now, first) << "no push moved the first price";
  EXPECT_NE(now.find_first_of("0123456789"), std::string::npos) << now;
  Quit(terminal);
}

}  // namespace
