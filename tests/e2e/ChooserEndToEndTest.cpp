// Picking instruments from lists and the index bar, reached as the user reaches them: Ctrl+S opens
// 选择股票 with the categories; 功能 → 叠加股票 on a Shenzhen stock's K-line page offers 叠加大盘
// with the Shenzhen index chosen, and Enter lays it over the chart; 工具 → 指数条设置 sets the
// status bar's index cells, whose interval of 0 seconds stops them; they show the index's values.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/FileBytes.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kChooserSeed = 20240101;

class ChooserEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kChooserSeed, &error)) << error;
  }
  static bool Menu(e2e::TerminalProcess& terminal, const std::string& path) {
    terminal.Send("menu " + path);
    return terminal.WaitForLine("menu ") == "menu " + path;
  }
  static std::string Await(e2e::TerminalProcess& terminal, const std::string& report, const std::string& prefix) {
    terminal.Send("await " + report);
    return terminal.WaitForLine(prefix).value_or("");
  }
  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(ChooserEndToEnd, ChooserOverlayAndIndexBar) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();

  // The index cells step through the index bar's first group.
  EXPECT_TRUE(terminal.Ask("indexbar").ends_with(" stepping"));

  ASSERT_TRUE(terminal.Do("key ctrl+S"));
  EXPECT_EQ(Await(terminal, "window 选择股票", "window "), "window 选择股票 1");
  const std::string categories = terminal.Ask("listrows 选择股票");
  EXPECT_NE(categories.find("Ａ股"), std::string::npos) << categories;
  ASSERT_TRUE(terminal.Do("key Escape"));

  // A Shenzhen share's K-line page: the overlay chooser offers the two indices, Shenzhen's chosen;
  // Enter lays it over the chart and closes the chooser.
  ASSERT_NE(e2e::OpenInstrument(terminal, "000005"), "");
  if (e2e::PageKind(terminal.Ask("page")).rfind("105 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_NE(Await(terminal, "kline", "kline "), "");
  EXPECT_EQ(terminal.Ask("overlays"), "overlays 0");
  ASSERT_TRUE(Menu(terminal, "功能>叠加股票..."));
  EXPECT_EQ(Await(terminal, "window 叠加股票", "window "), "window 叠加股票 1");
  EXPECT_EQ(terminal.Ask("listrows 叠加股票"), "listrows 叠加股票 1 叠加大盘");
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(Await(terminal, "window 叠加股票 !1", "window "), "window 叠加股票 0");
  EXPECT_EQ(Await(terminal, "overlays =399001", "overlays "), "overlays 1 399001");

  // 指数条设置: an interval of 0 seconds stops the cells; the file keeps it.
  ASSERT_TRUE(Menu(terminal, "工具>指数条设置..."));
  EXPECT_EQ(Await(terminal, "window 指数条设置", "window "), "window 指数条设置 1");
  const std::string shown = terminal.Ask("dialog 指数条设置");
  EXPECT_NE(shown.find("10036:5"), std::string::npos) << shown;
  for (int tries = 0; tries < 30 && terminal.Ask("dialog 指数条设置").find("focus:10036 ") == std::string::npos; ++tries) {
    ASSERT_TRUE(terminal.Do("key Tab"));
  }
  ASSERT_TRUE(terminal.Do("key ctrl+A"));
  ASSERT_TRUE(terminal.Do("type 0"));
  ASSERT_TRUE(terminal.Do("key Return"));
  // The first cell shows the index with its price, change and amount from the local store.
  const std::string still = Await(terminal, "indexbar still", "indexbar ");
  EXPECT_TRUE(still.starts_with("indexbar 上证指数 000001 ")) << still;
  EXPECT_TRUE(still.ends_with("亿||| still")) << still;

  terminal.Send("menu 系统>退出系统");
  EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(folder + "Setting/IndexBar.dat", bytes), platform::FileReadResult::kOk);
  // Header, 24 slots of 76 bytes (the first one's code after 4 unused bytes and the market
  // type), the current slot, then the interval.
  ASSERT_EQ(bytes.size(), 16u + 24u * 76u + 10u);
  EXPECT_EQ(bytes.substr(16 + 6, 6), "000001");
  EXPECT_EQ(bytes.substr(16 + 24 * 76 + 4, 4), std::string(4, '\0'));
}

}  // namespace
