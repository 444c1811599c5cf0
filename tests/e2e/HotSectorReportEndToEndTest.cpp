// The hot-sector report as a user reaches it from the 分析 menu beside the test quote server: one
// row per sample sector computed from the members' quotes and saved; the keys it leaves alone; the
// table menu's category dialog and 重新计算; the saved report shown again without a request.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

const std::vector<std::string> kSampleSectors = {"沪市精选", "沪市基金", "深市精选", "深市基金"};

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

bool IsSampleSector(const std::string& name) {
  return std::find(kSampleSectors.begin(), kSampleSectors.end(), name) != kSampleSectors.end();
}

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 300 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return std::filesystem::exists(path);
}

TEST_F(TerminalTest, HotSectorReportFromTheAnalysisMenuBesideTheServer) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  const std::string saved = folder + "Setting/BlockReport.dat";
  const std::string dump = folder + "Setting/TextHq.dat";

  ASSERT_TRUE(terminal.Do("menu 分析>热门板块分析"));
  const std::vector<std::string> report =
      Words(terminal.Ask("await analysisreport =CGridBlockReport", "analysisreport "));
  ASSERT_EQ(report.size(), 8u) << terminal.StandardError();
  EXPECT_EQ(report[3], "4") << "one row per sample sector";
  EXPECT_EQ(report[6], "股票:全部系统板块");
  // The top row: its number, a sector, the ten statistics; its members' count is whole.
  const std::vector<std::string> top = Cells(report[7]);
  ASSERT_EQ(top.size(), 12u) << report[7];
  EXPECT_EQ(top[0], "1");
  EXPECT_TRUE(IsSampleSector(top[1])) << top[1];
  EXPECT_NE(top[2], "~") << report[7];
  EXPECT_NE(top[4], "~") << report[7];
  EXPECT_NE(top[9], "~") << "the leading gainer by name: " << report[7];
  EXPECT_GT(std::stoi(top[11]), 0) << report[7];
  // The report is saved, and the quotes the server sent are dumped as text.
  EXPECT_TRUE(WaitForFile(saved));
  const std::string text = platform::GbkToUtf8(testsupport::ReadFile(dump));
  EXPECT_EQ(text.rfind("代码:", 0), 0u) << text.substr(0, 80);

  // F1, F2, F5, F10 and Ctrl+P leave the report's page as it is.
  for (const char* key : {"F1", "F2", "F5", "F10", "ctrl+p"}) {
    ASSERT_TRUE(terminal.Do(std::string("key ") + key));
    EXPECT_EQ(e2e::PageKind(terminal.Ask("page")).rfind("144", 0), 0u) << key;
    const std::vector<std::string> after = Words(terminal.Ask("analysisreport", "analysisreport "));
    ASSERT_EQ(after.size(), 8u) << key;
    EXPECT_EQ(after[1], "CGridBlockReport") << key;
    EXPECT_EQ(after[3], "4") << key;
    EXPECT_EQ(after[6], "股票:全部系统板块") << key;
  }

  // The table menu's 选择股票分类: the category dialog, 精选板块 chosen, its two sectors shown.
  ASSERT_TRUE(terminal.Do("pick 选择股票分类"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 选择股票分类");
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow 精选板块"));
  const std::vector<std::string> chosen = Words(terminal.Ask("await analysisreport =CGridBlockReport", "analysisreport "));
  ASSERT_EQ(chosen.size(), 8u);
  EXPECT_EQ(chosen[6], "股票:精选板块");
  const std::vector<std::string> first = Cells(chosen[7]);
  ASSERT_EQ(first.size(), 12u) << chosen[7];
  EXPECT_TRUE(first[1] == "沪市精选" || first[1] == "深市精选") << first[1];
  EXPECT_TRUE(e2e::Where(terminal, "quoterow 1").has_value());
  EXPECT_FALSE(e2e::Where(terminal, "quoterow 2").has_value()) << "two sectors in the category";

  // 重新计算 asks the server again: the quotes are dumped anew.
  std::filesystem::remove(dump);
  ASSERT_TRUE(terminal.Do("pick 重新计算"));
  ASSERT_TRUE(ClickAt(terminal, "right", "quoterow 0"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 重新计算");
  EXPECT_TRUE(WaitForFile(dump)) << "the quotes asked for again";
  const std::vector<std::string> again = Words(terminal.Ask("await analysisreport =CGridBlockReport", "analysisreport "));
  ASSERT_EQ(again.size(), 8u);
  EXPECT_EQ(again[6], "股票:精选板块");

  // The page closed and opened again within the hour: the saved report, no request.
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
  std::filesystem::remove(dump);
  ASSERT_TRUE(terminal.Do("menu 分析>热门板块分析"));
  const std::vector<std::string> reopened =
      Words(terminal.Ask("await analysisreport =CGridBlockReport", "analysisreport "));
  ASSERT_EQ(reopened.size(), 8u);
  EXPECT_EQ(reopened[3], "4");
  EXPECT_EQ(reopened[6], "股票:全部系统板块");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(std::filesystem::exists(dump)) << "no quotes asked for";
  Quit(terminal);
}

}  // namespace
