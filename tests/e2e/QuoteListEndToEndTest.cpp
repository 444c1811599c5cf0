// The quote list, the first page a user reaches: the market of "启动首页" listed from the store at
// once, its tabs switching the market, F6 turning to the self-selected list, and beside the test
// quote server the prices the server pushes.

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// "quotelist <market> <rows> <filled rows> <tabs> <first row>" as words; fewer without a list.
std::vector<std::string> QuoteList(e2e::TerminalProcess& terminal, const std::string& ask = "quotelist") {
  return Words(terminal.Ask(ask, "quotelist "));
}

// The cell of the list's first row under the column titled 现价 (the latest price, which the
// pushes move; the open before it stays).
std::string FirstRowPrice(e2e::TerminalProcess& terminal, const std::vector<std::string>& list) {
  if (list.size() < 6) return "";
  const QStringList titles = QString::fromStdString(terminal.Ask("quotetitles", "quotetitles ")).section(u' ', 1).split(u'|');
  const QStringList cells = QString::fromStdString(list[5]).split(u',');
  const qsizetype at = titles.indexOf(QStringLiteral("现价"));
  return at >= 0 && at < cells.size() ? cells[at].toStdString() : "";
}

TEST_F(TerminalTest, StartsOnTheQuoteListOfItsStartMarketAndSwitchesByTabsAndF6) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("page"), "page CViewReport 130 0  -");
  // The sample's start market 1100 (the Shanghai indices) under its tab, every row priced from the
  // store before any server answers.
  std::vector<std::string> list = QuoteList(terminal, "await quotelist");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[1], "1100");
  EXPECT_GT(std::stoi(list[2]), 0);
  // The store answers the list's request a moment after the rows are there.
  for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[3], list[2]) << "every row is priced";
  EXPECT_EQ(list[4], "指数*|Ａ股|Ｂ股|债券|基金|深市|自选板块");
  EXPECT_EQ(list[5].rfind("_,000001,上证指数,", 0), 0u) << list[5];

  // A click on the tab Ａ股 lists the Shanghai A shares, priced too.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_GT(std::stoi(list[2]), 0);
  for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
  EXPECT_EQ(list[3], list[2]) << "every row is priced";
  EXPECT_NE(list[4].find("Ａ股*"), std::string::npos) << list[4];
  EXPECT_EQ(list[5].rfind("_,600000,浦发银行,", 0), 0u) << list[5];

  // A click on a column title sorts the list by it (the largest first), with the title the market
  // gives the field; a second click turns the order round.
  for (const char* mark : {"-", "+"}) {
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 最新价"));
    std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
    for (e2e::Deadline patience; (order.size() != 3 || order[1] != std::string("最新价") + mark) && patience.Pending();) {
      order = Words(terminal.Ask("quoteorder"));
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], std::string("最新价") + mark);
    std::vector<double> prices;
    // A cell's text leads with its colour mark (+, - or _).
    for (const QString& row : QString::fromStdString(order[2]).split(u',')) prices.push_back(row.section(u'=', 1).mid(1).toDouble());
    ASSERT_EQ(prices.size(), 8u) << order[2];
    EXPECT_TRUE(*mark == '+' ? std::is_sorted(prices.begin(), prices.end()) : std::is_sorted(prices.rbegin(), prices.rend()))
        << order[2];
  }
  // A double click opens the first row's instrument; Esc brings the list back in the same order,
  // and a typed code moves the sorted list to its row.
  const std::vector<std::string> sorted = Words(terminal.Ask("quoteorder"));
  ASSERT_EQ(sorted.size(), 3u);
  const std::string first = sorted[2].substr(0, 6);
  ASSERT_TRUE(ClickAt(terminal, "double", "quoterow 0"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("await page =CCutStockTrend", "page ")), "96 48 " + first + " CCutStockTrend");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")), "130 0 " + first + " -");
  EXPECT_EQ(Words(terminal.Ask("quoteorder")), sorted);

  // The group tab 深市: a click on its caption lists the group's own market; its marker opens the
  // menu of its lists, and the chosen one is listed under it.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 深市"));
  list = QuoteList(terminal, "await quotelist =1201");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_GT(std::stoi(list[2]), 0);
  EXPECT_NE(list[4].find("深市*"), std::string::npos) << list[4];
  ASSERT_TRUE(terminal.Do("pick 深证Ｂ股"));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetabdrop 深市"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 深证Ｂ股");
  EXPECT_EQ(QuoteList(terminal, "await quotelist =1202").size(), 6u);

  // F6: the self-selected list under its tab.
  ASSERT_TRUE(terminal.Do("key F6"));
  const auto selfSelected = [](const std::vector<std::string>& shown) {
    return shown.size() >= 5 && (shown[4].find("自选股*") != std::string::npos || shown[4].find("自选板块*") != std::string::npos);
  };
  list = QuoteList(terminal);
  for (e2e::Deadline patience; !selfSelected(list) && patience.Pending();) list = QuoteList(terminal);
  EXPECT_TRUE(selfSelected(list)) << terminal.Ask("quotelist");
  Quit(terminal);
  EXPECT_EQ(RunLog().find("启动首页未能打开"), std::string::npos);
}

