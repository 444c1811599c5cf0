// The right click on each kind of page a user meets, beside the test quote server: the menu that
// opens and the items it must hold (the table menu with its sector and table items on lists and
// detail tables, the chart menus on the intraday, K-line and index pages, the nine rankings' own
// menu), each page reached from the start as a user does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

std::string MenuOfRightClick(e2e::TerminalProcess& terminal, const std::string& what) {
  if (!terminal.Do("pick -")) return {};
  if (!ClickAt(terminal, "right", what)) return "(no " + what + ")";
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  terminal.WaitForLine("chose ");
  return popup;
}

TEST_F(TerminalTest, EveryPageKindOpensItsMenuOnARightClick) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  struct Case {
    const char* kind;
    std::vector<const char*> steps;  // input commands that reach the page from the one before
    const char* await;               // a report awaited before the click ("" none)
    const char* target;
    std::vector<const char*> items;  // texts the menu holds, in this order
  };
  const Case cases[] = {
      {"quote list", {"click-tab Ａ股"}, "await quotelist =1101", "quoterow 0",
       {"popup 技术分析|分时走势|-|加入到自选板块|加入到板块>[", "|排序>[升序排列|降序排列]|表格线>[", "|大字报价|打印表格|"}},
      // The chart pages: the menu of the chart object under the click (the price pane of the
      // K-line chart offers its chart kinds).
      {"intraday", {"type 600000", "key Return", "key Return"}, "await page =CCutStockTrend", "view",
       {"popup 技术分析|TICK分笔图|个股资料|", "|成交明细|分价表|", "|加入到自选板块|加入到板块>["}},
      {"K-line", {"key F5"}, "await page =CCutTechAnalysis", "view", {"popup Ｋ线图*|收盘价线|美国线|"}},
      // The detail table has the table menu, without the sector list's batch item and the import
      // of an empty table.
      {"detail table", {"key F1"}, "await detailtable", "detailrow 0",
       {"popup 技术分析|分时走势|-|加入到自选板块|加入到板块>[", "|排序>[升序排列|降序排列]|表格线>[", "|大字报价|打印表格|"}},
      {"index intraday", {"key Escape", "key F3"}, "await page =CCutMajorIndexTrend", "view", {"popup 技术分析|-|", "上证领先指标"}},
      {"nine rankings", {"menu 报价>沪深综合排名>上海Ａ股"}, "await rankings !排名:0", "rankrow 0 0",
       {"popup 返回|分时走势|技术分析|个股资料|所属板块...|加入到板块>[自选板块"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (const std::string step : c.steps) {
      if (step.rfind("click-tab ", 0) == 0) {
        ASSERT_TRUE(ClickAt(terminal, "left", "quotetab " + step.substr(10)));
      } else {
        ASSERT_TRUE(terminal.Do(step)) << step;
      }
    }
    if (*c.await != '\0') terminal.Ask(c.await, std::string(c.await).substr(6, std::string(c.await).find(' ', 6) - 6) + " ");
    const std::string menu = MenuOfRightClick(terminal, c.target);
    if (std::string(c.kind) == "detail table") {
      EXPECT_EQ(menu.find("批量加入板块"), std::string::npos) << menu;
      EXPECT_EQ(menu.find("从文件导入"), std::string::npos) << menu;
    }
    std::size_t from = 0;
    for (const char* item : c.items) {
      const std::size_t at = menu.find(item, from);
      EXPECT_NE(at, std::string::npos) << item << " in " << menu;
      if (at != std::string::npos) from = at;
    }
  }
  Quit(terminal);
}

}  // namespace
