// Comparing linked instruments as the user does: 功能 → 套利分析 asks for two contracts and shows
// the formula "TLFX" on the arbitrage page; 报价 → 分类报价 → HA股价差比较 lists the A/H pairs of
// "HACompare.txt" with the server's prices and their differences; 功能 → 联动分析 lists the A, B
// and H shares of "UniteAnalyseStock.ini".

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

bool LinkedReportHolds(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The rows of a list report ("listrowsof <id> <title> <count> row|row"), each split at ":".
std::vector<std::vector<std::string>> LinkedRows(const std::string& report, const std::string& head) {
  std::vector<std::vector<std::string>> rows;
  if (report.rfind(head, 0) != 0) return rows;
  std::string rest = report.substr(head.size());
  const std::size_t blank = rest.find(' ');
  if (blank == std::string::npos) return rows;
  rest = rest.substr(blank + 1);
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = rest.find('|', start);
    const std::string row = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (true) {
      const std::size_t colon = row.find(':', at);
      cells.push_back(row.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
    rows.push_back(cells);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

TEST_F(TerminalTest, ArbitrageAsksForTwoContractsAndShowsTheirFormulaOnItsPage) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>套利分析"));
  ASSERT_EQ(terminal.Ask("await window 套利分析", "window "), "window 套利分析 1");
  const std::string opened = terminal.Ask("dialog 套利分析");
  // The page's instrument is the first; close, arbitrage and "-" are chosen.
  EXPECT_TRUE(LinkedReportHolds(opened, " 10036:600000 - ")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10037:|")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10324:收盘*|")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10349:套利分析*|")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10038:d1|")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10039:d2|")) << opened;
  EXPECT_TRUE(LinkedReportHolds(opened, "|10042:-|")) << opened;

  // OK with one contract only.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_TRUE(terminal.WaitForLine("box 必须选择代码！").has_value());

  // The second contract from the chooser: its code typed there.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
  ASSERT_TRUE(terminal.Do("type au2506"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string chosen = terminal.Ask("await dialog 套利分析 =10037:au2506", "dialog ");
  EXPECT_TRUE(LinkedReportHolds(chosen, "|10037:au2506 - 黄金2506|")) << chosen;

  // The second expression without "d2": its message, then the parse error with -5.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10039"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type x"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_TRUE(terminal.WaitForLine("box 请使用默认的变量名\" d2 \"！").has_value());
  EXPECT_TRUE(terminal.WaitForLine("box 解析套利分析公式错误 [-5]").has_value());
  EXPECT_EQ(terminal.Ask("window 套利分析"), "window 套利分析 1");

  // d2 again: the formula compiles and the arbitrage page shows the first contract.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10039"));
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type d2"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  // No message: the dialog closes.
  const auto told = terminal.WaitForLine("box ", 3000);
  EXPECT_FALSE(told.has_value()) << told.value_or("");
  EXPECT_EQ(terminal.Ask("await window 套利分析 !1", "window "), "window 套利分析 0");
  const std::string page = terminal.Ask("await page =CViewTLFX", "page ");
  EXPECT_TRUE(LinkedReportHolds(page, "CViewTLFX")) << page;
  EXPECT_EQ(e2e::PageKind(page).rfind("105 6 600000", 0), 0u) << page;
  // The formula now holds the lines of the two contracts and the result.
  EXPECT_EQ(terminal.Ask("formula TLFX"), "formula TLFX 3");
  Quit(terminal);
}

// On the gold contract's page the second contract is typed into the chooser: the keyboard entry
// names it and Enter takes it (not the chooser's first row); the arbitrage page then shows the
// gold contract's day bars, which end in its quote's day.
TEST_F(TerminalTest, ArbitrageTakesTheContractTypedInTheChooserAndShowsTheFirstContractsDayBarsOverItsFormulasPane) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "au2506"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>套利分析"));
  ASSERT_EQ(terminal.Ask("await window 套利分析", "window "), "window 套利分析 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
  ASSERT_EQ(terminal.Ask("await window 选择合约", "window "), "window 选择合约 1");
  ASSERT_TRUE(terminal.Do("type m2505"));
  EXPECT_EQ(terminal.Ask("entrylist"), "entrylist m2505   豆粕2505*");
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string chosen = terminal.Ask("await dialog 套利分析 =10037:m2505", "dialog ");
  EXPECT_TRUE(LinkedReportHolds(chosen, " 10036:au2506 - 黄金2506|")) << chosen;
  EXPECT_TRUE(LinkedReportHolds(chosen, "|10037:m2505  - 豆粕2505|")) << chosen;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  const std::string page = terminal.Ask("await page =CViewTLFX", "page ");
  EXPECT_EQ(e2e::PageKind(page).rfind("105 6 au2506", 0), 0u) << page;
  EXPECT_EQ(terminal.Ask("formula TLFX"), "formula TLFX 3");
  // A year of the contract's day bars.
  const std::string bars = terminal.Ask("await kline", "kline ");
  EXPECT_EQ(bars.rfind("kline au2506 240 ", 0), 0u) << bars;
  // Under the bars the pane of the arbitrage formula, which holds its result line.
  const std::string areas = terminal.Ask("await kline =KLINE,TLFX", "kline ");
  EXPECT_NE(areas.find(" KLINE,TLFX "), std::string::npos) << areas;
  Quit(terminal);
}

// The arbitrage page's panes are its own: once it is closed, the daily page of another instrument
// opens with the price, volume and MACD areas, not with the arbitrage formula's pane.
TEST_F(TerminalTest, TheArbitragePagesPanesStayOnItOnceItIsClosed) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "au2506"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>套利分析"));
  ASSERT_EQ(terminal.Ask("await window 套利分析", "window "), "window 套利分析 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
  ASSERT_EQ(terminal.Ask("await window 选择合约", "window "), "window 选择合约 1");
  ASSERT_TRUE(terminal.Do("type m2505"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_NE(terminal.Ask("await dialog 套利分析 =10037:m2505", "dialog ").find("|10037:m2505"), std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("await page =CViewTLFX", "page ")).rfind("105 6 au2506", 0), 0u);
  const std::string arbitrage = terminal.Ask("await kline =KLINE,TLFX", "kline ");
  ASSERT_NE(arbitrage.find(" KLINE,TLFX "), std::string::npos) << arbitrage;

  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  const std::string left = terminal.Ask("await page !CViewTLFX", "page ");
  EXPECT_EQ(left.find("CViewTLFX"), std::string::npos) << left;
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string own = terminal.Ask("await kline =600000", "kline ");
  EXPECT_NE(own.find(" KLINE,VOL,MACD "), std::string::npos) << own;
  EXPECT_EQ(own.find("TLFX"), std::string::npos) << own;
  Quit(terminal);
}

TEST_F(TerminalTest, TheAHComparisonListsThePairsWithTheServersPricesAndTheirDifferences) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  // The pairs are looked up once, when the window opens: after the server's code tables came.
  ASSERT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  ASSERT_TRUE(terminal.Do("menu 报价>分类报价>HA股价差比较"));
  ASSERT_EQ(terminal.Ask("await window HA股价差比较", "window "), "window HA股价差比较 1");
  // Every pair's differences, once both of its prices came.
  std::string report;
  for (e2e::Deadline patience; patience.Pending();) {
    report = terminal.Ask("await listrowsof 1205 HA股价差比较", "listrowsof ");
    const auto rows = LinkedRows(report, "listrowsof 1205 HA股价差比较 ");
    bool filled = rows.size() == 3;
    for (const auto& row : rows) filled = filled && row.size() == 7 && !row[5].empty() && !row[6].empty();
    if (filled) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  const auto rows = LinkedRows(report, "listrowsof 1205 HA股价差比较 ");
  ASSERT_EQ(rows.size(), 3u) << report;
  EXPECT_EQ(rows[0][0], "600000");
  EXPECT_EQ(rows[0][1], "00011");
  EXPECT_EQ(rows[1][1], "00023") << "a third field of the line is ignored";
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 7u) << report;
    ASSERT_GE(row[3].size(), 2u) << report;
    ASSERT_GE(row[4].size(), 2u) << report;
    // The prices behind their direction characters, and their differences.
    const double h = std::strtod(row[3].c_str() + 1, nullptr);
    const double a = std::strtod(row[4].c_str() + 1, nullptr);
    ASSERT_GT(a, 0) << report;
    EXPECT_NEAR(std::strtod(row[5].c_str(), nullptr), h - a, 0.006) << report;
    EXPECT_NEAR(std::strtod(row[6].c_str(), nullptr), (h - a) / a * 100, 0.006) << report;
  }
  // A double click on the H code shows the H share, on the A code the A share.
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow 600000"));
  EXPECT_TRUE(LinkedReportHolds(terminal.Ask("await page =600000", "page "), "600000"));
  Quit(terminal);
}

TEST_F(TerminalTest, TheLinkedAnalysisListsTheSharesOfEachIssuerAndKeepsItsColumns) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
  ASSERT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
  const std::string report = terminal.Ask("await listrowsof 10158 联动分析", "listrowsof ");
  const auto rows = LinkedRows(report, "listrowsof 10158 联动分析 ");
  ASSERT_EQ(rows.size(), 3u) << report;
  for (const auto& row : rows) ASSERT_EQ(row.size(), 12u) << report;
  // A, B and H names; the third issuer has an H share only.
  EXPECT_FALSE(rows[0][0].empty()) << report;
  EXPECT_FALSE(rows[0][3].empty()) << report;
  EXPECT_FALSE(rows[0][6].empty()) << report;
  EXPECT_TRUE(rows[2][0].empty()) << report;
  EXPECT_FALSE(rows[2][6].empty()) << report;
  EXPECT_TRUE(rows[0][2].ends_with("%")) << report;
  EXPECT_TRUE(rows[2][11].empty()) << report;
  // Closed, it only hides; the command shows it again.
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 联动分析 !1", "window "), "window 联动分析 0");
  ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
  EXPECT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
  Quit(terminal);
  EXPECT_TRUE(std::filesystem::exists(folder + "Setting/UniteAnalyseColName.def"));
}

// Beside the server the price columns of every listed share fill from the answer to the window's
// request, and A/B and A/H are the ratios of those prices.
TEST_F(TerminalTest, TheLinkedAnalysisFillsThePricesOfItsSharesFromTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--login-flags", "3"}));
  ASSERT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
  ASSERT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
  const std::string head = "listrowsof 10158 联动分析 ";
  std::string report;
  for (e2e::Deadline patience; patience.Pending();) {
    report = terminal.Ask("await listrowsof 10158 联动分析", "listrowsof ");
    const auto rows = LinkedRows(report, head);
    if (rows.size() == 3 && rows[0].size() == 12 && !rows[0][1].empty() && !rows[0][7].empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  const auto rows = LinkedRows(report, head);
  ASSERT_EQ(rows.size(), 3u) << report;
  for (const auto& row : rows) ASSERT_EQ(row.size(), 12u) << report;
  // The first issuer has all three shares: their prices, and the ratios of the A price to the others.
  const double a = std::strtod(rows[0][1].c_str(), nullptr);
  const double b = std::strtod(rows[0][4].c_str(), nullptr);
  const double h = std::strtod(rows[0][7].c_str(), nullptr);
  ASSERT_GT(a, 0) << report;
  ASSERT_GT(b, 0) << report;
  ASSERT_GT(h, 0) << report;
  EXPECT_NEAR(std::strtod(rows[0][9].c_str(), nullptr), a / b, 0.006) << report;
  EXPECT_NEAR(std::strtod(rows[0][10].c_str(), nullptr), a / h, 0.006) << report;
  // The issuer with an H share only: its H price, no A price and no ratios.
  EXPECT_TRUE(rows[2][1].empty()) << report;
  EXPECT_GT(std::strtod(rows[2][7].c_str(), nullptr), 0) << report;
  EXPECT_TRUE(rows[2][9].empty()) << report;
  EXPECT_TRUE(rows[2][10].empty()) << report;
  Quit(terminal);
}

// 联动分析 sorted numbers as text ("9.00%" above "10.00%") and showed the default instrument for a
// code the tables do not hold: a column of numbers sorts by value, descending at the first click,
// and a pair file's unknown code is named in a message and listed as no instrument.
TEST_F(TerminalTest, TheLinkedAnalysisSortsNumbersByValueAndRefusesAnUnknownCode) {
  const std::string pairs = folder + "Setting/UniteAnalyseStock.ini";
  ASSERT_TRUE(platform::WriteProfileString(pairs, "3", "A-Type", "4353"));
  ASSERT_TRUE(platform::WriteProfileString(pairs, "3", "A-Code", "699999"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 代码699999不存在!");
  ASSERT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
  const std::string head = "listrowsof 10158 联动分析 ";
  const auto rows = LinkedRows(terminal.Ask("await listrowsof 10158 联动分析", "listrowsof "), head);
  ASSERT_EQ(rows.size(), 3u) << "the pair of the unknown code alone is no row";
  // A比例 (column 2, in per cent) of the issuers with an A share.
  const auto totals = [&terminal, &head]() {
    std::vector<double> values;
    for (const auto& row : LinkedRows(terminal.Ask("listrowsof 10158 联动分析", "listrowsof "), head)) {
      if (row.size() == 12 && !row[2].empty()) values.push_back(std::strtod(row[2].c_str(), nullptr));
    }
    return values;
  };
  ASSERT_TRUE(e2e::Where(terminal, "listheader A比例", true).has_value());
  ASSERT_TRUE(ClickAt(terminal, "left", "listheader A比例"));
  const std::vector<double> descending = totals();
  ASSERT_GE(descending.size(), 2u);
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend())) << descending[0] << " " << descending[1];
  ASSERT_TRUE(ClickAt(terminal, "left", "listheader A比例"));
  const std::vector<double> ascending = totals();
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end())) << ascending[0] << " " << ascending[1];
  Quit(terminal);
}

}  // namespace
