// Main-menu items that once answered "暂不可用" or did nothing, as a user chooses them: 窗口 →
// 页面管理条 hides the page tab bar and shows it again (the switch is kept in the page style in
// force); 工具 → 语言工具 starts the outside language tool of the program folder, or says that it is
// missing; 分析 → 10%分时图坐标 switches the intraday chart's fixed scale; 功能 → 区间分析报表 opens
// the date range over the last month; 窗口 → 交易框 shows and hides the trading box and keeps the
// switch; 功能 → 系统股票池 lists the server's stock pool; 帮助 → 帮助主题 offers to fetch the missing
// help file; 网上帮助 and 客服中心 open their pages in the browser page; 系统 → 自动升级 says what it
// found; 大盘分析 offers the index pages of the indices the code tables hold; the chart tools of the
// finance graphics page act on its instrument; 系统 → 页面布局 opens the sample's page layout.

#include <gtest/gtest.h>

#include <QtCore/QDate>

#include <chrono>
#include <string>
#include <vector>

#include "foundation/PackedDate.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

bool TabBarShown(e2e::TerminalProcess& terminal) {
  return terminal.Ask("where widget PageTabBar") != "where widget PageTabBar -";
}

// The items of a main menu as the probe lists them ("~" before a greyed one, "*" after a checked one).
std::string MenuItems(e2e::TerminalProcess& terminal, const std::string& menu) {
  return terminal.Ask("menuitems " + menu, "menuitems ");
}

TEST_F(TerminalTest, ThePageTabBarItemHidesAndShowsTheBar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(TabBarShown(terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>页面管理条"));
  EXPECT_FALSE(TabBarShown(terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>页面管理条"));
  EXPECT_TRUE(TabBarShown(terminal));
  Quit(terminal);
}

TEST_F(TerminalTest, TheLanguageToolItemSaysWhenTheToolIsMissing) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 工具>语言工具"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box Quillet.exe 程序不存在，请和软件供应商联系获取。");
  Quit(terminal);
}

// 10%分时图坐标 on 600000's intraday page: checked while the chart keeps the fixed 10 % scale, and
// the chart's page changes; chosen again, the scale and the mark go back.
TEST_F(TerminalTest, TheTenPercentScaleItemSwitchesTheIntradayScale) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string before = MenuItems(terminal, "分析");
  ASSERT_NE(before.find("|10%分时图坐标|"), std::string::npos) << before;
  ASSERT_TRUE(terminal.Do("menu 分析>10%分时图坐标"));
  EXPECT_NE(MenuItems(terminal, "分析").find("|10%分时图坐标*|"), std::string::npos) << MenuItems(terminal, "分析");
  ASSERT_TRUE(terminal.Do("menu 分析>10%分时图坐标"));
  EXPECT_EQ(MenuItems(terminal, "分析"), before);
  Quit(terminal);
}

// 区间分析报表: the phase sort's date range, from 30 days before the weekday before today to that day.
TEST_F(TerminalTest, TheIntervalReportItemOpensTheLastMonthsDateRange) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>区间分析报表"));
  const std::string dialog = terminal.Ask("await dialog 阶段排序 =1364:", "dialog ");
  const int end = foundation::GetPreviousWeekday(foundation::GetTodayNumber());
  const QDate last(end / 10000, end / 100 % 100, end % 100);
  const QDate first = last.addDays(-30);
  EXPECT_NE(e2e::ControlText(dialog, 1782).find(std::to_string(last.day())), std::string::npos) << dialog;
  EXPECT_NE(e2e::ControlText(dialog, 1781).find(std::to_string(first.day())), std::string::npos) << dialog;
  EXPECT_NE(e2e::ControlText(dialog, 1781), e2e::ControlText(dialog, 1782)) << dialog;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("await window 阶段排序 !1", "window "), "window 阶段排序 0");
  Quit(terminal);
}

// 交易框: a bar under the pages with the trading codes and the client it hands orders to (none is
// named in the sample); chosen again it hides. "是否显示交易框" follows, and the bar's texts fit.
TEST_F(TerminalTest, TheTradingBoxItemShowsAndHidesTheBox) {
  const std::string settings = folder + "Setting/FilterMenu.cfg";
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("toolbars").find("交易框:1"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 窗口>交易框"));
  EXPECT_NE(terminal.Ask("toolbars").find("交易框:1"), std::string::npos) << terminal.Ask("toolbars");
  EXPECT_EQ(platform::ReadProfileInt(settings, "选项", "是否显示交易框", -1), 1);
  EXPECT_NE(terminal.Ask("where widget TradingClient"), "where widget TradingClient -");
  ASSERT_TRUE(terminal.Do("menu 窗口>交易框"));
  EXPECT_NE(terminal.Ask("toolbars").find("交易框:0"), std::string::npos) << terminal.Ask("toolbars");
  EXPECT_EQ(platform::ReadProfileInt(settings, "选项", "是否显示交易框", -1), 0);
  Quit(terminal);
}

// 系统股票池 beside the quote server: the pool is asked for, kept as the sector file "系统股票池.blk"
// and listed in the quote report page.
TEST_F(TerminalTest, TheSystemStockPoolItemListsTheServersPool) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>系统股票池"));
  const std::string listed = terminal.Ask("await quotelist", "quotelist ");
  const std::vector<std::string> words = e2e::Words(listed);
  ASSERT_GE(words.size(), 3u) << listed;
  EXPECT_GT(std::stoi(words[2]), 0) << listed;
  EXPECT_LE(std::stoi(words[2]), 8) << listed;
  const std::string pool = folder + "Block/系统股票池.blk";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  while (!testsupport::FileExists(pool) && std::chrono::steady_clock::now() < until) terminal.Ask("page");
  EXPECT_TRUE(testsupport::FileExists(pool));
  Quit(terminal);
}

