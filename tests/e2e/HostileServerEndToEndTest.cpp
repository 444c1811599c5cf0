// The whole terminal against a quote server that does not play fair, and on program folders
// whose files were damaged: a refusal with a megabyte of reason, a refusal without one, a server
// that sends a settings file naming a store folder outside the program folder, and a damaged
// formula file. The window keeps answering, the terminal neither hammers the server nor writes
// outside its folder, and what it skipped is said.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Gbk.h"
#include "tests/e2e/TerminalProcess.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kHostileTerminalSeed = 20240101;
constexpr std::uint64_t kHostileServerSeed = 77;
// Longer than any answer of a window that is not frozen, on a loaded machine under the sanitizers;
// a frozen one took 80 seconds and more.
constexpr std::int64_t kMaxAnswerMs = 1000;

class HostileServerEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(folder, kHostileTerminalSeed, &error)) << error;
  }

  std::string RunLog() const { return platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/runlog.dat")); }

  // Starts a quote server with the options on a program folder of its own, naming itself as the
  // terminal's quote site.
  void StartServer(e2e::QuoteServerProcess& server, const std::vector<std::string>& options = {}) {
    std::string error;
    ASSERT_TRUE(e2e::PrepareProgramFolder(serverFolder, kHostileServerSeed, &error)) << error;
    ASSERT_GT(server.Start(serverFolder, folder, options), 0);
  }

  // How long the window takes to answer a question of the probe, in milliseconds.
  static std::int64_t AnswerTime(e2e::TerminalProcess& terminal) {
    QElapsedTimer timer;
    timer.start();
    terminal.Send("color 5");
    if (!terminal.WaitForLine("color 5 ").has_value()) return -1;
    return timer.elapsed();
  }

  // 600000 typed on the quote list, Enter on its row; returns once its quote panel is filled from the
  // server.
  static void AwaitQuotesOf600000(e2e::TerminalProcess& terminal) {
    ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
    EXPECT_EQ(terminal.Ask("await rpanel =600000", "rpanel ").rfind("rpanel 600000 ", 0), 0u);
  }

  // Until the run log holds the text (the terminal writes it straight to the file), within the
  // bound of a wait.
  bool AwaitRunLog(const std::string& text) const {
    QElapsedTimer waited;
    waited.start();
    while (RunLog().find(text) == std::string::npos) {
      if (waited.elapsed() > e2e::kWaitMs) return false;
      QThread::msleep(20);
    }
    return true;
  }

  static bool HasLine(const e2e::TerminalProcess& terminal, std::string_view prefix) {
    return std::any_of(terminal.Lines().begin(), terminal.Lines().end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
  }

  static void Quit(e2e::TerminalProcess& terminal, int timeoutMs = e2e::kWaitMs) {
    terminal.Send("menu 系统>退出系统");
    EXPECT_TRUE(terminal.WaitForLine("box 是否退出系统？").has_value());
    EXPECT_EQ(terminal.WaitForExit(timeoutMs), 0) << terminal.StandardError();
  }

  const std::string folder = testsupport::ProgramFolder();
  const std::string serverFolder = folder + "server/";
};

// A refusal with a megabyte of reason: the window answers all along, the user is asked once with
// the reason cut to a few hundred characters, and the terminal quits at once.
TEST_F(HostileServerEndToEnd, AMegabyteRefusalNeverFreezesTheWindow) {
  e2e::QuoteServerProcess server;
  StartServer(server, {"--refuse", std::to_string(1 << 20)});
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  std::int64_t slowest = 0;
  int afterRefusal = 0;
  QElapsedTimer overall;
  overall.start();
  while (afterRefusal < 20 && overall.elapsed() < e2e::kWaitMs) {
    const std::int64_t took = AnswerTime(terminal);
    ASSERT_GE(took, 0) << terminal.StandardError();
    slowest = std::max(slowest, took);
    if (HasLine(terminal, "box 服务器拒绝登录：")) ++afterRefusal;
  }
  ASSERT_EQ(afterRefusal, 20) << "the refusal was never asked about";
  EXPECT_LT(slowest, kMaxAnswerMs);
  RecordProperty("slowest_answer_ms", static_cast<int>(slowest));
  const auto asked = std::find_if(terminal.Lines().begin(), terminal.Lines().end(),
                                  [](const std::string& line) { return line.starts_with("box 服务器拒绝登录："); });
  ASSERT_NE(asked, terminal.Lines().end());
  EXPECT_TRUE(asked->starts_with("box 服务器拒绝登录：拒绝登录拒绝登录")) << asked->substr(0, 80);
  EXPECT_LT(asked->size(), 1200u);
  EXPECT_TRUE(asked->ends_with("…")) << asked->substr(asked->size() - 40);
  QElapsedTimer quitting;
  quitting.start();
  Quit(terminal, 15000);
  EXPECT_LT(quitting.elapsed(), 15000);
}

// A refusal without a reason: the terminal asks the user (the probe answers no, the box's
// default) and does not try again by itself, where it used to reconnect hundreds of times a second.
TEST_F(HostileServerEndToEnd, AnEmptyRefusalIsNotAnsweredByHammering) {
  e2e::QuoteServerProcess server;
  StartServer(server, {"--refuse", "0"});
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  ASSERT_TRUE(terminal.WaitForLine("box 服务器拒绝登录：服务器拒绝登录").has_value()) << terminal.StandardError();
  // What the criterion is about is time itself: ten seconds in which nothing is to happen.
  EXPECT_FALSE(terminal.WaitForLine("box 服务器拒绝登录：", 10000).has_value());
  const std::optional<std::string> count = server.Command("count", "connections ");
  ASSERT_TRUE(count.has_value());
  EXPECT_LE(std::stoi(count->substr(12)), 3) << *count;
  EXPECT_GE(AnswerTime(terminal), 0);
  Quit(terminal);
}

// A server's "DovuRev.INI" naming a store folder outside the program folder is refused; a
// "DovuRev.INI" that names one all the same (left by an older terminal, edited by hand) is not
// followed: on the next two starts nothing is written outside the program folder.
TEST_F(HostileServerEndToEnd, ASettingsFileNeverMovesTheStoreOutsideTheProgramFolder) {
  const std::string outside = QDir::cleanPath(QString::fromStdString(folder + "../outside-store-" +
                                                                     std::to_string(::getpid()) + "/"))
                                  .toStdString() +
                              "/";
  QDir(QString::fromStdString(outside)).removeRecursively();
  const std::string naming = platform::Utf8ToGbk("[数据读取路径]\r\n盘后数据=" + outside + "\r\n盘中数据=" + outside +
                                                  "live/\r\n");
  const std::string sent = testsupport::WriteFile("sent-DovuRev.INI", naming);
  const std::string ownBefore = testsupport::ReadFile(folder + "Setting/DovuRev.INI");

  e2e::QuoteServerProcess server;
  StartServer(server);
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
    ASSERT_NO_FATAL_FAILURE(AwaitQuotesOf600000(terminal));
    server.Command("file DovuRev.INI " + sent);
    // The file is handled when the terminal's run log says it was refused.
    EXPECT_TRUE(AwaitRunLog("DovuRev.INI 不是服务器可更新的文件")) << RunLog();
    Quit(terminal);
  }
  EXPECT_EQ(testsupport::ReadFile(folder + "Setting/DovuRev.INI"), ownBefore);

  testsupport::WriteFile("Setting/DovuRev.INI", naming);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
    ASSERT_NO_FATAL_FAILURE(AwaitQuotesOf600000(terminal));
    Quit(terminal);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(outside))) << "written outside the program folder";
  }
  EXPECT_NE(RunLog().find("指向程序目录以外的 " + outside), std::string::npos) << RunLog();
  QDir(QString::fromStdString(outside)).removeRecursively();
}

