// The HTML tool bar of the main window reached as a user does: with its page in the program
// folder the bar shows at the top of the window; its buttons pop up the menus of "FilterMenu.cfg"
// (multi-period, multi-chart, line studies) whose choices turn the chart, open the user-information
// pop-up placed by its page's title, and say that no service centre runs. With "TopTitleButton.cfg"
// naming a page, the hypertext title bar stands above the tool bar; its buttons and a double click
// on its strip maximise and restore the main window.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

class HtmlToolBarTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--html-toolbar"})) << error;
  }
};

void ClickButton(e2e::TerminalProcess& terminal, const std::string& text) {
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "barlink " + text)) << text << "\n" << terminal.StandardError();
}

TEST_F(HtmlToolBarTest, ItsButtonsPopUpTheirMenusAndRunTheChoices) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string bar = terminal.Ask("await htmlbar =loaded:1", "htmlbar ");
  EXPECT_EQ(bar.rfind("htmlbar loaded:1 page:htmlToolbar.htm shown:1 rect:", 0), 0u) << bar;
  // The page's title asks for a bar 34 pixels high.
  EXPECT_NE(bar.find("x34"), std::string::npos) << bar;
  // "TopTitleButton.cfg" names no page: no title bar.
  EXPECT_EQ(terminal.Ask("toptitle", "toptitle "), "toptitle -");

  const std::string chart = e2e::OpenInstrument(terminal, "600000");
  ASSERT_NE(chart.find(" 600000 "), std::string::npos) << chart;

  // 多周期: its entries in file order; 周线 sends the week command to the page.
  ASSERT_TRUE(terminal.Do("pick 周线"));
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "多周期"));
  const std::optional<std::string> periods = terminal.WaitForLine("popup ");
  ASSERT_TRUE(periods.has_value()) << terminal.StandardError();
  for (const char* item : {"日线", "周线", "60分钟", "5分钟", "15分钟"}) {
    EXPECT_NE(periods->find(item), std::string::npos) << item << " in " << *periods;
  }
  EXPECT_LT(periods->find("日线"), periods->find("15分钟")) << *periods;
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 周线");
  const std::string week = e2e::AwaitPageReport(terminal, " 105 7 600000 ");
  EXPECT_NE(week.find(" 105 7 600000 "), std::string::npos) << week;

  // 5分钟 is a chart shortcut ",M5": the K-line page on five-minute bars.
  ASSERT_TRUE(terminal.Do("pick 5分钟"));
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "多周期"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 5分钟");
  const std::string minutes = e2e::AwaitPageReport(terminal, " 105 2 600000 ");
  EXPECT_NE(minutes.find(" 105 2 600000 "), std::string::npos) << minutes;

  // 多图组合: the saved layouts, a separator and 保存; nothing chosen, nothing changes.
  ASSERT_TRUE(terminal.Do("pick -"));
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "多图组合"));
  const std::optional<std::string> layouts = terminal.WaitForLine("popup ");
  ASSERT_TRUE(layouts.has_value()) << terminal.StandardError();
  for (const char* item : {"四图组合", "九图组合", "MYPAGE", "保存"}) {
    EXPECT_NE(layouts->find(item), std::string::npos) << item << " in " << *layouts;
  }
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose -");

  // 画线工具: the line-study commands of its section.
  ASSERT_TRUE(terminal.Do("pick -"));
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "画线工具"));
  const std::optional<std::string> studies = terminal.WaitForLine("popup ");
  ASSERT_TRUE(studies.has_value()) << terminal.StandardError();
  for (const char* item : {"线段", "直线", "水平线"}) {
    EXPECT_NE(studies->find(item), std::string::npos) << item << " in " << *studies;
  }
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose -");

  // 服务中心: no service centre runs beside the terminal.
  ASSERT_TRUE(terminal.Do("box 1"));
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "服务中心"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 服务中心没有启动，请先启动服务中心！");

  Quit(terminal);
}

// The daily K-line page of 600000, opened with the bar's 日线 button.
void OpenDailyChart(e2e::TerminalProcess& terminal) {
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000").find(" 600000 "), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "日线"));
  ASSERT_NE(e2e::AwaitPageReport(terminal, " 105 6 600000 ").find(" 105 6 600000 "), std::string::npos);
}

