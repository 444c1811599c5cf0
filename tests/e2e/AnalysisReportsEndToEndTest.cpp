// The analysis reports as a user reaches them from the 分析 menu on the sample store: the strength
// report computes over 上海Ａ股 and 深圳Ａ股 and sorts by its last column; the interval report's
// sub-kinds lay their sort column first, the second without computing again; the title's menu
// sorts by a column; the indicator ranking asks for an indicator first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// "analysisreport CLASS STATE ROWS FIRST SORT RANGE TOP" once the report of the class is idle
// with rows.
std::vector<std::string> AwaitReport(e2e::TerminalProcess& terminal, const std::string& className) {
  return Words(terminal.Ask("await analysisreport =" + className, "analysisreport "));
}

std::vector<std::string> Cells(const std::string& joined) {
  std::vector<std::string> cells;
  std::string cell;
  for (const char c : joined + ",") {
    if (c == ',') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells;
}

// The computed cells with a value (after the four fixed columns).
int Computed(const std::vector<std::string>& cells) {
  int filled = 0;
  for (std::size_t i = 4; i < cells.size(); ++i) filled += cells[i] != "~" ? 1 : 0;
  return filled;
}

// Beside the test quote server, whose trading day (2025-01-02) follows the New Year holiday: the
// weekday before it has no bar, and the report ends on the last day of the stored history (the
// day before the holiday), with its values; the Shanghai B shares chosen from the menu the same.
TEST_F(TerminalTest, TheStrengthReportOnTheDayAfterAHolidayComputesOverTheBarsBeforeIt) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(terminal.Ask("await marketdate 000001 =20250102", "marketdate ").find(" 20250102 "), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
  std::vector<std::string> report = Words(terminal.Ask("await analysisreport =CGridIntensityReport idle", "analysisreport "));
  ASSERT_EQ(report.size(), 8u) << terminal.StandardError();
  EXPECT_GT(Computed(Cells(report[7])), 10) << report[7];
  const std::vector<std::string> bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_EQ(bar.size(), 7u);
  EXPECT_EQ(bar[5], "时间：2024年12月31日");
  ASSERT_TRUE(terminal.Do("menu 报价>分类报价>上海Ｂ股"));
  for (e2e::Deadline patience; patience.Pending();) {
    report = Words(terminal.Ask("await analysisreport =股票:上海Ｂ股", "analysisreport "));
    if (report.size() == 8 && report[2] == "idle" && report[6] == "股票:上海Ｂ股") break;
  }
  ASSERT_EQ(report.size(), 8u);
  EXPECT_EQ(report[6], "股票:上海Ｂ股");
  EXPECT_NE(report[7].find(",900"), std::string::npos) << report[7];
  EXPECT_GT(Computed(Cells(report[7])), 10) << report[7];
  Quit(terminal);
}

TEST_F(TerminalTest, StrengthAndIntervalReportsFromTheAnalysisMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));

  ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
  const std::vector<std::string> strength = AwaitReport(terminal, "CGridIntensityReport");
  ASSERT_EQ(strength.size(), 8u) << terminal.StandardError();
  EXPECT_GT(std::stoi(strength[3]), 0);
  EXPECT_EQ(strength[4], "3日强度(%)");
  // A finished run is sorted descending by its last column.
  EXPECT_EQ(strength[5], "60日换手(%)-");
  // The range: the A shares of both markets, each by its market's own name.
  EXPECT_EQ(strength[6], "股票:上海Ａ股,深圳Ａ股");
  // The top row: a code, a name and computed cells.
  const std::vector<std::string> top = Cells(strength[7]);
  ASSERT_GT(top.size(), 8u) << strength[7];
  EXPECT_GT(Computed(top), 10) << strength[7];
  // The page's title bar, uncovered, names the report, its range and its day.
  std::vector<std::string> bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_EQ(bar.size(), 7u) << terminal.StandardError();
  EXPECT_EQ(bar[1], "1") << "the title bar is covered or hidden";
  EXPECT_EQ(bar[3], "强弱报表分析");
  EXPECT_EQ(bar[4], strength[6]);
  EXPECT_EQ(bar[5].rfind("时间：", 0), 0u) << bar[5];

  ASSERT_TRUE(terminal.Do("menu 分析>区间分析-涨跌幅度"));
  const std::vector<std::string> change = AwaitReport(terminal, "CGridPhaseReport");
  ASSERT_EQ(change.size(), 8u);
  EXPECT_EQ(change[4], "涨跌(%)");
  const std::string rows = change[3];
  EXPECT_GT(std::stoi(rows), 0);
  // Every interval column but 市场比例 has a value for the top row; the dates keep eight digits.
  const std::vector<std::string> interval = Cells(change[7]);
  ASSERT_EQ(interval.size(), 18u) << change[7];
  EXPECT_GE(Computed(interval), 12) << change[7];
  EXPECT_EQ(interval[17].size(), 8u) << change[7];
  // The interval report's title bar gives its first and last day.
  bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_EQ(bar.size(), 7u);
  EXPECT_EQ(bar[1], "1");
  EXPECT_EQ(bar[3], "区间分析-涨跌幅度");
  EXPECT_EQ(bar[5].rfind("时间：从", 0), 0u) << bar[5];
  EXPECT_NE(bar[5].find("_到_"), std::string::npos) << bar[5];

  // The turnover ranking re-lays the same rows out, turnover first, without a new run.
  ASSERT_TRUE(terminal.Do("menu 分析>区间分析-换手率排名"));
  const std::vector<std::string> turnover = Words(terminal.Ask("analysisreport", "analysisreport "));
  ASSERT_EQ(turnover.size(), 8u);
  EXPECT_EQ(turnover[2], "idle");
  EXPECT_EQ(turnover[3], rows);
  EXPECT_EQ(turnover[4], "换手(%)");

  // The title's menu sorts by the column under the click.
  ASSERT_TRUE(terminal.Do("pick 升序排列"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 开盘价"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 升序排列");
  const std::vector<std::string> sorted = Words(terminal.Ask("analysisreport", "analysisreport "));
  ASSERT_EQ(sorted.size(), 8u);
  EXPECT_EQ(sorted[5], "开盘价+");
  Quit(terminal);
}