// A formula file of random bytes: the run log names it and the user is told once that its
// indicators are missing.
TEST_F(HostileServerEndToEnd, ADamagedFormulaFileIsToldOnce) {
  std::string noise(3000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  testsupport::WriteFile("SelfFunSouces/Standard.fml", noise);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  Quit(terminal);
  int told = 0;
  for (const std::string& line : terminal.Lines()) told += line.starts_with("box 公式文件 Standard.fml 为空或已损坏") ? 1 : 0;
  EXPECT_EQ(told, 1);
  EXPECT_NE(RunLog().find("公式文件 Standard.fml 为空或已损坏，没有读入公式"), std::string::npos) << RunLog();
}

// A refusal whose reason mixes GBK with stray bytes was once shown wholly as "�": its readable part
// shows.
TEST_F(HostileServerEndToEnd, ARefusalInGbkWithStrayBytesShowsItsReadablePart) {
  e2e::QuoteServerProcess server;
  StartServer(server, {"--refuse-gbk", "账户已冻结，请联系营业部"});
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  const std::optional<std::string> asked = terminal.WaitForLine("box 服务器拒绝登录：");
  ASSERT_TRUE(asked.has_value()) << terminal.StandardError();
  EXPECT_TRUE(asked->starts_with("box 服务器拒绝登录：账户已冻结，请联系营业部")) << *asked;
  EXPECT_EQ(asked->find("\xEF\xBF\xBD"), std::string::npos) << *asked;
  Quit(terminal);
}

// Answers within the protocol's limits that once froze the window for seconds: twenty compressed
// answers of 64 MiB inflated each on every connection (the quote, the information and the
// auxiliary ones), then a combined answer of 65,535 parts. The window keeps answering all along,
// and the quotes still come.
TEST_F(HostileServerEndToEnd, InflateBombsAndAnswersOfManyPartsNeverFreezeTheWindow) {
  testsupport::WriteFile("infotables/readme.txt", "");
  e2e::QuoteServerProcess server;
  StartServer(server, {"--info", folder + "infotables", "--info-site", "1"});
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("source 行情来源：服务器").has_value()) << terminal.StandardError();
  ASSERT_NO_FATAL_FAILURE(AwaitQuotesOf600000(terminal));
  const std::optional<std::string> connections = server.Command("count", "connections ");
  ASSERT_TRUE(connections.has_value());
  EXPECT_GE(std::stoi(connections->substr(12)), 2) << "the quote and the information connection";
  std::int64_t slowest = 0;
  for (const char* command : {"bombs 20", "parts", "parts"}) {
    server.Command(command);
    QElapsedTimer during;
    during.start();
    while (during.elapsed() < 4000) {
      const std::int64_t took = AnswerTime(terminal);
      ASSERT_GE(took, 0) << terminal.StandardError();
      slowest = std::max(slowest, took);
    }
  }
  EXPECT_LT(slowest, kMaxAnswerMs);
  RecordProperty("slowest_answer_ms", static_cast<int>(slowest));
  ASSERT_NO_FATAL_FAILURE(AwaitQuotesOf600000(terminal));
  Quit(terminal);
}

