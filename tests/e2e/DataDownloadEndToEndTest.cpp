// 系统 → 数据下载 beside the test quote server, as a user reaches it: the dialog connects on its
// own, lists the server's markets under "所有品种", downloads the day bars of a ticked market with
// "全部补充" into the local store, and the K-line page of the terminal started alone afterwards
// shows the server's bars.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::ClickAt;
using e2e::TerminalTest;

const std::string kDayFile = "data/国内股票-上证证券/day/600000.day";

// "klinebar DATE OPEN CLOSE" of a file's first bar.
std::string FirstBar(const std::string& bars) {
  if (bars.size() < 40) return "klinebar -";
  std::uint32_t date = 0;
  std::int32_t open = 0, close = 0;
  std::memcpy(&date, bars.data(), 4);
  std::memcpy(&open, bars.data() + 4, 4);
  std::memcpy(&close, bars.data() + 16, 4);
  return "klinebar " + std::to_string(date) + " " + std::to_string(open) + " " + std::to_string(close);
}

TEST_F(TerminalTest, DataDownloadBringsTheServersBarsIntoTheStore) {
  const std::string stored = testsupport::ReadFile(folder + kDayFile);
  ASSERT_GE(stored.size(), 400u);
  std::string served;
  {
    e2e::QuoteServerProcess server;
    e2e::TerminalProcess terminal(folder);
    // On purpose a market of another seed: the server's bars differ from the store's.
    const std::string serverFolder = folder + "server/";
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, e2e::kServerSeed, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
    served = testsupport::ReadFile(serverFolder + kDayFile);
    ASSERT_GE(served.size(), 400u);
    // The server's sample differs from the terminal's: the download is what brings its bars.
    ASSERT_NE(FirstBar(served), FirstBar(stored));

    ASSERT_TRUE(terminal.Do("menu 系统>数据下载"));
    const std::string windows = terminal.Ask("await windows =下载", "windows ");
    const std::size_t from = windows.find("从 127.0.0.1:");
    ASSERT_NE(from, std::string::npos) << windows;
    const std::size_t to = windows.find(" 下载", from);
    const std::string title = windows.substr(from, to + std::string(" 下载").size() - from);
    // The market list arrives under "所有品种"; the day bars are chosen.
    ASSERT_TRUE(e2e::Where(terminal, "formula 上海", true).has_value()) << terminal.Ask("dialog " + title);
    std::string dialog = terminal.Ask("dialog " + title, "dialog ");
    EXPECT_NE(dialog.find("1007:日线"), std::string::npos) << dialog;
    EXPECT_EQ(dialog.find("10070:"), std::string::npos) << dialog;  // the path button is hidden

    // 上海 ticked (a click selects its row, the space bar ticks it), 全部补充, 开始.
    ASSERT_TRUE(ClickAt(terminal, "left", "formula 上海"));
    ASSERT_TRUE(terminal.Do("key space"));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1019"));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
    dialog = terminal.Ask("await dialog " + title + " =顺利完成", "dialog ");
    EXPECT_NE(dialog.find("1011:顺利完成"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("开始"), std::string::npos) << dialog;

    // The store now holds the server's bars, whole, in date order.
    const std::string now = testsupport::ReadFile(folder + kDayFile);
    EXPECT_NE(now.find(served), std::string::npos);
    EXPECT_EQ(now.size() % 40, 0u);

    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    terminal.Ask("await windows !下载", "windows ");
    ASSERT_TRUE(server.Stop());
    Quit(terminal);
  }

  // Alone, the K-line page of 600000 reads the store: its first bar is the server's.
  e2e::TerminalProcess alone(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(alone));
  ASSERT_NO_FATAL_FAILURE(OpenKLine(alone, "600000"));
  alone.Ask("await kline", "kline ");
  EXPECT_EQ(alone.Ask("klinebar", "klinebar "), FirstBar(served));
  Quit(alone);
}

}  // namespace
