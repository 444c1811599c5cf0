// The calculators and the password change reached as the user reaches them: the menu item chosen
// by its text, the fields filled by typing and Tab, Enter to calculate or confirm. What the
// dialogs show is read back, the profile and the fee file after the close, and the request the
// test quote server receives.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kToolsTerminalSeed = 20240101;
constexpr std::uint64_t kToolsServerSeed = 77;

class ToolDialogsEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kToolsTerminalSeed, &error)) << error;
  }

  void Start(e2e::TerminalProcess& terminal) {
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  }

  static void Quit(e2e::TerminalProcess& terminal) {
    terminal.Send("menu 系统>退出系统");
    EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
    EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
  }

  // A menu item chosen by its text; false when the probe found no such item.
  static bool Choose(e2e::TerminalProcess& terminal, const std::string& path) {
    terminal.Send("menu " + path);
    return terminal.WaitForLine("menu ") == "menu " + path;
  }

  // The controls of the shown dialog, "ID:TEXT|…", once it shows; the focused control's id in
  // *focus.
  static std::string Dialog(e2e::TerminalProcess& terminal, const std::string& title, int* focus = nullptr) {
    terminal.Send("dialog " + title);
    const std::optional<std::string> line = terminal.WaitForLine("dialog " + title + " ");
    if (!line || !line->starts_with("dialog " + title + " focus:")) return "-";
    const std::string rest = line->substr(title.size() + 14);
    const std::size_t blank = rest.find(' ');
    if (focus != nullptr) *focus = std::stoi(rest.substr(0, blank));
    return blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  }

  // Whether a window of the title is shown.
  static bool Shown(e2e::TerminalProcess& terminal, const std::string& title) {
    terminal.Send("window " + title);
    return terminal.WaitForLine("window " + title + " ") == "window " + title + " 1";
  }

  // Tab until the control has the focus; false when it never gets it.
  static bool TabTo(e2e::TerminalProcess& terminal, const std::string& title, int id) {
    for (int tries = 0; tries < 30; ++tries) {
      int focus = 0;
      Dialog(terminal, title, &focus);
      if (focus == id) return true;
      terminal.Send("key Tab");
      terminal.WaitForLine("key Tab");
    }
    return false;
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

  static bool Shows(const std::string& controls, const std::string& field) {
    return ("|" + controls + "|").find("|" + field + "|") != std::string::npos;
  }

  const std::string folder = testsupport::ProgramFolder();
};

// 功能 → 股市计算器: the trade typed field by field, Enter in the last field calculates; the fee rate
// and the minimum fee are in the profile after the terminal closes.
TEST_F(ToolDialogsEndToEnd, TheStockCalculatorFromTheMenu) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_TRUE(Choose(terminal, "功能>股市计算器"));
  const std::string opened = Dialog(terminal, "股市计算器");
  EXPECT_TRUE(Shows(opened, "10232:5.5")) << opened;
  EXPECT_TRUE(Shows(opened, "10243:10")) << opened;
  // The focus starts in the code: typing opens the keyboard entry, Enter takes its instrument.
  Keys(terminal, {"600000", "key Return"});
  EXPECT_TRUE(Shows(Dialog(terminal, "股市计算器"), "10230:600000"));
  // Tab on to the shares, then the rate, the prices and the fee.
  ASSERT_TRUE(TabTo(terminal, "股市计算器", 10231));
  Keys(terminal, {"1000", "key Tab", "5.5", "key Tab", "10", "key Tab", "10", "key Tab", "10.5", "key Tab", "10",
                  "key Tab", "0.2", "key Tab", "0.3", "key Tab", "0.1", "key Tab", "5", "key Return"});
  const std::string shown = Dialog(terminal, "股市计算器");
  for (const char* field : {"10235:10.111", "10236:10055.000", "10043:10442.250", "10044:112.750", "10045:387.250",
                            "10046:3.85%", "10242:7.357"}) {
    EXPECT_TRUE(Shows(shown, field)) << field << " in " << shown;
  }
  // The menu again brings the one window to the top with what it shows.
  ASSERT_TRUE(Choose(terminal, "功能>股市计算器"));
  EXPECT_TRUE(Shows(Dialog(terminal, "股市计算器"), "10045:387.250"));
  Quit(terminal);
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "UserData", "MinPound", "-"), "10.000");
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/FennoStar.ini", "UserData", "PoundAge", "-"), "5.5");
}

