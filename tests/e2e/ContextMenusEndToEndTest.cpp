// The context menus of the pages as a user meets them with a right click: the rows of the
// strength, interval and indicator-ranking reports offer the sector items and the report's own
// commands (and no field dialog, which would drop the computed columns); the sort, grid-line and
// sector items chosen there change what the page shows; the indicator ranking chosen from its menu
// fills its price columns; the finance graphics page has its own menu; a right click on the menu
// bar offers the default menu of the page kind shown, and its items act on the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::vector<std::string> AwaitShownReport(e2e::TerminalProcess& terminal, const std::string& className) {
  return Words(terminal.Ask("await analysisreport =" + className, "analysisreport "));
}

// The menu a right click on the thing opens, with the item chosen from it ("-": none).
std::string MenuOfRightClick(e2e::TerminalProcess& terminal, const std::string& what, const std::string& pick = "-") {
  if (!terminal.Do("pick " + pick)) return {};
  if (!ClickAt(terminal, "right", what)) return {};
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  terminal.WaitForLine("chose ");
  return popup;
}

bool MenuHas(const std::string& menu, const std::string& items) { return menu.find(items) != std::string::npos; }

TEST_F(TerminalTest, AnalysisReportRowsOfferTheirMenus) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));

  // The report items of each report, where the table menu has them; none offers the field dialog.
  struct Case {
    const char* command;
    const char* className;
    const char* items;
  };
  const Case cases[] = {
      {"menu 分析>强弱分析报表", "CGridIntensityReport", "|时间股票设置|设定强度参数|-|自动换页>["},
      {"menu 分析>区间分析-涨跌幅度", "CGridPhaseReport", "|更改参数设置|-|自动换页>["},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(terminal.Do(c.command));
    ASSERT_EQ(AwaitShownReport(terminal, c.className).size(), 8u) << c.className;
    const std::string menu = MenuOfRightClick(terminal, "quoterow 0");
    EXPECT_EQ(menu.rfind("popup 技术分析|分时走势|-|加入到自选板块|加入到板块>[自选板块", 0), 0u) << menu;
    EXPECT_TRUE(MenuHas(menu, c.items)) << menu;
    EXPECT_TRUE(MenuHas(menu, "|排序>[升序排列|降序排列]|表格线>[横向表格线|纵向表格线|纵横表格线|无表格线]|")) << menu;
    EXPECT_FALSE(MenuHas(menu, "设置显示字段")) << menu;
  }

  // Back on the strength report: 加入到板块 → 自选板块 puts the row's stock in the favourites, so the
  // menu then offers to take it out.
  ASSERT_TRUE(terminal.Do("menu 分析>强弱分析报表"));
  ASSERT_EQ(AwaitShownReport(terminal, "CGridIntensityReport").size(), 8u);
  MenuOfRightClick(terminal, "quoterow 0", "加入到板块>自选板块");
  EXPECT_TRUE(MenuHas(MenuOfRightClick(terminal, "quoterow 0"), "|从自选板块删除|"));
  // 排序 → 升序排列 over the 3日强度(%) column sorts the report by it.
  MenuOfRightClick(terminal, "quotecell 0 3日强度(%)", "排序>升序排列");
  EXPECT_EQ(Words(terminal.Ask("analysisreport"))[5], "3日强度(%)+");
  // 表格线 → 纵横表格线 draws both lines.
  MenuOfRightClick(terminal, "quoterow 0", "表格线>纵横表格线");
  EXPECT_EQ(Words(terminal.Ask("tablelines")).at(2), "both");
  MenuOfRightClick(terminal, "quoterow 0", "表格线>无表格线");
  EXPECT_EQ(Words(terminal.Ask("tablelines")).at(2), "none");

  // The indicator ranking without an indicator has no rows: the empty table's menu, with the
  // ranking's items after its first.
  ASSERT_TRUE(terminal.Do("menu 分析>指标排列报表"));
  EXPECT_EQ(terminal.WaitForLine("box 请先").value_or(""), "box 请先选择分析指标！");
  const std::string empty = MenuOfRightClick(terminal, "view");
  EXPECT_EQ(empty.rfind("popup 自选板块...|-|时间股票设置|更改分析指标|添加分析指标|分类打开...", 0), 0u) << empty;
  Quit(terminal);
}

// The cells of a "rankcells CAPTION N CODE=TEXT|…" report: the texts after "=" (a price's text
// opens with its sign marker, which may be a blank).
std::vector<std::string> RankCellTexts(const std::string& report) {
  std::vector<std::string> texts;
  std::size_t at = 0;
  for (int word = 0; word < 3 && at != std::string::npos; ++word) {
    at = report.find(' ', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return texts;
  const std::string rows = report.substr(at);
  for (std::size_t start = 0; start <= rows.size();) {
    std::size_t end = rows.find('|', start);
    if (end == std::string::npos) end = rows.size();
    const std::string row = rows.substr(start, end - start);
    const std::size_t equals = row.find('=');
    texts.push_back(equals == std::string::npos ? std::string() : row.substr(equals + 1));
    start = end + 1;
  }
  return texts;
}

// A cell's number without its sign marker, in its unit (万, 亿); nothing for a cell without one.
std::optional<double> NumberInCell(std::string text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' ')) text.erase(0, 1);
  std::size_t used = 0;
  double value = 0.0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used == 0) return std::nullopt;
  const std::string unit = text.substr(used);
  if (unit == "万") value *= 1e4;
  if (unit == "亿") value *= 1e8;
  return value;
}

