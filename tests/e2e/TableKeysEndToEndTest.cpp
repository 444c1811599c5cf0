// The table commands of the quote list as a user reaches them: 大字报价 from the row's menu and
// Ctrl+F6 switch the list's large quote font (the menu marks it); Delete on the list of a sector
// takes the selected row out of the sector, and does nothing on a market's list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::vector<std::string> QuoteList(e2e::TerminalProcess& terminal, const std::string& ask = "quotelist") {
  return Words(terminal.Ask(ask, "quotelist "));
}

// The menu of a right click on the list's first row, with the item chosen from it ("-": none).
std::string RowMenu(e2e::TerminalProcess& terminal, const std::string& pick = "-") {
  if (!terminal.Do("pick " + pick)) return {};
  if (!ClickAt(terminal, "right", "quoterow 0")) return {};
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  terminal.WaitForLine("chose ");
  return popup;
}

// The list once it shows `rows` rows of the tab (a bounded wait through the probe's answers).
std::vector<std::string> ListWithRows(e2e::TerminalProcess& terminal, const std::string& tab, const std::string& rows) {
  std::vector<std::string> list = QuoteList(terminal);
  for (e2e::Deadline patience;
       (list.size() < 6 || list[4].find(tab + "*") == std::string::npos || list[2] != rows) && patience.Pending();) {
    list = QuoteList(terminal);
  }
  return list;
}

TEST_F(TerminalTest, LargeQuoteFontFromTheRowMenuAndCtrlF6) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_EQ(QuoteList(terminal, "await quotelist =1101").size(), 6u);
  std::string menu = RowMenu(terminal);
  EXPECT_NE(menu.find("|大字报价|打印表格|"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("暂不可用"), std::string::npos) << menu;
  // Chosen: the list takes its large font, and the menu marks the item.
  ASSERT_TRUE(terminal.Do("pick 大字报价"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 大字报价");
  menu = RowMenu(terminal);
  EXPECT_NE(menu.find("|大字报价*|"), std::string::npos) << menu;
  // Ctrl+F6 switches it back.
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 0"));
  ASSERT_TRUE(terminal.Do("key ctrl+F6"));
  menu = RowMenu(terminal);
  EXPECT_NE(menu.find("|大字报价|"), std::string::npos) << menu;
  Quit(terminal);
}

TEST_F(TerminalTest, DeleteTakesTheSelectedRowOutOfTheListedSector) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> shares = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(shares.size(), 6u);
  // Delete on a market's list leaves it whole.
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 0"));
  ASSERT_TRUE(terminal.Do("key Delete"));
  EXPECT_EQ(QuoteList(terminal)[2], shares[2]);
  // Two rows join the self-selected sector from the row's menu.
  ASSERT_EQ(RowMenu(terminal, "加入到自选板块").rfind("popup ", 0), 0u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 1"));
  ASSERT_TRUE(terminal.Do("pick 加入到自选板块"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 1"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 加入到自选板块");
  ASSERT_TRUE(terminal.Do("key F6"));
  std::vector<std::string> list = ListWithRows(terminal, "自选板块", "2");
  ASSERT_EQ(list.size(), 6u);
  ASSERT_EQ(list[2], "2") << list[5];
  // The first row selected, Delete: the list and the sector keep the other one.
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 0"));
  ASSERT_TRUE(terminal.Do("key Delete"));
  list = ListWithRows(terminal, "自选板块", "1");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2], "1");
  // The sector's file holds it: the list read again after a restart shows the one row.
  Quit(terminal);
  e2e::TerminalProcess again(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(again));
  ASSERT_TRUE(again.Do("key F6"));
  list = ListWithRows(again, "自选板块", "1");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2], "1");
  Quit(again);
}

}  // namespace
