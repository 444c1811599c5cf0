// The calculators and the password change reached as the user reaches them: the menu item chosen
// by its text, the fields filled by typing and Tab, Enter to calculate or confirm. What the
// dialogs show is read back, the profile and the fee file after the close, and the request the
// test quote server receives.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "marketdata/CDfxFileReader.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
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

// 系统 → 工作区 → 管理工作区..., 添加工作区: the name prompt asks for the new work space's name, and
// the work space is in "WindowTab.ini" after the terminal closes.
TEST_F(ToolDialogsEndToEnd, TheWorkSpaceManagerAsksForANewWorkSpacesName) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_TRUE(Choose(terminal, "系统>工作区>管理工作区..."));
  ASSERT_EQ(terminal.Ask("await window 设置/打开工作区...", "window "), "window 设置/打开工作区... 1");
  ASSERT_TRUE(TabTo(terminal, "设置/打开工作区...", 10071));
  Keys(terminal, {"key space"});
  ASSERT_EQ(terminal.Ask("await window 请输入名称...", "window "), "window 请输入名称... 1");
  EXPECT_TRUE(Shows(Dialog(terminal, "请输入名称..."), "10245:工作区名称："));
  Keys(terminal, {"WORK2", "key Return"});
  EXPECT_FALSE(Shown(terminal, "请输入名称..."));
  Keys(terminal, {"key Escape"});
  Quit(terminal);
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/WindowTab.ini", "WORK2", "WORK2", "-"), "WORK2");
}

// ---- 系统 → 数据维护 and 系统 → 导出文件 ----

// The day bars of an instrument's file below a program folder, read by this process.
std::vector<marketdata::DayRecord> DayBars(const std::string& programFolder, foundation::MarketType market,
                                           const std::string& code) {
  std::string path = marketdata::GetMarketDataDirectory(market) + "day/" + code + ".day";
  const std::string own = testsupport::ProgramFolder();
  if (path.starts_with(own)) path = programFolder + path.substr(own.size());
  std::vector<marketdata::DayRecord> bars;
  marketdata::ReadBarFile(path, bars);
  return bars;
}

// The rows of the list the probe reports ("listrows TITLE COUNT ROW|ROW|…"); none when no list shows.
std::vector<std::string> ListedRows(const std::string& line) {
  std::vector<std::string> rows;
  // The title and the count stand before the rows, each ended by a blank.
  std::size_t at = line.find(' ');
  for (int words = 0; words < 2 && at != std::string::npos; ++words) at = line.find(' ', at + 1);
  if (at == std::string::npos) return rows;
  std::string rest = line.substr(at + 1);
  for (std::size_t bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
    rows.push_back(rest.substr(0, bar));
    rest.erase(0, bar + 1);
  }
  rows.push_back(rest);
  return rows;
}