// Enter on a row opens the instrument's chart in the list's page and Esc brings the list back,
// where the keys work again; the right button on a row shows the page's menu for its table, whose
// automatic page turning marks the mode it runs in, and an empty list offers an import instead.
TEST_F(TerminalTest, EscapeReturnsFromAnOpenedInstrumentAndTheListHasItsMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(QuoteList(terminal, "await quotelist").size(), 6u);
  EXPECT_NE(terminal.Ask("toolbars").find("页面工具条:30862"), std::string::npos) << "the list's own tool bar";
  const std::string chart = e2e::OpenInstrument(terminal, "600000");
  EXPECT_EQ(e2e::PageKind(chart), "96 48 600000 CCutStockTrend") << chart;
  EXPECT_NE(terminal.Ask("toolbars").find("页面工具条:30864"), std::string::npos);

  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")), "130 0 600000 -");
  // The chart's own tool bar went with it: the list's is there again.
  EXPECT_NE(terminal.Ask("toolbars").find("页面工具条:30862"), std::string::npos);
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5].rfind("_,600000,", 0), 0u) << list[5];
  // The list has the keys again: the next row opens, and Esc comes back once more.
  ASSERT_TRUE(terminal.Do("key Down"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")), "96 48 600001 CCutStockTrend");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")), "130 0 600001 -");

  ASSERT_TRUE(terminal.Do("pick 自动换页>逐页向下"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  const std::string menu = terminal.WaitForLine("popup ").value_or("");
  for (const char* item : {"技术分析", "加入到自选板块", "批量加入板块...", "自动换页>[~停止自动换页", "设置显示字段..."}) {
    EXPECT_NE(menu.find(item), std::string::npos) << item << " in " << menu;
  }
  EXPECT_EQ(menu.find("从文件导入..."), std::string::npos) << menu;
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 自动换页>逐页向下");
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_NE(terminal.WaitForLine("popup ").value_or("").find("自动换页>[停止自动换页|-|逐行向上|逐行向下|逐页向上|逐页向下*]"),
            std::string::npos);
  // F6: the sample's self-selected sector, empty: its own menu, an import in place of the batch.
  ASSERT_TRUE(terminal.Do("key F6"));
  list = QuoteList(terminal);
  for (e2e::Deadline patience; (list.size() < 5 || list[4].find("自选板块*") == std::string::npos) && patience.Pending();) {
    list = QuoteList(terminal);
  }
  ASSERT_GE(list.size(), 3u);
  ASSERT_EQ(list[2], "0") << "the sample's self-selected sector is empty";
  const std::optional<e2e::Point> title = e2e::Where(terminal, "quotetitle 代码");
  ASSERT_TRUE(title.has_value());
  ASSERT_TRUE(terminal.Do("click right " + e2e::Point{title->x, title->y + 60}.Text()));
  EXPECT_EQ(terminal.WaitForLine("popup "), "popup 自选板块...|分类打开...|系统板块...|-|从文件导入...");
  // A row of Ａ股 joins it from the row's menu; F6 then lists it, and the sector list offers its own
  // upkeep in place of the favourites item.
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_EQ(QuoteList(terminal, "await quotelist =1101").size(), 6u);
  ASSERT_TRUE(terminal.Do("pick 加入到自选板块"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 加入到自选板块");
  ASSERT_TRUE(terminal.Do("key F6"));
  list = QuoteList(terminal);
  for (e2e::Deadline patience;
       (list.size() < 6 || list[4].find("自选板块*") == std::string::npos || list[2] == "0") && patience.Pending();) {
    list = QuoteList(terminal);
  }
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2], "1") << "the one instrument chosen: " << list[5];
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  const std::string sectorMenu = terminal.WaitForLine("popup ").value_or("");
  EXPECT_NE(sectorMenu.find("从板块中删除|导出自选板块|从文件导入...|批量加入板块..."), std::string::npos) << sectorMenu;
  EXPECT_EQ(sectorMenu.find("自选板块删除"), std::string::npos) << sectorMenu;
  // 功能 → 星空图 on the list: the star field takes the page, the list steps aside.
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  std::string page = terminal.Ask("page");
  for (e2e::Deadline patience; page.find("CCutStarField") == std::string::npos && patience.Pending();) page = terminal.Ask("page");
  EXPECT_NE(page.find(" 114 "), std::string::npos) << page;
  EXPECT_EQ(terminal.Ask("quotelist"), "quotelist -");
  Quit(terminal);
}

// "quotepage TURN PAGE PAGES FOCUS TOTAL SORT" as words.
std::vector<std::string> QuotePage(e2e::TerminalProcess& terminal) { return Words(terminal.Ask("quotepage", "quotepage ")); }

// 自动换页 → 逐行向上 on a sorted list: each second the focus steps a row up, from the first row to
// the last; the page stays one of the list's pages and the list its sort; stopped, Home and Page
// Down move through the pages again.
TEST_F(TerminalTest, RowStepsUpOfTheAutomaticPageTurnStayWithinTheSortedList) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_EQ(QuoteList(terminal, "await quotelist =1101").size(), 6u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
  std::vector<std::string> page = QuotePage(terminal);
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       (page.size() != 7 || page[6] == "-") && std::chrono::steady_clock::now() < until;) {
    page = QuotePage(terminal);
  }
  ASSERT_EQ(page.size(), 7u) << terminal.Ask("quotepage");
  const std::string sort = page[6];
  ASSERT_NE(sort, "-");
  const int total = std::stoi(page[5]);
  ASSERT_GT(total, 2);
  ASSERT_TRUE(terminal.Do("key Home"));
  ASSERT_TRUE(terminal.Do("pick 自动换页>逐行向上"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 自动换页>逐行向上");
  // From the first row to the last, then a row up.
  std::vector<int> focused;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       (focused.empty() || focused.back() != total - 2) && std::chrono::steady_clock::now() < until;) {
    page = QuotePage(terminal);
    ASSERT_EQ(page.size(), 7u) << terminal.Ask("quotepage");
    EXPECT_EQ(page[1], "0") << "逐行向上 runs";
    EXPECT_GE(std::stoi(page[2]), 0) << terminal.Ask("quotepage");
    EXPECT_LT(std::stoi(page[2]), std::stoi(page[3])) << terminal.Ask("quotepage");
    EXPECT_EQ(page[6], sort) << "the list keeps its sort";
    if (focused.empty() || focused.back() != std::stoi(page[4])) focused.push_back(std::stoi(page[4]));
  }
  if (!focused.empty() && focused.front() == 0) focused.erase(focused.begin());
  EXPECT_EQ(focused, (std::vector<int>{total - 1, total - 2})) << "from the first row";
  // Stopped, the keys page again: Home to the first page, Page Down to the next where there is one.
  ASSERT_TRUE(terminal.Do("pick 自动换页>停止自动换页"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 自动换页>停止自动换页");
  ASSERT_TRUE(terminal.Do("key Home"));
  page = QuotePage(terminal);
  ASSERT_EQ(page.size(), 7u);
  EXPECT_EQ(page[1], "-1");
  EXPECT_EQ(page[2], "0");
  EXPECT_EQ(page[4], "0");
  const int pages = std::stoi(page[3]);
  ASSERT_TRUE(terminal.Do("key PageDown"));
  page = QuotePage(terminal);
  ASSERT_EQ(page.size(), 7u);
  EXPECT_EQ(std::stoi(page[2]), pages > 1 ? 1 : 0) << terminal.Ask("quotepage");
  EXPECT_EQ(page[6], sort);
  Quit(terminal);
}

TEST_F(TerminalTest, TheQuoteListTakesThePricesTheServerPushes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  // The test server pushes nothing unless asked to.
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  // The first price shown, then the server's pushes move it; the test waits for one (a bounded
  // number of round trips to the terminal, far more than the server's pushes take).
  std::string first = FirstRowPrice(terminal, list);
  for (e2e::Deadline patience; first.find_first_of("0123456789") == std::string::npos && patience.Pending();) {
    first = FirstRowPrice(terminal, QuoteList(terminal));
  }
  ASSERT_NE(first.find_first_of("0123456789"), std::string::npos) << terminal.Ask("quotelist");
  std::string now = first;
  for (e2e::Deadline patience; now == first && patience.Pending();) now = FirstRowPrice(terminal, QuoteList(terminal));
  EXPECT_NE(now, first) << "no push moved the first price: " << terminal.Ask("quotelist");
  EXPECT_NE(now.find_first_of("0123456789"), std::string::npos) << now;
  Quit(terminal);
}

// The sorted column's values of a "quoteorder" report, top to bottom: a cell's text leads with its
// colour mark (+, - or _), which for 涨跌幅% is the value's sign; an empty value counts as 0.
std::vector<double> OrderValues(const std::vector<std::string>& order) {
  std::vector<double> values;
  if (order.size() != 3) return values;
  for (const QString& row : QString::fromStdString(order[2]).split(u',')) {
    const QString text = row.section(u'=', 1);
    values.push_back(text.isEmpty() ? 0.0 : (text.front() == u'-' ? -1.0 : 1.0) * text.mid(1).toDouble());
  }
  return values;
}

// Beside the test quote server, whose prices are on purpose another sample's than the store's
// (its --data folder has another seed), and which pushes every 200 ms: a click on 涨跌幅% sorts the
// Ａ股 list the largest first, a second click the smallest first, the rows in the order the
// arrow shows; the pushed prices keep coming while the list is sorted.
TEST_F(TerminalTest, TheSortedListBesideTheServerKeepsItsOrderBothWaysAndItsPushes) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =1101");
  for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  const std::size_t rows = static_cast<std::size_t>(std::stoi(list[2]));
  ASSERT_GT(rows, 2u);
  for (const char* mark : {"-", "+"}) {
    SCOPED_TRACE(mark);
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
    const auto ordered = [&](const std::vector<std::string>& order) {
      const std::vector<double> values = OrderValues(order);
      return order.size() == 3 && order[1] == std::string("涨跌幅%") + mark && values.size() == rows &&
             (*mark == '+' ? std::is_sorted(values.begin(), values.end()) : std::is_sorted(values.rbegin(), values.rend()));
    };
    std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
    for (e2e::Deadline patience; !ordered(order) && patience.Pending();) order = Words(terminal.Ask("quoteorder"));
    ASSERT_TRUE(ordered(order)) << terminal.Ask("quoteorder");
    // The pushes go on while sorted: the values change, and the rows stay in order.
    std::vector<std::string> now = order;
    for (e2e::Deadline patience; (now == order || !ordered(now)) && patience.Pending();) now = Words(terminal.Ask("quoteorder"));
    EXPECT_NE(now, order) << "no push reached the sorted list";
    EXPECT_TRUE(ordered(now)) << terminal.Ask("quoteorder");
  }
  // A double click opens a row's instrument; Esc brings back the list as it was: its market under
  // its tab, its rows in its order, no new tab, and the index tab's rows.
  const std::vector<std::string> before = QuoteList(terminal);
  ASSERT_EQ(before.size(), 6u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_NE(terminal.Ask("await page =CCutStockTrend", "page "), "");
  ASSERT_TRUE(terminal.Do("key Escape"));
  list = QuoteList(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2], before[2]);
  EXPECT_EQ(list[4], before[4]) << "the same tabs";
  const std::vector<std::string> back = Words(terminal.Ask("quoteorder"));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1], "涨跌幅%+");
  EXPECT_EQ(OrderValues(back).size(), rows);
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 指数"));
  list = QuoteList(terminal, "await quotelist =1100");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_GE(std::stoi(list[2]), 3) << "the index tab keeps its rows";
  Quit(terminal);
}

