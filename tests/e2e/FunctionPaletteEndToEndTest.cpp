// The floating function palette reached as a user does: 窗口 → 收藏 shows it (the item checked), a
// double click on an item of its "功能" tree runs that command, one of its "板块" tree opens the
// sector in the quote list, one of its "公式" tree opens that window of the formula library, and the
// menu item hides it again.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::OpenInstrument;
using e2e::TerminalTest;

TEST_F(TerminalTest, TheWindowMenuShowsTheFunctionPaletteWhoseItemsRunTheirCommands) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("palette", "palette "), "palette -");
  ASSERT_TRUE(terminal.Do("menu 窗口>收藏"));
  const std::string shown = terminal.Ask("await palette =shown:1", "palette ");
  EXPECT_EQ(shown.rfind("palette shown:1 folder:功能 | 功能=功能[选股系统...,", 0), 0u) << shown;
  EXPECT_NE(shown.find(",股市计算器...,"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" 报价 分析 工具 | 板块=用户板块[自选板块] 系统板块[精选板块,基金板块]"
                       " | 公式=公式管理... 公式查找... 选择指标... 系统指示... 交易系统指示 五彩K线指示 财务指标切换"
                       " 选股系统... 指标选股... 交易系统优选... 系统测试..."),
            std::string::npos)
      << shown;
  EXPECT_NE(terminal.Ask("menuitems 窗口", "menuitems ").find("|收藏*|"), std::string::npos);

  // A function: the stock calculator opens.
  ASSERT_TRUE(ClickAt(terminal, "double", "paletteitem 股市计算器..."));
  EXPECT_EQ(terminal.Ask("await window 股市计算器", "window "), "window 股市计算器 1");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await window 股市计算器 !1", "window "), "window 股市计算器 0");

  // A sector of the category folder lists its stocks in the quote list.
  ASSERT_TRUE(ClickAt(terminal, "left", "palettefolder 板块"));
  EXPECT_NE(terminal.Ask("await palette =folder:板块", "palette ").find("folder:板块 "), std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "double", "paletteitem 深市基金"));
  // quotelist MARKET ROWS FILLED TABS FIRST-ROW: the sector's tab chosen, its one fund listed.
  const std::string list = terminal.Ask("await quotelist =|深市基金* ", "quotelist ");
  EXPECT_NE(list.find("|深市基金* _,184601,基金深发,"), std::string::npos) << list;

  // The formulas: the formula manager and, on a chart page, the coloured-candle chooser open.
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "palettefolder 公式"));
  EXPECT_NE(terminal.Ask("await palette =folder:公式", "palette ").find("folder:公式 "), std::string::npos);
  for (const auto& [item, window] : {std::pair{"公式管理...", "公式管理"}, std::pair{"五彩K线指示", "五彩K线指示"}}) {
    ASSERT_TRUE(ClickAt(terminal, "double", std::string("paletteitem ") + item)) << item;
    EXPECT_EQ(terminal.Ask(std::string("await window ") + window, "window "), std::string("window ") + window + " 1")
        << item << "\n" << terminal.StandardError();
    ASSERT_TRUE(terminal.Do("key Escape")) << item;
    EXPECT_EQ(terminal.Ask(std::string("await window ") + window + " !1", "window "), std::string("window ") + window + " 0");
  }
  for (const std::string& line : terminal.Lines()) {
    EXPECT_FALSE(line.starts_with("box ") && line.find("暂不可用") != std::string::npos) << line;
  }

  ASSERT_TRUE(terminal.Do("menu 窗口>收藏"));
  EXPECT_NE(terminal.Ask("await palette =shown:0", "palette ").find("palette shown:0 "), std::string::npos);
  EXPECT_EQ(terminal.Ask("menuitems 窗口", "menuitems ").find("收藏*"), std::string::npos);
  Quit(terminal);
}

}  // namespace
