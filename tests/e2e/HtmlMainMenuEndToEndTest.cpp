// The terminal's own HTML pages reached as a user does: with the HTML home page in the program
// folder, "0" and Enter open 主菜单 on that page; a code typed over it opens its chart, but not
// while the page's text input has the focus. The status bar's hypertext area scrolls the news of
// "dynnews.ini" and shows the main indices in its index cell, refilled when the server pushes
// their quotes. The menu's links steer the terminal: a click opens the K-line or intraday page of
// the link's instrument, the quote report of its market, a menu of the main window at the link, or
// a saved page.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

// The news line of the sample "dynnews.ini": each section's time, title and source.
constexpr const char* kNews =
    "news=09:15 沪深两市今日正常交易，集合竞价即将开始； 本地资讯11:30 上午收盘：两市成交较上一交易日小幅放大； "
    "本地资讯15:05 收盘点评：指数窄幅整理，板块轮动明显。 本地资讯";

class HtmlMainMenuTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (HasFatalFailure()) return;
    // The folder again with the HTML home page (its market data stays as it is).
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--html-menu"})) << error;
  }
};

// Each index of the cell: its name, the price and the change (an arrow for a rise or a fall), the
// amount in hundred millions.
struct ShownIndex {
  std::string name;
  double price = 0;
  std::string arrow;
  double change = 0;
  std::string amount;
};

std::vector<ShownIndex> IndexCell(const std::string& line) {
  std::vector<ShownIndex> shown;
  const std::size_t from = line.find("cell=");
  const std::size_t to = line.find(" | news=");
  if (from == std::string::npos || to == std::string::npos) return shown;
  const std::string cell = line.substr(from + 5, to - from - 5);
  static const std::regex kIndex(R"((\S+) (\d+\.\d\d)(▲|▼| )(\d+\.\d\d) (\d+\.\d亿))");
  for (std::sregex_iterator it(cell.begin(), cell.end(), kIndex), end; it != end; ++it) {
    shown.push_back({(*it)[1], std::stod((*it)[2]), (*it)[3], std::stod((*it)[4]), (*it)[5]});
  }
  return shown;
}

TEST_F(HtmlMainMenuTest, TheMainMenuShowsTheHomePageAndACodeTypedOverItOpensItsChart) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string page = terminal.Ask("await htmlview =主菜单", "htmlview ");
  EXPECT_EQ(page, "htmlview webmenu.htm home:1 input:0 主菜单") << terminal.StandardError();
  EXPECT_NE(terminal.Ask("await pagetabsel =主菜单", "pagetabsel ").find("主菜单"), std::string::npos);

  // Up moves the focus to the previous link, from the top of the page round to its last element,
  // the text input: what is typed there stays in the page.
  ASSERT_TRUE(terminal.Do("key Up"));
  EXPECT_EQ(terminal.Ask("await htmlview =input:1", "htmlview "), "htmlview webmenu.htm home:1 input:1 主菜单") << terminal.StandardError();
  ASSERT_TRUE(terminal.Do("type 600000"));
  EXPECT_EQ(terminal.Ask("entrylist"), "entrylist -");
  EXPECT_EQ(terminal.Ask("htmlview"), "htmlview webmenu.htm home:1 input:1 主菜单");
  // Up again moves back to the link before the input: a code typed now reaches the keyboard entry.
  ASSERT_TRUE(terminal.Do("key Up"));
  EXPECT_EQ(terminal.Ask("await htmlview =input:0", "htmlview "), "htmlview webmenu.htm home:1 input:0 主菜单");

  // A code typed over the page reaches the keyboard entry, which lists it; Enter opens its chart.
  ASSERT_TRUE(terminal.Do("type 600000"));
  const std::string entry = terminal.Ask("await entrylist =600000", "entrylist ");
  EXPECT_NE(entry.find("600000"), std::string::npos) << entry << terminal.Ask("htmlview");
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string chart = e2e::AwaitPageReport(terminal, " 600000 ");
  EXPECT_NE(chart.find(" 600000 "), std::string::npos) << chart << terminal.Ask("entrylist");
  EXPECT_EQ(terminal.Ask("htmlview"), "htmlview -");
  Quit(terminal);
}

