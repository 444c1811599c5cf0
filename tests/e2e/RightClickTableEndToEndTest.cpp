// The right click on each kind of page a user meets, beside the test quote server: the menu that
// opens and the items it must hold (the table menu with its sector and table items on lists and
// detail tables, the report items of each analysis report, the chart menus on the intraday, K-line,
// multi-chart and index pages, the finance graphics page's own menu, the nine rankings' menu, the
// lists of the right-hand strip, the information text and the information index), each page
// reached from the start as a user does; on the quote list and the detail table the grid-line,
// sort and sector items chosen there change what the page shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

std::string MenuOfRightClick(e2e::TerminalProcess& terminal, const std::string& what, const std::string& pick = "-") {
  if (!terminal.Do("pick " + pick)) return {};
  if (!ClickAt(terminal, "right", what)) return "(no " + what + ")";
  const std::string popup = terminal.WaitForLine("popup ").value_or("");
  terminal.WaitForLine("chose ");
  return popup;
}

// A step from one page to the next: "click-tab TAB" a click on the list's market tab, "open CODE"
// the code typed and its row opened, "right WHAT|ITEM" the item chosen from the menu of a right
// click on the thing, else an input command of the probe.
void Step(e2e::TerminalProcess& terminal, const std::string& step) {
  if (step.rfind("click-tab ", 0) == 0) {
    ASSERT_TRUE(ClickAt(terminal, "left", "quotetab " + step.substr(10)));
  } else if (step.rfind("open ", 0) == 0) {
    ASSERT_NE(e2e::OpenInstrument(terminal, step.substr(5)), "") << step;
  } else if (step.rfind("right ", 0) == 0) {
    const std::size_t bar = step.find('|');
    ASSERT_NE(bar, std::string::npos) << step;
    ASSERT_NE(MenuOfRightClick(terminal, step.substr(6, bar - 6), step.substr(bar + 1)), "") << step;
  } else {
    ASSERT_TRUE(terminal.Do(step)) << step;
  }
}

