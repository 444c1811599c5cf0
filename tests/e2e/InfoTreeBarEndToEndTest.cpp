// The left tree bar, the information mines and the floating commentary reached as a user does:
// 窗口 → 资讯树 shows the bar with the sample folder's information columns ("资讯") and stock picks
// ("选股") and hides it again; beside the test quote server a click on a stock pick asks the
// server and its answer opens as a sector in the quote list; the column 个股公告 lists its titles in
// the information-tree page. 插入内容 → 资讯索引 in a split page lists the instrument's information
// mines, opens a double-clicked one in the information browser and carries the unit's window items
// in its menu. The server's pushed commentary floats in "实时解盘", and a column the profile turns
// off shows nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

TEST_F(TerminalTest, TheWindowMenuShowsAndHidesTheLeftTreeBar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("infotree", "infotree "), "infotree -");
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  const std::string shown = terminal.Ask("await infotree =shown:1", "infotree ");
  EXPECT_NE(shown.find("tab:资讯 sel:今日要闻 | info=财经资讯[今日要闻,市场评论,个股资讯] 网上资源 我的资讯 | "
                       "picks=智能选股[技术突破,资金流入,主题]"),
            std::string::npos)
      << shown;
  // A branch opens with a click, showing the levels its section made below an existing one.
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 个股公告"));
  EXPECT_NE(terminal.Ask("infotree", "infotree ").find("个股资讯[公告[个股公告]]"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  EXPECT_NE(terminal.Ask("await infotree =shown:0", "infotree ").find("infotree shown:0 "), std::string::npos);
  Quit(terminal);
}

// The column 个股公告 (three levels below 财经资讯) lists the sample's announcements in the
// information-tree page, the newest first and selected.
TEST_F(TerminalTest, TheAnnouncementColumnOfTheLeftBarListsItsTitles) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 个股公告"));
  EXPECT_NE(terminal.Ask("await page =CInfoTreeDisp", "page ").find("page CInfoTreeDisp "), std::string::npos);
  const std::string shown = terminal.Ask("await infotreepanel =rows:4", "infotreepanel ");
  EXPECT_NE(shown.find(" rows:4 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("样例股份：关于利润分配方案的公告"), std::string::npos) << shown;
  Quit(terminal);
}

TEST_F(TerminalTest, AStockPickFromTheServerOpensAsASector) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  ASSERT_TRUE(ClickAt(terminal, "left", "treetab 选股"));
  terminal.Ask("await infotree =tab:选股", "infotree ");
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 技术突破"));
  // The served list holds 600000, 600003 and 000004, a line of two fields and an unknown code.
  std::string list;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    list = terminal.Ask("quotelist", "quotelist ");
  } while (!(e2e::Words(list).size() > 2 && e2e::Words(list)[2] == "3") && std::chrono::steady_clock::now() < until);
  ASSERT_GT(e2e::Words(list).size(), 2u) << list;
  EXPECT_EQ(e2e::Words(list)[2], "3") << list;
  std::string sector;
  ASSERT_EQ(platform::ReadWholeFile(folder + "Block/技术突破.blk", sector), platform::FileReadResult::kOk);
  EXPECT_EQ(platform::GbkToUtf8(sector).rfind("SELF\r\n1101.600000=", 0), 0u) << platform::GbkToUtf8(sector);
  Quit(terminal);
}

TEST_F(TerminalTest, TheInformationMinesUnitListsTheInstrumentsTitles) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>资讯索引"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  const std::string shown = terminal.Ask("await infoindex =caption=历史信息地雷", "infoindex ");
  EXPECT_NE(shown.find("infoindex 5 caption=历史信息地雷 [") , std::string::npos) << shown;
  EXPECT_NE(shown.find("| 2024年12月31日09:30:00   年度业绩快报|2024年12月31日15:05:00   董事会决议公告|"
                       "2024年12月27日10:00:00   重大合同公告|2024年12月20日14:00:00   股东增持计划|"
                       "2024年12月13日16:00:00   分红实施公告"),
            std::string::npos)
      << shown;
  // A double-clicked title opens the information browser on the instrument's mines, that title
  // selected.
  ASSERT_TRUE(ClickAt(terminal, "double", "indexrow 2"));
  const std::string mines = terminal.Ask("await infobrowser =-信息地雷", "infobrowser ");
  EXPECT_NE(mines.find(" rows:5 sel:2 "), std::string::npos) << mines;
  EXPECT_NE(mines.find("重大合同公告"), std::string::npos) << mines;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 浦发银行-信息地雷 !1", "window "), "window 浦发银行-信息地雷 0");
  // The list's menu carries the window items of the unit that shows it.
  ASSERT_TRUE(terminal.Do("pick 单元操作>联动设置..."));
  ASSERT_TRUE(ClickAt(terminal, "right", "indexrow 0"));
  EXPECT_NE(terminal.Ask("await windows =联动设置", "windows ").find("联动设置 - 分析单元："), std::string::npos);
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await windows !联动设置", "windows ").find("联动设置"), std::string::npos);
  // The list's menu keeps a title among the information favourites, which the left bar lists.
  ASSERT_TRUE(ClickAt(terminal, "left", "indexrow 1"));
  ASSERT_TRUE(terminal.Do("pick 添加到收藏(&A)"));
  ASSERT_TRUE(ClickAt(terminal, "right", "indexrow 1"));
  EXPECT_TRUE(terminal.WaitForLine("box 成功加入资讯收藏夹!").has_value());
  std::string kept;
  ASSERT_EQ(platform::ReadWholeFile(folder + "InfoData/Favorites/资讯收藏.fav", kept), platform::FileReadResult::kOk);
  EXPECT_EQ(kept.size(), 520u);
  EXPECT_NE(platform::GbkToUtf8(kept).find("董事会决议公告"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  // Its entry opens the favourites in the information browser: the kept title as its one row.
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 资讯收藏"));
  const std::string browser = terminal.Ask("await infobrowser =caption=资讯浏览", "infobrowser ");
  EXPECT_NE(browser.find(" rows:1 "), std::string::npos) << browser;
  EXPECT_NE(browser.find("董事会决议公告"), std::string::npos) << browser;
  EXPECT_NE(terminal.Ask("infotree", "infotree ").find("我的资讯[我的收藏[资讯收藏],我的检索]"), std::string::npos);
  Quit(terminal);
}

TEST_F(TerminalTest, PushedCommentaryFloatsAndATurnedOffColumnShowsNothing) {
  {
    e2e::QuoteServerProcess server;
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--commentary-ms", "1500"}));
    const std::string shown = terminal.Ask("await floatwnd =floatwnd ", "floatwnd ");
    // One packet of two items, taken once although the terminal holds several connections.
    EXPECT_EQ(shown.rfind("floatwnd 2 caption=实时解盘 | 2024年03月29日", 0), 0u) << shown;
    EXPECT_NE(shown.find("盘中快评第1期.../(点击查看更多)|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("沪指震荡走高，金融板块领涨。"), std::string::npos) << shown;
    // A row with a longer version opens the column's list in the information-tree page.
    ASSERT_TRUE(ClickAt(terminal, "left", "floatrow 0"));
    EXPECT_NE(terminal.Ask("await page =CInfoTreeDisp", "page ").find("page CInfoTreeDisp "), std::string::npos);
    Quit(terminal);
  }
  // The served column turned off in the profile: no window comes.
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/FennoStar.ini", "UserData", "实时解盘", "1"));
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--commentary-ms", "500"}));
  // Several pushes come and go unseen.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(terminal.Ask("floatwnd", "floatwnd "), "floatwnd -");
  Quit(terminal);
}

}  // namespace
