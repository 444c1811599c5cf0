// The quote list's tab set-up and the sector wizard reached as the user reaches them: the strip's
// "设置" button (shown when the user's tab settings ask for it) opens "定义常用TAB页", a tree item
// added, its properties set and 确认 puts the new tab on the strip and in "ReportTabUsr.ini";
// 工具 → 加入到板块 → 板块向导 makes a new sector of instruments searched by code.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace e2e {
namespace {

// The rows of a list of a shown window: "N ROW|ROW…" after the head words.
std::vector<std::string> ListRowsOf(TerminalProcess& terminal, int id, const std::string& title) {
  const std::string head = "listrowsof " + std::to_string(id) + " " + title + " ";
  const std::string line = terminal.Ask("listrowsof " + std::to_string(id) + " " + title, head);
  std::vector<std::string> rows;
  if (line.size() <= head.size()) return rows;
  const std::string rest = line.substr(head.size());
  const std::size_t blank = rest.find(' ');
  if (blank == std::string::npos) return rows;
  std::size_t start = blank + 1;
  while (start <= rest.size()) {
    const std::size_t bar = rest.find('|', start);
    rows.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return rows;
}

bool Shown(TerminalProcess& terminal, const std::string& title) {
  return terminal.Ask("await window " + title, "window " + title + " ") == "window " + title + " 1";
}

TEST_F(TerminalTest, TheStripsSettingsButtonComposesTheTabsOfTheMarketGroup) {
  // The user's tab settings show the strip's "设置" button.
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/AdvanceFile.cfg", "Tab设置", "报价里是否显示设置市场", "1"));
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "widget 1208"));
  ASSERT_TRUE(Shown(terminal, "定义常用TAB页"));
  const std::string dialog = terminal.Ask("dialog 定义常用TAB页", "dialog 定义常用TAB页 ");
  EXPECT_NE(dialog.find("10367:沪深股票"), std::string::npos) << dialog;
  const std::vector<std::string> before = ListRowsOf(terminal, 10366, "定义常用TAB页");
  EXPECT_EQ(before, (std::vector<std::string>{"指数", "Ａ股", "Ｂ股", "债券", "基金", "深市", "自选板块"}));
  // 全部 of the tree, added; its properties from the list.
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow 全部"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10009"));
  std::vector<std::string> after = before;
  after.push_back("全部");
  EXPECT_EQ(ListRowsOf(terminal, 10366, "定义常用TAB页"), after);
  ASSERT_TRUE(ClickAt(terminal, "left", "listrow 全部"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10005"));
  ASSERT_TRUE(Shown(terminal, "全部属性设置"));
  const std::string properties = terminal.Ask("dialog 全部属性设置", "dialog 全部属性设置 ");
  EXPECT_NE(properties.find("10008:分类股"), std::string::npos) << properties;
  EXPECT_NE(properties.find("10010:沪深股票"), std::string::npos) << properties;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("window 全部属性设置", "window 全部属性设置 "), "window 全部属性设置 0");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  // The strip shows the new tab at once, and the user's file holds the group in list order.
  const std::string list = terminal.Ask("await quotelist =全部", "quotelist ");
  EXPECT_NE(list.find("|全部"), std::string::npos) << list;
  platform::ClearProfileCache();
  const auto section = platform::ReadProfileSection(folder + "Setting/ReportTabUsr.ini", "1000");
  ASSERT_EQ(section.size(), after.size());
  EXPECT_EQ(section.back().first, "全部");
  EXPECT_EQ(section.back().second.rfind("82;8100;", 0), 0u) << section.back().second;
  EXPECT_NE(section.back().second.find(";全部;1;"), std::string::npos) << section.back().second;
  Quit(terminal);
}

TEST_F(TerminalTest, TheSectorWizardMakesANewSectorOfInstrumentsSearchedByCode) {
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 工具>加入到板块"));
  ASSERT_TRUE(Shown(terminal, "添加到板块..."));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1012"));
  ASSERT_TRUE(Shown(terminal, "选择板块"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10371"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 12324"));
  ASSERT_TRUE(Shown(terminal, "新建板块维护"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10375"));
  ASSERT_TRUE(terminal.Do("type 60"));
  std::vector<std::string> found;
  for (e2e::Deadline patience; found.empty() && patience.Pending();) found = ListRowsOf(terminal, 10004, "新建板块维护");
  ASSERT_GE(found.size(), 3u);
  for (const std::string& row : found) EXPECT_NE(row.substr(0, row.find(' ')).find("60"), std::string::npos) << row;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ClickAt(terminal, "left", "listrow " + found[static_cast<std::size_t>(i)]));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 10009"));
  }
  const std::vector<std::string> chosen = ListRowsOf(terminal, 10008, "新建板块维护");
  EXPECT_EQ(chosen, (std::vector<std::string>(found.begin(), found.begin() + 3)));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_TRUE(Shown(terminal, "添加到板块..."));
  // The member file holds the form number and the three codes; the sector is filed as the user's.
  EXPECT_EQ(testsupport::ReadFile(folder + "Block/新建板块.blk").size(), 4u + 3u * 8u);
  platform::ClearProfileCache();
  const std::vector<std::string> keys = platform::ReadProfileKeyNames(folder + "Block/UsrDefblock.def", "自定义板块");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "新建板块"), keys.end());
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
}

}  // namespace
}  // namespace e2e