// 系统 → 数据维护: the types reset, three instruments added through 加入个股 and the keyboard entry
// (the first twice), the whole history chosen by days, 执行生成 writes a ".dfx" of the three; in a
// fresh program folder whose files of the three are gone, 安装数据 with the file chosen installs
// them back with the same bars.
TEST_F(ToolDialogsEndToEnd, ABuiltDataFileInstallsBackIntoAFreshFolder) {
  const std::string fresh = folder + "fresh/";
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(fresh, kToolsServerSeed, &error)) << error;
  const std::vector<std::string> codes = {"600000", "600001", "600002"};
  for (const std::string& code : codes) {
    ASSERT_FALSE(DayBars(folder, 0x1100, code).empty()) << code;
    std::string path = marketdata::GetMarketDataDirectory(0x1100) + "day/" + code + ".day";
    ASSERT_TRUE(QFile::remove(QString::fromStdString(fresh + path.substr(folder.size()))));
  }
  // An instrument the build leaves out keeps the fresh folder's own bars.
  const std::vector<marketdata::DayRecord> untouched = DayBars(fresh, 0x1100, "600003");
  ASSERT_FALSE(untouched.empty());
  const std::string output = folder + "three.dfx";
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(Start(terminal));
    ASSERT_TRUE(Choose(terminal, "系统>数据维护"));
    const std::string opened = Dialog(terminal, "数据管理");
    EXPECT_TRUE(Shows(opened, "1007:执行生成(&T)...")) << opened;
    EXPECT_TRUE(Shows(opened, "2:退出")) << opened;
    const std::vector<std::string> types = ListedRows(terminal.Ask("await listrows 数据管理", "listrows "));
    ASSERT_NE(std::find(types.begin(), types.end(), "上海Ａ股"), types.end());
    // The sheet opens with the focus on the list, so Enter there leaves it open.
    int focus = 0;
    Dialog(terminal, "数据管理", &focus);
    EXPECT_EQ(focus, 1002);
    Keys(terminal, {"key Return"});
    ASSERT_TRUE(Shown(terminal, "数据管理"));
    // Every type unticked; the instruments added through 加入个股 and the keyboard entry, ticked.
    ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10301"));
    for (const std::string& code : {codes[0], codes[1], codes[2], codes[0]}) {
      ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10101"));
      Keys(terminal, {code});
      EXPECT_EQ(terminal.Ask("entrylist").rfind("entrylist " + code + " ", 0), 0u) << code;
      Keys(terminal, {"key Return"});
    }
    const std::string listedLine = terminal.Ask("listrows 数据管理", "listrows ");
    const std::vector<std::string> listed = ListedRows(listedLine);
    ASSERT_EQ(listed.size(), types.size() + 4) << listedLine;
    EXPECT_EQ(listed[types.size()], listed[types.size() + 3]);
    EXPECT_NE(listed[types.size()], listed[types.size() + 1]);
    // 数据天数 with nothing typed: the whole history.
    ASSERT_TRUE(TabTo(terminal, "数据管理", 1021));
    Keys(terminal, {"key Right"});
    ASSERT_TRUE(TabTo(terminal, "数据管理", 1019));
    ASSERT_TRUE(TabTo(terminal, "数据管理", 1006));
    Keys(terminal, {output, "key alt+t"});
    // The job's report comes in the notice window; the sheet has closed by then.
    const std::string status = terminal.Ask("await notice =数据生成成功", "notice ");
    EXPECT_NE(status.find("text=提示信息开始"), std::string::npos) << status;
    EXPECT_FALSE(Shown(terminal, "数据管理"));
    Quit(terminal);
  }
  // The file holds the three instruments, the one added twice once.
  {
    marketdata::CDfxFileReader reader;
    ASSERT_TRUE(reader.Open(output, nullptr));
    EXPECT_EQ(reader.BlockCount(), codes.size());
  }
  ASSERT_TRUE(QFile::exists(QString::fromStdString(output)));

  e2e::TerminalProcess terminal(fresh);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_TRUE(Choose(terminal, "系统>数据维护"));
  Dialog(terminal, "数据管理");
  // Ctrl+Page Down turns to the install page.
  Keys(terminal, {"key ctrl+PageDown"});
  EXPECT_TRUE(Shows(Dialog(terminal, "数据管理"), "1007:执行安装(&T)..."));
  // The first press with no path only asks for the file; the second installs it.
  ASSERT_TRUE(terminal.Do("file " + output));
  Keys(terminal, {"key alt+t"});
  EXPECT_EQ(terminal.WaitForLine("picker "), "picker 打开数据文件");
  EXPECT_TRUE(Shows(Dialog(terminal, "数据管理"), "1006:" + output));
  Keys(terminal, {"key alt+t"});
  const std::string status = terminal.Ask("await notice =提示信息终止", "notice ");
  EXPECT_NE(status.find("text=提示信息开始"), std::string::npos) << status;
  EXPECT_FALSE(Shown(terminal, "数据管理"));
  Quit(terminal);
  for (const std::string& code : codes) {
    const std::vector<marketdata::DayRecord> built = DayBars(folder, 0x1100, code);
    const std::vector<marketdata::DayRecord> installed = DayBars(fresh, 0x1100, code);
    ASSERT_EQ(installed.size(), built.size()) << code;
    for (std::size_t i = 0; i < built.size(); ++i) {
      const marketdata::DayRecord& a = built[i];
      const marketdata::DayRecord& b = installed[i];
      ASSERT_TRUE(a.date == b.date && a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close &&
                  a.volume == b.volume && a.amount == b.amount)
          << code << " bar " << i;
    }
  }
  const std::vector<marketdata::DayRecord> after = DayBars(fresh, 0x1100, "600003");
  ASSERT_EQ(after.size(), untouched.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_TRUE(after[i].date == untouched[i].date && after[i].close == untouched[i].close) << "600003 bar " << i;
  }
}

// 系统 → 导出文件 on the K-line page of 600000: "导出文件" offers the three kinds, "图形文件" puts
// ZQ.bmp of the program folder in, OK and the page's confirmation write the picture.
TEST_F(ToolDialogsEndToEnd, ThePageExportsAPictureChosenInTheExportDialog) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(Start(terminal));
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_TRUE(Choose(terminal, "系统>导出文件"));
  EXPECT_TRUE(Shows(Dialog(terminal, "导出文件"), "1379:" + folder + "ZQ.txt"));
  EXPECT_EQ(terminal.Ask("dialogtabs 导出文件"), "dialogtabs 导出文件 文本文件*|Excel文件|图形文件");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "dialogtab 图形文件"));
  EXPECT_TRUE(Shows(Dialog(terminal, "导出文件"), "1379:" + folder + "ZQ.bmp"));
  Keys(terminal, {"key Return"});
  EXPECT_EQ(terminal.WaitForLine("box "), "box 确定输出文件到：" + folder + "ZQ.bmp吗？");
  EXPECT_FALSE(Shown(terminal, "导出文件"));
  Quit(terminal);
  QFile picture(QString::fromStdString(folder + "ZQ.bmp"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.read(2), QByteArray("BM"));
}

}  // namespace
