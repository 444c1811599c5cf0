// The page tab bar and a page's own tab strip as a user works them: a click on a tab shows its
// page, a tab dragged onto another takes its place in the work space of "WindowTab.ini", the list
// button at the bar's end offers every page, a tab's close box closes its page and takes it out of
// the work space; the star field shows the page's strip of markets until another chart replaces it;
// the bar's formula-tree item shows and hides the left tree bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;
using e2e::Where;

// The keys of the current work space in "WindowTab.ini", in the file's order, joined by "|".
std::string WorkSpaceKeys(const std::string& folder) {
  const std::string text = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/WindowTab.ini"));
  std::string keys;
  bool inGroup = false;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) {
      inGroup = line == "[当前打开分组]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inGroup && equals != std::string::npos) keys += (keys.empty() ? "" : "|") + line.substr(0, equals);
  }
  return keys;
}

// The user pages' tabs ("TABA", "TABB", "TABC") in the order the bar shows them, joined by "|".
std::string UserTabs(e2e::TerminalProcess& terminal) {
  std::string tabs;
  for (const std::string& tab : e2e::Words(terminal.Ask("pagetabs"))) {
    std::size_t from = 0;
    while (from <= tab.size()) {
      const std::size_t bar = std::min(tab.find('|', from), tab.size());
      const std::string caption = tab.substr(from, tab.find(':', from) - from);
      if (caption.size() == 4 && caption.starts_with("TAB")) tabs += (tabs.empty() ? "" : "|") + caption;
      from = bar + 1;
    }
  }
  return tabs;
}

TEST_F(TerminalTest, PageTabsShowMoveListAndCloseTheirPages) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    // Three pages of the user's, each a new split page saved under its name.
    for (const char* name : {"TABA", "TABB", "TABC"}) {
      ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
      ASSERT_NO_FATAL_FAILURE(SavePageAs(terminal, folder + "SelfDir/" + name + ".qte"));
    }
    ASSERT_EQ(UserTabs(terminal), "TABA|TABB|TABC");
    EXPECT_NE(WorkSpaceKeys(folder).find("TABA|TABB|TABC"), std::string::npos) << WorkSpaceKeys(folder);
    EXPECT_EQ(terminal.Ask("await pagetabsel =TABC", "pagetabsel "), "pagetabsel TABC");
    const std::string pages = terminal.Ask("pages");

    // A click on a tab shows its page.
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetab TABA"));
    EXPECT_EQ(terminal.Ask("await pagetabsel =TABA", "pagetabsel "), "pagetabsel TABA");
    EXPECT_EQ(terminal.Ask("pages"), pages);

    // TABC dragged onto TABA takes its place, on the bar and in the work space.
    const std::optional<e2e::Point> from = Where(terminal, "pagetab TABC", true);
    const std::optional<e2e::Point> to = Where(terminal, "pagetab TABA", true);
    ASSERT_TRUE(from.has_value() && to.has_value());
    ASSERT_TRUE(terminal.Do("drag " + from->Text() + " " + to->Text() + " 6"));
    EXPECT_EQ(UserTabs(terminal), "TABC|TABA|TABB");
    EXPECT_NE(WorkSpaceKeys(folder).find("TABC|TABA|TABB"), std::string::npos) << WorkSpaceKeys(folder);

    // The list button at the bar's end offers every tab; TABB chosen there is shown.
    ASSERT_TRUE(terminal.Do("pick TABB"));
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetabbutton 1202"));
    const std::optional<std::string> listed = terminal.WaitForLine("popup ");
    ASSERT_TRUE(listed.has_value());
    for (const char* name : {"TABA", "TABB", "TABC"}) EXPECT_NE(listed->find(name), std::string::npos) << *listed;
    EXPECT_EQ(terminal.WaitForLine("chose "), "chose TABB");
    EXPECT_EQ(terminal.Ask("await pagetabsel =TABB", "pagetabsel "), "pagetabsel TABB");

    // The close box of TABB closes its page and takes it out of the work space; its page stays
    // in the page store.
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetabclose TABB"));
    EXPECT_EQ(terminal.Ask("await pagetabs !TABB:", "pagetabs ").find("TABB:"), std::string::npos);
    EXPECT_EQ(UserTabs(terminal), "TABC|TABA");
    EXPECT_EQ(WorkSpaceKeys(folder).find("TABB"), std::string::npos) << WorkSpaceKeys(folder);
    EXPECT_NE(terminal.Ask("pages"), pages);
    EXPECT_TRUE(testsupport::FileExists(folder + "SelfDir/TABB.qte"));

    // A new split page (its tab goes with it) closed by 系统 → 关闭页面: the bar follows a second
    // later, and until it has, its tabs have no point, as they may be about to move; then a click on
    // TABA shows TABA.
    ASSERT_TRUE(terminal.Do("menu 系统>拆分页面"));
    ASSERT_EQ(terminal.Ask("await pagetabsel =拆分页面", "pagetabsel "), "pagetabsel 拆分页面");
    ASSERT_TRUE(terminal.Do("menu 系统>关闭页面"));
    EXPECT_FALSE(Where(terminal, "pagetab TABA").has_value());
    EXPECT_TRUE(Where(terminal, "pagetab TABA", true).has_value());
    EXPECT_EQ(terminal.Ask("pagetabs").find("拆分页面"), std::string::npos);
    EXPECT_EQ(UserTabs(terminal), "TABC|TABA");
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetab TABA"));
    EXPECT_EQ(terminal.Ask("await pagetabsel =TABA", "pagetabsel "), "pagetabsel TABA");
    Quit(terminal);
  }
  // The work space keeps its order over a restart.
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  terminal.Ask("await pagetabs =TABA", "pagetabs ");
  EXPECT_EQ(UserTabs(terminal), "TABC|TABA");
  Quit(terminal);
}

