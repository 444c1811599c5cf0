// 工具 → 用户指标分配 with the administration switch off, as the user meets it: the dialog
// "用户指标分配(仅当日有效)" with its empty controls, ended by 取消 and by 分配 without a trace.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

constexpr const char* kUserTechTitle = "用户指标分配(仅当日有效)";

TEST_F(TerminalTest, TheUserIndicatorDialogShowsEmptyControlsAndClosesWithoutEffect) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  for (const char* button : {"control 2", "control 1"}) {
    ASSERT_TRUE(terminal.Do("menu 工具>用户指标分配..."));
    ASSERT_EQ(terminal.Ask(std::string("await window ") + kUserTechTitle, "window "),
              std::string("window ") + kUserTechTitle + " 1");
    const std::string shown = terminal.Ask(std::string("dialog ") + kUserTechTitle);
    for (const char* control : {"10036:|", "10042:|", "10037:|", "1:分配", "2:取消"}) {
      EXPECT_NE(shown.find(control), std::string::npos) << control << " in " << shown;
    }
    ASSERT_TRUE(ClickAt(terminal, "left", button));
    EXPECT_EQ(terminal.Ask(std::string("await window ") + kUserTechTitle + " !1", "window "),
              std::string("window ") + kUserTechTitle + " 0");
  }
  const std::string page = terminal.Ask("page");
  EXPECT_EQ(page.rfind("page ", 0), 0u) << page;
}

}  // namespace