// Damaged files of the user's were once reset without a word and written over: the settings, the
// price alarms and the browser history are each kept as "….damaged" beside a new one, and the user
// is told once what was reset.
TEST_F(HostileServerEndToEnd, DamagedSettingsAlarmAndHistoryFilesAreKeptAsideAndToldOnce) {
  std::string noise(3000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  const std::string settings = noise.substr(0, 2000);
  const std::string alarms = noise.substr(100, 90);
  const std::string history = noise.substr(500, 2048);
  int told = 0;
  // The settings first: the terminal starts from the defaults (a start of its own: the sample's
  // pages and keys are settings too).
  const std::string sample = testsupport::ReadFile(folder + "Setting/FennoStar.ini");
  testsupport::WriteFile("Setting/FennoStar.ini", settings);
  {
    e2e::TerminalProcess terminal(folder);
    ASSERT_TRUE(terminal.Start());
    ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
    EXPECT_TRUE(terminal.WaitForLine("box 设置文件 FennoStar.ini 已损坏，已另存为 FennoStar.ini.damaged").has_value());
    Quit(terminal);
    for (const std::string& line : terminal.Lines()) told += line.find("已损坏，已另存为") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(testsupport::ReadFile(folder + "Setting/FennoStar.ini.damaged"), settings);
  testsupport::WriteFile("Setting/FennoStar.ini", sample);
  testsupport::WriteFile("Setting/HqAlarm.Dat", alarms);
  testsupport::WriteFile("Setting/BrowserHistory.db", history);
  e2e::TerminalProcess terminal(folder);
  ASSERT_TRUE(terminal.Start());
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  // The history is read when the user asks for it, the alarms when the user first opens them.
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  const std::string browser = terminal.Ask("await browser =tabs:0", "browser ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "tool 收藏夹和历史记录")) << browser;
  terminal.Ask("await favhis =shown:1", "favhis ");
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10275"));
  EXPECT_TRUE(terminal.WaitForLine("box 浏览历史文件 BrowserHistory.db 已损坏，已另存为 BrowserHistory.db.damaged").has_value());
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "control 10275"));
  ASSERT_TRUE(terminal.Do("menu 功能>预警列表"));
  EXPECT_TRUE(terminal.WaitForLine("box 预警设置文件 HqAlarm.Dat 已损坏，已另存为 HqAlarm.Dat.damaged").has_value());
  Quit(terminal);
  for (const std::string& line : terminal.Lines()) told += line.find("已损坏，已另存为") != std::string::npos ? 1 : 0;
  EXPECT_EQ(told, 3) << "each file is told once";
  EXPECT_EQ(testsupport::ReadFile(folder + "Setting/HqAlarm.Dat.damaged"), alarms);
  EXPECT_EQ(testsupport::ReadFile(folder + "Setting/BrowserHistory.db.damaged"), history);
  EXPECT_NE(testsupport::ReadFile(folder + "Setting/HqAlarm.Dat"), alarms) << "a whole store was written";
}

}  // namespace
