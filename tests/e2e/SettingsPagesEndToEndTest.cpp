// The settings sheet's common-indicator page as a user reaches it: the K-line page's menu, 常用指标
// → 设置常用指标..., two indicators double-clicked over into the chosen list and OK. After a restart
// the page's 常用指标 menu lists them in the order chosen.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::PageKind;
using e2e::TerminalTest;

// The items of the 常用指标 submenu in a page menu's report.
std::string CommonIndicatorItems(const std::string& popup) {
  const std::string head = "常用指标>[";
  const std::size_t start = popup.find(head);
  if (start == std::string::npos) return {};
  const std::size_t end = popup.find(']', start);
  return popup.substr(start + head.size(), end - start - head.size());
}

TEST_F(TerminalTest, TwoChosenCommonIndicatorsAreInThePageMenuAfterARestart) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    ASSERT_TRUE(terminal.Do("key Menu"));
    EXPECT_EQ(CommonIndicatorItems(terminal.WaitForLine("popup ").value_or("")), "设置常用指标...");
    ASSERT_TRUE(terminal.Do("pick 常用指标>设置常用指标..."));
    ASSERT_TRUE(terminal.Do("key Menu"));
    ASSERT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
    EXPECT_NE(terminal.Ask("dialogtabs 系统设置").find("设置常用指标*"), std::string::npos);
    ASSERT_TRUE(ClickAt(terminal, "double", "listrow RSI-相对强弱指标"));
    ASSERT_TRUE(ClickAt(terminal, "double", "listrow KDJ-随机指标"));
    // Chosen rows are marked in the list of all indicators.
    EXPECT_TRUE(e2e::Where(terminal, "listrow RSI-相对强弱指标*", true).has_value());
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
    Quit(terminal);
  }
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  if (PageKind(terminal.Ask("page")).rfind("105 6 600000", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 600000", 0), 0u);
  ASSERT_TRUE(terminal.Do("key Menu"));
  const std::string items = CommonIndicatorItems(terminal.WaitForLine("popup ").value_or(""));
  const std::size_t rsi = items.find("RSI");
  const std::size_t kdj = items.find("KDJ");
  ASSERT_NE(rsi, std::string::npos) << items;
  ASSERT_NE(kdj, std::string::npos) << items;
  EXPECT_LT(rsi, kdj) << items;
  EXPECT_EQ(items.find("MACD"), std::string::npos) << items;
  Quit(terminal);
}

}  // namespace
