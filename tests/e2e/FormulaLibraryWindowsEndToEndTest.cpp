// The formula library's choosers and windows as a user reaches them on the sample store: Ctrl+I on
// a K-line page chooses KDJ and the chart shows it; 指标排列报表 ranks the A shares by the RSI chosen
// from its title's menu, each number the one the K-line page computes for that instrument; 系统测试
// tests the sample trading system and lists its round trips, 交易系统优选 ranks it; 新版预警系统
// watches a condition with the screening monitor and its signals fill the 选股 panel; and none of
// the program's items that open a formula-library window answers "暂不可用"; 指标组合设置's 添加 adds the
// indicator chosen there.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>

#include "foundation/CStockRecord.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

std::vector<std::string> SplitAt(const std::string& joined, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : joined + separator) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;
}

// The rows of a "listrows TITLE N ROW|ROW" report, each split into its columns.
std::vector<std::vector<std::string>> LibraryListRows(const std::string& report, const std::string& title) {
  std::vector<std::vector<std::string>> rows;
  const std::string head = "listrows " + title + " ";
  if (report.rfind(head, 0) != 0) return rows;
  const std::string rest = report.substr(head.size());
  const std::size_t space = rest.find(' ');
  if (space == std::string::npos) return rows;
  for (const std::string& row : SplitAt(rest.substr(space + 1), '|')) rows.push_back(SplitAt(row, ':'));
  return rows;
}

// The last value of a line in a "klinelines NAME LINE:VALID:NONZERO:LAST …" report.
std::optional<double> LastLineOfReport(const std::string& report, const std::string& line) {
  for (const std::string& word : Words(report)) {
    const std::vector<std::string> parts = SplitAt(word, ':');
    if (parts.size() == 4 && parts[0] == line && parts[3] != "-") return std::stod(parts[3]);
  }
  return std::nullopt;
}

// The report once `done` holds of it: the probe's wait is bounded, and a run over the A shares
// under the sanitizers may outlast one wait.
template <typename Done>
std::string AwaitLibraryReport(e2e::TerminalProcess& terminal, const std::string& what, const std::string& prefix, Done done) {
  std::string line;
  for (int round = 0; round < 8; ++round) {
    line = terminal.Ask("await " + what, prefix);
    if (done(line)) break;
  }
  return line;
}

