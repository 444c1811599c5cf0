// Commands reached the way a user reaches them: the K-line page's own menu (the menu key) for its
// zoom, shift and data items, and Alt with a page key, which runs the page's key as the key alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::PageKind;
using e2e::TerminalTest;
using e2e::Words;

// "klinenav zoom depth cursor start end count" as numbers.
std::vector<int> Navigation(e2e::TerminalProcess& terminal) {
  std::vector<int> numbers;
  for (const std::string& word : Words(terminal.Ask("klinenav"))) {
    if (word != "klinenav") numbers.push_back(std::stoi(word));
  }
  return numbers;
}

// The navigation once its number at `index` differs from `before`'s: the command chosen from a menu
// runs when the menu has closed, after the probe reported the choice. Asked again a bounded number
// of times (each a round trip to the terminal); the last answer when it never changes.
std::vector<int> NavigationChanged(e2e::TerminalProcess& terminal, const std::vector<int>& before, std::size_t index) {
  std::vector<int> now = Navigation(terminal);
  for (e2e::Deadline patience; now.size() > index && before.size() > index && now[index] == before[index] && patience.Pending();) {
    now = Navigation(terminal);
  }
  return now;
}

// The K-line page's menu (the menu key): 左移 and 右移 move the bars in view by a
// quarter screen, 放大 and 缩小 step the zoom, 修改数据 says that its window is not there yet.
TEST_F(TerminalTest, TheKLinePageMenuShiftsZoomsAndNamesItsDataWindow) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const auto choose = [&](const std::string& item) {
    ASSERT_TRUE(terminal.Do("pick " + item));
    ASSERT_TRUE(terminal.Do("key Menu"));
    EXPECT_EQ(terminal.WaitForLine("chose "), "chose " + item);
  };
  // The store's answer to the page's request merges its bars and puts the bars in view back at the
  // end: the shifts come after it.
  for (e2e::Deadline patience;;) {
    const std::vector<std::string> live = Words(terminal.Ask("klinelive"));
    ASSERT_EQ(live.size(), 5u);
    if (std::stoi(live[4]) > 0) break;
    ASSERT_TRUE(patience.Pending()) << "the store never answered the page's request";
  }
  const std::vector<int> first = Navigation(terminal);
  ASSERT_EQ(first.size(), 6u);
  ASSERT_NO_FATAL_FAILURE(choose("左移"));
  const std::vector<int> left = NavigationChanged(terminal, first, 3);
  ASSERT_EQ(left.size(), 6u);
  EXPECT_LT(left[3], first[3]);
  ASSERT_NO_FATAL_FAILURE(choose("右移"));
  const std::vector<int> right = NavigationChanged(terminal, left, 3);
  EXPECT_GT(right[3], left[3]);
  ASSERT_NO_FATAL_FAILURE(choose("放大"));
  const std::vector<int> larger = NavigationChanged(terminal, right, 0);
  EXPECT_NE(larger[0], right[0]);
  ASSERT_NO_FATAL_FAILURE(choose("缩小"));
  EXPECT_NE(NavigationChanged(terminal, larger, 0)[0], larger[0]);
  // 修改数据 opens the bar editor of the page's bars.
  ASSERT_NO_FATAL_FAILURE(choose("修改数据"));
  const std::string editor = "数据维护 （鼠标双击后面选中指定日期K线）";
  EXPECT_EQ(terminal.Ask("await window " + editor, "window "), "window " + editor + " 1");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 2"));
  Quit(terminal);
}

// Alt+F8 on the K-line page steps to the next period as F8 does; Alt alone leaves the page as it is.
TEST_F(TerminalTest, AltWithAPageKeyRunsThePageKey) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u);
  ASSERT_TRUE(terminal.Do("key alt+F8"));
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("105 7 600000", 0), 0u) << terminal.Ask("page");
  ASSERT_TRUE(terminal.Do("key alt+F7"));
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u) << terminal.Ask("page");
  Quit(terminal);
}

}  // namespace

