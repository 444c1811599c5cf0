// Main-menu items that once answered "暂不可用", as a user chooses them: 窗口 → 页面管理条 hides the
// page tab bar and shows it again (the switch is kept in the page style in force); 工具 → 语言工具
// starts the outside language tool of the program folder, or says that it is missing.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

bool TabBarShown(e2e::TerminalProcess& terminal) {
  return terminal.Ask("where widget PageTabBar") != "where widget PageTabBar -";
}

TEST_F(TerminalTest, ThePageTabBarItemHidesAndShowsTheBar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(TabBarShown(terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>页面管理条"));
  EXPECT_FALSE(TabBarShown(terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>页面管理条"));
  EXPECT_TRUE(TabBarShown(terminal));
  Quit(terminal);
}

TEST_F(TerminalTest, TheLanguageToolItemSaysWhenTheToolIsMissing) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 工具>语言工具"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box Quillet.exe 程序不存在，请和软件供应商联系获取。");
  Quit(terminal);
}

}  // namespace