// A start that restores a page of the user's in front of the first page: the quote list was sized
// while its page stayed behind, and a click on the first page's tab lays it out and prices every
// row from the server.
TEST_F(TerminalTest, TheFirstPagesListBehindARestoredPageIsPricedOnceItsTabIsClicked) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
    ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, folder + "SelfDir/MYPAGE.qte"));
    EXPECT_EQ(terminal.Ask("await pagetabsel =MYPAGE", "pagetabsel "), "pagetabsel MYPAGE");
    Quit(terminal);
  }
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(terminal.Ask("await pagetabs =MYPAGE", "pagetabs "), "");
  ASSERT_NE(terminal.Ask("pagetabsel"), "pagetabsel 动态显示牌") << "the saved page is in front";
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 动态显示牌"));
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =1100");
  ASSERT_EQ(list.size(), 6u);
  ASSERT_GT(std::stoi(list[2]), 0);
  for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[3], list[2]) << "every row is priced: " << terminal.Ask("quotelist");
  Quit(terminal);
}

}  // namespace

namespace {

// The ranked list's rows' values in order, once the list is sorted by the column at the fixed
// columns' end (the largest first) under the caption the market gives it.
std::vector<double> RankedValues(e2e::TerminalProcess& terminal, const std::string& shownCaption) {
  std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
  for (e2e::Deadline patience; (order.size() != 3 || order[1] != shownCaption + "-") && patience.Pending();) {
    order = Words(terminal.Ask("quoteorder"));
  }
  EXPECT_EQ(order.size(), 3u) << terminal.Ask("quoteorder");
  if (order.size() != 3) return {};
  EXPECT_EQ(order[1], shownCaption + "-");
  std::vector<double> values;
  // A cell's text leads with its colour mark (+, - or _); an empty value counts as 0.
  for (const QString& row : QString::fromStdString(order[2]).split(u',')) {
    const QString text = row.section(u'=', 1);
    values.push_back(text.isEmpty() ? 0.0 : (text.front() == u'-' ? -1.0 : 1.0) * text.mid(1).toDouble());
  }
  return values;
}

// The column titles of the shown list.
std::vector<std::string> QuoteTitles(e2e::TerminalProcess& terminal) {
  std::vector<std::string> titles;
  const QString line = QString::fromStdString(terminal.Ask("quotetitles")).section(u' ', 1);
  for (const QString& title : line.split(u'|')) titles.push_back(title.toStdString());
  return titles;
}

// 报价 → 排名 → 1、涨幅排名 ranks the Shanghai A shares: the ranking column stands right after the four
// fixed columns of the built-in set, under the caption the market gives 涨幅% ("涨跌幅%"), and the
// list is sorted by it, the largest first; "/" steps to the profile's next ranking, 振幅.
TEST_F(TerminalTest, TheRankingMenuRanksTheShownListAndTheSlashStepsToTheNextRanking) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The Hong Kong main board is chosen from the menu, as the ranking is: the keys that follow
  // reach the ranked list.
  ASSERT_TRUE(terminal.Do("menu 报价>分类报价>主板"));
  std::vector<std::string> list = QuoteList(terminal, "await quotelist =2101");
  for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  const std::vector<std::string> before = QuoteTitles(terminal);

