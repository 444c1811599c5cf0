// Keeping and finding information in 资讯浏览 beside the test quote server, through the browser's
// tool bar: 加入收藏夹 keeps the shown item once in "最近收藏.fav" (listed under 我的收藏 of the left
// tree bar), 清空数据 → 删除所有数据 empties a list after its question, 查找 searches the stored
// titles for two words and shows the hits (资讯检索(&F) of the information index view opens it too).
// The links of a shown item's page download its attachment (下载附件) and open the grade wizard and
// the column reservation.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;

class InfoKeepAndFindEndToEnd : public e2e::TerminalTest {
 protected:
  // The browser on 600000's after-close items, opened from its K-line page.
  void OpenBrowser(e2e::TerminalProcess& terminal) {
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    terminal.Ask("await infomarks =20241231", "infomarks ");
    // The bar of 2024-12-31, the one before the server's day.
    ASSERT_TRUE(terminal.Do("key Left"));
    ASSERT_TRUE(terminal.Do("key Left"));
    ASSERT_TRUE(terminal.Do("key ctrl+Return"));
    const std::string shown = terminal.Ask("await infobrowser =page=/", "infobrowser ");
    ASSERT_NE(shown.find(" rows:5 "), std::string::npos) << shown;
  }
};

TEST_F(InfoKeepAndFindEndToEnd, AFavouriteIsKeptOnceListedInTheTreeAndItsListCleared) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(terminal));
  const std::string kept = folder + "InfoData/Favorites/最近收藏.fav";
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(ClickAt(terminal, "left", "infotool 32881"));
    EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 成功加入资讯收藏夹!");
    EXPECT_EQ(testsupport::ReadFile(kept).size(), 520u) << "added " << time + 1 << " times, kept once";
  }
  // The left tree bar lists the favourites; its entry shows them in the browser.
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 最近收藏"));
  std::string shown = terminal.Ask("await infobrowser =caption=最近收藏", "infobrowser ");
  EXPECT_NE(shown.find(" rows:1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("年度业绩快报"), std::string::npos) << shown;
  const std::string tree = terminal.Ask("infotree", "infotree ");
  EXPECT_NE(tree.find("我的收藏[最近收藏"), std::string::npos) << tree;

  // 清空数据 → 删除所有数据, answered No, keeps the list; answered Yes, empties it and deletes the file.
  ASSERT_TRUE(terminal.Do("pick 删除所有数据"));
  ASSERT_TRUE(terminal.Do("box 7"));
  ASSERT_TRUE(ClickAt(terminal, "left", "infotool 32884"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 是否清空所有数据?");
  EXPECT_NE(terminal.Ask("infobrowser", "infobrowser ").find(" rows:1 "), std::string::npos);
  ASSERT_TRUE(terminal.Do("pick 删除所有数据"));
  ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(ClickAt(terminal, "left", "infotool 32884"));
  shown = terminal.Ask("await infobrowser =rows:0", "infobrowser ");
  EXPECT_NE(shown.find(" rows:0 "), std::string::npos) << shown;
  EXPECT_TRUE(testsupport::ReadFile(kept).empty());
  Quit(terminal);
}

TEST_F(InfoKeepAndFindEndToEnd, FindSearchesTheStoredTitlesAndShowsTheHits) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "infotool 32885"));
  const std::string dialog = terminal.Ask("await dialog 资讯检索", "dialog 资讯检索 ");
  EXPECT_NE(dialog.find("focus:10151 "), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("10285:按标题关键字：*"), std::string::npos) << dialog;
  ASSERT_TRUE(terminal.Do("type 合同 + 公告"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string shown = terminal.Ask("await infobrowser =caption=资讯检索结果", "infobrowser ");
  EXPECT_NE(shown.find(" rows:1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("重大合同公告"), std::string::npos) << shown;
  EXPECT_EQ(testsupport::ReadFile(folder + "InfoData/Search/合同+公告.fav").size(), 520u);
  EXPECT_EQ(terminal.Ask("await window 资讯检索 !1", "window "), "window 资讯检索 0") << "closed after its hits";
  EXPECT_NE(terminal.Ask("infotree", "infotree ").find("我的检索[合同+公告]"), std::string::npos);
  Quit(terminal);
}

TEST_F(InfoKeepAndFindEndToEnd, TheInformationIndexMenuOpensTheSearch) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>资讯索引"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  terminal.Ask("await infoindex =caption=历史信息地雷", "infoindex ");
  ASSERT_TRUE(terminal.Do("pick 资讯检索(&F)"));
  ASSERT_TRUE(ClickAt(terminal, "right", "indexrow 1"));
  const std::string dialog = terminal.Ask("await dialog 资讯检索", "dialog 资讯检索 ");
  EXPECT_NE(dialog.find("10114:"), std::string::npos) << dialog;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 资讯检索 !1", "window "), "window 资讯检索 0");
  Quit(terminal);
}


TEST_F(InfoKeepAndFindEndToEnd, AnAttachmentLinkOfTheShownPageDownloadsAndOpensTheAttachment) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "inforow 2"));
  terminal.Ask("await infobrowser =text=【重大合同公告】", "infobrowser ");
  // The page's first attachment link: 下载附件 asks the server over its own connection.
  ASSERT_TRUE(ClickAt(terminal, "left", "infolink 合同附件1.txt"));
  ASSERT_EQ(terminal.Ask("await window 下载附件", "window "), "window 下载附件 1");
  const std::string dialog = terminal.Ask("dialog 下载附件", "dialog ");
  EXPECT_EQ(e2e::ControlText(dialog, 10447), "附件名称") << dialog;
  EXPECT_EQ(e2e::ControlText(dialog, 10433), "合同附件1.txt") << dialog;
  // Without a program for text files on this computer the user starts the download.
  if (e2e::ControlText(dialog, 10434).find("未安装") != std::string::npos) {
    terminal.Ask("await dialog 下载附件 =链接成功", "dialog ");
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  }
  // The attachment arrives, is written to a temporary text file and opened; the dialog closes.
  QElapsedTimer waited;
  waited.start();
  while (RunLog().find("打开下载的文件 ") == std::string::npos && waited.elapsed() < e2e::kWaitMs) QThread::msleep(20);
  const std::string log = RunLog();
  const std::size_t opened = log.find("打开下载的文件 ");
  ASSERT_NE(opened, std::string::npos) << log;
  std::string file = log.substr(opened + std::strlen("打开下载的文件 "));
  file = file.substr(0, file.find_first_of("\r\n"));
  EXPECT_EQ(file.substr(file.size() - 4), ".txt") << file;
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(file)), "【合同附件1】\r\n服务合同正文：合同期限一年，金额1200万元。\r\n");
  std::remove(file.c_str());
  EXPECT_EQ(terminal.Ask("await window 下载附件 !1", "window "), "window 下载附件 0");
  Quit(terminal);
}