namespace {

// The side pane of the page as the state report gives it: "shown", "hidden" or "-" (none).
std::string Side(e2e::TerminalProcess& terminal) {
  const std::string state = terminal.Ask("state");
  const std::size_t at = state.find(" side ");
  if (at == std::string::npos) return state;
  const std::size_t from = at + 6;
  return state.substr(from, state.find(' ', from) - from);
}

// The right information bar's item of the 分析 menu, by the text it shows now.
std::string RightBarItem(e2e::TerminalProcess& terminal) {
  const std::string items = terminal.Ask("menuitems 分析");
  for (const char* text : {"隐藏右边信息栏", "显示右边信息栏", "隐藏/显示右边信息栏"}) {
    if (items.find(std::string("|") + text) != std::string::npos) return std::string("menu 分析>") + text;
  }
  ADD_FAILURE() << items;
  return "";
}

// 分析 → 隐藏右边信息栏 hides the right information bar of the intraday page of a stock and of the
// index page (F3); the item then offers to show it again, and does.
TEST_F(TerminalTest, TheRightInformationBarHidesAndShowsOnStockAndIndexPages) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  for (const char* open : {"stock", "F3"}) {
    if (std::string(open) == "stock") {
      ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
    } else {
      ASSERT_TRUE(terminal.Do("key F3"));
    }
    EXPECT_EQ(Side(terminal), "shown") << open;
    ASSERT_TRUE(terminal.Do(RightBarItem(terminal)));
    EXPECT_EQ(Side(terminal), "hidden") << open;
    ASSERT_TRUE(terminal.Do(RightBarItem(terminal)));
    EXPECT_EQ(Side(terminal), "shown") << open;
  }
  Quit(terminal);
}

// F3 after a stock's K-line page showed the index page with the stock's name and "—" in its side
// panel: the index panel took the stock over, and nothing told it of the index. The side panel
// shows the index the page shows.
TEST_F(TerminalTest, TheIndexPageAfterAStocksPagesShowsTheIndexInItsSidePanel) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_TRUE(terminal.Do("key F3"));
  const std::vector<std::string> page = Words(terminal.Ask("page"));
  ASSERT_GE(page.size(), 6u);
  EXPECT_EQ(page[5], "CCutMajorIndexTrend");
  // "pvlink CHART … linked CViewRight panel PANEL": the chart's and the panel's instruments.
  const std::vector<std::string> link = Words(terminal.Ask("await pvlink", "pvlink "));
  ASSERT_EQ(link.size(), 10u);
  EXPECT_EQ(link[1], "1100:" + page[4]);
  EXPECT_EQ(link[9], link[1]);
  Quit(terminal);
}

}  // namespace

namespace {

// 单元操作 → 点击联动 of a unit's menu turns the unit's click linkage on, marked in the menu after,
// and off again.
TEST_F(TerminalTest, TheUnitMenuTurnsClickLinkageOnAndOff) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_EQ(terminal.Ask("units"), "units 1");
  for (const char* before : {"|点击联动|", "|点击联动*|"}) {
    ASSERT_TRUE(terminal.Do("pick 单元操作>点击联动"));
    ASSERT_TRUE(e2e::ClickAt(terminal, "right", "unit 0"));
    const std::string popup = terminal.WaitForLine("popup ").value_or("");
    EXPECT_NE(popup.find(before), std::string::npos) << popup;
    EXPECT_EQ(terminal.WaitForLine("chose "), "chose 单元操作>点击联动");
  }
  Quit(terminal);
}

// A code typed on a new split page whose unit shows nothing yet opens the instrument's default page
// (its intraday chart) instead of being dropped.
TEST_F(TerminalTest, ACodeTypedOnAnEmptySplitPageOpensTheDefaultPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_EQ(terminal.Ask("units"), "units 1");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string page = terminal.Ask("page");
  EXPECT_EQ(page.rfind("page CViewQuote 96 48 600000 ", 0), 0u) << page;
  Quit(terminal);
}

}  // namespace