// The bar's indicator-group button "趋势组合" loads that combination of 我的收藏夹 onto the K-line
// page: the price pane and one pane per entry (with the names drawn over it) take the place of the
// page's panes. A group that is not stored leaves the page as it is.
TEST_F(HtmlToolBarTest, AnIndicatorGroupButtonPutsTheGroupsPanesOnTheChart) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    terminal.Ask("await htmlbar =loaded:1", "htmlbar ");
    ASSERT_NO_FATAL_FAILURE(OpenDailyChart(terminal));
    const std::string before = terminal.Ask("klinepanes");
    ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "趋势组合"));
    EXPECT_EQ(terminal.Ask("klinepanes"), before);
    Quit(terminal);
  }
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/FennoStar.ini", "我的收藏夹", "趋势组合", "KDJ;RSI,MA"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  terminal.Ask("await htmlbar =loaded:1", "htmlbar ");
  ASSERT_NO_FATAL_FAILURE(OpenDailyChart(terminal));
  const std::string before = terminal.Ask("klinepanes");
  EXPECT_EQ(before.find("KDJ"), std::string::npos) << before;
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "趋势组合"));
  const std::string after = terminal.Ask("await klinepanes =KDJ", "klinepanes ");
  EXPECT_EQ(after.rfind("klinepanes KLINE", 0), 0u) << after;
  // The entries in order, RSI with MA drawn over it in its pane.
  EXPECT_NE(after.find(";KDJ;RSI,MA;"), std::string::npos) << after;
  Quit(terminal);
}

// 用户信息 shows its pop-up once its page is in and the show timer has run: both are awaited in turn,
// an awaited text being a single word.
std::string AwaitPopup(e2e::TerminalProcess& terminal) {
  terminal.Ask("await htmlpopup =loaded:1", "htmlpopup ");
  return terminal.Ask("await htmlpopup =shown:1", "htmlpopup ");
}

TEST_F(HtmlToolBarTest, TheUserInformationButtonOpensItsPopup) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(terminal.Ask("await htmlbar =loaded:1", "htmlbar ").rfind("htmlbar loaded:1 ", 0), 0u);
  // 用户信息: the pop-up of its page, 280 x 130 by its title, the account's placeholder replaced.
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "用户信息"));
  const std::string popup = AwaitPopup(terminal);
  EXPECT_EQ(popup.rfind("htmlpopup shown:1 loaded:1 ", 0), 0u) << popup;
  EXPECT_NE(popup.find(",280x130"), std::string::npos) << popup;
  EXPECT_NE(popup.find("当前用户："), std::string::npos) << popup;
  EXPECT_EQ(popup.find("usermark"), std::string::npos) << popup;
  EXPECT_NE(popup.find("status= "), std::string::npos) << popup;
  // The pop-up left open, the terminal still ends by its menu.
  Quit(terminal);
}

TEST_F(HtmlToolBarTest, APopupWithoutItsPageAsksForADoubleClick) {
  std::filesystem::remove(folder + "Face/1/7/PopUserInfo.htm");
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(terminal.Ask("await htmlbar =loaded:1", "htmlbar ").rfind("htmlbar loaded:1 ", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(ClickButton(terminal, "用户信息"));
  const std::string popup = terminal.Ask("await htmlpopup =shown:1", "htmlpopup ");
  EXPECT_NE(popup.find("loaded:0"), std::string::npos) << popup;
  EXPECT_NE(popup.find(",305x121"), std::string::npos) << popup;
  EXPECT_NE(popup.find("status=请鼠标双击重试！"), std::string::npos) << popup;
  Quit(terminal);
}

class TopTitleBarTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--html-toolbar", "--top-title"}))
        << error;
  }
};

// The title bar's report once the main window is in the state ("max:0" or "max:1").
void ExpectState(e2e::TerminalProcess& terminal, const std::string& state) {
  const std::string report = terminal.Ask("await toptitle =" + state, "toptitle ");
  EXPECT_NE(report.find(" " + state + " "), std::string::npos) << report;
  // The engine lays the page out anew for the window's new width in its own time: the next click
  // waits for the buttons to stand where the page now puts them.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

TEST_F(TopTitleBarTest, ItsPageStandsAboveTheToolBarAndItsButtonsAndStripMaximiseAndRestore) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(terminal.Ask("await htmlbar =loaded:1", "htmlbar ").rfind("htmlbar loaded:1 ", 0), 0u);
  const std::string title = terminal.Ask("await toptitle =loaded:1", "toptitle ");
  EXPECT_EQ(title.rfind("toptitle loaded:1 page:topTitle.htm shown:1 rect:", 0), 0u) << title;
  // The page's title asks for 26 pixels; the bar is the top row, above the HTML tool bar.
  EXPECT_NE(title.find("x26 above:1 max:"), std::string::npos) << title;
  // The window starts maximised or not as the desktop has it; each way there and back is checked.
  const bool maximised = title.find(" max:1 ") != std::string::npos;
  const std::string flipped = maximised ? "max:0" : "max:1";
  const std::string back = maximised ? "max:1" : "max:0";
  // Drag mode 1: a double click on the strip left of the buttons flips the state, a second one
  // flips it back.
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "titlestrip"));
  ExpectState(terminal, flipped);
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "titlestrip"));
  ExpectState(terminal, back);
  // □ (−101) does the same: it restores a maximised main window and maximises a restored one.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "titlelink □")) << terminal.StandardError();
  ExpectState(terminal, flipped);
  Quit(terminal);
}

}  // namespace
