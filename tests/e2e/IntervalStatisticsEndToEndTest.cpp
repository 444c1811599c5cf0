// The interval statistics as a user reaches them: the right button's 区间统计 on 600000's intraday
// page shows the day's ticks of the interval (minutes, prices, 内盘 and 外盘, big orders and their
// list); Enter and Esc leave it open, 关闭 closes it. On the day K-line page 阶段统计 of the page's menu
// sums up the bars on screen, and its 阶段排序 leads on to the phase-sort dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::ControlText;
using e2e::TerminalTest;
using e2e::Where;

// The title of the shown window that holds the text.
std::string WindowWith(e2e::TerminalProcess& terminal, const std::string& text) {
  const std::string line = terminal.Ask("await windows =" + text, "windows ");
  std::string title;
  for (const char c : line.substr(8) + "|") {
    if (c != '|') {
      title += c;
      continue;
    }
    if (title.find(text) != std::string::npos) return title;
    title.clear();
  }
  return "";
}


TEST_F(TerminalTest, IntervalStatisticsOfTheIntradayTicksFromThePageMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::optional<e2e::Point> view = Where(terminal, "view", true);
  ASSERT_TRUE(view.has_value());
  ASSERT_TRUE(terminal.Do("pick 区间统计"));
  ASSERT_TRUE(terminal.Do("click right " + view->Text()));
  const std::string title = WindowWith(terminal, "区间统计");
  ASSERT_NE(title, "") << terminal.StandardError();
  EXPECT_EQ(title.substr(title.size() - std::string(" 区间统计").size()), " 区间统计");
  const std::string report = terminal.Ask("await dialog " + title + " =个|21043:", "dialog ");
  // The whole day: 241 minutes from 09:30 to 15:00 and every tick of it.
  EXPECT_EQ(ControlText(report, 21042), "241个") << report;
  EXPECT_EQ(ControlText(report, 21040).substr(5), " 09:30") << report;
  EXPECT_EQ(ControlText(report, 21041).substr(5), " 15:00") << report;
  const int ticks = std::stoi(ControlText(report, 21053));
  EXPECT_GT(ticks, 0) << report;
  for (int id : {21043, 21044, 21045, 21046, 21047}) {
    EXPECT_NE(ControlText(report, id).find('.'), std::string::npos) << id << " in " << report;
  }
  EXPECT_NE(ControlText(report, 21049).find("%)"), std::string::npos) << report;
  EXPECT_NE(ControlText(report, 21051), "") << report;
  EXPECT_NE(ControlText(report, 21052), "") << report;
  EXPECT_NE(ControlText(report, 21055).find("个]"), std::string::npos) << report;
  EXPECT_EQ(ControlText(report, 10423), "500") << report;
  // Enter and Esc leave it open; 大单成交 shows the list; 关闭 closes it.
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("window " + title), "window " + title + " 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("await window " + title + " !1", "window "), "window " + title + " 0");
  Quit(terminal);
}

// The page's own menu from a right press on the menu bar opens while the button is down and the
// item's window runs before the press is done: 阶段统计 and 区间统计 of the intraday and of the
// K-line page each show the statistics, and a click on their 关闭 closes them.
TEST_F(TerminalTest, TheStatisticsOfTheMenuBarsPageMenuCloseByAClickOnClose) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  struct Case {
    const char* page;
    const char* item;
  };
  const Case cases[] = {{"CCutStockTrend", "阶段统计"}, {"CCutStockTrend", "区间统计"},
                        {"CCutTechAnalysis", "阶段统计"}, {"CCutTechAnalysis", "区间统计"}};
  for (const Case& c : cases) {
    if (terminal.Ask("page").find(c.page) == std::string::npos) ASSERT_TRUE(terminal.Do("key F5"));
    ASSERT_NE(terminal.Ask(std::string("await page =") + c.page, "page ").find(c.page), std::string::npos) << c.item;
    ASSERT_TRUE(terminal.Do(std::string("pick ") + c.item));
    ASSERT_TRUE(ClickAt(terminal, "right", "menubar"));
    ASSERT_EQ(terminal.WaitForLine("chose ").value_or(""), std::string("chose ") + c.item) << c.page;
    const std::string title = WindowWith(terminal, "区间统计");
    ASSERT_NE(title, "") << c.page << " " << c.item;
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    EXPECT_EQ(terminal.Ask("await window " + title + " !1", "window "), "window " + title + " 0") << c.page << " " << c.item;
  }
  Quit(terminal);
}

TEST_F(TerminalTest, PhaseStatisticsOfTheDayBarsLeadToThePhaseSort) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_TRUE(Where(terminal, "bar 0", true).has_value());
  // The menu key opens the page's own menu (the K-line's panes have menus of their own).
  ASSERT_TRUE(terminal.Do("pick 阶段统计"));
  ASSERT_TRUE(terminal.Do("key Menu"));
  const std::string title = WindowWith(terminal, "区间统计");
  ASSERT_NE(title, "") << terminal.StandardError();
  const std::string report = terminal.Ask("await dialog " + title + " =个", "dialog ");
  // The bars on screen: their count, prices and sums.
  const std::string count = ControlText(report, 10359);
  ASSERT_GT(count.size(), std::string("个").size()) << report;
  EXPECT_GT(std::stoi(count), 0) << report;
  for (int id : {21040, 21041, 21042, 21043}) {
    EXPECT_NE(ControlText(report, id).find('.'), std::string::npos) << id << " in " << report;
  }
  EXPECT_NE(ControlText(report, 21047).find("%)"), std::string::npos) << report;
  EXPECT_NE(ControlText(report, 21044), "") << report;
  // 阶段排序 closes the statistics and opens the phase sort with their dates.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
  const std::string sort = terminal.Ask("await dialog 阶段排序 =1364:", "dialog ");
  EXPECT_NE(sort.find("1336:涨跌幅度*"), std::string::npos) << sort;
  EXPECT_NE(sort.find("10300:精确除权*"), std::string::npos) << sort;
  EXPECT_EQ(terminal.Ask("window " + title), "window " + title + " 0");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  EXPECT_EQ(terminal.Ask("await window 阶段排序 !1", "window "), "window 阶段排序 0");
  Quit(terminal);
}

}  // namespace
