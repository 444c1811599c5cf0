// The detail pages as a user reaches them beside an instrument's intraday chart: F1 shows the day's
// trades, newest last, F2 the volume at each price with its outer and inner parts; the right button
// on the detail tab offers the other one. Filled at once from the local store, and beside the test
// quote server from its answers. F1 beside the K-line chart lists the bars, older ones coming as the
// user pages back; F1 and F2 beside an index's intraday chart list its minutes or five-minute rows;
// a double click on the bid/ask panel lists the day's snapshots, and the table's menu moves the day.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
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
  // The server pushes the watched instruments' moved rows often, each with a grown day's volume.
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F1"));
  const std::vector<std::string> first = AwaitDetail(terminal, "CGridTrendDetail");
  ASSERT_EQ(first.size(), 5u) << terminal.StandardError();
  EXPECT_GT(std::stoi(first[2]), 0);
  EXPECT_EQ(first[3], "成交明细*");

  // A pushed trade adds a row: the count of trades grows and the newest row is the pushed one.
  // The test asks a bounded number of times, far more than the server's pushes take.
  const int firstCount = std::stoi(first[2]);
  std::vector<std::string> grown = first;
  for (e2e::Deadline patience; std::stoi(grown[2]) <= firstCount && patience.Pending();) {
    grown = AwaitDetail(terminal, "CGridTrendDetail");
    ASSERT_EQ(grown.size(), 5u);
  }
  EXPECT_GT(std::stoi(grown[2]), firstCount) << "no pushed trade reached the tick detail";
  EXPECT_NE(grown[4], first[4]) << "the newest row did not change";

  ASSERT_TRUE(terminal.Do("key F2"));
  const std::vector<std::string> levels = AwaitDetail(terminal, "CGridSpread");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_GT(std::stoi(levels[2]), 0);
  // The price table counts the pushed trades into its levels: its newest row's cells change.
  const std::string firstLevels = levels[4];
  std::vector<std::string> moved = levels;
  for (e2e::Deadline patience; moved[4] == firstLevels && patience.Pending();) {
    moved = AwaitDetail(terminal, "CGridSpread");
    ASSERT_EQ(moved.size(), 5u);
  }
  EXPECT_NE(moved[4], firstLevels) << "no pushed trade reached the price table";
  Quit(terminal);
}

// The count of a detail report's records (-1 without a table).
int Records(const std::vector<std::string>& words) { return words.size() >= 3 ? std::stoi(words[2]) : -1; }

// The number of a cell of a detail report's last row (its sign dropped), -1 when it has none.
double CellNumber(const std::vector<std::string>& words, std::size_t column) {
  if (words.size() < 5) return -1;
  std::vector<std::string> cells(1);
  for (const char c : words[4]) {
    if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  if (column >= cells.size()) return -1;
  const std::string& text = cells[column];
  const std::size_t digit = text.find_first_of("0123456789");
  return digit == std::string::npos ? -1 : std::stod(text.substr(digit));
}

TEST_F(TerminalTest, BarDetailBesideTheKLinePagesBack) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key F1"));
  const std::vector<std::string> bars = AwaitDetail(terminal, "CGridTechDetail");
  ASSERT_EQ(bars.size(), 5u) << terminal.StandardError();
  EXPECT_EQ(bars[3], "日线成交明细*");
  // The newest bar's date with a four-digit year, then its change and prices.
  ASSERT_GE(bars[4].size(), 11u);
  EXPECT_EQ(bars[4][4], '/') << bars[4];
  EXPECT_EQ(bars[4][7], '/') << bars[4];
  const int first = Records(bars);
  EXPECT_GT(first, 0);
  // Home goes to the page of the oldest bars (and asks for older ones, which the store no longer
  // has: the bars stay); End back to the newest.
  ASSERT_TRUE(ClickAt(terminal, "left", "detailrow 0"));
  ASSERT_TRUE(terminal.Do("key home"));
  const std::vector<std::string> oldest = Words(terminal.Ask("detailtable", "detailtable "));
  ASSERT_EQ(oldest.size(), 5u);
  EXPECT_GE(Records(oldest), first);
  EXPECT_LT(oldest[4].substr(0, 10), bars[4].substr(0, 10));
  ASSERT_TRUE(terminal.Do("key end"));
  EXPECT_EQ(Words(terminal.Ask("detailtable", "detailtable "))[4], bars[4]);
  Quit(terminal);
}

TEST_F(TerminalTest, IndexMinuteDetailsBesideTheIndexPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_TRUE(terminal.Do("key F1"));
  const std::vector<std::string> minutes = AwaitDetail(terminal, "CGridMajorIndexDetail");
  ASSERT_EQ(minutes.size(), 5u) << terminal.StandardError();
  EXPECT_EQ(minutes[3], "大盘一分钟成交明细*");
  EXPECT_NE(minutes[4].find(':'), std::string::npos) << minutes[4];
  ASSERT_TRUE(terminal.Do("key F2"));
  const std::vector<std::string> five = AwaitDetail(terminal, "大盘五分钟成交明细*");
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[1], "CGridMajorIndexDetail");
  // One row of five minutes for every five of the minute rows (and the last).
  EXPECT_GT(Records(five), 0);
  EXPECT_LE(Records(five), Records(minutes) / 5 + 2);
  Quit(terminal);
}