// A row's chart opened from the interval report's context menu and left again by Esc brings the
// report's page back empty; an interval sub-kind chosen from the 分析 menu then computes the report
// anew instead of re-laying out its missing rows.
TEST_F(TerminalTest, TheIntervalReportBackFromARowsChartComputesAgainFromTheMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>区间分析-涨跌幅度"));
  ASSERT_EQ(AwaitReport(terminal, "CGridPhaseReport").size(), 8u) << terminal.StandardError();
  ASSERT_TRUE(terminal.Do("pick 技术分析"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  ASSERT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 技术分析");
  ASSERT_NE(terminal.Ask("await page =CCutTechAnalysis", "page ").find("CCutTechAnalysis"), std::string::npos);
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_NE(terminal.Ask("await page =CViewReportAnalysis", "page ").find("CViewReportAnalysis"), std::string::npos);
  ASSERT_TRUE(terminal.Do("menu 分析>区间分析-换手率排名"));
  const std::vector<std::string> turnover = AwaitReport(terminal, "CGridPhaseReport");
  ASSERT_EQ(turnover.size(), 8u) << terminal.Ask("analysisreport");
  EXPECT_GT(std::stoi(turnover[3]), 0);
  EXPECT_EQ(turnover[4], "换手(%)");
  EXPECT_NE(turnover[7], "-");
  Quit(terminal);
}

TEST_F(TerminalTest, IndicatorRankingAsksForAnIndicatorFirst) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>指标排列报表"));
  EXPECT_EQ(terminal.WaitForLine("box 请先").value_or(""), "box 请先选择分析指标！");
  const std::vector<std::string> report = Words(terminal.Ask("analysisreport", "analysisreport "));
  ASSERT_EQ(report.size(), 8u);
  EXPECT_EQ(report[1], "CGridTechSortResult");
  EXPECT_EQ(report[2], "idle");
  EXPECT_EQ(report[3], "0");
  Quit(terminal);
}

}  // namespace

