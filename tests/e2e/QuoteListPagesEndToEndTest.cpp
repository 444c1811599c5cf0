// The quote list's keys that open the pages of its focused row, and what the list's page keeps of
// it: F1 and "01" the tick detail, F2 and "02" the price table of the row under the focus (not the
// list's first row), each on a page of its own beside the list, F10 its information page; a column set chosen from the header menu is the list's
// after a restart; an HTML tab of the user's tab file shows its page in the table's place.

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::vector<std::string> ListShown(e2e::TerminalProcess& terminal, const std::string& ask = "quotelist") {
  return Words(terminal.Ask(ask, "quotelist "));
}

// The shown page's words: "page CLASS kind flags code ...".
std::vector<std::string> ShownPageWords(e2e::TerminalProcess& terminal) { return Words(terminal.Ask("page", "page ")); }

TEST_F(TerminalTest, FunctionKeysAndTypedNumbersOnTheQuoteListOpenTheFocusedRowsDetailPages) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::vector<std::string> list = ListShown(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  // The rows' codes in the list's order ("quoteorder - CODE,CODE,...").
  const std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
  ASSERT_EQ(order.size(), 3u);
  const QStringList codes = QString::fromStdString(order[2]).split(u',');
  ASSERT_GE(codes.size(), 5);
  const struct {
    const char* keys;  // a function key, or typed digits followed by Enter
    bool typed;
    int row;           // the focused row, never the first
    const char* table;
    const char* tab;
  } cases[] = {
      {"F1", false, 1, "CGridTrendDetail", "成交明细*"},
      {"F2", false, 2, "CGridSpread", "分价表*"},
      {"01", true, 3, "CGridTrendDetail", "成交明细*"},
      {"02", true, 4, "CGridSpread", "分价表*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_TRUE(ClickAt(terminal, "left", "quoterow " + std::to_string(c.row)));
    if (c.typed) {
      ASSERT_TRUE(terminal.Do(std::string("type ") + c.keys));
      ASSERT_TRUE(terminal.Do("key Return"));
    } else {
      ASSERT_TRUE(terminal.Do(std::string("key ") + c.keys));
    }
    const std::vector<std::string> detail = Words(terminal.Ask(std::string("await detailtable =") + c.table, "detailtable "));
    ASSERT_EQ(detail.size(), 5u) << terminal.Ask("page");
    EXPECT_GT(std::stoi(detail[2]), 0);
    EXPECT_EQ(detail[3], c.tab);
    const std::vector<std::string> page = ShownPageWords(terminal);
    ASSERT_GE(page.size(), 5u);
    EXPECT_EQ(page[1], "CViewDetail");
    EXPECT_EQ(page[4], codes[c.row].toStdString()) << "the focused row's instrument";
    // The detail page is a page of its own: the list's page tab brings the list back.
    ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 动态显示牌"));
    ASSERT_EQ(terminal.Ask("await pagetabsel =动态显示牌", "pagetabsel "), "pagetabsel 动态显示牌");
    ASSERT_EQ(ListShown(terminal, "await quotelist =1101").size(), 6u);
    const std::vector<std::string> back = ShownPageWords(terminal);
    ASSERT_GE(back.size(), 2u);
    ASSERT_EQ(back[1], "CViewReport");
  }
  // F10: the information page of the focused row's instrument.
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 1"));
  ASSERT_TRUE(terminal.Do("key F10"));
  const std::string page = terminal.Ask("await page =CViewInfo", "page ");
  EXPECT_EQ(page.rfind("page CViewInfo 80 96 " + codes[1].toStdString() + " ", 0), 0u) << page;
  // No key said that its page is not there.
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("暂不可用"), std::string::npos) << line;
  Quit(terminal);
}

// Chooses the column set of that name from the quote list's header menu ("name:fields").
void ChooseListColumnSet(e2e::TerminalProcess& terminal, const std::string& name) {
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
  const std::string sets = terminal.WaitForLine("popup ").value_or("");
  const std::size_t at = sets.find(name + ":");
  ASSERT_NE(at, std::string::npos) << sets;
  const std::size_t end = sets.find('|', at);
  ASSERT_TRUE(terminal.Do("pick " + sets.substr(at, end == std::string::npos ? std::string::npos : end - at)));
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
}

