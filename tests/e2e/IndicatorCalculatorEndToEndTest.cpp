// 功能 → 指标计算器 on the start page's list of Ａ股, as a user reaches it: the dialog lists the
// technical indicators; MA chosen with the keys and Enter gives the list a column per line
// (MA1–MA4) with every row's latest values; TLFX chosen next takes their place, and each row's
// value is its instrument's last close of the program folder's day bars.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kCalculatorSeed = 20240101;
const std::string kCalculatorTitle = "指标计算器";
constexpr int kCalculatorList = 10004;

class IndicatorCalculatorEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kCalculatorSeed, &error)) << error;
  }

  // Opens the calculator from the menu and chooses the indicator whose row begins with `row`.
  void Choose(e2e::TerminalProcess& terminal, const std::string& row) {
    terminal.Send("menu 功能>指标计算器...");
    ASSERT_EQ(terminal.WaitForLine("menu "), "menu 功能>指标计算器...");
    ASSERT_EQ(terminal.Ask("await window " + kCalculatorTitle, "window "), "window " + kCalculatorTitle + " 1");
    // "listrowsof ID TITLE COUNT ROW|ROW|…"
    const std::string head = "listrowsof " + std::to_string(kCalculatorList) + " " + kCalculatorTitle + " ";
    const std::string rows = terminal.Ask("listrowsof " + std::to_string(kCalculatorList) + " " + kCalculatorTitle);
    ASSERT_EQ(rows.rfind(head, 0), 0u) << rows;
    const std::string listed = rows.substr(rows.find(' ', head.size()) + 1);
    int index = 0;
    bool found = false;
    for (std::size_t at = 0; at <= listed.size(); ++index) {
      const std::size_t end = std::min(listed.find('|', at), listed.size());
      if (listed.compare(at, row.size(), row) == 0) {
        found = true;
        break;
      }
      at = end + 1;
    }
    ASSERT_TRUE(found) << row << " in " << listed;
    ASSERT_TRUE(terminal.Do("key Home"));
    for (int i = 0; i < index; ++i) ASSERT_TRUE(terminal.Do("key Down"));
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_EQ(terminal.Ask("await window " + kCalculatorTitle + " !1", "window "), "window " + kCalculatorTitle + " 0");
  }

  // "indicatorcolumns RUNNING ROWS FILLED CAPTIONS CODE=V/V,…" once the run has ended with the
  // captions given: the captions and each row's values by code.
  static std::map<std::string, std::vector<std::string>> Columns(e2e::TerminalProcess& terminal,
                                                                 const std::string& captions, int* rows) {
    const std::string line = terminal.Ask("await indicatorcolumns =" + captions, "indicatorcolumns ");
    const std::vector<std::string> words = e2e::Words(line);
    std::map<std::string, std::vector<std::string>> values;
    EXPECT_EQ(words.size(), 6u) << line;
    if (words.size() != 6) return values;
    EXPECT_EQ(words[1], "0") << line;
    EXPECT_EQ(words[4], captions) << line;
    // Every listed row has all its values.
    EXPECT_EQ(words[2], words[3]) << line;
    *rows = std::stoi(words[2]);
    for (std::size_t at = 0; at < words[5].size();) {
      const std::size_t end = std::min(words[5].find(',', at), words[5].size());
      const std::string item = words[5].substr(at, end - at);
      const std::size_t equals = item.find('=');
      std::vector<std::string> texts;
      for (std::size_t v = equals + 1; v <= item.size();) {
        const std::size_t slash = std::min(item.find('/', v), item.size());
        texts.push_back(item.substr(v, slash - v));
        v = slash + 1;
      }
      values[item.substr(0, equals)] = texts;
      at = end + 1;
    }
    return values;
  }

  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(IndicatorCalculatorEndToEnd, TheChosenIndicatorsLinesBecomeColumnsOfTheList) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  // The start page's tab Ａ股: the Shanghai A shares.
  ASSERT_NE(terminal.Ask("await quotelist", "quotelist "), "");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "quotetab Ａ股"));
  ASSERT_NE(terminal.Ask("await quotelist =1101", "quotelist "), "");
  EXPECT_EQ(terminal.Ask("indicatorcolumns").rfind("indicatorcolumns 0 ", 0), 0u);

  ASSERT_NO_FATAL_FAILURE(Choose(terminal, "MA-"));
  int rows = 0;
  const auto averages = Columns(terminal, "MA1|MA2|MA3|MA4", &rows);
  EXPECT_GT(rows, 1);
  ASSERT_EQ(averages.count("600000"), 1u) << terminal.Lines().back();
  for (const std::string& text : averages.at("600000")) EXPECT_GT(std::stod(text), 0.0) << text;

  // TLFX's one line, the close, takes the place of the four: each row shows its last close.
  ASSERT_NO_FATAL_FAILURE(Choose(terminal, "TLFX"));
  const auto closes = Columns(terminal, "计算结果", &rows);
  EXPECT_EQ(closes.size(), static_cast<std::size_t>(rows));
  {
    e2e::FolderData data;
    int compared = 0;
    for (const auto& [code, texts] : closes) {
      std::vector<marketdata::DayRecord> bars;
      const foundation::StockCode stock(0x1101, code);
      ASSERT_GT(marketdata::ReadBarFile(marketdata::GetDataFilePath(&stock, marketdata::kKindDayBars), bars), 0u) << code;
      char last[32];
      std::snprintf(last, sizeof last, "%.3f", bars.back().close / 1000.0);
      EXPECT_EQ(texts, std::vector<std::string>{last}) << code;
      ++compared;
    }
    EXPECT_EQ(compared, rows);
  }
  terminal.Send("menu 系统>退出系统");
  EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
}

// On a chart page the item says that it needs a quote list, and the chart stays.
TEST_F(IndicatorCalculatorEndToEnd, OnAChartPageTheItemSaysItNeedsAList) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  terminal.Send("menu 功能>指标计算器...");
  EXPECT_EQ(terminal.WaitForLine("box "), "box 指标计算器用于行情报价列表：请先打开一个报价列表页面。");
  EXPECT_EQ(terminal.Ask("window " + kCalculatorTitle, "window "), "window " + kCalculatorTitle + " 0");
  terminal.Send("menu 系统>退出系统");
  EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
}

}  // namespace