  ASSERT_TRUE(terminal.Do("menu 报价>排名>1、涨幅排名"));
  const std::size_t rows = static_cast<std::size_t>(std::stoi(list[2]));
  ASSERT_GT(rows, 1u);
  const std::vector<double> rises = RankedValues(terminal, "涨幅%");
  ASSERT_EQ(rises.size(), rows);
  EXPECT_TRUE(std::is_sorted(rises.rbegin(), rises.rend()));
  std::vector<std::string> titles = QuoteTitles(terminal);
  ASSERT_GT(titles.size(), 4u);
  EXPECT_EQ(titles[4], "涨幅%");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "涨幅%"), 1);
  EXPECT_EQ(titles.size(), before.size());

  ASSERT_TRUE(terminal.Do("key slash"));
  const std::vector<double> ranges = RankedValues(terminal, "振幅");
  ASSERT_EQ(ranges.size(), rows);
  EXPECT_TRUE(std::is_sorted(ranges.rbegin(), ranges.rend()));
  titles = QuoteTitles(terminal);
  ASSERT_GT(titles.size(), 4u);
  EXPECT_EQ(titles[4], "振幅");

  // 61 with Enter: the Shanghai A shares on the ranking page, ranked by the day's rise from the
  // store, every row with its code and figures.
  ASSERT_TRUE(terminal.Do("type 61"));
  ASSERT_TRUE(terminal.Do("key Return"));
  list = QuoteList(terminal, "await quotelist =1101");
  for (e2e::Deadline patience; list.size() == 6 && (list[3] != list[2] || list[2] == "0") && patience.Pending();) {
    list = QuoteList(terminal);
  }
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(terminal.Ask("page").rfind("page CViewReport 272 ", 0), 0u) << terminal.Ask("page");
  ASSERT_GT(std::stoi(list[2]), 1);
  EXPECT_EQ(list[3], list[2]) << "every row is priced: " << terminal.Ask("quotelist");
  const std::vector<double> shares = RankedValues(terminal, "涨跌幅%");
  EXPECT_EQ(shares.size(), static_cast<std::size_t>(std::stoi(list[2])));
  EXPECT_TRUE(std::is_sorted(shares.rbegin(), shares.rend())) << terminal.Ask("quoteorder");
  Quit(terminal);
}

