// Beside the test quote server: the star field opened over the Ａ股 list, its 参数设置... dialog
// opened and closed, and Esc on the star field brings the list back. On the local store: a market
// chosen from 报价 → 分类报价 on an index's intraday page opened from the list (beside its side
// pane) brings the list back whole with that market's rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

TEST_F(TerminalTest, EscapeOnTheStarFieldOverTheListBringsTheListBack) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--push-ms", "200"}));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  ASSERT_NE(terminal.Ask("await starfield", "starfield "), "");
  // The axes' dialog from the star field's menu, closed with Esc.
  ASSERT_TRUE(terminal.Do("pick 参数设置..."));
  ASSERT_TRUE(ClickAt(terminal, "right", "view"));
  ASSERT_EQ(terminal.Ask("await window 选项", "window "), "window 选项 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("await window 选项 !1", "window "), "window 选项 0");
  ASSERT_NE(terminal.Ask("page").find("CCutStarField"), std::string::npos);
  // Esc on the star field: the list again, the Ａ股 market.
  ASSERT_TRUE(terminal.Do("key Escape"));
  const std::string list = terminal.Ask("await quotelist =1101", "quotelist ");
  EXPECT_EQ(list.rfind("quotelist 1101 ", 0), 0u) << list << " / " << terminal.Ask("page");
  EXPECT_EQ(terminal.Ask("page").find("CCutStarField"), std::string::npos);
  Quit(terminal);
}

// The road to the index's intraday page: the row 上证指数 of the tab 指数 opened with a double
// click, or a share's row opened and F3 (the leading index page).
TEST_F(TerminalTest, AMarketChosenOnAnIndexPageOpenedFromTheListShowsTheListWithItsRows) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 指数"));
  const std::string before = terminal.Ask("await quotelist =1100 3 3", "quotelist ");
  ASSERT_EQ(before.rfind("quotelist 1100 3 3 ", 0), 0u) << before;
  const std::string titles = terminal.Ask("quotetitles");
  struct Road {
    const char* name;
    std::vector<std::string> steps;  // "double ROW" a double click, "open CODE" a code typed, else input
  };
  const Road roads[] = {
      {"the index row", {"double quoterow 0"}},
      {"F3 on a share", {"open 600000", "key F3"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    for (const std::string& step : road.steps) {
      if (step.rfind("double ", 0) == 0) {
        ASSERT_TRUE(ClickAt(terminal, "double", step.substr(7)));
      } else if (step.rfind("open ", 0) == 0) {
        ASSERT_NE(e2e::OpenInstrument(terminal, step.substr(5)), "") << step;
      } else {
        ASSERT_TRUE(terminal.Do(step)) << step;
      }
    }
    ASSERT_NE(terminal.Ask("await page =CCutMajorIndexTrend", "page ").find("CCutMajorIndexTrend"), std::string::npos)
        << terminal.Ask("page");
    ASSERT_TRUE(e2e::Where(terminal, "side", true).has_value()) << "the index page stands beside its side pane";
    // Chosen at once, while the page still asks for its data.
    ASSERT_TRUE(terminal.Do("menu 报价>分类报价>上海指数"));
    const std::string page = terminal.Ask("await page =CViewReport 130", "page ");
    EXPECT_EQ(page, "page CViewReport 130 0  -");
    // The list shows whole in the page, the side pane gone, with its own columns and the rows of
    // the Shanghai indices.
    const std::string list = terminal.Ask("await quotelist =1100 3 3", "quotelist ");
    EXPECT_EQ(list.rfind("quotelist 1100 3 3 ", 0), 0u) << list;
    EXPECT_NE(list.find(",000001,上证指数,"), std::string::npos) << list;
    EXPECT_EQ(terminal.Ask("quotetitles"), titles);
    EXPECT_FALSE(e2e::Where(terminal, "side").has_value());
    EXPECT_TRUE(e2e::Where(terminal, "quoterow 2").has_value());
  }
  Quit(terminal);
}

}  // namespace