TEST_F(TerminalTest, EveryPageKindOpensItsMenuOnARightClick) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // An item chosen from the menu and what the page then shows: the report asked for holds the
  // text ("menu": the menu of the same right click holds it).
  struct Act {
    const char* target;
    const char* pick;
    const char* ask;
    const char* shows;
  };
  struct Case {
    const char* kind;
    std::vector<const char*> steps;  // the way from the page before (Step)
    const char* await;               // a report awaited before the click ("" none)
    const char* target;
    std::vector<const char*> items;  // texts the menu holds, in this order
    std::vector<const char*> absent = {};
    std::vector<Act> acts = {};
  };
  const char* const tableItems = "|排序>[升序排列|降序排列]|表格线>[横向表格线|纵向表格线|纵横表格线|无表格线]|对齐方式>[";
  // The favourites item says 加入到自选板块 or 从自选板块删除 by the row's stock.
  const char* const sectorItems = "popup 技术分析|分时走势|-|";
  const char* const sectorList = "自选板块|加入到板块>[自选板块";
  const Case cases[] = {
      {"quote list", {"click-tab Ａ股"}, "await quotelist =1101", "quoterow 0",
       {sectorItems, sectorList, "|批量加入板块...|", tableItems, "|大字报价|打印表格|", "|设置显示字段..."}, {},
       {{"quoterow 0", "表格线>纵横表格线", "tablelines", " both "},
        {"quotecell 0 总手", "排序>升序排列", "await quoteorder =总手+", "quoteorder 总手+ "},
        {"quoterow 0", "表格线>无表格线", "tablelines", " none "},
        {"quoterow 3", "加入到板块>自选板块", "menu", "|从自选板块删除|"}}},
      // The chart pages: the menu of the chart object under the click (the price pane of the
      // K-line chart offers its chart kinds).
      {"intraday", {"type 600000", "key Return", "key Return"}, "await page =CCutStockTrend", "view",
       {"popup 技术分析|TICK分笔图|个股资料|", "|成交明细|分价表|", "自选板块|加入到板块>["}},
      // The lists of the right-hand strip, chosen from the strip's menu: export and clear, and the
      // movement list its kinds.
      {"alarm list", {"right tab 笔|预警"}, "await alarmlist =40036", "alarmlist", {"popup 数据导出|清空列表"}},
      {"screening list", {"right tab 笔|选股"}, "await alarmlist =40037", "alarmlist", {"popup 数据导出|清空列表"}},
      {"movement list", {"right tab 笔|异动"}, "await alarmlist =40038", "alarmlist",
       {"popup 数据导出|清空列表|-|大幅放量", "|火箭发射"}},
      {"information pane", {"menu 报价>个股资料"}, "await infoview =text=【公司概况】", "view",
       {"popup 返回|-|查找(&F)...|", "|全选(&A)|翻屏>[", "|备忘录..."}},
      {"multi-chart", {"menu 系统>关闭页面", "key ctrl+m"}, "await page =CViewMulti", "pane 1",
       {"popup 技术分析|", "|成交明细|分价表|", "自选板块|加入到板块>[自选板块"}},
      {"K-line", {"menu 系统>关闭页面", "key F5"}, "await page =CCutTechAnalysis", "view", {"popup Ｋ线图*|收盘价线|美国线|"}},
      {"finance graphics", {"key ctrl+F5"}, "await finance", "view",
       {"popup 个股资料|导出文件(&E)...|-|", "自选板块|加入到板块>[自选板块]"}},
      // The detail table has the table menu, without the sector list's batch item and the import
      // of an empty table.
      {"detail table", {"menu 系统>关闭页面", "key F1"}, "await detailtable", "detailrow 0",
       {sectorItems, sectorList, tableItems, "|大字报价|打印表格|"}, {"批量加入板块", "从文件导入", "设置显示字段"},
       {{"detailrow 0", "表格线>纵横表格线", "tablelines", " both "},
        {"detailrow 0", "表格线>横向表格线", "tablelines", " horz "}}},
      {"index intraday", {"key Escape", "key F3"}, "await page =CCutMajorIndexTrend", "view", {"popup 技术分析|-|", "上证领先指标"}},
      {"nine rankings", {"menu 报价>沪深综合排名>上海Ａ股"}, "await rankings !排名:0", "rankrow 0 0",
       {"popup 返回|分时走势|技术分析|个股资料|所属板块...|加入到板块>[自选板块"}},
      // The analysis reports: the table menu with each report's own items and no field dialog,
      // which would drop the computed columns.
      {"strength report", {"menu 分析>强弱分析报表"}, "await analysisreport =CGridIntensityReport idle", "quoterow 0",
       {sectorItems, sectorList, "|时间股票设置|设定强度参数|-|自动换页>[", tableItems}, {"设置显示字段"}},
      {"interval report: rise", {"menu 分析>区间分析-涨跌幅度"}, "await analysisreport =CGridPhaseReport idle", "quoterow 0",
       {sectorItems, sectorList, "|更改参数设置|-|自动换页>[", tableItems}, {"设置显示字段"}},
      {"interval report: turnover", {"menu 分析>区间分析-换手率排名"}, "await analysisreport =换手(%)", "quoterow 0",
       {sectorItems, sectorList, "|更改参数设置|-|自动换页>[", tableItems}, {"设置显示字段"}},
      {"interval report: volume ratio", {"menu 分析>区间分析-量比幅度"}, "await analysisreport =量比幅度", "quoterow 0",
       {sectorItems, sectorList, "|更改参数设置|-|自动换页>[", tableItems}, {"设置显示字段"}},
      {"interval report: swing", {"menu 分析>区间分析-震荡幅度"}, "await analysisreport =震荡幅度(%)", "quoterow 0",
       {sectorItems, sectorList, "|更改参数设置|-|自动换页>[", tableItems}, {"设置显示字段"}},
      // The indicator ranking before an indicator is chosen: the empty table's menu.
      {"indicator ranking", {"menu 分析>指标排列报表"}, "await analysisreport =CGridTechSortResult", "view",
       {"popup 自选板块...|-|时间股票设置|更改分析指标|添加分析指标|分类打开..."}, {"设置显示字段"}},
      // The hot-sector report: its four items alone.
      {"hot-sector report", {"menu 功能>热门板块分析"}, "await analysisreport =CGridBlockReport idle", "quoterow 0",
       {"popup 打开领涨股票|打开领跌股票|重新计算|选择股票分类"}},
      // The information index in a unit of a split page: its items, then the unit's.
      {"information index", {"menu 系统>关闭页面", "open 600000", "menu 系统>拆分页面", "right unit 0|插入内容>资讯索引"},
       "await infoindex =caption=历史信息地雷", "indexrow 1",
       {"popup 添加到收藏(&A)|~删除选中(&D)|资讯检索(&F)|全选(&S)|-|单元操作>[", "|插入内容>["}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (const std::string step : c.steps) ASSERT_NO_FATAL_FAILURE(Step(terminal, step));
    if (*c.await != '\0') terminal.Ask(c.await, std::string(c.await).substr(6, std::string(c.await).find(' ', 6) - 6) + " ");
    const std::string menu = MenuOfRightClick(terminal, c.target);
    std::size_t from = 0;
    for (const char* item : c.items) {
      const std::size_t at = menu.find(item, from);
      EXPECT_NE(at, std::string::npos) << item << " in " << menu;
      if (at != std::string::npos) from = at;
    }
    for (const char* item : c.absent) EXPECT_EQ(menu.find(item), std::string::npos) << item << " in " << menu;
    for (const Act& act : c.acts) {
      SCOPED_TRACE(act.pick);
      MenuOfRightClick(terminal, act.target, act.pick);
      const std::string ask = act.ask;
      const std::string verb = ask.rfind("await ", 0) == 0 ? ask.substr(6, ask.find(' ', 6) - 6) : ask.substr(0, ask.find(' '));
      const std::string shown = ask == "menu" ? MenuOfRightClick(terminal, act.target) : terminal.Ask(ask, verb + " ");
      EXPECT_NE(shown.find(act.shows), std::string::npos) << shown;
    }
  }
  Quit(terminal);
}

}  // namespace
