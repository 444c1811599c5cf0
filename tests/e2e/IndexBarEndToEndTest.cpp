// The status bar's index cells beside the test quote server: each shows its index's price, change
// and amount as the server pushes them, and keeps showing them after 指数条设置.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

// The cells of an "indexbar" report, each as its words.
std::vector<std::vector<std::string>> CellsOf(const std::string& report) {
  const std::string prefix = "indexbar ";
  std::istringstream all(report.rfind(prefix, 0) == 0 ? report.substr(prefix.size()) : report);
  std::vector<std::vector<std::string>> cells;
  for (std::string cell; std::getline(all, cell, '|');) cells.push_back(e2e::Words(cell));
  return cells;
}

std::vector<std::string> FirstCellWords(const std::string& report) {
  const std::vector<std::vector<std::string>> cells = CellsOf(report);
  return cells.empty() ? std::vector<std::string>{} : cells.front();
}

// The cell that starts with the name.
std::vector<std::string> CellWords(const std::string& report, const std::string& name) {
  for (const std::vector<std::string>& words : CellsOf(report)) {
    if (!words.empty() && words[0] == name) return words;
  }
  return {};
}

// The comma-separated cells of the first row of a "quotelist" report, or of a "quotetitles" one.
std::vector<std::string> SplitCells(const std::string& text, char separator) {
  std::vector<std::string> cells;
  std::istringstream all(text);
  for (std::string cell; std::getline(all, cell, separator);) cells.push_back(cell);
  return cells;
}

TEST_F(TerminalTest, IndexBarCellsShowTheServersIndexQuotes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // The server pushes each index's price and amount; the change is counted from the previous close.
  const std::string report = terminal.Ask("await indexbar =上证指数", "indexbar ");
  const std::vector<std::string> words = FirstCellWords(report);
  ASSERT_EQ(words.size(), 5u) << report;  // name, code, price, change, amount
  EXPECT_TRUE(words[0] == "上证指数" || words[0] == "深证成指") << report;
  EXPECT_GT(std::stod(words[2]), 0) << report;
  ASSERT_TRUE(words[3].front() == '+' || words[3].front() == '-' || words[3] == "0.00") << report;
  EXPECT_EQ(words[2].find('.'), words[2].size() - 3) << "two decimals: " << report;

  // The pushed price and amount are those the start page's index list shows for 上证指数 (its
  // first row): the list shown before the connection came up asks the server again, and the bar
  // and the list never disagree (the server's data differ from the terminal's store).
  const std::vector<std::string> shanghai = CellWords(report, "上证指数");
  ASSERT_EQ(shanghai.size(), 5u) << report;
  const std::string list = terminal.Ask("await quotelist =," + shanghai[2], "quotelist ");
  // quotelist MARKET ROWS FILLED TABS FIRST-ROW
  std::vector<std::string> listWords = e2e::Words(list);
  ASSERT_EQ(listWords.size(), 6u) << list;
  listWords.erase(listWords.begin());
  const std::vector<std::string> row = SplitCells(listWords[4], ',');
  const std::vector<std::string> titles = SplitCells(terminal.Ask("quotetitles", "quotetitles ").substr(12), '|');
  ASSERT_EQ(row.size(), titles.size()) << list;
  std::string price;
  double amount = -1.0;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (titles[i] == "现价") price = row[i].substr(1);
    if (titles[i] == "金额") amount = std::stod(row[i].substr(1));
  }
  EXPECT_EQ(shanghai[2], price) << report << "\n" << list;
  // The change counts from the server's previous close (the list's 昨收), not the store's: the
  // server's prices here are on purpose another sample's. The status bar's hypertext cell shows the
  // same price and change as the index cell beside it.
  std::string previous;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (titles[i] == "昨收") previous = row[i].substr(1);
  }
  ASSERT_FALSE(previous.empty()) << list;
  char change[32];
  const double difference = std::stod(shanghai[2]) - std::stod(previous);
  std::snprintf(change, sizeof change, "%s%.2f", difference > 0 ? "+" : difference < 0 ? "-" : "", std::fabs(difference));
  // The cell fills itself again once the server's previous close is there.
  std::vector<std::string> counted = CellWords(terminal.Ask("indexbar", "indexbar "), "上证指数");
  for (e2e::Deadline patience; (counted.size() != 5 || counted[3] != change) && patience.Pending();) {
    counted = CellWords(terminal.Ask("indexbar", "indexbar "), "上证指数");
  }
  ASSERT_EQ(counted.size(), 5u);
  EXPECT_EQ(counted[3], change) << terminal.Ask("indexbar") << "\n" << list;
  EXPECT_EQ(counted[2], price);
  const std::string arrowed = shanghai[2] + (difference > 0 ? "▲" : difference < 0 ? "▼" : " ") + (change + (difference != 0 ? 1 : 0));
  std::string html = terminal.Ask("statushtml", "statushtml ");
  for (e2e::Deadline patience; html.find("cell=上证指数 " + arrowed + " ") == std::string::npos && patience.Pending();) {
    html = terminal.Ask("statushtml", "statushtml ");
  }
  EXPECT_NE(html.find("cell=上证指数 " + arrowed + " "), std::string::npos) << html << "\n" << list;
  // The list's 金额 is in ten thousands of yuan (an index's as a stock's); the bar shows 亿 with
  // one decimal.
  char expectedAmount[32];
  std::snprintf(expectedAmount, sizeof expectedAmount, "%.1f亿", amount / 1e4);
  EXPECT_EQ(shanghai[4], expectedAmount) << report << "\n" << list;

  // 指数条设置 with OK: the cells start from the first slot again, with their values.
  ASSERT_TRUE(terminal.Do("menu 工具>指数条设置..."));
  EXPECT_EQ(terminal.Ask("await window 指数条设置", "window "), "window 指数条设置 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("await window 指数条设置 !1", "window "), "window 指数条设置 0");
  const std::vector<std::string> after = FirstCellWords(terminal.Ask("indexbar", "indexbar "));
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], "上证指数");
  EXPECT_EQ(after[4], shanghai[4]);

  ASSERT_TRUE(server.Stop());
  Quit(terminal);
}

}  // namespace
