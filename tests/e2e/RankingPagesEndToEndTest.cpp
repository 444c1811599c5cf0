// The ranking pages reached as a user does, beside the test quote server: 报价 → 沪深综合排名 → Ａ股
// opens the nine rankings; a split page's unit with 插入内容 → 排名报价表 → 快速涨幅排名 shows the sort
// report page, whose 周期 box chooses 5 minutes; 功能 → 多股票组合 (Ctrl+M) and 多周期组合 lay out the
// current instrument in the multi-chart page's grids.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

bool RankingLineHolds(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

TEST_F(TerminalTest, RankingPagesFillFromTheServerAndTheGridsShowTheInstrument) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));

  // The nine rankings, one table per kind, each filled from the one comprehensive answer.
  ASSERT_TRUE(terminal.Do("menu 报价>沪深综合排名>Ａ股"));
  std::string nine = terminal.Ask("await rankings =综合排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(nine, "rankings 256 ")) << nine;
  nine = terminal.Ask("await rankings !排名:0", "rankings ");
  for (const char* kind : {" 1:今日涨幅排名:", " 4:快速涨幅排名:", " 16:今日委比前几名:", " 256:今日总金额排名:"}) {
    EXPECT_TRUE(RankingLineHolds(nine, kind)) << kind << " in " << nine;
  }
  EXPECT_FALSE(RankingLineHolds(nine, "排名:0 ")) << nine;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // One N-minute ranking in an analysis unit, paged by the server; its period box chooses 5 minutes.
  ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
  ASSERT_TRUE(terminal.Do("pick 插入内容>排名报价表>快速涨幅排名"));
  ASSERT_TRUE(ClickAt(terminal, "left", "unit 0"));
  ASSERT_TRUE(ClickAt(terminal, "right", "unit 0"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 插入内容>排名报价表>快速涨幅排名");
  std::string fast = terminal.Ask("await rankings =快速涨幅排名:", "rankings ");
  fast = terminal.Ask("await rankings !排名:0", "rankings ");
  EXPECT_TRUE(RankingLineHolds(fast, " 4:快速涨幅排名:")) << fast;
  ASSERT_TRUE(terminal.Do("pick 5分钟"));
  ASSERT_TRUE(ClickAt(terminal, "left", "rankbox period"));
  EXPECT_EQ(terminal.WaitForLine("chose "), "chose 5分钟");
  fast = terminal.Ask("await rankings =5分钟涨幅排名", "rankings ");
  EXPECT_TRUE(RankingLineHolds(fast, " 4:5分钟涨幅排名:")) << fast;
  ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));

  // The multi-stock grid of the instrument's page, then the same instrument in eight periods.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key ctrl+m"));
  const std::string stocks = terminal.Ask("await rankings =多股票组合", "rankings ");
  EXPECT_TRUE(RankingLineHolds(stocks, "rankings 512 多股票组合 panes=")) << stocks;
  EXPECT_TRUE(RankingLineHolds(stocks, "/600000")) << stocks;
  ASSERT_TRUE(terminal.Do("menu 功能>多周期组合"));
  const std::string periods = terminal.Ask("await rankings =多周期组合", "rankings ");
  EXPECT_TRUE(RankingLineHolds(periods, "rankings 2048 多周期组合 panes=8 96/")) << periods;
  EXPECT_TRUE(RankingLineHolds(periods, "105/8/600000")) << "the last pane shows months: " << periods;
  Quit(terminal);
}

}  // namespace
