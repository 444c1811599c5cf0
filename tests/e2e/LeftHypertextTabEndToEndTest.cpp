// The left tree bar's hypertext tab reached as a user reaches it: 窗口 → 资讯树 shows the bar, whose
// third tab 超文本 holds the page "Face/1/leftInfo.htm" with its express downloads on; its links run
// terminal commands (周线 turns the chart to week bars). Without the page the bar has its two trees.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/TerminalTest.h"

namespace {

class LeftHypertextTabTest : public e2e::TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--html-toolbar"})) << error;
  }
};

TEST_F(LeftHypertextTabTest, TheTabShowsItsPageAndItsLinksRunCommands) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "treetab 超文本")) << terminal.StandardError();
  const std::string tab = terminal.Ask("await htmltab =loaded:1", "htmltab ");
  EXPECT_EQ(tab.rfind("htmltab loaded:1 page:leftInfo.htm shown:1 express:1 ", 0), 0u) << tab;
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tablink 周线")) << terminal.StandardError();
  const std::string week = e2e::AwaitPageReport(terminal, " 105 7 600000 ");
  EXPECT_NE(week.find(" 105 7 600000 "), std::string::npos) << week;
  // 资讯树 is a link the tab takes and does nothing with: the page stays.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tablink 资讯树"));
  EXPECT_EQ(terminal.Ask("htmltab", "htmltab ").rfind("htmltab loaded:1 page:leftInfo.htm shown:1 ", 0), 0u);
  Quit(terminal);
}

TEST_F(LeftHypertextTabTest, WithoutItsPageTheBarHasItsTreesOnly) {
  std::filesystem::remove(folder + "Face/1/leftInfo.htm");
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  terminal.Ask("await infotree =shown:1", "infotree ");
  EXPECT_EQ(terminal.Ask("htmltab", "htmltab "), "htmltab -");
  EXPECT_EQ(terminal.Ask("where treetab 超文本", "where treetab 超文本 "), "where treetab 超文本 -");
  EXPECT_NE(terminal.Ask("where treetab 选股", "where treetab 选股 "), "where treetab 选股 -");
  Quit(terminal);
}

}  // namespace