TEST_F(HtmlMainMenuTest, TheStatusBarScrollsTheNewsAndShowsTheIndicesAsTheServerPushesThem) {
  // The server serves the terminal's own market, so that its prices continue the terminal's
  // previous closes.
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(folder + "server/", e2e::kTerminalSeed, &error)) << error;
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // The server pushes the indices' quotes after the login, the price and amount of their
  // real-time rows (the terminal's own, here); the cell is filled when the page is there and again
  // on the push, each index with its price, the change from its previous close under the arrow of
  // its sign, and its amount in hundred millions.
  const std::string line = terminal.Ask("await statushtml =亿", "statushtml ");
  EXPECT_NE(line.find(kNews), std::string::npos) << line;
  EXPECT_NE(line.find("news:1 "), std::string::npos) << line;
  const std::vector<ShownIndex> indices = IndexCell(line);
  ASSERT_EQ(indices.size(), 2u) << line;
  for (const ShownIndex& index : indices) {
    EXPECT_GT(index.price, 0) << line;
    EXPECT_EQ(index.arrow.empty(), index.change == 0) << line;
    EXPECT_NE(index.amount, "0.0亿") << line;
  }
  EXPECT_EQ(indices[0].name, "上证指数") << line;
  // The cell and the index bar beside it show one price and one amount for 上证指数 (an index
  // counts its amount in hundreds of yuan: the cell showed a hundredth of the bar's).
  std::string shownHere;
  std::string shownInBar;
  for (e2e::Deadline patience; patience.Pending();) {
    const std::vector<ShownIndex> now = IndexCell(terminal.Ask("statushtml", "statushtml "));
    const std::string bar = terminal.Ask("await indexbar =上证指数", "indexbar ");
    shownInBar.clear();
    if (const std::size_t from = bar.find("上证指数 "); from != std::string::npos) {
      // The bar's cell: name, code, price, change, amount.
      const std::vector<std::string> words = e2e::Words(bar.substr(from, bar.find('|', from) - from));
      if (words.size() == 5) shownInBar = words[2] + " " + words[4];
    }
    shownHere.clear();
    if (!now.empty() && now[0].name == "上证指数") {
      char price[32];
      std::snprintf(price, sizeof price, "%.2f", now[0].price);
      shownHere = std::string(price) + " " + now[0].amount;
    }
    if (!shownHere.empty() && shownHere == shownInBar) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_FALSE(shownHere.empty());
  EXPECT_EQ(shownHere, shownInBar);
  Quit(terminal);
}

// 主菜单 on the HTML home page, by "0" and Enter, with its links on the screen.
void OpenHtmlMenu(e2e::TerminalProcess& terminal) {
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await htmlview =主菜单", "htmlview ").rfind("htmlview webmenu.htm ", 0), 0u)
      << terminal.StandardError();
}

// A click on the link of the text on the HTML page.
void ClickLink(e2e::TerminalProcess& terminal, const std::string& text) {
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "htmllink " + text)) << text << "\n" << terminal.StandardError();
}

TEST_F(HtmlMainMenuTest, ItsLinksOpenTheChartsAndTheReportOfTheirInstrumentAndMarket) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));

  // "menu&Tech&600000&1101&7": the K-line page of 600000 in Shanghai, on week bars (period 7).
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "浦发银行 周K线"));
  const std::vector<std::string> weeks = e2e::Words(terminal.Ask("await kline =600000", "kline "));
  ASSERT_GE(weeks.size(), 3u);
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 7 600000 ", 0), 0u) << terminal.Ask("page");
  EXPECT_EQ(terminal.Ask("htmlview"), "htmlview -");
  EXPECT_GT(std::stoi(weeks[2]), 0);

  // "menu&Fenshi&600000": the intraday page of the same instrument.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "浦发银行 分时走势"));
  const std::string trend = terminal.Ask("await trend =600000", "trend ");
  EXPECT_EQ(trend.rfind("trend 600000 ", 0), 0u) << trend;
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("96 ", 0), 0u) << terminal.Ask("page");

  // "menu&report&1101&&": the quote report of the Shanghai A shares.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "上海Ａ股 报价表"));
  const std::string list = terminal.Ask("await quotelist =1101", "quotelist ");
  EXPECT_NE(list.find(" 1101 "), std::string::npos) << list;
  EXPECT_NE(list.find("|Ａ股*|"), std::string::npos) << list;
  EXPECT_NE(list.find(",600000,浦发银行,"), std::string::npos) << list;

  // "ORV_GET_ORVMAIN?17", a code link of the built-in index 17: the default page on the Shanghai
  // composite index, without a dialog.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "内置指数 17"));
  EXPECT_EQ(e2e::PageKind(terminal.Ask("await page =000001", "page ")), "17 0 000001 CCutMajorIndexTrend");
  Quit(terminal);
}

// The function keys pressed over the menu page reach the chart pages: F3 opens the Shanghai
// composite's index page and F4 the Shenzhen one's, as over a chart.
TEST_F(HtmlMainMenuTest, FunctionKeysOverItReachTheChartPages) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  std::vector<std::string> shown;
  for (const char* key : {"F3", "F4"}) {
    ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
    ASSERT_TRUE(terminal.Do(std::string("key ") + key));
    const std::string page = e2e::PageKind(terminal.Ask("await page =CCutMajorIndexTrend", "page "));
    EXPECT_NE(page.find(" CCutMajorIndexTrend"), std::string::npos) << key << ": " << page;
    EXPECT_EQ(terminal.Ask("htmlview"), "htmlview -") << key;
    shown.push_back(page);
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(" 000001 "), std::string::npos) << shown[0];
  EXPECT_NE(shown[0], shown[1]) << "F4 shows the other index";
  Quit(terminal);
}