TEST_F(TerminalTest, BidAskDetailFromThePanelAndItsDays) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("pick 委托买卖盘"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 财"));
  terminal.Ask("await rgrid =CDefBuySellOrder", "rgrid ");
  // A double click on the bid/ask panel opens the day's snapshots, the trade and five levels a side.
  ASSERT_TRUE(ClickAt(terminal, "double", "bookpanel"));
  const std::vector<std::string> today = AwaitDetail(terminal, "CGridHisBuySellOrder");
  ASSERT_EQ(today.size(), 5u) << terminal.StandardError();
  EXPECT_EQ(today[3], "买卖盘明细*");
  EXPECT_TRUE(today[4].find("/-卖,") != std::string::npos || today[4].find("/+买,") != std::string::npos) << today[4];

  // 前一日 from the table's menu empties the rows and asks for the day before; a few days back the
  // store has the snapshots of an earlier day.
  int earlier = 0;
  for (int day = 0; day < 5 && earlier == 0; ++day) {
    ASSERT_TRUE(terminal.Do("pick 前一日"));
    ASSERT_TRUE(ClickAt(terminal, "right", "detailrow -1"));
    // The table's menu: its day items after the first three ("后一日" only before the market's day).
    const std::string menu = terminal.WaitForLine("popup ").value_or("");
    EXPECT_NE(menu.find("|-|前一日|"), std::string::npos) << menu;
    EXPECT_NE(menu.find("|选择日期|-|"), std::string::npos) << menu;
    for (e2e::Deadline patience; earlier == 0 && patience.Pending();) {
      earlier = Records(Words(terminal.Ask("detailtable", "detailtable ")));
    }
  }
  EXPECT_GT(earlier, 0);
  // 选择日期 opens the date dialog; the same date again changes nothing.
  ASSERT_TRUE(terminal.Do("pick 选择日期"));
  ASSERT_TRUE(ClickAt(terminal, "right", "detailrow -1"));
  EXPECT_EQ(terminal.Ask("await window 选择日期", "window "), "window 选择日期 1");
  ASSERT_TRUE(terminal.Do("key return"));
  EXPECT_EQ(Records(Words(terminal.Ask("detailtable", "detailtable "))), earlier);
  Quit(terminal);
}

TEST_F(TerminalTest, HistoryDetailsBesideTheQuoteServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key F1"));
  EXPECT_GT(Records(AwaitDetail(terminal, "CGridTechDetail")), 0) << terminal.StandardError();
  ASSERT_TRUE(terminal.Do("key F3"));
  ASSERT_TRUE(terminal.Do("key F1"));
  EXPECT_GT(Records(AwaitDetail(terminal, "CGridMajorIndexDetail")), 0);
  // The server's quotes count the index's volume in lots, its minutes in shares: a row the quotes
  // add never trades more than the day so far (成交量 at most 累计成交量, both in lots).
  for (int look = 0; look < 4; ++look) {
    const std::vector<std::string> minutes = Words(terminal.Ask("detailtable", "detailtable "));
    ASSERT_EQ(minutes.size(), 5u);
    EXPECT_GT(CellNumber(minutes, 8), 0) << minutes[4];
    EXPECT_LE(CellNumber(minutes, 9), CellNumber(minutes, 8)) << minutes[4];
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("pick 委托买卖盘"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 财"));
  terminal.Ask("await rgrid =CDefBuySellOrder", "rgrid ");
  ASSERT_TRUE(ClickAt(terminal, "double", "bookpanel"));
  EXPECT_GT(Records(AwaitDetail(terminal, "CGridHisBuySellOrder")), 0);
  Quit(terminal);
}

// The detail page keeps its title bar above the table, naming the instrument and the table; a code
// typed on the page shows that instrument's trades on the same page, under a title bar naming it.
TEST_F(TerminalTest, TheDetailPageTitlesItsTableAndTakesACodeTypedOnIt) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F1"));
  ASSERT_GT(Records(AwaitDetail(terminal, "CGridTrendDetail")), 0);
  std::vector<std::string> bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_GE(bar.size(), 3u) << terminal.StandardError();
  EXPECT_EQ(bar[1], "1") << "the title bar is covered or hidden";
  EXPECT_EQ(bar[2], "600000_浦发银行_成交明细");

  ASSERT_TRUE(terminal.Do("type 600004"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::vector<std::string> page = Words(terminal.Ask("page", "page "));
  ASSERT_GE(page.size(), 5u);
  EXPECT_EQ(page[1], "CViewDetail");
  EXPECT_EQ(page[4], "600004");
  const std::vector<std::string> ticks = AwaitDetail(terminal, "CGridTrendDetail");
  EXPECT_GT(Records(ticks), 0) << "the typed instrument's trades are not shown";
  bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_GE(bar.size(), 3u);
  EXPECT_EQ(bar[1], "1");
  EXPECT_EQ(bar[2].rfind("600004_", 0), 0u) << bar[2];
  EXPECT_NE(bar[2].find("成交明细"), std::string::npos) << bar[2];
  Quit(terminal);
}

}  // namespace
