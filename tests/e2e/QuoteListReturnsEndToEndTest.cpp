// Beside the test quote server: the star field opened over the Ａ股 list, its 参数设置... dialog
// opened and closed, and Esc on the star field brings the list back.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

TEST_F(TerminalTest, EscapeOnTheStarFieldOverTheListBringsTheListBack) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  ASSERT_NE(terminal.Ask("await starfield", "starfield "), "");
  // The axes' dialog from the star field's menu, closed with Esc.
  ASSERT_TRUE(terminal.Do("pick 参数设置..."));
  ASSERT_TRUE(ClickAt(terminal, "right", "view"));
  ASSERT_EQ(terminal.Ask("await window 选项", "window "), "window 选项 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("await window 选项 !1", "window "), "window 选项 0");
  ASSERT_NE(terminal.Ask("page").find("CCutStarField"), std::string::npos);
  // Esc on the star field: the list again, the Ａ股 market.
  ASSERT_TRUE(terminal.Do("key Escape"));
  const std::string list = terminal.Ask("await quotelist =1101", "quotelist ");
  EXPECT_EQ(list.rfind("quotelist 1101 ", 0), 0u) << list << " / " << terminal.Ask("page");
  EXPECT_EQ(terminal.Ask("page").find("CCutStarField"), std::string::npos);
  Quit(terminal);
}

}  // namespace
