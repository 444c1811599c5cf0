// The frame's commands over the quote list, reached from the menu bar as a user does: the chart
// tools of 功能 (星空图, 江恩正方, 江恩六角) go by the instrument of the list's focus row, and
// 工具 → 从文件导入板块... fills the sector that the list's current tab lists (the favourites
// under 自选板块), or 自选股 under a market's tab.

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

// "quotelist <market> <rows> <filled rows> <tabs> <first row>" as words, once the list names the
// market (empty: any).
std::vector<std::string> AwaitedListReport(e2e::TerminalProcess& terminal, const std::string& market = "") {
  return Words(terminal.Ask(market.empty() ? "await quotelist" : "await quotelist =" + market, "quotelist "));
}

// The code of a "quotelist" report's first row ("_,600000,浦发银行,…").
std::string FirstListedCode(const std::vector<std::string>& list) {
  if (list.size() < 6) return "";
  const std::size_t from = list[5].find(',');
  return from == std::string::npos ? "" : list[5].substr(from + 1, 6);
}

// The item of a "menuitems" report, with its "~" when it is disabled; "" when it is not listed.
std::string ShownMenuItem(const std::string& report, const std::string& text) {
  const std::size_t space = report.find(' ', std::string("menuitems ").size());
  const std::string items = "|" + (space == std::string::npos ? std::string() : report.substr(space + 1)) + "|";
  for (const std::string& shown : {text, "~" + text}) {
    if (items.find("|" + shown + "|") != std::string::npos) return shown;
  }
  return "";
}

TEST_F(TerminalTest, TheChartToolsOfTheQuoteListGoByItsFocusRow) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(AwaitedListReport(terminal, "1100").size(), 6u);
  // The indices: the star field takes shares only, the Gann tools any instrument of the row.
  std::string items = terminal.Ask("menuitems 功能");
  EXPECT_EQ(ShownMenuItem(items, "星空图(&X)"), "~星空图(&X)") << items;
  EXPECT_EQ(ShownMenuItem(items, "江恩正方"), "江恩正方") << items;
  EXPECT_EQ(ShownMenuItem(items, "江恩六角"), "江恩六角") << items;

  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  const std::vector<std::string> shares = AwaitedListReport(terminal, "1101");
  const std::string first = FirstListedCode(shares);
  ASSERT_EQ(first.size(), 6u) << terminal.Ask("quotelist");
  items = terminal.Ask("menuitems 功能");
  EXPECT_EQ(ShownMenuItem(items, "星空图(&X)"), "星空图(&X)") << items;
  EXPECT_EQ(ShownMenuItem(items, "江恩正方"), "江恩正方") << items;

  // 江恩正方 shows the square of the focus row's share.
  ASSERT_TRUE(terminal.Do("menu 功能>江恩正方"));
  const std::string square = terminal.Ask("await gann =1|", "gann ");
  EXPECT_EQ(square.rfind("gann square ", 0), 0u) << square;
  const std::string page = e2e::PageKind(terminal.Ask("page"));
  EXPECT_EQ(page.rfind("116 ", 0), 0u) << page;
  EXPECT_NE(page.find(" " + first + " "), std::string::npos) << page;
  Quit(terminal);
}

TEST_F(TerminalTest, ASectorFileFillsTheSectorOfTheListsTabOrTheUsersOwn) {
  // Two shares of the sample, one code no table holds, a line of one field.
  const std::string file = folder + "codes.txt";
  testsupport::WriteFile("codes.txt", "4353 600000 浦发银行\r\n4353 999999\r\n4353\r\n4353 600004 x\r\n");
  const std::string own = folder + "Block/自选股.blk";
  ASSERT_FALSE(testsupport::FileExists(own));

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(AwaitedListReport(terminal, "1100").size(), 6u);
  // Under the tab of the indices (a market): the user's own sector 自选股.
  ASSERT_TRUE(terminal.Do("file " + file));
  ASSERT_TRUE(terminal.Do("menu 工具>从文件导入板块..."));
  ASSERT_TRUE(terminal.WaitForLine("picker ").has_value());
  const std::string expected = std::string("\x78\x03\x00\x00", 4) + "\x01\x11" "600000" "\x01\x11" "600004";
  // The sector file once it holds the imported members, or as it is at the end of the wait.
  const auto awaitMembers = [&expected](const std::string& path) {
    std::string written = testsupport::FileExists(path) ? testsupport::ReadFile(path) : std::string();
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
         written != expected && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      written = testsupport::FileExists(path) ? testsupport::ReadFile(path) : std::string();
    }
    return e2e::Hex(std::as_bytes(std::span(written)));
  };
  const std::string members = e2e::Hex(std::as_bytes(std::span(expected)));
  EXPECT_EQ(awaitMembers(own), members);

  // Under 自选板块: the favourites that the tab lists take the file's shares, and the tab lists them
  // when it is chosen again.
  const std::string favouritesFile = folder + "Block/自选板块.blk";
  testsupport::WriteFile("codes.txt", "4353 600004\r\n4353 600000\r\n");
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 自选板块"));
  ASSERT_NE(terminal.Ask("await quotelist =自选板块*", "quotelist "), "");
  ASSERT_TRUE(terminal.Do("file " + file));
  ASSERT_TRUE(terminal.Do("menu 工具>从文件导入板块..."));
  ASSERT_TRUE(terminal.WaitForLine("picker ").has_value());
  const std::string reversed = std::string("\x78\x03\x00\x00", 4) + "\x01\x11" "600004" "\x01\x11" "600000";
  std::string written;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
       written != reversed && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    written = testsupport::FileExists(favouritesFile) ? testsupport::ReadFile(favouritesFile) : std::string();
  }
  EXPECT_EQ(e2e::Hex(std::as_bytes(std::span(written))), e2e::Hex(std::as_bytes(std::span(reversed))));
  const std::string ownAfter = testsupport::ReadFile(own);
  EXPECT_EQ(e2e::Hex(std::as_bytes(std::span(ownAfter))), members) << "自选股 stays as it was";
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 指数"));
  ASSERT_NE(terminal.Ask("await quotelist =1100", "quotelist "), "");
  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab 自选板块"));
  std::vector<std::string> favourites = Words(terminal.Ask("await quotelist =,600004,", "quotelist "));
  ASSERT_EQ(favourites.size(), 6u) << terminal.Ask("quotelist");
  EXPECT_EQ(favourites[2], "2") << terminal.Ask("quotelist");
  EXPECT_EQ(FirstListedCode(favourites), "600004");
  Quit(terminal);
}

}  // namespace
