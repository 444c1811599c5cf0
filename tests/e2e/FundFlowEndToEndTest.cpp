// The fund-flow unit and the featured-information page reached as a user does: a split page's unit
// (单元操作 → 右插入) with 插入内容 → Level2 → 锐进实时监控 or 锐进分类统计 shows its title with the
// current instrument and the empty chart until a linked K-line hands it a bar; 报价 → 特色资料浏览
// opens the featured-information page. Beside the test quote server, 插入内容 → 日线图 in the other
// unit shows the day bars of the instrument, and the fund-flow unit the net values of the bar under
// the chart's cursor (the last bar until the cursor moves) from the server's fund-flow feed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

void Pick(e2e::TerminalProcess& terminal, const std::string& item, const std::string& unit) {
  ASSERT_TRUE(terminal.Do("pick " + item));
  ASSERT_TRUE(ClickAt(terminal, "right", unit));
  ASSERT_EQ(terminal.WaitForLine("chose "), "chose " + item);
}

TEST_F(TerminalTest, FundFlowUnitsShowTheirTitleAndAnEmptyChartUntilABarComes) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  const struct {
    const char* item;
    const char* shown;
  } rows[] = {
      {"插入内容>Level2>锐进实时监控", "fundflow 118 锐进实时监控 [浦发银行] "},
      {"插入内容>Level2>锐进分类统计", "fundflow 119 锐进分类统计 [浦发银行] "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
    EXPECT_EQ(terminal.Ask("fundflow"), "fundflow none");
    ASSERT_NO_FATAL_FAILURE(Pick(terminal, "单元操作>右插入", "unit 0"));
    EXPECT_EQ(terminal.Ask("units"), "units 2");
    ASSERT_NO_FATAL_FAILURE(Pick(terminal, row.item, "unit 1"));
    const std::string shown = terminal.Ask("fundflow");
    EXPECT_EQ(shown.rfind(row.shown, 0), 0u) << shown;
    // No bar yet: four zero values on a scale of zeros.
    EXPECT_NE(shown.find("time=0 scale=0.00|0.00|0.00|0.00 values=0.00|0.00|0.00|0.00"), std::string::npos) << shown;
    ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  }
  Quit(terminal);
}

// The numbers after "name=" of a fund-flow report, split at "|".
std::vector<double> FundFlowNumbers(const std::string& shown, const std::string& name) {
  std::vector<double> numbers;
  const std::size_t at = shown.find(" " + name + "=");
  if (at == std::string::npos) return numbers;
  std::size_t start = at + name.size() + 2;
  const std::size_t end = shown.find(' ', start);
  const std::string field = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (std::size_t from = 0; from <= field.size();) {
    const std::size_t bar = field.find('|', from);
    numbers.push_back(std::strtod(field.substr(from, bar == std::string::npos ? std::string::npos : bar - from).c_str(), nullptr));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return numbers;
}

std::string FundFlowTime(const std::string& shown) {
  const std::size_t at = shown.find(" time=");
  if (at == std::string::npos) return {};
  return shown.substr(at + 6, shown.find(' ', at + 6) - at - 6);
}

TEST_F(TerminalTest, FundFlowUnitBesideADayChartShowsTheNetValuesOfItsCursorBar) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "单元操作>右插入", "unit 0"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "插入内容>Level2>锐进实时监控", "unit 1"));
  // The other unit: the day bars of the page's instrument, with their chart.
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "插入内容>日线图", "unit 0"));
  const std::string kline = terminal.Ask("await kline =600000", "kline ");
  EXPECT_EQ(kline.rfind("kline 600000 ", 0), 0u) << kline;
  EXPECT_NE(kline.find(" KLINE,"), std::string::npos) << kline;

  // The chart hands its last bar over once the server's fund-flow feed came with the bars.
  std::string shown = terminal.Ask("await fundflow !time=0", "fundflow ");
  ASSERT_EQ(shown.rfind("fundflow 118 锐进实时监控 [浦发银行] ", 0), 0u) << shown;
  const std::string last = FundFlowTime(shown);
  EXPECT_EQ(last.size(), 8u) << shown;
  const auto check = [](const std::string& report) {
    const std::vector<double> values = FundFlowNumbers(report, "values");
    const std::vector<double> scale = FundFlowNumbers(report, "scale");
    ASSERT_EQ(values.size(), 4u) << report;
    ASSERT_EQ(scale.size(), 4u) << report;
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](double v) { return v != 0; })) << report;
    // The net shares of the four classes add up to nothing: so do their values (to their rounding).
    double sum = 0;
    for (double v : values) sum += v;
    EXPECT_NEAR(sum, 0, 0.03) << report;
    // The scale runs from the largest value (or 0) down to the smallest (or 0).
    EXPECT_NEAR(scale[0], std::max(0.0, *std::max_element(values.begin(), values.end())), 0.006) << report;
    EXPECT_GE(scale[0], scale[1]) << report;
    EXPECT_GE(scale[2], scale[3]) << report;
  };
  check(shown);

  // A click on the chart shows its cursor; Left moves it a bar back, and the fund-flow unit follows.
  const std::optional<e2e::Point> chart = e2e::Where(terminal, "unit 0", true);
  ASSERT_TRUE(chart.has_value());
  ASSERT_TRUE(terminal.Do("click left " + chart->Text()));
  ASSERT_TRUE(terminal.Do("key Left"));
  ASSERT_TRUE(terminal.Do("key Left"));
  shown = terminal.Ask("await fundflow !time=" + last, "fundflow ");
  const std::string earlier = FundFlowTime(shown);
  EXPECT_EQ(earlier.size(), 8u) << shown;
  EXPECT_LT(earlier, last) << shown;
  check(shown);
  Quit(terminal);
}

