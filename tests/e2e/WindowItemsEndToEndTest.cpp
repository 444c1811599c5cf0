// The window items of a split page's unit in the menus of the views a unit shows: the company
// information's text pane offers 单元操作 and 插入内容 beside its own items, and 单元操作 → 右插入
// chosen there splits the unit.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

TEST_F(TerminalTest, TheInformationTextPaneOffersTheUnitsWindowItems) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>个股资料"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  ASSERT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 插入内容>个股资料");
  EXPECT_EQ(terminal.Ask("units"), "units 1");

  ASSERT_TRUE(terminal.Do("pick 单元操作>右插入"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  const std::string menu = terminal.WaitForLine("popup ").value_or("");
  // The pane's own items first, then the unit's.
  EXPECT_NE(menu.find("复制"), std::string::npos) << menu;
  EXPECT_NE(menu.find("|单元操作>["), std::string::npos) << menu;
  EXPECT_NE(menu.find("|插入内容>["), std::string::npos) << menu;
  EXPECT_LT(menu.find("复制"), menu.find("|单元操作>[")) << menu;
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 单元操作>右插入");
  EXPECT_EQ(terminal.Ask("units"), "units 2");
  Quit(terminal);
}

}  // namespace
