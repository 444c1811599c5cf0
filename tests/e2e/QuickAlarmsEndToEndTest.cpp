// The quick alarms reached as the user reaches them: the bell above the K-line page's price area
// opens the quick-alarm menu with the sample condition "MACD金叉"; choosing it watches the
// condition for the page's stock in its period, the menu then shows it checked, "查看所有快速预警"
// lists it in "快速预警列表" with its type, stock and period, and "清除所有快速预警" unchecks it.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

class QuickAlarmsEndToEnd : public e2e::TerminalTest {
 protected:
  // Clicks the bell with the menu item to choose; the menu's items as the probe reports them.
  static std::string ChooseFromBell(e2e::TerminalProcess& terminal, const std::string& item) {
    EXPECT_TRUE(terminal.Do("pick " + item));
    EXPECT_TRUE(e2e::ClickAt(terminal, "left", "panebutton 8"));
    return terminal.WaitForLine("popup ").value_or("");
  }
  static void Key(e2e::TerminalProcess& terminal, const std::string& key) {
    terminal.Send("key " + key);
    terminal.WaitForLine("key " + key);
  }
};

TEST_F(QuickAlarmsEndToEnd, AQuickAlarmAddedFromTheMenuIsCheckedListedAndDeleted) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  EXPECT_EQ(ChooseFromBell(terminal, "MACD金叉"), "popup MACD金叉|-|清除所有快速预警|查看所有快速预警|预警结果");
  EXPECT_EQ(ChooseFromBell(terminal, "查看所有快速预警"), "popup MACD金叉*|-|清除所有快速预警|查看所有快速预警|预警结果");
  const std::string rows = terminal.Ask("await listrows 快速预警列表 =MACD金叉", "listrows ");
  EXPECT_EQ(rows, "listrows 快速预警列表 1 MACD金叉:技术指标:浦发银行:日线");
  Key(terminal, "Escape");
  EXPECT_EQ(terminal.Ask("await window 快速预警列表 =0", "window "), "window 快速预警列表 0");
  EXPECT_EQ(ChooseFromBell(terminal, "清除所有快速预警"), "popup MACD金叉*|-|清除所有快速预警|查看所有快速预警|预警结果");
  EXPECT_EQ(ChooseFromBell(terminal, "不选"), "popup MACD金叉|-|清除所有快速预警|查看所有快速预警|预警结果");
  Quit(terminal);
}

}  // namespace
