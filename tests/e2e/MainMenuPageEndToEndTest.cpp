// The keyboard main-menu page reached as a user does: "0" and Enter in the keyboard entry open it at
// its root; arrows and Enter (or one click) go down a level, Escape comes back up with the level
// just left selected and does nothing at the root; a click beside the entries does nothing; the
// entries of 报价分析 open nothing; 特别报道 → 综合指标排名 asks for a market (a cancelled chooser
// opens nothing) and shows its nine rankings; 多股同列 → 分类股 lays a chosen category out in the
// multi-stock grid; 大盘分析 → 上证走势 opens the index's intraday page;
// 退出系统 closes the program after asking.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

constexpr const char* kRootLine =
    "menupage 0 0 1x8 鼎泉行情分析系统|１．大盘分析|２．报价分析|３．即时分析|４．技术分析|５．多股同列|"
    "６．特别报道|７．公告信息|８．退出系统";

std::string MenuPage(e2e::TerminalProcess& terminal) { return terminal.Ask("menupage"); }

// Waits until the menu page shows the level (its depth, selected entry and title).
std::string AwaitLevel(e2e::TerminalProcess& terminal, const std::string& head) {
  return terminal.Ask("await menupage =" + head, "menupage ");
}

TEST_F(TerminalTest, TheMainMenuPageGoesDownAndUpItsLevelsAndRunsItsEntries) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(AwaitLevel(terminal, "鼎泉行情分析系统"), kRootLine);
  // Escape at the root and the scroll keys leave the page as it is.
  for (const char* key : {"Escape", "Home", "PageDown", "End"}) {
    ASSERT_TRUE(terminal.Do(std::string("key ") + key));
    EXPECT_EQ(MenuPage(terminal), kRootLine) << key;
  }

  // Down three times and Enter: 技术分析; Escape selects "４．技术分析" at the root.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(terminal.Do("key Down"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(AwaitLevel(terminal, "技术分析"),
            "menupage 1 0 1x7 技术分析|１．　５分钟|２．１５分钟|３．３０分钟|４．６０分钟|５．日　　线|"
            "７．周　　线|８．月　　线");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(AwaitLevel(terminal, "鼎泉行情分析系统").substr(0, 14), "menupage 0 3 1");

  // A click beside the entries does nothing; one click on an entry runs it: the nineteen index
  // pages in two columns of ten.
  ASSERT_TRUE(ClickAt(terminal, "left", "menublank"));
  EXPECT_EQ(MenuPage(terminal).substr(0, 14), "menupage 0 3 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 0"));
  const std::string index = AwaitLevel(terminal, "大盘分析");
  EXPECT_EQ(index.rfind("menupage 1 0 2x10 大盘分析|　１．上证１８０指数|　２．上证走势|", 0), 0u) << index;
  EXPECT_NE(index.find("|１８．深证分类指数走势|１９．上证深证走势"), std::string::npos) << index;
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(AwaitLevel(terminal, "鼎泉行情分析系统"), kRootLine);

  // The entries of 报价分析 open nothing.
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 1"));
  const std::string quotes = AwaitLevel(terminal, "报价分析");
  EXPECT_EQ(quotes, "menupage 1 0 1x3 报价分析|１．自选股|２．分类股|３．板块股");
  const std::string pagesBefore = terminal.Ask("pages");
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(MenuPage(terminal), quotes);
  EXPECT_EQ(terminal.Ask("pages"), pagesBefore);
  ASSERT_TRUE(terminal.Do("key Escape"));

  // 特别报道 → 综合指标排名: the market chooser; cancelled, nothing opens; a market chosen, its nine
  // rankings.
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 5"));
  const std::string special = AwaitLevel(terminal, "特别报道");
  EXPECT_EQ(special.rfind("menupage 1 0 1x7 特别报道|　１．涨跌幅排名|", 0), 0u) << special;
  EXPECT_NE(special.find("|　７．综合指标排名"), std::string::npos) << special;
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 6"));
  ASSERT_EQ(terminal.Ask("await window 选择股票", "window "), "window 选择股票 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 选择股票 !1", "window "), "window 选择股票 0");
  EXPECT_EQ(MenuPage(terminal).rfind("menupage 1 6 1x7 特别报道|", 0), 0u);
  EXPECT_EQ(terminal.Ask("pages"), pagesBefore);
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 6"));
  ASSERT_EQ(terminal.Ask("await window 选择股票", "window "), "window 选择股票 1");
  const std::string rows = terminal.Ask("listrows 选择股票");
  const std::size_t shares = rows.find("Ａ股");
  ASSERT_NE(shares, std::string::npos) << rows;
  const std::size_t start = rows.find_last_of(" |", shares) + 1;
  const std::string row = rows.substr(start, rows.find_first_of(":|", shares) - start);
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow " + row)) << rows;
  const std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  EXPECT_EQ(nine.rfind("rankings 256 ", 0), 0u) << nine << "\n" << terminal.Ask("windows");

  // Back on the menu page (which kept its level): 多股同列 → 分类股 with Ａ股 chosen lays the
  // shares out in the multi-stock grid.
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(AwaitLevel(terminal, "特别报道").substr(0, 14), "menupage 1 6 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(AwaitLevel(terminal, "鼎泉行情分析系统").substr(0, 14), "menupage 0 5 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 4"));
  AwaitLevel(terminal, "多股同列");
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 1"));
  ASSERT_EQ(terminal.Ask("await window 选择股票", "window "), "window 选择股票 1");
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow " + row)) << rows;
  const std::string grid = terminal.Ask("await rankings =多股票组合", "rankings ");
  EXPECT_EQ(grid.rfind("rankings 512 多股票组合 panes=", 0), 0u) << grid;

  // 大盘分析 → 上证走势 shows the index's intraday page.
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(AwaitLevel(terminal, "多股同列").substr(0, 14), "menupage 1 1 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(AwaitLevel(terminal, "鼎泉行情分析系统").substr(0, 14), "menupage 0 4 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 0"));
  AwaitLevel(terminal, "大盘分析");
  ASSERT_TRUE(terminal.Do("key Down"));
  EXPECT_EQ(MenuPage(terminal).substr(0, 14), "menupage 1 1 2");
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string trend = terminal.Ask("await indextrend", "indextrend ");
  EXPECT_EQ(trend.rfind("indextrend 000001 ", 0), 0u) << trend;

  // 退出系统 asks, and the program ends.
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  AwaitLevel(terminal, "大盘分析");
  ASSERT_TRUE(terminal.Do("key Escape"));
  AwaitLevel(terminal, "鼎泉行情分析系统");
  ASSERT_TRUE(ClickAt(terminal, "left", "menuentry 7"));
  EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
}

}  // namespace
