// Information downloads as the user reaches them, beside the test quote server with its report
// server: the status bar's information cell opens 信息列表 with the notices of the signed-in user's
// ring, newest first, and a double click on a free notice enters its column in "InfoTree.ini" and
// closes the list. 研报检索 on the hits of the selection window fetches the hits' research reports
// and shows the page in the browser; a click on a report's link there downloads the file in
// "下载..." with its progress and opens it when it has arrived.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/NibbleText.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr char kSiteUser[] = "测试员";

std::string NoticeSlot(std::int32_t id, const std::string& path, std::int32_t date, std::int32_t time,
                       const std::string& title, std::int32_t column) {
  std::array<std::byte, 340> bytes{};
  auto put = [&bytes](std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  };
  bytes[0] = static_cast<std::byte>(2310 & 0xFF);
  bytes[1] = static_cast<std::byte>(2310 >> 8);
  put(16, id);
  std::memcpy(bytes.data() + 20, path.data(), std::min<std::size_t>(path.size(), 66));
  put(87, date);
  put(91, time);
  const std::string gbk = platform::Utf8ToGbk(title);
  std::memcpy(bytes.data() + 95, gbk.data(), std::min<std::size_t>(gbk.size(), 63));
  put(283, column);
  return foundation::EncodeNibbleText(bytes);
}

class InfoDownloadsEndToEnd : public e2e::TerminalTest {
 protected:
  // Until the file holds the text, within the bound of a wait.
  bool AwaitFileText(const std::string& path, const std::string& text) const {
    QElapsedTimer waited;
    waited.start();
    while (platform::GbkToUtf8(testsupport::ReadFile(path)).find(text) == std::string::npos) {
      if (waited.elapsed() > e2e::kWaitMs) return false;
      QThread::msleep(20);
    }
    return true;
  }
};

TEST_F(InfoDownloadsEndToEnd, TheInformationCellListsTheNoticesNewestFirstAndOpensOne) {
  // A ring of twenty slots written twenty-five times: slot 4 holds the newest notice.
  const std::string ring = folder + "Temp/" + kSiteUser + "/2/PrompList.dat";
  testsupport::WriteFile("Temp/" + std::string(kSiteUser) + "/2/PrompList.dat", "");
  platform::WriteProfileString(ring, "PROMP", "LISTCOUNT", "20");
  for (int n = 0; n < 25; ++n) {
    platform::WriteProfileString(ring, "PROMP", std::to_string(n % 20),
                                 NoticeSlot(500 + n, "D:\\info\\col" + std::to_string(n) + ".txt", 20240301 + n, 90000,
                                            "盘中公告" + std::to_string(n), 0));
  }
  platform::WriteProfileString(ring, "PROMP", "LIST", "5");

  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--site-user", kSiteUser}));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "widget PromptListCell"));
  const std::string rows = terminal.Ask("await listrows 信息列表", "listrows ");
  const std::vector<std::string> words = e2e::Words(rows);
  ASSERT_GE(words.size(), 3u) << rows;
  EXPECT_EQ(words[2], "20") << rows;
  EXPECT_NE(rows.find("信息列表 20 2024年03月25日09:00:00  盘中公告24|2024年03月24日09:00:00  盘中公告23|"), std::string::npos)
      << rows;
  EXPECT_NE(rows.find("|2024年03月06日09:00:00  盘中公告5"), std::string::npos) << rows;

  // A double click on a free notice: its column goes into the information tree, the list closes.
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "listrow 2024年03月24日09:00:00 盘中公告23"));
  EXPECT_EQ(terminal.Ask("await window 信息列表 !1", "window "), "window 信息列表 0");
  EXPECT_TRUE(AwaitFileText(folder + "Setting/InfoTree.ini", "col23=col23\\col23;col23\\%s"));
  Quit(terminal);
}