// 功能 → 期货计算器 on a fee file of two varieties: the long trade calculated; 修改 opens 费率设置
// on the chosen variety; the direction is kept in the fee file when the calculator closes.
TEST_F(ToolDialogsEndToEnd, TheFuturesCalculatorAndItsFeeSettingsFromTheMenu) {
  testsupport::WriteFile("Setting/FuturesCalc.ini",
                         platform::Utf8ToGbk("[futures]\r\n铜=10.000;2.000;10.000000;0;0.000;0\r\n"
                                             "大豆=5.000;5.000;10.000000;1;0.000;0\r\n[system]\r\nLoss=2.000\r\n"
                                             "minprofit=1.000\r\nType=0\r\nMarket=0\r\nT0=0\r\n"));
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_TRUE(Choose(terminal, "功能>期货计算器"));
  const std::string opened = Dialog(terminal, "期货计算器");
  EXPECT_TRUE(Shows(opened, "10340:铜")) << opened;
  EXPECT_TRUE(Shows(opened, "10307:做多(&F)*")) << opened;
  // The focus starts on the open price.
  Keys(terminal, {"3000", "key Tab", "3100", "key Tab", "2", "key Return"});
  const std::string shown = Dialog(terminal, "期货计算器");
  for (const char* field : {"10328:60000", "10329:62000", "10325:6000", "10326:6200", "10327:244", "10330:1756",
                            "10331:14.1112", "10332:3012.2", "10333:3042.2", "10334:2952.2"}) {
    EXPECT_TRUE(Shows(shown, field)) << field << " in " << shown;
  }
  // On to 修改 and Enter: the fee settings of the variety shown; Esc leaves them.
  ASSERT_TRUE(TabTo(terminal, "期货计算器", 10323));
  Keys(terminal, {"key Return"});
  const std::string settings = Dialog(terminal, "费率设置");
  EXPECT_TRUE(Shows(settings, "10042:铜")) << settings;
  EXPECT_TRUE(Shows(settings, "10036:10")) << settings;
  EXPECT_TRUE(Shows(settings, "10307:‰*")) << settings;
  Keys(terminal, {"key Escape"});
  EXPECT_FALSE(Shown(terminal, "费率设置"));
  EXPECT_TRUE(Shown(terminal, "期货计算器"));
  Keys(terminal, {"key Escape"});
  EXPECT_FALSE(Shown(terminal, "期货计算器"));
  const std::string saved = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/FuturesCalc.ini"));
  EXPECT_NE(saved.find("铜=10.000;2.000;10.000000;0;0.000;0"), std::string::npos) << saved;
  Quit(terminal);
}

// 系统 → 修改密码 beside the test quote server: the account of the site settings is shown, the
// passwords typed, Enter sends the 228-byte request; a mismatch is told and sends nothing.
TEST_F(ToolDialogsEndToEnd, ThePasswordChangeReachesTheQuoteServer) {
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kToolsServerSeed, &error)) << error;
  e2e::QuoteServerProcess server;
  ASSERT_GT(server.Start(serverFolder, folder), 0);
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, folder + "Setting/Communication.ini");
  block.SetCommonTexts("测试用户", "");
  ASSERT_EQ(sites.SavePublic(block, folder + "Setting/Communication.ini"), 1);

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  ASSERT_TRUE(Choose(terminal, "系统>修改密码"));
  const std::string opened = Dialog(terminal, "修改密码");
  EXPECT_TRUE(Shows(opened, "10345:测试用户")) << opened;
  // The focus starts on the old password.
  Keys(terminal, {"old123", "key Tab", "abcdefghijklmn", "key Tab", "abcdefghijklmN"});
  // The probe gives the key back, then the box is told.
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.WaitForLine("box "), "box 您输入的新密码不匹配,请重新输入!");
  EXPECT_TRUE(Shows(Dialog(terminal, "修改密码"), "10348:**************"));
  // The new password is selected for typing again; then the confirmation.
  Keys(terminal, {"abcdefghijklmn", "key Tab", "abcdefghijklmn", "key Return"});
  EXPECT_FALSE(Shown(terminal, "修改密码"));
  EXPECT_EQ(server.Command("received 0x010c", "received "), "received 0x010c 1 228");
  Quit(terminal);
}

}  // namespace
