// The news bar at the bottom of the main window, beside the test quote server: the news of
// "dynnews.ini", the stocks of 自选板块 with the quotes the server answers to the bar's code list and
// the sample's current notices;
// 窗口 → 跑马灯 hides and shows it and keeps the choice in "滚动条是否显示"; the bar's own menu on the
// right button turns the news off and makes the bar float.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

class NewsBarEndToEnd : public e2e::TerminalTest {
 protected:
  // 自选板块 holds 600000 and 600001 (the member file's head word, then each market type and code).
  void WriteFavourites() {
    testsupport::WriteFile("Block/自选板块.blk", std::string("\x78\x03\x00\x00\x01\x11" "600000\x01\x11" "600001", 20));
  }
  int ShownSetting() {
    platform::ClearProfileCache();
    return platform::ReadProfileInt(folder + "Setting/FennoStar.ini", "system", "滚动条是否显示", -1);
  }
};

TEST_F(NewsBarEndToEnd, TheDockedBarShowsNewsNoticesAndLiveQuotesOfTheFavourites) {
  WriteFavourites();
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // At first the three news lines and the sample's three notices, in the order of their files.
  const std::string first = terminal.Ask("await newsbar =items:6 ", "newsbar ");
  EXPECT_EQ(first.rfind("newsbar shown:1 floating:0 multi:0 items:6 notices:3 ", 0), 0u) << first;
  EXPECT_NE(first.find("| 09:15 沪深两市今日正常交易，集合竞价即将开始；"), std::string::npos) << first;
  EXPECT_NE(first.find("| 关于元旦假期休市安排的公告 | 沪深交易所发布年末交易提示 |"), std::string::npos) << first;

  // 数据追踪 → 板块/自选股 from the operation button: the sector dialog picks 自选板块, whose two
  // stocks follow the news with the quotes the server answers.
  ASSERT_TRUE(terminal.Do("pick 数据追踪>板块/自选股"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "newsbaritem -1"));
  ASSERT_EQ(terminal.Ask("await window 选股至板块", "window "), "window 选股至板块 1");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 自选板块"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  const std::string quoted = terminal.Ask("await newsbar =quoted:2", "newsbar ");
  EXPECT_NE(quoted.find(" items:8 "), std::string::npos) << quoted;
  EXPECT_NE(quoted.find("sector:自选板块"), std::string::npos) << quoted;
  EXPECT_NE(quoted.find("。 | 浦发银行 "), std::string::npos) << quoted;

  // 窗口 → 跑马灯 hides it (0) and shows it again (5).
  ASSERT_TRUE(terminal.Do("menu 窗口>跑马灯"));
  EXPECT_EQ(terminal.Ask("await newsbar =shown:0", "newsbar ").rfind("newsbar shown:0", 0), 0u);
  EXPECT_EQ(ShownSetting(), 0);
  ASSERT_TRUE(terminal.Do("menu 窗口>跑马灯"));
  EXPECT_EQ(terminal.Ask("await newsbar =shown:1", "newsbar ").rfind("newsbar shown:1", 0), 0u);
  EXPECT_EQ(ShownSetting(), 5);

  // The menu on the right button: the sources, no 主窗口 while docked, the quote columns and the
  // notices; 滚动新闻 turned off leaves the stocks and the notices.
  ASSERT_TRUE(terminal.Do("pick 数据追踪>滚动新闻"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "right", "newsbaritem 0"));
  const std::optional<std::string> popup = terminal.WaitForLine("popup ");
  ASSERT_TRUE(popup.has_value());
  EXPECT_NE(popup->find("数据追踪>[滚动新闻*|板块/自选股*|预警股票|当前实时公告*]"), std::string::npos) << *popup;
  EXPECT_EQ(popup->find("主窗口"), std::string::npos) << *popup;
  EXPECT_NE(popup->find("股票行情列设置>["), std::string::npos) << *popup;
  EXPECT_NE(popup->find("查看当前实时公告>[关于元旦假期休市安排的公告|"), std::string::npos) << *popup;
  const std::string noNews = terminal.Ask("await newsbar =items:5 ", "newsbar ");
  EXPECT_EQ(noNews.find("沪深两市"), std::string::npos) << noNews;

  // 浮动显示: the bar floats above the main window.
  ASSERT_TRUE(terminal.Do("pick 浮动显示"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "newsbaritem -1"));
  EXPECT_NE(terminal.Ask("await newsbar =floating:1", "newsbar ").find("floating:1"), std::string::npos);

  // 查看当前实时公告 opens a notice in the information browser among the notice file's records.
  ASSERT_TRUE(terminal.Do("pick 查看当前实时公告>关于元旦假期休市安排的公告"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "right", "newsbaritem 0"));
  const std::string notices = terminal.Ask("await infobrowser =caption=", "infobrowser ");
  EXPECT_NE(notices.find(" rows:3 "), std::string::npos) << notices;
  EXPECT_NE(notices.find("关于元旦假期休市安排的公告"), std::string::npos) << notices;
  Quit(terminal);
  // The settings record keeps the choices for the next run.
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "OrvDynNews", "OrvDynNews", "").size(), 632u);
}

// 工具 → 系统设置 turned to 实时解盘设置: the categories of "serversetting.ini" with their servers; a
// click unticks one, and 确定 keeps it hidden in "UserData".
TEST_F(NewsBarEndToEnd, TheCommentaryPageListsTheServersCategories) {
  testsupport::WriteFile("Setting/serversetting.ini",
                         std::string("[\xca\xb5\xca\xb1\xbd\xe2\xc5\xcc-267]\r\n12=\xb4\xf3\xc5\xcc;1\r\n"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 工具>系统设置"));
  ASSERT_EQ(terminal.Ask("await window 系统设置", "window "), "window 系统设置 1");
  for (int page = 0; page < 4; ++page) ASSERT_TRUE(terminal.Do("key ctrl+PageDown"));
  const std::string rows = terminal.Ask("await listrowsof 1002 系统设置", "listrowsof ");
  EXPECT_NE(rows.find(" 1 大盘:未知"), std::string::npos) << rows;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "listrow 大盘"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 系统设置 =0", "window "), "window 系统设置 0");
  platform::ClearProfileCache();
  // The one category unticked: none is shown, so the pop-ups go off.
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "UserData", "实时解盘", "-"), "12");
  EXPECT_EQ(platform::ReadProfileInt(folder + "Setting/FennoStar.ini", "UserData", "RealtimeInfoOpen", -1), 0);
  Quit(terminal);
}

}  // namespace