// The column set chosen on the Ａ股 list and the list sorted by a column go with the list's page:
// after a restart the page left at exit shows the list with the same columns, tab and order.
TEST_F(TerminalTest, TheQuoteListsColumnSetTabAndSortComeBackAfterARestart) {
  std::string chosen;
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
    ASSERT_EQ(ListShown(terminal, "await quotelist =1101").size(), 6u);
    const std::string before = terminal.Ask("await quotetitles =代码", "quotetitles ");
    ASSERT_NO_FATAL_FAILURE(ChooseListColumnSet(terminal, "基金"));
    chosen = terminal.Ask("quotetitles");
    for (e2e::Deadline patience; chosen == before && patience.Pending();) chosen = terminal.Ask("quotetitles");
    ASSERT_NE(chosen, before) << "the column set did not change the columns";
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetitle 涨跌幅%"));
    std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
    for (e2e::Deadline patience; (order.size() != 3 || order[1] != "涨跌幅%-") && patience.Pending();) order = Words(terminal.Ask("quoteorder"));
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(order[1], "涨跌幅%-");
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::vector<std::string> list = ListShown(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u) << terminal.Ask("quotelist");
  EXPECT_NE(list[4].find("Ａ股*"), std::string::npos) << list[4];
  std::string titles = terminal.Ask("quotetitles");
  for (e2e::Deadline patience; titles != chosen && patience.Pending();) titles = terminal.Ask("quotetitles");
  EXPECT_EQ(titles, chosen);
  std::vector<std::string> order = Words(terminal.Ask("quoteorder"));
  for (e2e::Deadline patience; (order.size() != 3 || order[1] != "涨跌幅%-") && patience.Pending();) order = Words(terminal.Ask("quoteorder"));
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1], "涨跌幅%-");
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("未能打开"), std::string::npos) << line;
  Quit(terminal);
}

// A page file of the HTML folder: a title and one line of text.
void WriteTestHtmlPage(const std::string& path, const std::string& title) {
  const std::string text = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" +
                           title + "</p></body></html>";
  ASSERT_TRUE(platform::WriteFileAtomically(path, text));
}

// An HTML tab of the user's tab file (item kind 800 with the page's file name) shows its page in the
// table's place, and the list's tab brings the table back.
TEST_F(TerminalTest, AnHtmlTabShowsItsPageInTheTablesPlace) {
  ASSERT_NO_FATAL_FAILURE(WriteTestHtmlPage(folder + "html/notice.htm", "公告页"));
  const std::string tabs = folder + "Setting/ReportTabUsr.ini";
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"指数", "82;100;1100"},
                                    {"Ａ股", "82;100;1101"},
                                    {"公告", "82;100;1101;;800;notice.htm"}}) {
    ASSERT_TRUE(platform::WriteProfileString(tabs, "1000", name, value));
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  std::vector<std::string> list = ListShown(terminal, "await quotelist =1100");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[4], "指数*|Ａ股|公告");
  EXPECT_EQ(terminal.Ask("reporthtml"), "reporthtml -");
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 公告"));
  EXPECT_EQ(terminal.Ask("await reporthtml =notice.htm", "reporthtml "), "reporthtml notice.htm shown:1 table:0");
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  list = ListShown(terminal, "await quotelist =1101");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(terminal.Ask("reporthtml"), "reporthtml -");
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("暂不可用"), std::string::npos) << line;
  Quit(terminal);
}

}  // namespace

namespace {

// The folder with the HTML home page of the main-menu page (its market data as it is).
class StripHtmlHomePageTest : public e2e::TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--html-menu"})) << error;
  }
};

// The main menu's link 工具条&28508&1 shows the left tree bar at its second page; a custom item of the
// quote list's tab strip (item kind 40000000: caption and command) shows its file of the HTML folder
// in the main-menu page.
TEST_F(StripHtmlHomePageTest, TheInformationTreeLinkOpensTheTreeBarAndTheStripsCustomItemItsPage) {
  ASSERT_NO_FATAL_FAILURE(WriteTestHtmlPage(folder + "html/notice.htm", "公告页"));
  const std::string tabs = folder + "Setting/ReportTabUsr.ini";
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"指数", "82;100;1100"},
                                    {"Ａ股", "82;100;1101"},
                                    {"公告", "82;100;1101;;40000000;公告页;page,notice.htm"}}) {
    ASSERT_TRUE(platform::WriteProfileString(tabs, "1000", name, value));
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(ListShown(terminal, "await quotelist =1100").size(), 6u);
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await htmlview =htmlview webmenu.htm ", "htmlview ").rfind("htmlview webmenu.htm ", 0), 0u);
  ASSERT_TRUE(ClickAt(terminal, "left", "htmllink 资讯树"));
  EXPECT_EQ(terminal.Ask("await infotree =shown:1", "infotree ").rfind("infotree shown:1 tab:选股 ", 0), 0u)
      << terminal.Ask("infotree");
  // Back on the list, the strip's custom item.
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 动态显示牌"));
  ASSERT_EQ(ListShown(terminal, "await quotelist =1100").size(), 6u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 公告页"));
  EXPECT_EQ(terminal.Ask("await htmlview =htmlview notice.htm ", "htmlview ").rfind("htmlview notice.htm ", 0), 0u)
      << terminal.Ask("htmlview");
  for (const std::string& line : terminal.Lines()) EXPECT_EQ(line.find("暂不可用"), std::string::npos) << line;
  Quit(terminal);
}

}  // namespace
