// The 版面 button of the window tab bar, which the bar shows when the user's "Tab设置" →
// "页面页签管理项" of AdvanceFile.cfg asks for it: with 0x10 the button (1211) opens the layout menu
// of the selected page, whose 版面设置... says that page properties belong to saved user pages
// while a page of the program's own is selected; with 0x2000000 (and no 0x10) the button (1204)
// opens the layout-design menu, whose 打开/删除版面... shows the list of saved pages.

#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

class PageTabLayoutButtonsTest : public TerminalTest {
 protected:
  // The bar's style of the sample with the extra bits.
  void AddTabBarStyle(int bits) {
    const std::string advance = folder + "Setting/AdvanceFile.cfg";
    const int style = platform::ReadProfileInt(advance, "Tab设置", "页面页签管理项", 0);
    ASSERT_TRUE(platform::WriteProfileString(advance, "Tab设置", "页面页签管理项", std::to_string(style | bits)));
  }
};

TEST_F(PageTabLayoutButtonsTest, TheLayoutButtonOpensTheSelectedPagesLayoutMenu) {
  ASSERT_NO_FATAL_FAILURE(AddTabBarStyle(0x10));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("pick 版面设置..."));
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetabbutton 1211"));
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  EXPECT_NE(popup.find("开始设计版面|~版面保存|~版面另存为...|版面设置..."), std::string::npos) << popup << terminal.StandardError();
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 版面设置...");
  const std::string box = terminal.WaitForLine("box ").value_or("");
  EXPECT_NE(box.find("版面属性只对保存过的用户页面有效"), std::string::npos) << box;
  EXPECT_EQ(terminal.StandardError().find("暂不可用"), std::string::npos) << terminal.StandardError();
  Quit(terminal);
}

TEST_F(PageTabLayoutButtonsTest, TheSecondLayoutButtonOpensTheLayoutDesignMenu) {
  ASSERT_NO_FATAL_FAILURE(AddTabBarStyle(0x2000000));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("pick 打开/删除版面..."));
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetabbutton 1204"));
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  EXPECT_NE(popup.find("新建版面"), std::string::npos) << popup;
  EXPECT_NE(popup.find("打开/删除版面"), std::string::npos) << popup;
  EXPECT_NE(terminal.WaitForLine("chose ").value_or(""), "chose -");
  EXPECT_EQ(terminal.Ask("await window 打开版面", "window "), "window 打开版面 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 打开版面 !1", "window "), "window 打开版面 0");
  Quit(terminal);
}

}  // namespace