TEST_F(InfoDownloadsEndToEnd, ResearchReportsOfTheHitsOpenInTheBrowserAndTheirFilesDownload) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--reports", "15"}));
  ASSERT_TRUE(terminal.Do("menu 功能>选股系统..."));
  ASSERT_EQ(terminal.Ask("await window 条件选股", "window 条件选股"), "window 条件选股 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  // The run ends when the list stops growing.
  std::string hits = terminal.Ask("await listrows 条件选股", "listrows 条件选股");
  for (int same = 0; same < 3;) {
    QThread::msleep(500);
    const std::string now = terminal.Ask("listrows 条件选股", "listrows 条件选股");
    same = now == hits ? same + 1 : 0;
    hits = now;
  }
  const std::vector<std::string> words = e2e::Words(hits);
  ASSERT_GE(words.size(), 4u) << hits;
  const std::string firstCode = words[3].substr(0, words[3].find(':'));
  ASSERT_EQ(firstCode.size(), 6u) << hits;

  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "widget SelectionResearchButton"));
  const std::string shown = terminal.Ask("await browser =title=研报检索", "browser ");
  EXPECT_NE(shown.find("page:SearChHtml.html"), std::string::npos) << shown;
  const std::string page = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/SearChHtml.html"));
  const std::string title = firstCode + "深度报告:业绩,估值与展望";
  EXPECT_NE(page.find(">" + title + "</a>"), std::string::npos) << page.substr(0, 2000);
  EXPECT_NE(page.find("<td class=\"lb5\">" + firstCode + "</td>"), std::string::npos);
  EXPECT_EQ(terminal.Ask("await window 研报检索 !1", "window "), "window 研报检索 0") << "the dialog closed";
  // The selection window, brought to the front by its menu item, closes with Escape and uncovers
  // the page.
  ASSERT_TRUE(terminal.Do("menu 功能>选股系统..."));
  ASSERT_TRUE(terminal.Do("key Escape"));
  ASSERT_EQ(terminal.Ask("await window 条件选股 !1", "window "), "window 条件选股 0");

  // The report's link: "下载..." shows the file coming and closes once it is there and opened.
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "htmllink " + title));
  EXPECT_EQ(terminal.Ask("await window 下载...", "window "), "window 下载... 1");
  EXPECT_EQ(terminal.Ask("await window 下载... !1", "window "), "window 下载... 0");
  QElapsedTimer waited;
  waited.start();
  while (RunLog().find("打开下载的文件 ") == std::string::npos && waited.elapsed() < e2e::kWaitMs) QThread::msleep(20);
  const std::string log = RunLog();
  const std::size_t opened = log.find("打开下载的文件 ");
  ASSERT_NE(opened, std::string::npos) << log;
  const std::string path = log.substr(opened + std::strlen("打开下载的文件 "), log.find('\n', opened) - opened - std::strlen("打开下载的文件 "));
  std::string file = path;
  while (!file.empty() && (file.back() == '\r' || file.back() == '\n')) file.pop_back();
  EXPECT_EQ(file.substr(file.size() - 4), ".PDF") << file;
  const std::string bytes = testsupport::ReadFile(file);
  EXPECT_EQ(bytes.size(), 48u * 1024u) << file;
  EXPECT_EQ(bytes.rfind("%PDF-1.4\n% report 9001", 0), 0u);
  std::remove(file.c_str());
  Quit(terminal);
}

// A research list the report server does not have: its 404 page was once saved as the list (and a
// page of it shown). The dialog says the status, and nothing is saved.
TEST_F(InfoDownloadsEndToEnd, AResearchListThatIsNotThereSaysSoAndSavesNothing) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal, {"--reports", "15"}));
  const std::string profile = folder + "Setting/FennoStar.ini";
  ASSERT_TRUE(platform::WriteProfileString(profile, "SETURL", "CodeUrl", "/YCPJ/Missing.aspx?codes=[CODES]"));
  ASSERT_TRUE(platform::WriteProfileString(profile, "SETURL", "DataFile", "ReportList.txt"));
  ASSERT_TRUE(terminal.Do("menu 功能>选股系统..."));
  ASSERT_EQ(terminal.Ask("await window 条件选股", "window 条件选股"), "window 条件选股 1");
  ASSERT_TRUE(terminal.Do("key Return"));
  // The run ends when the list stops growing.
  std::string hits = terminal.Ask("await listrows 条件选股", "listrows 条件选股");
  for (int same = 0; same < 3;) {
    QThread::msleep(500);
    const std::string now = terminal.Ask("listrows 条件选股", "listrows 条件选股");
    same = now == hits ? same + 1 : 0;
    hits = now;
  }
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "widget SelectionResearchButton"));
  const std::string shown = terminal.Ask("await dialog 研报检索 =获取数据失败", "dialog ");
  EXPECT_NE(shown.find("获取数据失败！服务器回答 404 (Page or file not found)"), std::string::npos) << shown;
  EXPECT_FALSE(testsupport::FileExists(folder + "Setting/ReportList.txt"));
  EXPECT_FALSE(testsupport::FileExists(folder + "Setting/SearChHtml.html"));
  EXPECT_EQ(terminal.Ask("browser", "browser ").find("title=研报检索"), std::string::npos);
  Quit(terminal);
}

}  // namespace