// 报价 → 排名 chosen on a chart page, which holds no list to rank, said "「排名」暂不可用": the page
// shows the list of its instrument's market type, the Shanghai A shares, ranked.
TEST_F(TerminalTest, ARankingChosenOnAChartPageRanksTheListOfItsMarketType) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  const std::size_t seen = terminal.Lines().size();
  ASSERT_TRUE(terminal.Do("menu 报价>排名>1、涨幅排名"));
  // The Shanghai A shares name the rise "涨跌幅%".
  const std::vector<double> rises = RankedValues(terminal, "涨跌幅%");
  ASSERT_GT(rises.size(), 1u);
  EXPECT_TRUE(std::is_sorted(rises.rbegin(), rises.rend()));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("130 ", 0), 0u) << terminal.Ask("page");
  const std::vector<std::string> list = QuoteList(terminal);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[1], "1101");
  for (std::size_t line = seen; line < terminal.Lines().size(); ++line) {
    EXPECT_EQ(terminal.Lines()[line].find("暂不可用"), std::string::npos) << terminal.Lines()[line];
  }
  Quit(terminal);
}

// 报价 → 分类报价 lists each market of the sample under the cells of its own class: the indices in
// points, the Hong Kong main board with three decimals, the futures in whole price units, the
// rates with four decimals. The first row's cells carry their direction marks (the colours).
TEST_F(TerminalTest, EachMarketOfTheMarketMenuIsListedInItsOwnUnits) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const struct {
    const char* item;
    const char* market;
    const char* firstRow;
  } cases[] = {
      // 开盘, 现价, 涨跌, 总手, 现手, 最高, 最低, 买入, 卖出, 涨幅%, 金额, 换手率, 振幅, 昨收, 量比 follow the
      // code, the name and the mark; an index has no book, a rate no volume.
      {"上海指数", "1100",
       "_,000001,上证指数,+,+1354.60,+1382.41,+29.05,+197338,_－,+1382.78,-1347.19,_－,_－,+2.15,+1973382.40,_－,+2.63,"
       "_1353.36,_－"},
      // Shares, not hands; 涨幅% with the price's three decimals; 金额 in ten thousands.
      {"主板", "2101",
       "_,00011_,港岛置业,+,_1.500,+1.520,+0.020,+1200000,+5000,+1.530,-1.490,+1.515,+1.525,+1.333,+181.27,+0.038,+2.67,"
       "_1.500,+0.60"},
      // Whole price units; the futures cells have no turnover rate.
      {"商品", "4101", "_,a2503_,豆一2503,+,_4010,+4052,+42,+1200000,+6000,+4086,-3991,+4051,+4053,+1.05,_－,,+2.37,_4010,_－"},
      {"汇率", "8101",
       "_,EURUSD,欧元美元,+,_1.0980,+1.1050,+0.0070,_－,_－,+1.1160,-1.0870,+1.1048,+1.1052,+0.64,_－,_－,+2.64,_1.0980,_－"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(terminal.Do(std::string("menu 报价>分类报价>") + c.item));
    std::vector<std::string> list = QuoteList(terminal, std::string("await quotelist =") + c.market);
    for (e2e::Deadline patience; list.size() == 6 && list[3] != list[2] && patience.Pending();) list = QuoteList(terminal);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[1], c.market);
    EXPECT_EQ(list[3], list[2]) << "every row is priced";
    EXPECT_EQ(list[5], c.firstRow);
  }
  Quit(terminal);
}

}  // namespace

