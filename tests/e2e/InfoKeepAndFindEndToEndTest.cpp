// Keeping and finding information in 资讯浏览 beside the test quote server, through the browser's
// tool bar: 加入收藏夹 keeps the shown item once in "最近收藏.fav" (listed under 我的收藏 of the left
// tree bar), 清空数据 → 删除所有数据 empties a list after its question, 查找 searches the stored
// titles for two words and shows the hits (资讯检索(&F) of the information index view opens it too).

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