namespace {

// 报价 → 分类报价 → Ｂ股 on the strength report: the report computes again over the B shares, and
// the page stays the strength report's page (kind 135).
TEST_F(TerminalTest, AMarketChosenOnTheStrengthReportBecomesItsRange) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
  const std::vector<std::string> shares = AwaitReport(terminal, "CGridIntensityReport");
  ASSERT_EQ(shares.size(), 8u);
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("135 ", 0), 0u) << terminal.Ask("page");
  ASSERT_TRUE(terminal.Do("menu 报价>分类报价>上海Ｂ股"));
  std::vector<std::string> b;
  for (int round = 0; round < 8; ++round) {
    b = Words(terminal.Ask("await analysisreport =股票:上海Ｂ股", "analysisreport "));
    if (b.size() == 8 && b[2] == "idle" && b[6] == "股票:上海Ｂ股") break;
  }
  ASSERT_EQ(b.size(), 8u) << terminal.StandardError();
  EXPECT_EQ(b[6], "股票:上海Ｂ股");
  EXPECT_GT(std::stoi(b[3]), 0);
  EXPECT_LT(std::stoi(b[3]), std::stoi(shares[3])) << "the sample holds fewer B shares than A shares";
  // The top row is a Shanghai B share (900xxx).
  EXPECT_NE(b[7].find(",900"), std::string::npos) << b[7];
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("135 ", 0), 0u) << terminal.Ask("page");
  Quit(terminal);
}

}  // namespace

namespace {

int HistoryReminders(const e2e::TerminalProcess& terminal) {
  int shown = 0;
  for (const std::string& line : terminal.Lines()) {
    shown += line.rfind("box 为保证计算结果的正确，请确保历史数据的完整。", 0) == 0 ? 1 : 0;
  }
  return shown;
}

// The reports over the stored history remind the user first that the history must be complete;
// a ticked 下次不再提示! silences the reminder of that report, also after a restart, and leaves
// the others' reminders.
TEST_F(TerminalTest, TheHistoryReminderOfAReportKeepsItsDoNotRemindChoice) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_TRUE(terminal.Do("menu 分析>区间分析-涨跌幅度"));
    ASSERT_TRUE(terminal.WaitForLine("box 为保证计算结果的正确").has_value());
    ASSERT_EQ(AwaitReport(terminal, "CGridPhaseReport").size(), 8u);
    EXPECT_EQ(HistoryReminders(terminal), 1);

    ASSERT_TRUE(terminal.Do("box 1 checked"));
    ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
    ASSERT_TRUE(terminal.WaitForLine("box 为保证计算结果的正确").has_value());
    ASSERT_EQ(AwaitReport(terminal, "CGridIntensityReport").size(), 8u);
    EXPECT_EQ(HistoryReminders(terminal), 2);
    // The strength report again: it computes without the reminder.
    ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
    const std::vector<std::string> again = AwaitReport(terminal, "CGridIntensityReport");
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(HistoryReminders(terminal), 2);
    // The interval report's reminder stays.
    ASSERT_TRUE(terminal.Do("menu 分析>区间分析-涨跌幅度"));
    ASSERT_TRUE(terminal.WaitForLine("box 为保证计算结果的正确").has_value());
    EXPECT_EQ(HistoryReminders(terminal), 3);
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
  ASSERT_EQ(AwaitReport(terminal, "CGridIntensityReport").size(), 8u);
  EXPECT_EQ(HistoryReminders(terminal), 0) << "the choice is kept in the profile";
  Quit(terminal);
}

}  // namespace