TEST_F(TerminalTest, TheIndicatorRankingChosenFromItsMenuShowsThePricesOfItsDay) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 分析>指标排列报表"));
  EXPECT_EQ(terminal.WaitForLine("box 请先").value_or(""), "box 请先选择分析指标！");
  MenuOfRightClick(terminal, "view", "更改分析指标");
  ASSERT_EQ(terminal.Ask("await window 请选择技术指标", "window "), "window 请选择技术指标 1");
  ASSERT_TRUE(terminal.Do("type RSI"));
  ASSERT_TRUE(terminal.Do("key Return"));
  std::vector<std::string> report;
  for (int round = 0; round < 8; ++round) {
    report = Words(terminal.Ask("await analysisreport =CGridTechSortResult", "analysisreport "));
    if (report.size() == 8 && report[2] == "idle" && std::stoi(report[3]) > 0) break;
  }
  ASSERT_EQ(report.size(), 8u) << terminal.StandardError();
  ASSERT_GT(std::stoi(report[3]), 0);
  // Its rows offer the sector items and the ranking's own, and no field dialog.
  const std::string rowMenu = MenuOfRightClick(terminal, "quoterow 0");
  EXPECT_EQ(rowMenu.rfind("popup 技术分析|分时走势|-|加入到自选板块|加入到板块>[自选板块", 0), 0u) << rowMenu;
  EXPECT_TRUE(MenuHas(rowMenu, "|时间股票设置|更改分析指标|添加分析指标|-|自动换页>[")) << rowMenu;
  EXPECT_FALSE(MenuHas(rowMenu, "设置显示字段")) << rowMenu;
  // Every row of the sample's A shares has its day's prices, volume and amount, the low and the
  // high around the open and the close.
  std::vector<std::vector<std::string>> columns;
  for (const char* caption : {"开盘价", "收盘价", "最低价", "最高价", "成交量", "成交额"}) {
    columns.push_back(RankCellTexts(terminal.Ask(std::string("rankcells ") + caption, "rankcells ")));
    ASSERT_FALSE(columns.back().empty()) << caption;
  }
  for (std::size_t row = 0; row < columns[0].size() && row < 5; ++row) {
    std::vector<double> values;
    for (const std::vector<std::string>& column : columns) {
      ASSERT_LT(row, column.size());
      const std::optional<double> value = NumberInCell(column[row]);
      ASSERT_TRUE(value.has_value()) << "row " << row << ": " << column[row];
      values.push_back(*value);
    }
    EXPECT_GT(values[0], 0.0);
    EXPECT_LE(values[2], std::min(values[0], values[1])) << row;
    EXPECT_GE(values[3], std::max(values[0], values[1])) << row;
    EXPECT_GT(values[4], 0.0);
    EXPECT_GT(values[5], 0.0);
  }
  Quit(terminal);
}

// The menu bar's right click: the default menu of the page kind that the active page shows.
TEST_F(TerminalTest, TheMenuBarOffersThePagesDefaultMenu) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // The quote list: the table pages' menu, whose favourites item takes the list's current stock.
  const std::string list = MenuOfRightClick(terminal, "menubar");
  EXPECT_EQ(list.rfind("popup 技术分析|分时走势|-|加入到自选板块|加入到板块>[自选板块", 0), 0u) << list;
  EXPECT_TRUE(MenuHas(list, "|排序>[升序排列|降序排列]|")) << list;
  MenuOfRightClick(terminal, "menubar", "加入到自选板块");
  EXPECT_TRUE(MenuHas(MenuOfRightClick(terminal, "menubar"), "|从自选板块删除|"));

  // A K-line page, the intraday page and the finance graphics page.
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  const std::string kline = MenuOfRightClick(terminal, "menubar");
  EXPECT_TRUE(MenuHas(kline, "|加入到板块>[自选板块")) << kline;
  EXPECT_FALSE(MenuHas(kline, "|排序>")) << kline;
  ASSERT_TRUE(terminal.Do("key F5"));
  const std::string trend = MenuOfRightClick(terminal, "menubar");
  EXPECT_TRUE(MenuHas(trend, "|加入到板块>[自选板块")) << trend;
  EXPECT_NE(trend, kline);
  ASSERT_TRUE(terminal.Do("key ctrl+F5"));
  ASSERT_NE(terminal.Ask("await finance", "finance "), "");
  EXPECT_EQ(MenuOfRightClick(terminal, "menubar"),
            "popup 技术分析|分时走势|个股资料|-|加入到自选板块|加入到板块>[自选板块]");
  // 技术分析 chosen there shows the instrument's K-line page.
  MenuOfRightClick(terminal, "menubar", "技术分析");
  EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 ", 0), 0u) << terminal.Ask("page");
  Quit(terminal);
}

TEST_F(TerminalTest, FinanceGraphicsPageShowsItsOwnMenu) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+F5"));
  ASSERT_NE(terminal.Ask("await finance", "finance "), "");
  EXPECT_EQ(MenuOfRightClick(terminal, "view"), "popup 个股资料|导出文件(&E)...|-|加入到自选板块|加入到板块>[自选板块]");
  Quit(terminal);
}

}  // namespace