namespace {

// The cell of a quote-list row under a title, without its colour mark (+, - or _).
double ListCell(e2e::TerminalProcess& terminal, const std::string& row, const std::string& title) {
  const QStringList titles = QString::fromStdString(terminal.Ask("quotetitles", "quotetitles ")).section(u' ', 1).split(u'|');
  const QStringList cells = QString::fromStdString(row).split(u',');
  const qsizetype at = titles.indexOf(QString::fromStdString(title));
  if (at < 0 || at >= cells.size() || cells[at].isEmpty()) return -1;
  return cells[at].mid(1).toDouble();
}

// A value of a "panelcells" report after "caption=", a trailing 万 or 亿 scaled, -1 when absent.
double PanelCell(const std::string& report, const std::string& caption) {
  const QString line = QString::fromStdString(report);
  const QString key = QString::fromStdString("|" + caption + "=");
  const qsizetype at = line.indexOf(key);
  if (at < 0) return -1;
  QString text = line.mid(at + key.size()).section(u'|', 0, 0);
  double scale = 1;
  if (text.endsWith(u'万')) scale = 1e4;
  if (text.endsWith(u'亿')) scale = 1e8;
  if (scale != 1) text.chop(1);
  return text.toDouble() * scale;
}

// 均价 equalled 昨收 and 开盘 and 总手 differed between the list and the panel beside the chart:
// beside the server, the panel of 600000's intraday page comes to show the list row's open and
// volume, and its average price is the row's amount over its volume (amount in ten thousands of
// yuan, volume in hands of a hundred shares).
TEST_F(TerminalTest, ThePanelBesideTheIntradayChartShowsTheListRowsOpenVolumeAndAveragePrice) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // The list shows the store's day until the server's answer is in, and the panel may too: the
  // list's row and the panel are read in turn until both show the server's quote.
  std::string row;
  std::string panel;
  double open = -1, volume = -1, amount = -1, previous = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
  do {
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
    std::vector<std::string> list = QuoteList(terminal, "await quotelist =1101");
    while ((list.size() != 6 || list[3] != list[2]) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      list = QuoteList(terminal);
    }
    ASSERT_EQ(list.size(), 6u);
    row = list[5];
    ASSERT_EQ(row.rfind("_,600000,", 0), 0u) << row;
    open = ListCell(terminal, row, "开盘");
    volume = ListCell(terminal, row, "总手");
    amount = ListCell(terminal, row, "金额");
    previous = ListCell(terminal, row, "昨收");
    ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
    panel = terminal.Ask("await panelcells =均价=", "panelcells ");
    const auto filled = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::fabs(PanelCell(panel, "开盘") - open) > 0.0001 && std::chrono::steady_clock::now() < filled) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      panel = terminal.Ask("panelcells", "panelcells ");
    }
    ASSERT_TRUE(terminal.Do("key escape"));
  } while (std::fabs(PanelCell(panel, "开盘") - open) > 0.0001 && std::chrono::steady_clock::now() < deadline);
  ASSERT_GT(volume, 0) << row;
  EXPECT_NEAR(PanelCell(panel, "开盘"), open, 0.0001) << row << "\n" << panel;
  EXPECT_NEAR(PanelCell(panel, "总手"), volume, 100.0) << row << "\n" << panel;
  const double average = amount * 10000 / (volume * 100);
  EXPECT_NEAR(PanelCell(panel, "均价"), average, 0.006) << row << "\n" << panel;
  EXPECT_GT(std::fabs(average - previous), 0.005) << "the sample's average lies off the previous close";
  Quit(terminal);
}

}  // namespace
