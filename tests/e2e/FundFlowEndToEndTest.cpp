// The fund-flow unit and the featured-information page reached as a user does: a split page's unit
// (单元操作 → 右插入) with 插入内容 → Level2 → 锐进实时监控 or 锐进分类统计 shows its title with the
// current instrument and the empty chart until a linked K-line hands it a bar; 报价 → 特色资料浏览
// opens the featured-information page.

#include <gtest/gtest.h>

#include <string>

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