// 功能 → 星空图 shows the page's own strip with the markets, 板块 and 自定 it can list; the intraday
// chart of a stock typed on the page takes its place, and the strip shows the intraday page's
// indicator tabs instead of the markets.
TEST_F(TerminalTest, StarFieldShowsThePageStripOfMarkets) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  const std::string intraday = terminal.Ask("await pagestrip =指标", "pagestrip ");
  EXPECT_EQ(intraday.find("沪深"), std::string::npos) << intraday;
  ASSERT_TRUE(terminal.Do("menu 功能>星空图"));
  ASSERT_NE(terminal.Ask("await starfield", "starfield "), "");
  const std::string strip = terminal.Ask("pagestrip");
  for (const char* item : {"沪深", "板块", "自定"}) EXPECT_NE(strip.find(item), std::string::npos) << strip;
  EXPECT_EQ(strip.find("指标"), std::string::npos) << strip;
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  const std::string again = terminal.Ask("await pagestrip =指标", "pagestrip ");
  EXPECT_EQ(again.find("沪深"), std::string::npos) << again;
  Quit(terminal);
}

}  // namespace

namespace {

// With "是否显示公式树项" set the page tab bar starts with its formula-tree item; a click on it shows
// the left tree bar and a second click hides it again.
TEST_F(TerminalTest, TheFormulaTreeItemShowsAndHidesTheLeftTreeBar) {
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/AdvanceFile.cfg", "Tab设置", "是否显示公式树项", "1"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("infotree", "infotree "), "infotree -");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetab 公式树")) << terminal.Ask("pagetabs");
  EXPECT_NE(terminal.Ask("await infotree =shown:1", "infotree ").find("infotree shown:1 "), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "pagetab 公式树"));
  EXPECT_NE(terminal.Ask("await infotree =shown:0", "infotree ").find("infotree shown:0 "), std::string::npos);
  Quit(terminal);
}

}  // namespace
