// After the information pages are closed the K-line page takes typed codes as before: beside the
// test quote server, F10 on the K-line page of 600000 (资料浏览), a column of the left tree
// (窗口 → 资讯树, 个股公告) in 信息树浏览, the tree hidden again, both pages closed by their tabs and
// 系统 → 关闭页面; 600000 typed with Enter then keeps the K-line page of 600000.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::PageKind;
using e2e::TerminalTest;

// A page closed as the user closes it: its tab clicked, then 系统 → 关闭页面.
void CloseByTab(e2e::TerminalProcess& terminal, const std::string& tab) {
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab " + tab));
  ASSERT_EQ(terminal.Ask("await pagetabsel =" + tab, "pagetabsel "), "pagetabsel " + tab);
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  ASSERT_EQ(terminal.Ask("await pagetabs !" + tab + ":", "pagetabs ").find(tab + ":"), std::string::npos);
}

TEST_F(TerminalTest, ACodeTypedAfterTheInformationPagesAreClosedKeepsItsKLinePage) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key F10"));
  ASSERT_NE(terminal.Ask("await infoview =text=【公司概况】", "infoview ").find("caption=浦发银行"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  ASSERT_NE(terminal.Ask("await infotree =shown:1", "infotree ").find("shown:1"), std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "left", "treeitem 个股公告"));
  ASSERT_EQ(terminal.Ask("await pagetabsel =信息树浏览", "pagetabsel "), "pagetabsel 信息树浏览");
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  ASSERT_NE(terminal.Ask("await infotree =shown:0", "infotree ").find("shown:0"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(CloseByTab(terminal, "信息树浏览"));
  ASSERT_NO_FATAL_FAILURE(CloseByTab(terminal, "资料浏览"));
  ASSERT_EQ(PageKind(terminal.Ask("await page =CCutTechAnalysis", "page ")), "105 6 600000 CCutTechAnalysis");

  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(PageKind(terminal.Ask("page")), "105 6 600000 CCutTechAnalysis");
  // Another code still opens in the same page.
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(PageKind(terminal.Ask("await page =600001", "page ")), "105 6 600001 CCutTechAnalysis");
  Quit(terminal);
}

}  // namespace
