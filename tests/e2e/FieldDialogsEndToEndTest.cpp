// The quote list's fields as a user chooses them: the header menu's 设置显示字段 (the list's own
// columns chosen), 全部删除, 名称, 代码 and 涨幅% double-clicked over, 另存为 under a new name (the list saved with 代码 and 名称 first) and OK; the
// header menu then offers the new field group, whose columns the list shows once it is chosen,
// also after a restart. The header menu's
// 列格式设置 opens the column-format dialog over the table's own columns.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::ControlText;
using e2e::TerminalTest;


// Chooses the field group of that name from the quote list's header menu ("name:fields").
void ChooseFieldGroup(e2e::TerminalProcess& terminal, const std::string& name) {
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
  const std::string groups = terminal.WaitForLine("popup ").value_or("");
  const std::size_t at = groups.find(name + ":");
  ASSERT_NE(at, std::string::npos) << groups;
  const std::size_t end = groups.find('|', at);
  ASSERT_TRUE(terminal.Do("pick " + groups.substr(at, end == std::string::npos ? std::string::npos : end - at)));
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
}

TEST_F(TerminalTest, AFieldGroupSavedWithThreeFieldsIsTheQuoteListsColumnsAfterARestart) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_FALSE(terminal.Ask("await quotetitles =代码", "quotetitles ").empty());
    ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
    const std::string menu = terminal.WaitForLine("popup ").value_or("");
    EXPECT_NE(menu.find("设置显示字段|列格式设置"), std::string::npos) << menu;
    ASSERT_TRUE(terminal.Do("pick 设置显示字段"));
    ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
    ASSERT_EQ(terminal.Ask("await window 显示字段", "window "), "window 显示字段 1");
    // The list shows the built-in columns: no field group of the file is selected, and the chosen
    // list holds the list's own columns in their order, each marked on the left.
    EXPECT_EQ(ControlText(terminal.Ask("dialog 显示字段"), 10013), "");
    const std::string chosen = terminal.Ask("listrowsof 10008 显示字段", "listrowsof ");
    EXPECT_EQ(chosen.rfind("listrowsof 10008 显示字段 ", 0), 0u) << chosen;
    EXPECT_NE(chosen.find(" 雷|代码|名称|"), std::string::npos) << chosen;
    // The rise/fall mark column has no title on the list, and no name here: it was listed as "10076".
    EXPECT_EQ(chosen.find("10076"), std::string::npos) << chosen;
    const std::string available = terminal.Ask("listrowsof 10004 显示字段", "listrowsof ");
    EXPECT_NE(available.find("|开盘*|"), std::string::npos) << available;
    EXPECT_EQ(available.find("10076"), std::string::npos) << available;
    EXPECT_NE(chosen.find("|涨幅%|"), std::string::npos) << chosen;
    EXPECT_TRUE(e2e::Where(terminal, "listrow 开盘*", true).has_value());
    // Emptied, the dialog starts the new group from nothing.
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1219"));
    EXPECT_EQ(terminal.Ask("listrowsof 10008 显示字段", "listrowsof "), "listrowsof 10008 显示字段 0");
    for (const char* caption : {"名称", "代码", "涨幅%"}) {
      ASSERT_TRUE(ClickAt(terminal, "double", std::string("listrow ") + caption)) << caption;
      ASSERT_TRUE(e2e::Where(terminal, std::string("listrow ") + caption + "*", true).has_value()) << caption;
    }
    ASSERT_TRUE(ClickAt(terminal, "left", "control 10015"));
    ASSERT_EQ(terminal.Ask("await window 字段分组另存为...", "window "), "window 字段分组另存为... 1");
    ASSERT_TRUE(terminal.Do("type MyFields"));
    ASSERT_TRUE(terminal.Do("key Return"));
    ASSERT_EQ(terminal.Ask("await window 字段分组另存为... !1", "window "), "window 字段分组另存为... 0");
    EXPECT_EQ(ControlText(terminal.Ask("dialog 显示字段"), 10013), "MyFields");
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    ASSERT_EQ(terminal.Ask("await window 显示字段 !1", "window "), "window 显示字段 0");
    // The header menu offers the new field group; chosen, it gives the list its columns.
    ASSERT_NO_FATAL_FAILURE(ChooseFieldGroup(terminal, "MyFields"));
    EXPECT_EQ(terminal.Ask("await quotetitles =代码|名称|涨幅%", "quotetitles "), "quotetitles 代码|名称|涨幅%");

    // 列格式设置 on a column lists the table's columns, the field of the column selected.
    ASSERT_TRUE(terminal.Do("pick 列格式设置"));
    ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 名称"));
    ASSERT_EQ(terminal.Ask("await window 设置列格式", "window "), "window 设置列格式 1");
    const std::string format = terminal.Ask("dialog 设置列格式");
    EXPECT_EQ(ControlText(format, 10018), "名称") << format;
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    ASSERT_EQ(terminal.Ask("await window 设置列格式 !1", "window "), "window 设置列格式 0");
    Quit(terminal);
  }
  // The group stays in the file: after a restart the header menu offers it and it shows the same
  // columns in the same order.
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_FALSE(terminal.Ask("await quotetitles =代码", "quotetitles ").empty());
  ASSERT_NO_FATAL_FAILURE(ChooseFieldGroup(terminal, "MyFields"));
  EXPECT_EQ(terminal.Ask("await quotetitles =代码|名称|涨幅%", "quotetitles "), "quotetitles 代码|名称|涨幅%");
  Quit(terminal);
}

}  // namespace

namespace {

// The other field dialogs where a user finds them: 报价 → 排名 → 排名菜单项目... and a split page
// unit's 单元操作 → 联动设置..., which names the unit in its caption; Esc closes each.
TEST_F(TerminalTest, TheRankingAndLinkedUnitDialogsOpenFromTheirMenus) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 报价>排名>排名菜单项目..."));
  ASSERT_EQ(terminal.Ask("await window 排名菜单项目", "window "), "window 排名菜单项目 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("await window 排名菜单项目 !1", "window "), "window 排名菜单项目 0");

  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 单元操作>右插入"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  ASSERT_TRUE(terminal.WaitForLine("chose ").has_value());
  ASSERT_TRUE(terminal.Do("pick 单元操作>联动设置..."));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  const std::string windows = terminal.Ask("await windows =联动设置", "windows ");
  EXPECT_NE(windows.find("联动设置 - 分析单元："), std::string::npos) << windows;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await windows !联动设置", "windows ").find("联动设置"), std::string::npos);
  Quit(terminal);
}

}  // namespace
