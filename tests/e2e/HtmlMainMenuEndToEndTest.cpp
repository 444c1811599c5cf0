// The terminal's own HTML pages reached as a user does: with the HTML home page in the program
// folder, "0" and Enter open 主菜单 on that page; a code typed over it opens its chart, but not
// while the page's text input has the focus. The status bar's hypertext area scrolls the news of
// "dynnews.ini" and shows the main indices in its index cell, refilled when the server pushes
// their quotes.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "tests/e2e/TerminalTest.h"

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
  static const std::regex kIndex(R"((\S+) (\d+\.\d\d)(▲|▼|)(\d+\.\d\d) (\d+\.\d亿))");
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

  // A code typed over the page reaches the keyboard entry: Enter opens its chart.
  const std::string chart = e2e::OpenInstrument(terminal, "600000");
  EXPECT_NE(chart.find(" 600000 "), std::string::npos) << chart;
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

  // The server pushes the indices' quotes after the login, with an amount of 1234.5 hundred
  // millions; the cell is filled when the page is there and again on the push.
  const std::string line = terminal.Ask("await statushtml =1234.5亿", "statushtml ");
  EXPECT_NE(line.find(kNews), std::string::npos) << line;
  EXPECT_NE(line.find("news:1 "), std::string::npos) << line;
  const std::vector<ShownIndex> indices = IndexCell(line);
  ASSERT_EQ(indices.size(), 2u) << line;
  for (const ShownIndex& index : indices) {
    EXPECT_EQ(index.amount, "1234.5亿") << line;
    // The pushed price stands 0.5 % above the previous close: a rise of a 200th of that close.
    EXPECT_EQ(index.arrow, "▲") << line;
    EXPECT_NEAR((index.price - index.change) / 200, index.change, 0.006) << line;
  }
  EXPECT_EQ(indices[0].name, "上证指数") << line;
  Quit(terminal);
}

}  // namespace