TEST_F(HtmlMainMenuTest, ItsLinksShowAMenuOfTheMainWindowAndOpenASavedPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The page that the week K-line link opens, saved as MYPAGE and closed again.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "浦发银行 周K线"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("await page =600000", "page ")).rfind("105 7 600000 ", 0), 0u);
  ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, folder + "SelfDir/MYPAGE.qte"));
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  ASSERT_EQ(terminal.Ask("await pagetabs !MYPAGE:", "pagetabs ").find("MYPAGE:"), std::string::npos);

  // "menu&工具条&-103&0": the main window's first menu, at the link, whose choice runs once the
  // link is done with: 关闭页面 closes the page of the link itself.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  const std::string items = terminal.Ask("menuitems 系统", "menuitems ");
  ASSERT_TRUE(terminal.Do("pick 关闭页面"));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "系统菜单"));
  const std::optional<std::string> popup = terminal.WaitForLine("popup ");
  ASSERT_TRUE(popup.has_value()) << terminal.StandardError();
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 关闭页面");
  EXPECT_NE(popup->find("页面另存为"), std::string::npos) << *popup;
  EXPECT_NE(popup->find("退出系统"), std::string::npos) << *popup;
  EXPECT_NE(items.find("页面另存为"), std::string::npos) << items;
  // 关闭页面 closed 主菜单.
  EXPECT_EQ(terminal.Ask("await pagetabs !主菜单:", "pagetabs ").find("主菜单:"), std::string::npos);

  // "menu&page&MYPAGE": the saved page opens as it was saved.
  ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
  ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "打开保存的页面"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =MYPAGE", "pagetabsel "), "pagetabsel MYPAGE");
  EXPECT_EQ(e2e::PageKind(terminal.Ask("await page =600000", "page ")).rfind("105 7 600000 ", 0), 0u)
      << terminal.Ask("page");
  EXPECT_GT(std::stoi(e2e::Words(terminal.Ask("await kline =600000", "kline ")).at(2)), 0);
  Quit(terminal);
}

// The default page is saved by the chart it shows. A code typed over the menu opens that page on
// the instrument's intraday chart and the week K-line link turns it to K-lines: saved under a name
// of its own, closed, and opened again from the link to the saved page. The K-line link first and
// the intraday link after it leave the page on its intraday chart, which is not saved.
TEST_F(HtmlMainMenuTest, TheDefaultPageIsSavedByTheChartItShowsAndOpensAgainFromTheLink) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "code X" typed over the menu, or the text of a link clicked
    bool saved;
  };
  const std::vector<Case> cases = {
      {"code typed, then week K-line link", {"code 600000", "浦发银行 周K线"}, true},
      // Another name: the page saved before stays in the work space.
      {"week K-line link, then intraday link", {"浦发银行 周K线", "浦发银行 分时走势"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::QuoteServerProcess server;
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
    for (const std::string& step : c.steps) {
      ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
      if (step.rfind("code ", 0) == 0) {
        const std::string typed = e2e::OpenInstrument(terminal, step.substr(5));
        ASSERT_EQ(e2e::PageKind(typed).rfind("96 ", 0), 0u) << typed;
      } else {
        ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, step));
        // The chart the link asks for, once it shows.
        const std::string chart = step.find("分时") != std::string::npos ? "trend" : "kline";
        ASSERT_EQ(terminal.Ask("await " + chart + " =600000", chart + " ").rfind(chart + " 600000 ", 0), 0u)
            << terminal.Ask("page");
      }
    }
    if (!c.saved) {
      ASSERT_TRUE(terminal.Do("menu 系统>页面另存为"));
      ASSERT_EQ(terminal.Ask("await window 版面另保存为...", "window "), "window 版面另保存为... 1");
      for (const char* input : {"type TRENDPAGE", "key Tab", "type TP", "key Return"}) ASSERT_TRUE(terminal.Do(input));
      EXPECT_EQ(terminal.WaitForLine("box "), "box 此页面不能保存");
      EXPECT_EQ(terminal.Ask("pagetabs").find("TRENDPAGE:"), std::string::npos);
      EXPECT_FALSE(testsupport::FileExists(folder + "SelfDir/TRENDPAGE.qte"));
      Quit(terminal);
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, folder + "SelfDir/MYPAGE.qte"));
    EXPECT_EQ(terminal.Ask("pagetabsel"), "pagetabsel MYPAGE");
    ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
    ASSERT_EQ(terminal.Ask("await pagetabs !MYPAGE:", "pagetabs ").find("MYPAGE:"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(OpenHtmlMenu(terminal));
    ASSERT_NO_FATAL_FAILURE(ClickLink(terminal, "打开保存的页面"));
    EXPECT_EQ(terminal.Ask("await pagetabsel =MYPAGE", "pagetabsel "), "pagetabsel MYPAGE");
    EXPECT_EQ(e2e::PageKind(terminal.Ask("await page =600000", "page ")).rfind("105 7 600000 ", 0), 0u)
        << terminal.Ask("page");
    EXPECT_GT(std::stoi(e2e::Words(terminal.Ask("await kline =600000", "kline ")).at(2)), 0);
    Quit(terminal);
  }
}

}  // namespace