TEST_F(InfoKeepAndFindEndToEnd, TheGradeAndReservationLinksOfTheShownPageOpenTheirDialogs) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenBrowser(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "inforow 3"));
  terminal.Ask("await infobrowser =text=【股东增持计划】", "infobrowser ");
  // 马上升级: the grade application wizard; 退出, answered Yes, closes it.
  const std::string wizard = "用户等级申请向导";
  ASSERT_TRUE(ClickAt(terminal, "left", "infolink 马上升级"));
  ASSERT_EQ(terminal.Ask("await window " + wizard, "window "), "window " + wizard + " 1");
  ASSERT_TRUE(terminal.Do("box 6"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 您确定退出申请？");
  EXPECT_EQ(terminal.Ask("await window " + wizard + " !1", "window "), "window " + wizard + " 0");
  // 预约本栏目: the column reservation; Escape closes it. The page is still the item's.
  ASSERT_TRUE(ClickAt(terminal, "left", "infolink 预约本栏目"));
  ASSERT_EQ(terminal.Ask("await window 预约功能申请", "window "), "window 预约功能申请 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 预约功能申请 !1", "window "), "window 预约功能申请 0");
  EXPECT_NE(terminal.Ask("infobrowser", "infobrowser ").find("【股东增持计划】"), std::string::npos);
  Quit(terminal);
}

}  // namespace
