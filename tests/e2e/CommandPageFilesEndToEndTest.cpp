// The pages F5 (技术分析 and 分时走势) shows an instrument in, reached as a user does. The sample keeps
// the names of those pages for the built-in chart page: F5 flips the page between its day bars and
// its intraday chart where it stands. A page the user saved under the name (系统 → 页面另存为, over
// the sample's record) is the one F5 opens from then on, after a restart too; a name the page
// store lost opens the new-page dialog filled in with it, and cancelled, the user is told that the
// page file is missing and the chart stays. A page of the name already open in another frame comes
// to the front with the instrument and keeps its own chart kind and period.

#include <gtest/gtest.h>

#include <string>

#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::AwaitPageReport;
using e2e::ClickAt;
using e2e::ControlText;
using e2e::OpenInstrument;
using e2e::PageKind;
using e2e::TerminalTest;

constexpr int kNewPageNameBox = 10269;

std::string PageStorePath(const std::string& folder) { return folder + "SelfDir/页面设置.cfg"; }

TEST_F(TerminalTest, F5OpensThePageTheUserKeepsUnderItsNameAndFlipsTheBuiltInChartPageOtherwise) {
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u) << terminal.Ask("page");
    const std::string pages = terminal.Ask("pages");
    const std::string tab = terminal.Ask("pagetabsel");
    // "股票技术" and "股票分时" name the built-in chart page: the page flips where it stands.
    ASSERT_TRUE(terminal.Do("key F5"));
    EXPECT_EQ(PageKind(AwaitPageReport(terminal, " 105 ")).rfind("105 6 600000", 0), 0u) << terminal.Ask("page");
    ASSERT_TRUE(terminal.Do("key F5"));
    EXPECT_EQ(PageKind(AwaitPageReport(terminal, " 96 ")).rfind("96 ", 0), 0u) << terminal.Ask("page");
    EXPECT_EQ(terminal.Ask("pages"), pages);
    EXPECT_EQ(terminal.Ask("pagetabsel"), tab);
    ASSERT_TRUE(terminal.Do("key F5"));
    ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 105 ")).rfind("105 6 600000", 0), 0u) << terminal.Ask("page");
    // The day bars saved as the user's "股票技术", over the sample's record after the question.
    ASSERT_TRUE(terminal.Do("box 6"));
    ASSERT_TRUE(terminal.Do("menu 系统>页面另存为"));
    ASSERT_EQ(terminal.Ask("await window 版面另保存为...", "window "), "window 版面另保存为... 1");
    ASSERT_TRUE(terminal.Do("type 股票技术"));
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_EQ(terminal.WaitForLine("box 版面").value_or(""), "box 版面\" 股票技术 \"已经存在，是否覆盖？");
    ASSERT_NE(terminal.Ask("await pagetabs =股票技术", "pagetabs ").find("股票技术:"), std::string::npos);
    ASSERT_TRUE(testsupport::FileExists(folder + "SelfDir/股票技术.qte"));
    Quit(terminal);
  }
  // After a restart F5 on the intraday chart of another stock opens the user's page for it.
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string opened = OpenInstrument(terminal, "600001");
  if (PageKind(opened).rfind("96 ", 0) != 0) {
    // The stock came up on the day bars the page was left with: F5 takes it to its intraday chart.
    ASSERT_TRUE(terminal.Do("key F5"));
    ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 96 ")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  }
  ASSERT_NE(terminal.Ask("pagetabsel"), "pagetabsel 股票技术");
  ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_EQ(terminal.Ask("await pagetabsel =股票技术", "pagetabsel "), "pagetabsel 股票技术");
  EXPECT_EQ(PageKind(terminal.Ask("await page =600001", "page ")).rfind("105 6 600001", 0), 0u) << terminal.Ask("page");
  // On the user's page F5 flips to the intraday chart in place ("股票分时" is the built-in page's).
  ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_EQ(PageKind(AwaitPageReport(terminal, " 96 ")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  EXPECT_EQ(terminal.Ask("pagetabsel"), "pagetabsel 股票技术");
  Quit(terminal);
}

TEST_F(TerminalTest, F5WithThePageOfItsNameMissingOffersTheNewPageDialogAndCancelledSaysSo) {
  ASSERT_TRUE(platform::DeleteProfileSection(PageStorePath(folder), "股票技术"));
  platform::ClearProfileCache();
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  const std::string pages = terminal.Ask("pages");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(terminal.Ask("await window 新建页面", "window "), "window 新建页面 1");
  EXPECT_EQ(ControlText(terminal.Ask("dialog 新建页面", "dialog "), kNewPageNameBox), "股票技术");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.WaitForLine("box 页面文件").value_or(""), "box 页面文件 [股票技术] 不存在,请重新建立！");
  EXPECT_EQ(terminal.Ask("await window 新建页面 !1", "window "), "window 新建页面 0");
  // The switch ended there: the chart and the pages are as they were.
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  EXPECT_EQ(terminal.Ask("pages"), pages);
  Quit(terminal);
}

// The named page (its day bars turned to week bars) open beside the quote list: F5 and 报价 →
// 技术分析 on the list's intraday chart bring that page to the front with the list's instrument, on
// its week bars (the in-place switch gives day bars); 报价 → 分时走势 and F5 on its day bars bring
// the user's "股票分时" page, open in another frame, to the front the same way.
TEST_F(TerminalTest, ThePageOfTheCommandsNameOpenInAnotherFrameComesToTheFrontWithTheInstrument) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // 分析 → 周线 on the list: the technical-analysis page of its row, in a frame of its own.
  ASSERT_TRUE(terminal.Do("type 600000"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_TRUE(terminal.Do("menu 分析>周线"));
  ASSERT_EQ(PageKind(terminal.Ask("await page =CCutTechAnalysis", "page ")).rfind("105 7 600000", 0), 0u)
      << terminal.Ask("page");
  const auto saveAs = [&terminal](const std::string& name) {
    ASSERT_TRUE(terminal.Do("box 6"));
    ASSERT_TRUE(terminal.Do("menu 系统>页面另存为"));
    ASSERT_EQ(terminal.Ask("await window 版面另保存为...", "window "), "window 版面另保存为... 1");
    ASSERT_TRUE(terminal.Do("type " + name));
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_EQ(terminal.WaitForLine("box 版面").value_or(""), "box 版面\" " + name + " \"已经存在，是否覆盖？");
    ASSERT_NE(terminal.Ask("await pagetabs =" + name, "pagetabs ").find(name + ":"), std::string::npos);
  };
  ASSERT_NO_FATAL_FAILURE(saveAs("股票技术"));
  const auto toList = [&terminal] {
    ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 动态显示牌"));
    ASSERT_EQ(terminal.Ask("await pagetabsel =动态显示牌", "pagetabsel "), "pagetabsel 动态显示牌");
  };
  ASSERT_NO_FATAL_FAILURE(toList());
  ASSERT_EQ(PageKind(OpenInstrument(terminal, "600001")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  const std::string pages = terminal.Ask("pages");

  struct Case {
    const char* input;  // on the page shown: a code typed first, then the key or menu command
    const char* code;
    const char* tab;    // the page that comes to the front
    const char* shown;  // its kind and period with the instrument
  };
  const auto run = [&](const Case& c) {
    SCOPED_TRACE(c.input);
    if (std::string(c.code) != "-") ASSERT_NE(OpenInstrument(terminal, c.code), "");
    ASSERT_TRUE(terminal.Do(c.input));
    EXPECT_EQ(terminal.Ask(std::string("await pagetabsel =") + c.tab, "pagetabsel "), std::string("pagetabsel ") + c.tab);
    const std::string page = terminal.Ask(std::string("await page =") + c.shown, "page ");
    EXPECT_EQ(PageKind(page).rfind(c.shown, 0), 0u) << page;
    EXPECT_EQ(terminal.Ask("pages"), pages);
  };
  // The technical-analysis page keeps its week bars (the switch in place would set day bars).
  ASSERT_NO_FATAL_FAILURE(run({"key F5", "-", "股票技术", "105 7 600001"}));
  ASSERT_NO_FATAL_FAILURE(toList());
  // The list's frame still shows its own chart.
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("96 ", 0), 0u) << terminal.Ask("page");
  ASSERT_NO_FATAL_FAILURE(run({"menu 报价>技术分析", "600004", "股票技术", "105 7 600004"}));

  // The list's frame, its intraday chart of 600004, becomes the user's "股票分时".
  ASSERT_NO_FATAL_FAILURE(toList());
  ASSERT_NO_FATAL_FAILURE(saveAs("股票分时"));
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 股票技术"));
  ASSERT_EQ(terminal.Ask("await pagetabsel =股票技术", "pagetabsel "), "pagetabsel 股票技术");
  ASSERT_NO_FATAL_FAILURE(run({"menu 报价>分时走势", "600001", "股票分时", "96 "}));
  EXPECT_NE(terminal.Ask("page").find(" 600001 "), std::string::npos) << terminal.Ask("page");
  ASSERT_TRUE(ClickAt(terminal, "left", "pagetab 股票技术"));
  ASSERT_EQ(terminal.Ask("await pagetabsel =股票技术", "pagetabsel "), "pagetabsel 股票技术");
  EXPECT_EQ(PageKind(terminal.Ask("page")).rfind("105 7 600001", 0), 0u) << terminal.Ask("page");
  ASSERT_NO_FATAL_FAILURE(run({"key F5", "600000", "股票分时", "96 "}));
  EXPECT_NE(terminal.Ask("page").find(" 600000 "), std::string::npos) << terminal.Ask("page");
  Quit(terminal);
}

}  // namespace
