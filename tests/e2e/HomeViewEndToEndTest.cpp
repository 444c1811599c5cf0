// The category home view reached as a user does: 系统 → 打开页面 lists the sample folder's user page
// "板块首页", whose unit shows the view. Beside the test quote server its four panes fill: the
// sector indexes with the server's prices, the members of the sector chosen 1 s after the first
// server answer, the chart of that sector's index and the intraday chart of its chosen member.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

TEST_F(TerminalTest, TheCategoryHomeViewOpensFromItsUserPageAndItsPanesFillFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  EXPECT_EQ(terminal.Ask("homeview"), "homeview -");

  ASSERT_TRUE(terminal.Do("menu 系统>打开页面"));
  EXPECT_EQ(terminal.Ask("await window 打开版面", "window "), "window 打开版面 1");
  // The sample's one user page is the list's first entry.
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =板块首页", "pagetabsel "), "pagetabsel 板块首页");

  // The panes filled past the start-up: the four sector indexes with prices; the members of the
  // first of them (by the day's rise: the sector "沪市基金", whose index 880302 rises most on the
  // server's day), with prices; its index in the chart beside them, and the chosen member's
  // intraday chart with its points.
  const std::string home = terminal.Ask("await homeview", "homeview ");
  EXPECT_EQ(home.rfind("homeview 3 sectors=4/4/~ members=", 0), 0u) << home;
  EXPECT_NE(home.find("/沪市基金 "), std::string::npos) << home;
  EXPECT_NE(home.find(" sectorchart=880302/"), std::string::npos) << home;
  // The index chart keeps its answer although the member chart asks after it.
  EXPECT_EQ(home.find(" sectorchart=880302/0 "), std::string::npos) << home;
  EXPECT_EQ(home.find(" memberchart=-"), std::string::npos) << home;
  EXPECT_FALSE(home.ends_with("/0")) << home;
  Quit(terminal);
}

// 打开页面's 删除 asks before anything goes: answered 否, the page open behind the current one stays
// open and listed.
TEST_F(TerminalTest, DeletingAnOpenPageAsksBeforeItClosesThePage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>打开页面"));
  EXPECT_EQ(terminal.Ask("await window 打开版面", "window "), "window 打开版面 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =板块首页", "pagetabsel "), "pagetabsel 板块首页");
  const std::string tabs = terminal.Ask("pagetabs");
  ASSERT_NE(tabs.find("板块首页"), std::string::npos) << tabs;
  // Back on the first page ("pagetabs CAPTION:1|…") the dialog lists the open 板块首页 first again.
  const std::string start = tabs.substr(std::string("pagetabs ").size(), tabs.find(':') - std::string("pagetabs ").size());
  ASSERT_NE(start, "板块首页") << tabs;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetab " + start));
  ASSERT_EQ(terminal.Ask("await pagetabsel =" + start, "pagetabsel "), "pagetabsel " + start);

  ASSERT_TRUE(terminal.Do("menu 系统>打开页面"));
  EXPECT_EQ(terminal.Ask("await window 打开版面", "window "), "window 打开版面 1");
  ASSERT_TRUE(terminal.Do("box 7"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 3"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 您确定删除页面\" 板块首页 \"吗？");
  EXPECT_EQ(terminal.Ask("pagetabs"), tabs) << "answered 否, the page stays open";
  EXPECT_EQ(terminal.Ask("window 打开版面"), "window 打开版面 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
}

}  // namespace