// 帮助主题 without "Setting/help.chm": the question; No leaves it. 网上帮助 and 客服中心 open the
// sample's pages in the browser page. 自动升级 without "VerURL" says so.
TEST_F(TerminalTest, TheHelpAndUpdateItemsSayWhatTheyFind) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 帮助>帮助主题"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 帮助文件不存在，是否下载？");
  ASSERT_TRUE(terminal.Do("box 7"));
  for (const auto& [item, page] : {std::pair{"帮助>网上帮助", "help.htm"}, std::pair{"帮助>客服中心", "service.htm"}}) {
    ASSERT_TRUE(terminal.Do(std::string("menu ") + item));
    const std::string shown = terminal.Ask(std::string("await browser =") + page, "browser ");
    EXPECT_NE(shown.find(page), std::string::npos) << item << ": " << shown;
  }
  ASSERT_TRUE(terminal.Do("menu 系统>自动升级"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 没有设置升级地址（FilterMenu.cfg 的 [VersionInfo] VerURL），未检查新版本。");
  Quit(terminal);
}

// 大盘分析 lists the index pages of the indices the sample's code tables hold (under their exchange
// codes); one opens its page.
TEST_F(TerminalTest, TheIndexPagesOfTheHeldIndicesAreOffered) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string items = MenuItems(terminal, "报价>大盘分析");
  for (const char* page : {"上证走势", "上证Ａ股走势", "上证Ｂ股走势", "深证成指走势", "深证Ａ股走势", "深证Ｂ股走势", "上证深证走势"}) {
    EXPECT_NE(items.find(std::string("|") + page), std::string::npos) << page << " in " << items;
    EXPECT_EQ(items.find(std::string("~") + page), std::string::npos) << page << " in " << items;
  }
  ASSERT_TRUE(terminal.Do("menu 报价>大盘分析>上证走势"));
  const std::string index = terminal.Ask("await indextrend !-", "indextrend ");
  EXPECT_EQ(index.rfind("indextrend 000001 ", 0), 0u) << index;
  Quit(terminal);
}

// On the finance graphics page (Ctrl+F5) 星空图 and 江恩正方 show the page's instrument in those charts.
TEST_F(TerminalTest, TheChartToolsOfTheFinancePageActOnItsInstrument) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  for (const char* item : {"功能>星空图", "功能>江恩正方"}) {
    SCOPED_TRACE(item);
    ASSERT_NE(OpenInstrument(terminal, "600000"), "");
    ASSERT_TRUE(terminal.Do("key ctrl+F5"));
    const std::string finance = terminal.Ask("await page =CZQGraphicFinanceView", "page ");
    ASSERT_NE(finance.find("CZQGraphicFinanceView"), std::string::npos) << finance;
    ASSERT_TRUE(terminal.Do(std::string("menu ") + item));
    const std::string shown = terminal.Ask("await page !CZQGraphicFinanceView", "page ");
    EXPECT_EQ(shown.find("CZQGraphicFinanceView"), std::string::npos) << shown;
  }
  Quit(terminal);
}

// 页面布局 lists the sample's layout file of "SplitStockPoolDir/", which opens into a split page.
TEST_F(TerminalTest, ThePageLayoutItemOpensTheSamplesLayout) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string layouts = MenuItems(terminal, "系统>页面布局");
  EXPECT_NE(layouts.find("左右两图.page"), std::string::npos) << layouts;
  const std::string before = terminal.Ask("pages", "pages ");
  const std::size_t seen = terminal.Lines().size();
  ASSERT_TRUE(terminal.Do("menu 系统>页面布局>左右两图.page"));
  EXPECT_NE(terminal.Ask("pages", "pages "), before);
  for (std::size_t line = seen; line < terminal.Lines().size(); ++line) {
    EXPECT_FALSE(terminal.Lines()[line].starts_with("box ")) << terminal.Lines()[line];
  }
  const std::string units = terminal.Ask("units", "units ");
  EXPECT_NE(units, "units -") << units;
  Quit(terminal);
}

// The right-hand panel's 势 and 指 tabs show their small charts under the panel's quote; the chart's
// lower panes that its kind does not show stay hidden, instead of painting their titles over the
// panel's title at the corner.
TEST_F(TerminalTest, TheTrendAndIndexTabsPaintNothingOverThePanelsTitle) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  for (const char* tab : {"势", "指", "报"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(ClickAt(terminal, "left", std::string("tab ") + tab));
    EXPECT_NE(terminal.Ask("rtabs", "rtabs ").find(std::string(tab) + "*"), std::string::npos);
    EXPECT_EQ(terminal.Ask("strayobjects", "strayobjects "), "strayobjects 0");
  }
  Quit(terminal);
}

}  // namespace