// A split page's units take the instrument the user typed last, also where no list row was opened
// for it: 600000 typed on the Ａ股 list after another instrument had been opened from it (the list
// only moves to the row), and 600000 typed on the day chart of another instrument opened from the
// list (the chart's page turns to 600000 itself). Neither the instrument opened before nor the
// menu entries' own code shows in the units.
TEST_F(TerminalTest, FundFlowUnitsTakeTheInstrumentTypedOnTheListOrOnTheChartOpenedFromIt) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  ASSERT_NE(OpenInstrument(terminal, "600004"), "");
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")), "130 0 600000 -");
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "单元操作>右插入", "unit 0"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "插入内容>Level2>锐进实时监控", "unit 1"));
  const std::string fromList = terminal.Ask("fundflow");
  EXPECT_EQ(fromList.rfind("fundflow 118 锐进实时监控 [浦发银行] ", 0), 0u) << fromList;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  ASSERT_NE(OpenInstrument(terminal, "600004"), "");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 6 600004 ", 0), 0u);
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string page = terminal.Ask("page");
  ASSERT_EQ(e2e::PageKind(page).rfind("105 6 600000 ", 0), 0u) << page;
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "单元操作>右插入", "unit 0"));
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "插入内容>Level2>锐进实时监控", "unit 1"));
  const std::string fromChart = terminal.Ask("fundflow");
  EXPECT_EQ(fromChart.rfind("fundflow 118 锐进实时监控 [浦发银行] ", 0), 0u) << fromChart;
  ASSERT_NO_FATAL_FAILURE(Pick(terminal, "插入内容>日线图", "unit 0"));
  const std::string kline = terminal.Ask("await kline =600000", "kline ");
  EXPECT_EQ(kline.rfind("kline 600000 ", 0), 0u) << kline;
  const std::string shown = terminal.Ask("await fundflow !time=0", "fundflow ");
  EXPECT_EQ(shown.rfind("fundflow 118 锐进实时监控 [浦发银行] ", 0), 0u) << shown;
  EXPECT_EQ(FundFlowTime(shown).size(), 8u) << shown;
  Quit(terminal);
}

TEST_F(TerminalTest, FeaturedInformationPageOpensFromTheQuoteMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 报价>特色资料浏览"));
  const std::string page = terminal.Ask("await page =CViewSpecial", "page ");
  EXPECT_NE(page.find("CViewSpecial"), std::string::npos) << page;
  // Closed again without a news library: nothing is left behind.
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  EXPECT_EQ(terminal.Ask("await page !CViewSpecial", "page ").find("CViewSpecial"), std::string::npos);
  Quit(terminal);
}

}  // namespace
