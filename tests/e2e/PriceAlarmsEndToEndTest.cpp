// The price alarms reached as the user reaches them, beside the test quote server: 功能 → 预警设置
// with a stock typed into the keyboard entry of its stock page and the pop-up option on, 确定 with
// Enter; 功能 → 预警开关 starts the alarms, the server answers their quote request 6 % above the
// previous close, and the list pops up with the stock's hit; 功能 → 预警列表 shows it again.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/TerminalProcess.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kAlarmsSeed = 20240101;

class PriceAlarmsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kAlarmsSeed, &error)) << error;
    // The server serves the same sample market, so its prices continue the terminal's closes.
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder + "server/", kAlarmsSeed, &error)) << error;
  }

  static void Quit(e2e::TerminalProcess& terminal) {
    terminal.Send("quit");
    EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
    EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
  }

  static bool Choose(e2e::TerminalProcess& terminal, const std::string& path) {
    terminal.Send("menu " + path);
    return terminal.WaitForLine("menu ") == "menu " + path;
  }

  static std::string Ask(e2e::TerminalProcess& terminal, const std::string& command, const std::string& reply) {
    terminal.Send(command);
    return terminal.WaitForLine(reply).value_or("");
  }

  static void Keys(e2e::TerminalProcess& terminal, std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) {
      if (key.starts_with("key ")) {
        terminal.Send(key);
        terminal.WaitForLine(key);
      } else {
        terminal.Send("type " + key);
        terminal.WaitForLine("typed " + key);
      }
    }
  }

  const std::string folder = testsupport::ProgramFolder();
};

TEST_F(PriceAlarmsEndToEnd, TheAlarmListShowsTheHitsOfTheServersQuotes) {
  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(folder + "server/", folder), 0);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();

  ASSERT_TRUE(Choose(terminal, "功能>预警设置"));
  const std::string sheet = Ask(terminal, "dialog 预警设置", "dialog 预警设置 ");
  EXPECT_NE(sheet.find("1:确定|2:取消"), std::string::npos) << sheet;
  // Ctrl+Tab turns to the stock page, whose list takes the focus: the code typed opens the keyboard
  // entry, Enter adds its stock; Tab to the pop-up option, on with Space, then Enter is 确定.
  Keys(terminal, {"key CtrlTab"});
  Keys(terminal, {"600000", "key Return"});
  const std::string stocks = Ask(terminal, "listrows 预警设置 600000", "listrows ");
  EXPECT_NE(stocks.find(" 1 600000:"), std::string::npos) << stocks;
  Keys(terminal, {"key Tab", "key Space", "key Return"});
  EXPECT_EQ(Ask(terminal, "window 预警设置", "window "), "window 预警设置 0");
  EXPECT_EQ(Ask(terminal, "window 预警列表", "window "), "window 预警列表 0");

  ASSERT_TRUE(Choose(terminal, "功能>预警开关"));
  // The list pops up once the hit is there.
  const std::string rows = Ask(terminal, "listrows 预警列表 600000", "listrows ");
  // The stock, the time, the price 6 % above its close, the hands, and the reasons: the upper
  // break price first, the rise and the new high last (the kinds between follow the day's data).
  EXPECT_NE(rows.find(" 1 600000:浦发银行:"), std::string::npos) << rows;
  EXPECT_NE(rows.find(":冲破上破价预警|"), std::string::npos) << rows;
  EXPECT_TRUE(rows.ends_with("|涨幅预警|创新高预警")) << rows;
  EXPECT_NE(Ask(terminal, "state 29812", "state ").find("radio 1"), std::string::npos);
  ASSERT_TRUE(Choose(terminal, "功能>预警列表"));
  EXPECT_EQ(Ask(terminal, "window 预警列表", "window "), "window 预警列表 1");
  Quit(terminal);
}

}  // namespace
