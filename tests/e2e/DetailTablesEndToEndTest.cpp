// The detail pages as a user reaches them beside an instrument's intraday chart: F1 shows the day's
// trades, newest last, F2 the volume at each price with its outer and inner parts; the right button
// on the detail tab offers the other one. Filled at once from the local store, and beside the test
// quote server from its answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;
using e2e::Words;

// The detail table's report once it holds records: class, record count, tabs and the last row.
std::vector<std::string> AwaitDetail(e2e::TerminalProcess& terminal, const std::string& text) {
  return Words(terminal.Ask("await detailtable =" + text, "detailtable "));
}

TEST_F(TerminalTest, TickDetailAndPriceTableFromTheLocalStore) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");

  ASSERT_TRUE(terminal.Do("key F1"));
  const std::vector<std::string> ticks = AwaitDetail(terminal, "CGridTrendDetail");
  ASSERT_EQ(ticks.size(), 5u) << terminal.StandardError();
  EXPECT_EQ(ticks[1], "CGridTrendDetail");
  EXPECT_GT(std::stoi(ticks[2]), 0);
  EXPECT_EQ(ticks[3], "成交明细*");
  // The newest trade's row: time, price, change, bid, ask and volume.
  const std::vector<std::string> cells = [&] {
    std::vector<std::string> out;
    std::string cell;
    for (const char c : ticks[4] + ",") {
      if (c == ',') {
        out.push_back(cell);
        cell.clear();
      } else {
        cell += c;
      }
    }
    return out;
  }();
  ASSERT_EQ(cells.size(), 6u) << ticks[4];
  EXPECT_NE(cells[0].find_first_of(":."), std::string::npos) << ticks[4];
  EXPECT_NE(cells[1].find('.'), std::string::npos) << ticks[4];

  // The right button on the tab offers the price table.
  ASSERT_TRUE(terminal.Do("pick 分价表"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetab 成交明细"));
  EXPECT_EQ(terminal.WaitForLine("popup ").value_or(""), "popup 分价表");
  const std::vector<std::string> levels = AwaitDetail(terminal, "CGridSpread");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_GT(std::stoi(levels[2]), 0);
  EXPECT_EQ(levels[3], "分价表*");
  // The lowest price's share of the day, with two blanks after it.
  EXPECT_NE(levels[4].find("__,"), std::string::npos) << levels[4];

  // F1 on the price table goes back to the trades.
  ASSERT_TRUE(terminal.Do("key F1"));
  EXPECT_EQ(AwaitDetail(terminal, "CGridTrendDetail")[3], "成交明细*");
  Quit(terminal);
}

TEST_F(TerminalTest, TickDetailAndPriceTableBesideTheQuoteServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F1"));
  const std::vector<std::string> first = AwaitDetail(terminal, "CGridTrendDetail");
  ASSERT_EQ(first.size(), 5u) << terminal.StandardError();
  EXPECT_GT(std::stoi(first[2]), 0);
  EXPECT_EQ(first[3], "成交明细*");

  ASSERT_TRUE(terminal.Do("key F2"));
  const std::vector<std::string> levels = AwaitDetail(terminal, "CGridSpread");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_GT(std::stoi(levels[2]), 0);
  Quit(terminal);
}

}  // namespace
