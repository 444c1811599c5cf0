// The status bar's index cells beside the test quote server: each shows its index's price, change
// and amount as the server pushes them, and keeps showing them after 指数条设置.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

// The words of the first cell of an "indexbar" report.
std::vector<std::string> FirstCellWords(const std::string& report) {
  const std::string prefix = "indexbar ";
  const std::string cells = report.rfind(prefix, 0) == 0 ? report.substr(prefix.size()) : report;
  std::istringstream first(cells.substr(0, cells.find('|')));
  std::vector<std::string> words;
  for (std::string word; first >> word;) words.push_back(word);
  return words;
}

TEST_F(TerminalTest, IndexBarCellsShowTheServersIndexQuotes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // The server pushes each index's price and amount; the change is counted from the previous close.
  const std::string report = terminal.Ask("await indexbar =1234.5亿", "indexbar ");
  const std::vector<std::string> words = FirstCellWords(report);
  ASSERT_EQ(words.size(), 5u) << report;  // name, code, price, change, amount
  EXPECT_TRUE(words[0] == "上证指数" || words[0] == "深证成指") << report;
  EXPECT_EQ(words[4], "1234.5亿") << report;
  EXPECT_GT(std::stod(words[2]), 0) << report;
  ASSERT_TRUE(words[3].front() == '+' || words[3].front() == '-' || words[3] == "0.00") << report;
  EXPECT_EQ(words[2].find('.'), words[2].size() - 3) << "two decimals: " << report;

  // 指数条设置 with OK: the cells start from the first slot again, with their values.
  ASSERT_TRUE(terminal.Do("menu 工具>指数条设置..."));
  EXPECT_EQ(terminal.Ask("await window 指数条设置", "window "), "window 指数条设置 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("await window 指数条设置 !1", "window "), "window 指数条设置 0");
  const std::vector<std::string> after = FirstCellWords(terminal.Ask("indexbar", "indexbar "));
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], "上证指数");
  EXPECT_EQ(after[4], "1234.5亿");

  ASSERT_TRUE(server.Stop());
  Quit(terminal);
}

}  // namespace
