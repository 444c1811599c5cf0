// Items dragged onto the intraday page the way a user drags them: a formula from the formula lists
// (工具 → 公式管理) becomes the indicator of the page's volume pane, and a row of a quote list
// dragged out of its table onto the intraday chart beside it lays the row's instrument over the
// trend.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::Point;
using e2e::TerminalTest;
using e2e::Where;
using e2e::Words;

// A press at `from`, two moves and the release at `to`: the drag a user makes with the mouse.
void DragFromTo(e2e::TerminalProcess& terminal, const Point& from, const Point& to) {
  ASSERT_TRUE(terminal.Do("press " + from.Text()));
  ASSERT_TRUE(terminal.Do("move " + Point{from.x + 10, from.y + 10}.Text()));
  ASSERT_TRUE(terminal.Do("move " + to.Text()));
  ASSERT_TRUE(terminal.Do("release " + to.Text()));
}

// The formula's row in the formula lists, dragged onto the price line of the page's fifth minute
// (the left end of the chart, beside the formula window over the middle of the page).
TEST_F(TerminalTest, AFormulaDraggedFromTheFormulaListsBecomesTheIntradayPagesIndicator) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const std::string page = terminal.Ask("page");
  ASSERT_NE(page.find(" 600000 CCutStockTrend"), std::string::npos) << page;
  const std::string before = terminal.Ask("trendformulas");
  EXPECT_EQ(before.find("KDJ"), std::string::npos) << before;
  const std::optional<Point> target = Where(terminal, "trendpoint 5", true);
  ASSERT_TRUE(target.has_value());
  ASSERT_TRUE(terminal.Do("menu 工具>公式管理"));
  ASSERT_EQ(terminal.Ask("await window 公式管理", "window 公式管理"), "window 公式管理 1");
  ASSERT_TRUE(terminal.Do("type KDJ"));
  const std::optional<Point> row = Where(terminal, "formula KDJ", true);
  ASSERT_TRUE(row.has_value());
  ASSERT_NO_FATAL_FAILURE(DragFromTo(terminal, *row, *target));
  ASSERT_TRUE(terminal.Do("key Escape"));
  // The volume pane (the second) shows KDJ; the page is still the intraday page of 600000.
  const std::vector<std::string> after = Words(terminal.Ask("trendformulas"));
  ASSERT_EQ(after.size(), 2u);
  const std::string panes = "," + after[1] + ",";
  EXPECT_NE(panes.find(",KDJ,"), std::string::npos) << after[1];
  EXPECT_EQ(Words(terminal.Ask("trend")).at(1), "600000");
  Quit(terminal);
}

// A split page (系统 → 拆分页面) with the Shanghai and Shenzhen quote list in one unit and the
// intraday chart of the list's first share in the unit inserted beside it (单元操作 → 右插入,
// 插入内容 → 走势图): the list's second row pressed and dragged out of the table onto the chart is
// laid over the chart's trend, and the chart keeps its own instrument.
TEST_F(TerminalTest, AQuoteListRowDraggedOntoTheIntradayChartIsOverlaid) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_EQ(terminal.Ask("units"), "units 1");
  const auto unitMenu = [&terminal](const std::string& item, int unit) {
    ASSERT_TRUE(terminal.Do("pick " + item));
    ASSERT_TRUE(ClickAt(terminal, "right", "unit " + std::to_string(unit)));
    ASSERT_EQ(terminal.WaitForLine("chose "), "chose " + item);
  };
  ASSERT_NO_FATAL_FAILURE(unitMenu("单元操作>右插入", 0));
  ASSERT_EQ(terminal.Ask("units"), "units 2");
  ASSERT_NO_FATAL_FAILURE(unitMenu("插入内容>行情报价表>沪深报价", 0));
  const std::vector<std::string> list = Words(terminal.Ask("await quotelist", "quotelist "));
  ASSERT_GE(list.size(), 6u);
  // The first row opened (a double click) and the list back (Esc): its share is the current one,
  // which the chart inserted next shows.
  ASSERT_TRUE(ClickAt(terminal, "double", "quoterow 0"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  const std::optional<Point> second = Where(terminal, "quoterow 1", true);
  ASSERT_TRUE(second.has_value());
  ASSERT_NO_FATAL_FAILURE(unitMenu("插入内容>走势图", 1));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 1"));
  std::vector<std::string> trend = Words(terminal.Ask("await trend", "trend "));
  ASSERT_GE(trend.size(), 6u) << terminal.Ask("page") << " list: " << list[1] << " " << list[5];
  const std::string shown = trend[1];
  EXPECT_NE(("," + list[5] + ",").find("," + shown + ","), std::string::npos) << "the first row's share: " << list[5];
  EXPECT_EQ(trend[5], "-");
  const std::optional<Point> chart = Where(terminal, "trendpoint 60", true);
  ASSERT_TRUE(chart.has_value());
  ASSERT_NO_FATAL_FAILURE(DragFromTo(terminal, *second, *chart));
  // The overlay is made when the row is let go; its minutes follow with the page's next request.
  trend = Words(terminal.Ask("trend"));
  ASSERT_GE(trend.size(), 6u);
  EXPECT_EQ(trend[1], shown) << "the chart keeps its own instrument";
  EXPECT_NE(trend[5], "-") << "the dragged row is overlaid";
  EXPECT_NE(trend[5], shown);
  Quit(terminal);
}

}  // namespace
