// The information-tree page (信息树浏览) with the information browser as its panel, reached as the
// user reaches it beside the test quote server: a click on a pushed information prompt opens the
// page and fetches the titles of the prompt's column in "下载资讯标题" over a connection of its own;
// the page lists them with one selected and its text below, and a click on another title shows
// that one. A double click on a notice of 信息列表 that names the same column does the same, and so
// does a click on a column of the left tree (窗口 → 资讯树), over the page frame's connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/NibbleText.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr char kColumnUser[] = "测试员";

// One slot of the notice ring as the prompt writes it: the 340-byte record in letter pairs.
std::string TreeNoticeSlot(std::int32_t id, const std::string& path, std::int32_t date, std::int32_t time,
                           const std::string& title) {
  std::array<std::byte, 340> bytes{};
  auto put = [&bytes](std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  };
  bytes[0] = static_cast<std::byte>(2310 & 0xFF);
  bytes[1] = static_cast<std::byte>(2310 >> 8);
  put(16, id);
  const std::string gbkPath = platform::Utf8ToGbk(path);
  std::memcpy(bytes.data() + 20, gbkPath.data(), std::min<std::size_t>(gbkPath.size(), 66));
  put(87, date);
  put(91, time);
  const std::string gbk = platform::Utf8ToGbk(title);
  std::memcpy(bytes.data() + 95, gbk.data(), std::min<std::size_t>(gbk.size(), 63));
  return foundation::EncodeNibbleText(bytes);
}

class InfoTreePanelEndToEnd : public e2e::TerminalTest {
 protected:
  // The panel's rows after " | rows=".
  static std::string Rows(const std::string& report) {
    const std::size_t at = report.find(" | rows=");
    return at == std::string::npos ? std::string() : report.substr(at + 8);
  }
};

TEST_F(InfoTreePanelEndToEnd, APromptOpensTheTreePageWithItsColumnsTitles) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  server.Command("prompt 6 Info\\News\\市场快讯.txt 今日市场快讯");
  ASSERT_NE(terminal.Ask("await infoprompt =body=今日市场快讯", "infoprompt ").find("server:shown:1"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infoprompt server text"));
  EXPECT_NE(terminal.Ask("await page =CInfoTreeDisp", "page ").find("page CInfoTreeDisp "), std::string::npos);
  // The column's three titles, newest first, the first selected and its text shown below.
  const std::string shown = terminal.Ask("await infotreepanel =rows:3 ", "infotreepanel ");
  EXPECT_NE(shown.find(" list:1 rows:3 sel:0 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("cols=标题列表 "), std::string::npos) << shown;
  const std::string rows = Rows(shown);
  EXPECT_EQ(rows.find("2024年03月29日11:30:00  午间市场快讯:"), 0u) << rows;
  EXPECT_NE(rows.find("|2024年03月29日09:35:00  两市早盘快讯:"), std::string::npos) << rows;
  EXPECT_NE(rows.find("|2024年03月28日15:05:00  收盘市场快讯:"), std::string::npos) << rows;
  const std::string text = terminal.Ask("await infotreepanel =text=【午间市场快讯】", "infotreepanel ");
  EXPECT_NE(text.find("title=  午间市场快讯 "), std::string::npos) << text;
  // The dialog closed after the answer; its entry stays in the information tree's file.
  EXPECT_EQ(terminal.Ask("await window 下载资讯标题 !1", "window "), "window 下载资讯标题 0");
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/InfoTree.ini", "_系统信息_", "市场快讯", ""),
            "市场快讯\\市场快讯;市场快讯\\%s");
  // Another title of the list shows its text.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "infotreerow 2"));
  const std::string other = terminal.Ask("await infotreepanel =text=【收盘市场快讯】", "infotreepanel ");
  EXPECT_NE(other.find("title=  收盘市场快讯 "), std::string::npos) << other;
  Quit(terminal);
}

TEST_F(InfoTreePanelEndToEnd, ANoticeOfTheListFetchesItsColumnIntoTheTreePage) {
  const std::string ring = folder + "Temp/" + kColumnUser + "/2/PrompList.dat";
  testsupport::WriteFile("Temp/" + std::string(kColumnUser) + "/2/PrompList.dat", "");
  ASSERT_TRUE(platform::WriteProfileString(ring, "PROMP", "LISTCOUNT", "20"));
  ASSERT_TRUE(platform::WriteProfileString(ring, "PROMP", "LIST", "1"));
  ASSERT_TRUE(platform::WriteProfileString(ring, "PROMP", "0", TreeNoticeSlot(77, "D:\\info\\市场快讯.txt", 20240329, 93500,
                                                                             "市场快讯提示")));
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--site-user", kColumnUser}));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "widget PromptListCell"));
  ASSERT_NE(terminal.Ask("await listrows 信息列表", "listrows ").find("市场快讯提示"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "listrow 2024年03月29日09:35:00 市场快讯提示"));
  EXPECT_EQ(terminal.Ask("await window 信息列表 !1", "window "), "window 信息列表 0");
  const std::string shown = terminal.Ask("await infotreepanel =text=【午间市场快讯】", "infotreepanel ");
  EXPECT_NE(shown.find(" rows:3 "), std::string::npos) << shown;
  EXPECT_NE(terminal.Ask("page", "page ").find("page CInfoTreeDisp "), std::string::npos);
  Quit(terminal);
}

TEST_F(InfoTreePanelEndToEnd, AColumnOfTheLeftTreeListsItsTitlesInTheTreePage) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 窗口>资讯树"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "treeitem 市场评论"));
  EXPECT_NE(terminal.Ask("await page =CInfoTreeDisp", "page ").find("page CInfoTreeDisp "), std::string::npos);
  const std::string shown = terminal.Ask("await infotreepanel =text=【午间市场快讯】", "infotreepanel ");
  EXPECT_NE(shown.find(" rows:3 sel:0 "), std::string::npos) << shown;
  Quit(terminal);
}

}  // namespace