// The daily K-line page of the code: typed and Enter (a page with a chart keeps it), F5 where the
// intraday page came.
void ShowKLine(e2e::TerminalProcess& terminal, const std::string& code) {
  const std::string page = e2e::OpenInstrument(terminal, code);
  ASSERT_NE(page, "");
  if (e2e::PageKind(page).rfind("105 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("105 6 " + code, 0), 0u) << terminal.Ask("page");
}

TEST_F(TerminalTest, TheChoosersTheRankingAndTheBackTestWork) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));

  // Ctrl+I on 600000's K-line page: the chooser lists the sample's technical indicators with their
  // parameters; KDJ typed into its search and Return, and the chart shows KDJ.
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  EXPECT_EQ(terminal.Ask("kline").find("KDJ"), std::string::npos) << terminal.Ask("kline");
  ASSERT_TRUE(terminal.Do("key ctrl+I"));
  ASSERT_EQ(terminal.Ask("await window 请选择技术指标", "window "), "window 请选择技术指标 1");
  const std::string listed = terminal.Ask("treerows 请选择技术指标", "treerows ");
  EXPECT_NE(listed.find("|技术指标>KDJ:随机指标:N=9,M1=3,M2=3"), std::string::npos) << listed;
  EXPECT_NE(listed.find("|技术指标>RSI:相对强弱指标:N1=6,N2=12,N3=24"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("MA交易系统"), std::string::npos) << "the indicator chooser lists indicators only";
  ASSERT_TRUE(terminal.Do("type kdj"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_NE(terminal.Ask("await kline =KDJ", "kline ").find("KDJ"), std::string::npos) << terminal.StandardError();
  const std::optional<double> k = LastLineOfReport(terminal.Ask("klinelines KDJ", "klinelines "), "K");
  ASSERT_TRUE(k.has_value()) << terminal.Ask("klinelines KDJ");
  EXPECT_GE(*k, 0.0);
  EXPECT_LE(*k, 100.0);

  // 指标排列报表: no indicator yet; its title's 更改分析指标 asks for one, RSI chosen, and the run
  // fills the rows over the A shares, sorted by the last RSI line.
  ASSERT_TRUE(terminal.Do("menu 分析>指标排列报表"));
  EXPECT_EQ(terminal.WaitForLine("box 请先").value_or(""), "box 请先选择分析指标！");
  ASSERT_TRUE(terminal.Do("pick 更改分析指标"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quotetitle 代码"));
  ASSERT_EQ(terminal.Ask("await window 请选择技术指标", "window "), "window 请选择技术指标 1");
  ASSERT_TRUE(terminal.Do("type RSI"));
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::vector<std::string> report = Words(AwaitLibraryReport(
      terminal, "analysisreport =CGridTechSortResult", "analysisreport ", [](const std::string& line) {
        const std::vector<std::string> words = Words(line);
        return words.size() == 8 && words[2] == "idle" && std::stoi(words[3]) > 0;
      }));
  ASSERT_EQ(report.size(), 8u) << terminal.StandardError();
  EXPECT_EQ(report[2], "idle");
  EXPECT_GT(std::stoi(report[3]), 5);
  EXPECT_EQ(report[5], "RSI.RSI3-") << "sorted descending by the last line of the last indicator";
  // The report's day, from its title: "时间：YYYY年MM月DD日".
  const std::vector<std::string> bar = Words(terminal.Ask("titlebar", "titlebar "));
  ASSERT_EQ(bar.size(), 7u);
  const std::string day = bar[5];
  ASSERT_EQ(day.rfind("时间：", 0), 0u) << day;
  std::string digits;
  for (const char c : day) {
    if (c >= '0' && c <= '9') digits += c;
  }
  ASSERT_EQ(digits.size(), 8u) << day;
  const std::vector<std::string> cells = Words(terminal.Ask("rankcells RSI.RSI1", "rankcells "));
  ASSERT_GE(cells.size(), 4u) << terminal.Ask("rankcells RSI.RSI1");
  const std::vector<std::string> rows = SplitAt(cells[3], '|');
  ASSERT_GE(rows.size(), 3u);
  // Each of the first rows holds the RSI that the K-line page computes for its instrument on that day.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::vector<std::string> row = SplitAt(rows[i], '=');
    ASSERT_EQ(row.size(), 2u) << rows[i];
    ASSERT_NO_FATAL_FAILURE(ShowKLine(terminal, row[0]));
    ASSERT_NE(terminal.Ask("await kline", "kline "), "");
    // The item of the 分析 menu (the report's progress prompt, gone, left no window active for the
    // key).
    ASSERT_TRUE(terminal.Do("menu 分析>选择指标...\tCtrl+I"));
    ASSERT_EQ(terminal.Ask("await window 请选择技术指标", "window "), "window 请选择技术指标 1");
    ASSERT_TRUE(terminal.Do("type RSI"));
    ASSERT_TRUE(terminal.Do("key Return"));
    ASSERT_NE(terminal.Ask("await kline =RSI", "kline ").find("RSI"), std::string::npos);
    const std::vector<std::string> chart = Words(terminal.Ask("klineat RSI RSI1 " + digits, "klineat "));
    ASSERT_EQ(chart.size(), 5u);
    ASSERT_NE(chart[4], "-") << row[0];
    // The report writes a percentage's two decimals cut off, not rounded.
    const double shown = std::stod(row[1]);
    const double computed = std::stod(chart[4]);
    EXPECT_LE(shown, computed + 1e-4) << row[0] << " " << chart[4];
    EXPECT_GT(shown, computed - 0.01 - 1e-4) << row[0] << " " << chart[4];
  }

  // 系统测试 on the instrument shown: the sample's MA交易系统 opens and closes, each round trip a
  // pair of rows, the summary last.
  ASSERT_TRUE(terminal.Do("menu 功能>系统测试..."));
  ASSERT_EQ(terminal.Ask("await window 系统测试", "window "), "window 系统测试 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "widget SystemTestButton"));
  const std::vector<std::vector<std::string>> trades =
      LibraryListRows(terminal.Ask("await listrows 系统测试", "listrows "), "系统测试");
  ASSERT_GE(trades.size(), 3u) << terminal.Ask("listrows 系统测试");
  int opens = 0;
  int closes = 0;
  for (const std::vector<std::string>& trade : trades) {
    ASSERT_EQ(trade.size(), 8u);
    opens += trade[2] == "买-开仓" ? 1 : 0;
    closes += trade[2] == "   平仓" ? 1 : 0;
  }
  EXPECT_GT(opens, 0);
  EXPECT_EQ(opens, closes) << "every opening has its close (the last one at the latest price)";
  EXPECT_EQ(trades.back()[0], "统计");
  ASSERT_TRUE(terminal.Do("key Escape"));

  // 交易系统优选 ranks the trading systems by net profit.
  ASSERT_TRUE(terminal.Do("menu 功能>交易系统优选..."));
  ASSERT_EQ(terminal.Ask("await window 交易系统优选", "window "), "window 交易系统优选 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "widget SystemRankButton"));
  const std::vector<std::vector<std::string>> ranked =
      LibraryListRows(terminal.Ask("await listrows 交易系统优选", "listrows "), "交易系统优选");
  ASSERT_EQ(ranked.size(), 1u) << terminal.Ask("listrows 交易系统优选");
  EXPECT_EQ(ranked[0][0], "MA交易系统");
  EXPECT_GT(std::stoi(ranked[0][1]), 0);
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
}

// The screening monitor of 新版预警系统: the default condition (MACD's DIF above its DEA) added on
// the page 条件选股监控 and the monitor started; its signals fill the window and the 选股 panel.
TEST_F(TerminalTest, TheScreeningMonitorFillsTheSelectionPanel) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await rtabs", "rtabs ").find("笔"), std::string::npos);
  ASSERT_TRUE(terminal.Do("pick 选股"));
  ASSERT_TRUE(ClickAt(terminal, "right", "tab 笔"));
  ASSERT_TRUE(terminal.Do("menu 功能>新版预警系统..."));
  ASSERT_EQ(terminal.Ask("await window 新版预警系统", "window "), "window 新版预警系统 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "dialogtab 条件选股监控"));
  ASSERT_TRUE(ClickAt(terminal, "left", "widget MonitorSelectionAdd"));
  ASSERT_TRUE(ClickAt(terminal, "left", "widget MonitorSelectionStart"));
  const std::vector<std::string> panel = Words(AwaitLibraryReport(terminal, "alarmlist", "alarmlist ", [](const std::string& line) {
    const std::vector<std::string> words = Words(line);
    return words.size() >= 3 && words[2] != "0";
  }));
  ASSERT_GE(panel.size(), 4u) << terminal.StandardError();
  EXPECT_EQ(panel[1], "40037");
  EXPECT_GT(std::stoi(panel[2]), 0);
  EXPECT_NE(panel[3].find("=MACD.DIF大于DEA="), std::string::npos) << panel[3];
  // The window lists the same signals: the time, the instrument, the condition and the price.
  const std::string signalRows = terminal.Ask("await listrows 新版预警系统", "listrows ");
  const std::vector<std::string> listedWords = Words(signalRows);
  ASSERT_GE(listedWords.size(), 4u) << signalRows;
  // The signals go on coming: the window lists at least those the panel had.
  EXPECT_GE(std::stoi(listedWords[2]), std::stoi(panel[2])) << signalRows;
  EXPECT_NE(signalRows.find(":MACD.DIF大于DEA:"), std::string::npos) << signalRows;
  ASSERT_TRUE(terminal.Do("key Escape"));
  Quit(terminal);
}

// A signal of the screening monitor pops up its prompt ("[选股：NAME]…"); a click on the prompt's
// text shows the signal's instrument on the page.
TEST_F(TerminalTest, AClickOnASignalPromptShowsItsInstrument) {
  // The A shares' names and codes.
  std::vector<std::pair<std::string, std::string>> shares;
  {
    e2e::FolderData data;
    for (const foundation::MarketType type : {0x1101, 0x1201}) {
      std::vector<foundation::CStockRecord*> stocks;
      marketdata::GetStocksOfType(type, stocks);
      for (const foundation::CStockRecord* stock : stocks) {
        shares.emplace_back(QString::fromStdString(stock->GetName()).trimmed().toStdString(), stock->GetCodeText());
      }
    }
  }
  ASSERT_GT(shares.size(), 2u);
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>新版预警系统..."));
  ASSERT_EQ(terminal.Ask("await window 新版预警系统", "window "), "window 新版预警系统 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "dialogtab 条件选股监控"));
  ASSERT_TRUE(ClickAt(terminal, "left", "widget MonitorSelectionAdd"));
  ASSERT_TRUE(ClickAt(terminal, "left", "widget MonitorSelectionStart"));
  ASSERT_TRUE(terminal.Do("key Escape"));
  const auto signalled = [&shares](const std::string& report) -> std::string {
    const std::size_t at = report.find("signal:shown:1");
    if (at == std::string::npos) return "";
    for (const auto& [name, code] : shares) {
      if (report.find("header=选股：" + name + " ", at) != std::string::npos) return code;
    }
    return "";
  };
  std::string prompt = terminal.Ask("infoprompt", "infoprompt ");
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       signalled(prompt).empty() && std::chrono::steady_clock::now() < until;) {
    prompt = terminal.Ask("infoprompt", "infoprompt ");
  }
  ASSERT_FALSE(signalled(prompt).empty()) << prompt;
  // The page first shows another instrument, so that the click has something to change.
  // The monitor runs on and each new signal takes the prompt: the instrument is the one the prompt
  // names when it is clicked, read just before and just after the click.
  const std::string other = signalled(prompt) == "600000" ? "600001" : "600000";
  ASSERT_NE(e2e::OpenInstrument(terminal, other), "");
  const std::string shownBefore = e2e::PageKind(terminal.Ask("page"));
  ASSERT_NE(shownBefore.find(" " + other + " "), std::string::npos) << shownBefore;
  const std::string before = signalled(terminal.Ask("infoprompt", "infoprompt "));
  ASSERT_TRUE(ClickAt(terminal, "left", "infoprompt signal text"));
  const std::string after = signalled(terminal.Ask("infoprompt", "infoprompt "));
  ASSERT_FALSE(before.empty());
  std::string page = terminal.Ask("page");
  const auto shows = [&page](const std::string& code) { return !code.empty() && e2e::PageKind(page).find(" " + code + " ") != std::string::npos; };
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       !shows(before) && !shows(after) && std::chrono::steady_clock::now() < until;) {
    page = terminal.Ask("page");
  }
  EXPECT_TRUE(shows(before) || shows(after)) << page << "\n" << before << " or " << after;
  EXPECT_NE(e2e::PageKind(page), shownBefore) << "the click showed a chart";
  Quit(terminal);
}

// Every item that opens a window of the formula library opens it: none says "暂不可用".
TEST_F(TerminalTest, NoFormulaLibraryItemIsUnavailable) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
  struct Row {
    const char* item;  // a menu path or a key
    const char* window;
  };
  const Row rows[] = {
      {"key ctrl+I", "请选择技术指标"},                   // 0x0701
      {"menu 分析>系统指示...", "系统指示"},              // 0x070E
      {"menu 分析>交易系统指示", "交易系统指示"},         // 0x0704
      {"menu 分析>五彩K线指示", "五彩K线指示"},           // 0x0708
      {"menu 分析>财务指标切换", "请选择财务指标"},       // 0x0711 with the finance option
      {"menu 分析>公式查找...", "公式管理"},              // 0x0D00
      {"menu 功能>选股系统...", "条件选股"},              // 0x0900
      {"menu 功能>交易系统优选...", "交易系统优选"},      // 0x0960
      {"menu 功能>系统测试...", "系统测试"},              // 0x0950
      {"menu 功能>预警系统...", "预警系统"},              // 0x0E00
      {"menu 功能>新版预警系统...", "新版预警系统"},      // 0x0990
      {"menu 分析>阶段排序", "阶段排序"},                 // the phase sort, whose 用户自定义 asks 0x0801
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(terminal.Do(row.item)) << row.item;
    const std::string shown = terminal.Ask(std::string("await window ") + row.window, "window ");
    EXPECT_EQ(shown, std::string("window ") + row.window + " 1") << row.item << "\n" << terminal.StandardError();
    ASSERT_TRUE(terminal.Do("key Escape")) << row.item;
    const std::string gone = terminal.Ask(std::string("window ") + row.window, "window ");
    EXPECT_EQ(gone, std::string("window ") + row.window + " 0") << row.item;
  }
  // 工具 → 定义画面... (the settings on 指标组合设置): the default combination saved under a new name,
  // and 添加 asks the chooser for an indicator, which the combination keeps and saves at once.
  ASSERT_TRUE(terminal.Do("menu 工具>定义画面..."));
  ASSERT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
  ASSERT_NE(terminal.Ask("dialogtabs 系统设置").find("指标组合设置*"), std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10213"));
  ASSERT_EQ(terminal.Ask("await window 指标组合另存为...", "window "), "window 指标组合另存为... 1");
  ASSERT_TRUE(terminal.Do("type 我的组合"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10207"));
  ASSERT_EQ(terminal.Ask("await window 请选择显示指标...", "window "), "window 请选择显示指标... 1");
  ASSERT_TRUE(terminal.Do("type kdj"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("listrowsof 10211 系统设置", "listrowsof "),
            "listrowsof 10211 系统设置 3 VOL-成交量|MACD-平滑异同平均线|KDJ-随机指标");
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "我的收藏夹", "我的组合", ""), "VOL;MACD;KDJ");
  ASSERT_TRUE(terminal.Do("key Escape"));
  // No box said on the way that a window is not there.
  for (const std::string& line : terminal.Lines()) {
    EXPECT_FALSE(line.rfind("box ", 0) == 0 && line.find("暂不可用") != std::string::npos) << line;
  }
  Quit(terminal);
}

}  // namespace
