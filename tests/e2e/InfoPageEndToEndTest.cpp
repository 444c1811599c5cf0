// The information page reached as a user does: F10 (报价 → 个股资料) on an instrument's chart opens 资料浏览 with
// the instrument's F10 titles of the sample folder's local provider as tabs, the first title's
// text shown; a click on an HTML title shows it in the browser pane below the tabs; "配置^" lists
// the two providers, and the web provider's address template opens in the browser pane without a
// request; the quick number 71 shows the first user item's file; 浏览器 (Ctrl+F10) opens the page
// as a browser. Beside the test quote server the titles and texts come from the server.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;
using e2e::Where;

// The F10 page of 600000 with its four titles and the first one's text.
void OpenF10(e2e::TerminalProcess& terminal) {
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F10"));
  const std::string shown = terminal.Ask("await infoview =text=【公司概况】", "infoview ");
  EXPECT_NE(shown.find("infoview sub:96 browser:0 tab:1 list:0 tabs:4 sel:0 provider:1 address:- "), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("titles=公司概况|财务分析|股东研究|最新提示 | text=【公司概况】"), std::string::npos) << shown;
}

TEST_F(TerminalTest, F10ShowsTheTitlesAndTextsOfTheLocalProvider) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenF10(terminal));

  // A text title, then the HTML title: written to html/content.htm and shown under the tabs.
  ASSERT_TRUE(ClickAt(terminal, "left", "infotab 财务分析"));
  std::string shown = terminal.Ask("await infoview =text=【财务分析】", "infoview ");
  EXPECT_NE(shown.find(" sel:1 "), std::string::npos) << shown;
  ASSERT_TRUE(ClickAt(terminal, "left", "infotab 股东研究"));
  shown = terminal.Ask("await infoview =content.htm", "infoview ");
  EXPECT_NE(shown.find("browser:1 tab:1 list:0 tabs:4 sel:2 provider:1 address:" + folder + "html/content.htm"),
            std::string::npos)
      << shown;

  // The provider menu: the web provider's F10 value is an address template with the code.
  ASSERT_TRUE(terminal.Do("pick 2、网上资讯"));
  ASSERT_TRUE(ClickAt(terminal, "left", "infotab 配置^"));
  ASSERT_EQ(terminal.WaitForLine("chose "), "chose 2、网上资讯");
  shown = terminal.Ask("await infoview =address:http", "infoview ");
  EXPECT_NE(shown.find("sub:28490 browser:1 tab:1 list:0 tabs:0 sel:-1 provider:1 "
                       "address:http://f10.example.com/stock/600000.html"),
            std::string::npos)
      << shown;
  Quit(terminal);
}

// F7 on the information page shows the instrument's day bars in its own frame; F10 there, or on
// another page, shows the information page again, and so does a quick number of a user item.
TEST_F(TerminalTest, F10AfterF7OnTheInformationPageShowsTheInformationPageAgain) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenF10(terminal));
  const auto chartOnTheInformationPage = [&] {
    ASSERT_TRUE(terminal.Do("key F7"));
    EXPECT_EQ(e2e::PageKind(terminal.Ask("await page =CCutTechAnalysis", "page ")), "105 6 600000 CCutTechAnalysis");
    EXPECT_EQ(terminal.Ask("await pagetabsel =资料浏览", "pagetabsel "), "pagetabsel 资料浏览");
  };
  const auto informationShown = [&](const std::string& how) {
    const std::string shown = terminal.Ask("await infoview =text=【公司概况】", "infoview ");
    EXPECT_NE(shown.find("infoview sub:96 browser:0 tab:1 list:0 tabs:4 sel:0 "), std::string::npos) << how << shown;
    EXPECT_EQ(terminal.Ask("page"), "page CViewInfo 80 96 600000 -") << how;
    EXPECT_EQ(terminal.Ask("await pagetabsel =资料浏览", "pagetabsel "), "pagetabsel 资料浏览") << how;
    EXPECT_TRUE(Where(terminal, "infotab 财务分析", true).has_value()) << how;
  };

  // F10 on the chart that F7 showed in the information page's frame.
  ASSERT_NO_FATAL_FAILURE(chartOnTheInformationPage());
  ASSERT_TRUE(terminal.Do("key F10"));
  informationShown("F10 in the same frame: ");

  // F10 on the first page's chart while the information page's frame shows a chart.
  ASSERT_NO_FATAL_FAILURE(chartOnTheInformationPage());
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 动态显示牌"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =动态显示牌", "pagetabsel "), "pagetabsel 动态显示牌");
  ASSERT_TRUE(terminal.Do("key F10"));
  informationShown("F10 on another page: ");

  // The quick number 71 on that chart: the first user item in the information page.
  ASSERT_NO_FATAL_FAILURE(chartOnTheInformationPage());
  ASSERT_TRUE(terminal.Do("type 71"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string item = terminal.Ask("await infoview =text=【公司公告】", "infoview ");
  EXPECT_NE(item.find("infoview sub:28514 browser:0 "), std::string::npos) << item;
  EXPECT_EQ(terminal.Ask("page"), "page CViewInfo 80 98 600000 -");
  Quit(terminal);
}

TEST_F(TerminalTest, QuickNumbersAndTheBrowserCommandOpenTheInformationPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  // 报价 → 个股资料 as F10 does.
  ASSERT_TRUE(terminal.Do("menu 报价>个股资料"));
  EXPECT_NE(terminal.Ask("await infoview =text=【公司概况】", "infoview ").find("tabs:4 sel:0"), std::string::npos);
  // 71: the first user item of "userdefinfo.ini", a file of the user's information folder.
  ASSERT_TRUE(terminal.Do("type 71"));
  ASSERT_TRUE(terminal.Do("key Return"));
  std::string shown = terminal.Ask("await infoview =text=【公司公告】", "infoview ");
  EXPECT_NE(shown.find("infoview sub:28514 browser:0 "), std::string::npos) << shown;
  // 插入内容 → 浏览器 in a split page's unit: the page as a browser.
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>浏览器"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  shown = terminal.Ask("await infoview =sub:28490", "infoview ");
  EXPECT_NE(shown.find("browser:1 tab:0 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("caption=浏览器 |"), std::string::npos) << shown;
  Quit(terminal);
}

TEST_F(TerminalTest, BesideTheServerF10TitlesAndTextsComeFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NO_FATAL_FAILURE(OpenF10(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "infotab 最新提示"));
  const std::string shown = terminal.Ask("await infoview =text=【最新提示】", "infoview ");
  EXPECT_NE(shown.find(" sel:3 "), std::string::npos) << shown;
  Quit(terminal);
}

}  // namespace
