// The indicator tabs below the K-line and intraday charts as the user meets them: the bottom list
// of the profile with its formula and command tabs, the "指标" and "模板" buttons, a stock template
// that switches itself on for its own stock only, and the intraday templates listed whatever the
// instrument.

#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::ClickAt;
using e2e::PageKind;
using e2e::TerminalTest;

// The tabs part of an "indicatortabs" report.
std::string TabsOfReport(const std::string& line) {
  const std::vector<std::string> words = e2e::Words(line);
  return words.size() >= 3 ? words[2] : std::string();
}

class IndicatorTabsTest : public TerminalTest {
 protected:
  // The daily K-line page of the code: typed and Enter (a K-line page keeps its chart), F5 from
  // the intraday page.
  static void ShowKLine(e2e::TerminalProcess& terminal, const std::string& code) {
    const std::string page = e2e::OpenInstrument(terminal, code);
    ASSERT_NE(page, "");
    if (PageKind(page).rfind("105 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
    ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("105 6 " + code, 0), 0u) << terminal.Ask("page");
  }
  void WriteSettings() {
    const std::string advance = folder + "Setting/AdvanceFile.cfg";
    const std::string profile = folder + "Setting/FennoStar.ini";
    // The strip opens with the templates (the button the user chose last).
    ASSERT_TRUE(platform::WriteProfileString(advance, "Tab设置", "K线图里TAB选中项位置", "1"));
    ASSERT_TRUE(platform::WriteProfileString(advance, "技术-Tab公式分组", "均线量能", "KLINE,MA;VOL;|0,4353,600000"));
    ASSERT_TRUE(platform::WriteProfileString(advance, "技术-Tab公式分组", "浦发专用", "KLINE,MA;VOL;KDJ;|65539,4353,600000"));
    ASSERT_TRUE(platform::WriteProfileString(advance, "分时-Tab公式分组", "分时甲", "VOL;|65539,4353,600001"));
    ASSERT_TRUE(platform::WriteProfileString(advance, "分时-Tab公式分组", "分时乙", "VOL;"));
    // Four entries: no N, a plain name, N = 0, and a command tab of the intraday page.
    ASSERT_TRUE(platform::WriteProfileString(profile, "日线分析", "底部技术指标列表", "VOL;MACD;KDJ,0;看分时,1,30013"));
  }
};

// 600001, of the same type as 600000, lists the general template only and keeps its panes; on
// 600000's K-line page the stock template is selected and applied by itself (its KDJ pane). "指标"
// shows the bottom list: MACD and the command tab 看分时, no tab of VOL or KDJ, then "更多..."; 看分时
// opens the intraday page, whose "模板" lists both intraday templates and selects neither.
TEST_F(IndicatorTabsTest, TemplatesAndTheBottomListReachTheCharts) {
  ASSERT_NO_FATAL_FAILURE(WriteSettings());
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600001"));
  EXPECT_EQ(terminal.Ask("await indicatortabs =均线量能", "indicatortabs "), "indicatortabs 指标|模板 均线量能|另存模板...");
  EXPECT_EQ(terminal.Ask("panebuttons").find("KDJ"), std::string::npos) << terminal.Ask("panebuttons");

  ASSERT_NO_FATAL_FAILURE(ShowKLine(terminal, "600000"));
  const std::string own = terminal.Ask("await indicatortabs =浦发专用*", "indicatortabs ");
  EXPECT_EQ(own, "indicatortabs 指标|模板 均线量能|浦发专用*|另存模板...");
  const std::string panes = terminal.Ask("await panebuttons =KDJ", "panebuttons ");
  EXPECT_NE(panes.find("KLINE,VOL,KDJ"), std::string::npos) << panes;

  ASSERT_TRUE(ClickAt(terminal, "left", "stripbutton 指标"));
  const std::string list = TabsOfReport(terminal.Ask("await indicatortabs =更多...", "indicatortabs "));
  EXPECT_EQ(list.rfind("MACD|看分时|", 0), 0u) << list;
  EXPECT_EQ(list.substr(list.size() - std::string("更多...").size()), "更多...") << list;
  EXPECT_EQ(list.find("VOL|"), std::string::npos) << list;
  EXPECT_EQ(list.find("KDJ"), std::string::npos) << list;

  ASSERT_TRUE(ClickAt(terminal, "left", "stripitem 看分时"));
  ASSERT_EQ(PageKind(terminal.Ask("page")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  const std::string trend = terminal.Ask("await indicatortabs =量比", "indicatortabs ");
  EXPECT_NE(trend.find("买卖力道|MACD|KDJ|RSI"), std::string::npos) << trend;
  ASSERT_TRUE(ClickAt(terminal, "left", "stripbutton 模板"));
  EXPECT_EQ(terminal.Ask("await indicatortabs =分时甲", "indicatortabs "), "indicatortabs 指标|模板 分时甲|分时乙|另存模板...")
      << "before: " << trend;
  Quit(terminal);
}

}  // namespace
