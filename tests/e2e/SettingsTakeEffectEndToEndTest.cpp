// What the settings sheet and the settings dialogs save acts in the running program, as the user
// reaches them: the quick-hide key of 基本参数设置 (with the TIP options kept; also pressed on an X
// server of the test's own), the K-line right margin, the update after sign-in and the server test
// time of 高级参数设置, a keyboard-wizard word of 键盘设置 (and Cancel after changing a key), Cancel
// after 另存为, the right-hand tab groups and the top tab buttons of the 工具 menu, 更改图标 and the
// columns of 联动分析. Each is checked in the running program and again after a restart.

#include <gtest/gtest.h>


#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <zlib.h>

#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace e2e {
namespace {

// The sheet opened from the 工具 menu and turned to its page `index` (0 风格设置 … 8 键盘设置).
void OpenSheetOn(TerminalProcess& terminal, int index) {
  ASSERT_TRUE(terminal.Do("menu 工具>系统设置"));
  ASSERT_EQ(terminal.Ask("await window 系统设置", "window 系统设置"), "window 系统设置 1");
  for (int page = 0; page < index; ++page) ASSERT_TRUE(terminal.Do("key ctrl+PageDown"));
}

void CloseSheet(TerminalProcess& terminal, const char* key) {
  ASSERT_TRUE(terminal.Do(std::string("key ") + key));
  ASSERT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
}

// An edit of the shown page given a new text.
void SetEdit(TerminalProcess& terminal, int id, const std::string& text) {
  ASSERT_TRUE(ClickAt(terminal, "left", "control " + std::to_string(id)));
  ASSERT_TRUE(terminal.Do("key ctrl+a"));
  ASSERT_TRUE(terminal.Do("type " + text));
}

std::string SheetText(TerminalProcess& terminal, int id) {
  return ControlText(terminal.Ask("dialog 系统设置", "dialog 系统设置"), id);
}

// The Gann square of 600000, its tip asked for by the mouse on cell 2: the tip's report once it
// shows, after checking that none shows for `quietMs` first.
std::string GannTipAfter(TerminalProcess& terminal, int quietMs) {
  const std::optional<Point> cell = Where(terminal, "gann cell 2", true);
  if (!cell) return "no cell";
  // Off the square (over the page's title), until the tip of before has gone.
  const std::optional<Point> view = Where(terminal, "view", true);
  if (!view || !terminal.Do("move " + std::to_string(view->x) + " 5")) return "no view";
  for (int i = 0; i < 60 && terminal.Ask("charttip", "charttip") != "charttip -"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  if (!terminal.Do("move " + cell->Text())) return "no move";
  if (quietMs > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
    const std::string early = terminal.Ask("charttip", "charttip");
    if (early != "charttip -") return "early " + early;
  }
  return terminal.Ask("await charttip", "charttip");
}

void OpenGann(TerminalProcess& terminal) {
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_TRUE(terminal.Do("menu 功能>江恩正方"));
  ASSERT_NE(terminal.Ask("await gann =1|", "gann "), "");
}

std::string MainWindow(TerminalProcess& terminal) { return terminal.Ask("mainwindow", "mainwindow"); }

// Tab in a dialog until control `id` has the focus.
bool TabTo(TerminalProcess& terminal, const std::string& title, int id) {
  const std::string focus = "focus:" + std::to_string(id) + " ";
  for (int tries = 0; tries < 20; ++tries) {
    if (terminal.Ask("dialog " + title, "dialog " + title + " ").find(focus) != std::string::npos) return true;
    if (!terminal.Do("key Tab")) return false;
  }
  return false;
}

// Whether the terminal has printed the line since it started.
bool Printed(const TerminalProcess& terminal, const std::string& line) {
  return std::find(terminal.Lines().begin(), terminal.Lines().end(), line) != terminal.Lines().end();
}

constexpr const char* kQuickHidePrompt = "box 系统快速隐藏，您可以按下相同的快捷键还原窗口";

TEST_F(TerminalTest, TheQuickHideKeyAndTheTipOptionsOfTheBasicPageAct) {
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenGann(terminal));
    const std::string before = GannTipAfter(terminal, 0);
    ASSERT_EQ(before.rfind("charttip ", 0), 0u) << before;
    ASSERT_GT(std::stoi(Words(before)[1]), 2) << before;

    ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 2));
    EXPECT_NE(terminal.Ask("dialogtabs 系统设置").find("基本参数设置*"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(SetEdit(terminal, 26175, "2"));
    ASSERT_NO_FATAL_FAILURE(SetEdit(terminal, 26176, "3000"));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 26228"));
    ASSERT_TRUE(terminal.Do("key ctrl+F10"));
    EXPECT_EQ(SheetText(terminal, 26228), "Ctrl+F10");
    ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Return"));

    // The old key does nothing; the new one hides the window with its prompt, and shows it again.
    ASSERT_EQ(MainWindow(terminal).rfind("mainwindow shown ", 0), 0u);
    ASSERT_TRUE(terminal.Do("key ctrl+F11"));
    EXPECT_EQ(MainWindow(terminal).rfind("mainwindow shown ", 0), 0u);
    ASSERT_TRUE(terminal.Do("key ctrl+F10"));
    EXPECT_EQ(MainWindow(terminal), "mainwindow minimized focus");
    EXPECT_TRUE(Printed(terminal, kQuickHidePrompt));
    ASSERT_TRUE(terminal.Do("key ctrl+F10"));
    EXPECT_EQ(MainWindow(terminal), "mainwindow shown focus");
    Quit(terminal);
  }
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // The tip waits the three seconds and shows its first two rows.
  ASSERT_NO_FATAL_FAILURE(OpenGann(terminal));
  const std::string tip = GannTipAfter(terminal, 1500);
  EXPECT_EQ(tip.rfind("charttip 2 ", 0), 0u) << tip;
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_EQ(MainWindow(terminal), "mainwindow minimized focus");
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_EQ(MainWindow(terminal), "mainwindow shown focus");
  // The sheet shows what was saved; the page says the key acts only while the program has the
  // focus, since this desktop binds no key for every program.
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 2));
  EXPECT_TRUE(Where(terminal, "widget QuickHideNote", true).has_value());
  EXPECT_EQ(SheetText(terminal, 26175), "2");
  EXPECT_EQ(SheetText(terminal, 26176), "3000");
  EXPECT_EQ(SheetText(terminal, 26228), "Ctrl+F10");
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  Quit(terminal);
}

// An X server of the test's own, without a window manager: a display no other program uses.
class BareXServer {
 public:
  BareXServer() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) return;
    m_process.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_process.waitForStarted(kWaitMs)) return;
    const QDeadlineTimer deadline(kWaitMs);
    while (!m_process.canReadLine() && !deadline.hasExpired()) m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    const QString number = QString::fromUtf8(m_process.readLine()).trimmed();
    if (!number.isEmpty()) m_display = ":" + number.toStdString();
  }
  ~BareXServer() {
    m_process.kill();
    m_process.waitForFinished(kWaitMs);
  }
  const std::string& Display() const { return m_display; }
  // Presses the chord on the server's keyboard, as a user's keys come (xdotool's test keys).
  bool Press(const std::string& chord) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(m_display));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromStdString(chord)});
    return tool.waitForFinished(kWaitMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  }

 private:
  QProcess m_process;
  std::string m_display;
};

// The desktop's own key grab: on an X server without a window manager the quick-hide chord hides
// the main window with its prompt, and the next press shows it again, however soon it follows.
TEST_F(TerminalTest, OnABareXServerTheQuickHideKeyHidesTheMainWindowAndTheSecondPressShowsIt) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "no xdotool";
  BareXServer x;
  if (x.Display().empty()) GTEST_SKIP() << "no X server";
  TerminalProcess terminal(folder);
  terminal.SetEnvironment("QT_QPA_PLATFORM", "xcb");
  terminal.SetEnvironment("DISPLAY", x.Display());
  // What the X libraries of the window system keep until the process ends is theirs, and their
  // frames carry no names a suppression could match.
  terminal.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS").toStdString() +
                                              ":new_delete_type_mismatch=0:alloc_dealloc_mismatch=0:detect_leaks=0");
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(MainWindow(terminal), "mainwindow shown everywhere");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(x.Press("ctrl+F11"));
    EXPECT_EQ(terminal.Ask("await mainwindow =hidden", "mainwindow"), "mainwindow hidden everywhere") << round;
    ASSERT_TRUE(x.Press("ctrl+F11"));
    EXPECT_EQ(terminal.Ask("await mainwindow =shown", "mainwindow"), "mainwindow shown everywhere") << round;
  }
  EXPECT_TRUE(Printed(terminal, kQuickHidePrompt));
  Quit(terminal);
}

// The K-line page of the instrument after a restart, which opens the instrument on the kind of page
// it was last shown on: F5 when that is its intraday page.
void OpenKLineAgain(TerminalProcess& terminal, const std::string& code) {
  ASSERT_NE(OpenInstrument(terminal, code), "");
  if (PageKind(terminal.Ask("page")).rfind("105 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 105 ")).rfind("105 6 " + code, 0), 0u) << terminal.Ask("page");
}

// "klinenav" words: zoom, depth, cursor, start, end, bars.
std::vector<int> KLineWindow(TerminalProcess& terminal) {
  std::vector<int> numbers;
  for (const std::string& word : Words(terminal.Ask("klinenav", "klinenav"))) {
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) != 0 || word[0] == '-')) numbers.push_back(std::stoi(word));
  }
  return numbers;
}

// The room after the last bar in view: from the last bar's close to the right end of the price
// area, in pixels; -1 when the chart shows neither.
int RoomAfterLastBar(TerminalProcess& terminal) {
  const std::optional<Point> bar = Where(terminal, "bar 0", true);
  const std::optional<Point> middle = Where(terminal, "area 0", true);
  const std::optional<Point> left = Where(terminal, "area 0 left", true);
  if (!bar || !middle || !left) return -1;
  // "area 0 left" lies 12 pixels in from the area's left end.
  const int right = 2 * middle->x - (left->x - 12);
  return right - bar->x;
}

TEST_F(TerminalTest, TheKLineRightMarginOfTheAdvancedPageMovesTheLastBarAtOnceAndIsKeptForTheNextStart) {
  int startBefore = 0;
  int startAfter = 0;
  int roomBefore = 0;
  int roomAfter = 0;
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenKLine(terminal, "600000"));
    ASSERT_NE(terminal.Ask("await kline", "kline "), "");
    const std::vector<int> before = KLineWindow(terminal);
    ASSERT_EQ(before.size(), 6u);
    startBefore = before[3];
    roomBefore = RoomAfterLastBar(terminal);
    ASSERT_GT(roomBefore, 0);
    ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 3));
    EXPECT_NE(terminal.Ask("dialogtabs 系统设置").find("高级参数设置*"), std::string::npos);
    EXPECT_EQ(SheetText(terminal, 26179), "24");
    ASSERT_NO_FATAL_FAILURE(SetEdit(terminal, 26179, "240"));
    ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Return"));
    const std::vector<int> after = KLineWindow(terminal);
    ASSERT_EQ(after.size(), 6u);
    startAfter = after[3];
    // More free room after the last bar: the window starts further on, past the last bar.
    EXPECT_GT(startAfter, startBefore);
    EXPECT_EQ(after[5], before[5]);
    roomAfter = RoomAfterLastBar(terminal);
    // The last bar stands the 240 pixels away from the right end instead of the default 24.
    EXPECT_GT(roomAfter, roomBefore + 150) << roomBefore;
    platform::ClearProfileCache();
    EXPECT_EQ(platform::ReadProfileInt(folder + "Setting/FennoStar.ini", "K线右边边界宽度", "K线右边边界宽度", 0), 240);
    Quit(terminal);
  }
  // After a restart the reopened K-line page keeps the margin after its last bar, once its
  // layouts have settled, and the sheet shows the margin kept.
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLineAgain(terminal, "600000"));
  ASSERT_NE(terminal.Ask("await kline", "kline "), "");
  int room = RoomAfterLastBar(terminal);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::abs(room - roomAfter) > 30 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    room = RoomAfterLastBar(terminal);
  }
  EXPECT_NEAR(room, roomAfter, 30) << "before the restart " << roomAfter << ", with the default margin " << roomBefore;
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 3));
  EXPECT_EQ(SheetText(terminal, 26179), "240");
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  // The page laid out again since (the sheet came and went): the margin still stands.
  EXPECT_NEAR(RoomAfterLastBar(terminal), roomAfter, 30);
  Quit(terminal);
}

// 另存为 writes the scheme at once; Cancel of the sheet keeps it, and it is the current scheme.
TEST_F(TerminalTest, CancelOfTheSheetKeepsASchemeSavedAsANewOne) {
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 0));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10071"));
  ASSERT_EQ(terminal.Ask("await window 方案另存为", "window 方案另存为"), "window 方案另存为 1");
  ASSERT_TRUE(terminal.Do("type 夜间"));
  ASSERT_TRUE(terminal.Do("key Return"));
  ASSERT_EQ(terminal.Ask("await window 方案另存为 !1", "window 方案另存为"), "window 方案另存为 0");
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  const std::string scheme = platform::GbkToUtf8(testsupport::ReadFile(folder + "Setting/ColorTempl.cfg"));
  EXPECT_NE(scheme.find("[夜间]"), std::string::npos) << scheme.substr(0, 200);
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 0));
  EXPECT_EQ(SheetText(terminal, 1219), "夜间") << terminal.Ask("dialog 系统设置", "dialog 系统设置");
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  Quit(terminal);
}

// How many requests of a type the server has had: "received" waits for the first one, "seen" counts
// at once.
int ServerRequests(QuoteServerProcess& server, const std::string& verb, const std::string& type) {
  const std::vector<std::string> words = Words(server.Command(verb + " " + type, verb + " ").value_or(""));
  return words.size() >= 3 ? std::stoi(words[2]) : -1;
}

TEST_F(TerminalTest, AfterSignInTheDataFilesAreAskedForOnlyWhileTheAdvancedPagesUpdateOptionIsOn) {
  {
    QuoteServerProcess server;
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
    EXPECT_GE(ServerRequests(server, "received", "0x0806"), 1);
    ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 3));
    ASSERT_TRUE(SheetText(terminal, 26212).ends_with('*'));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 26212"));
    ASSERT_FALSE(SheetText(terminal, 26212).ends_with('*'));
    ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Return"));
    Quit(terminal);
  }
  QuoteServerProcess server;
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // The archives follow the data files in the start-up set: once they came, no data file did.
  EXPECT_GE(ServerRequests(server, "received", "0x0808"), 1);
  EXPECT_EQ(ServerRequests(server, "seen", "0x0806"), 0);
  EXPECT_EQ(ServerRequests(server, "seen", "0x0801"), 0);
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 3));
  EXPECT_FALSE(SheetText(terminal, 26212).ends_with('*'));
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  Quit(terminal);
}

TEST_F(TerminalTest, TheServerTestTimeOfTheAdvancedPageGovernsTheSiteTestBeforeTheFirstConnection) {
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 3));
    EXPECT_EQ(SheetText(terminal, 26178), "2");
    ASSERT_NO_FATAL_FAILURE(SetEdit(terminal, 26178, "5"));
    ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Return"));
    Quit(terminal);
  }
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileInt(folder + "Setting/FennoStar.ini", "通讯测试时间", "自动连接测试最长等待时间", 0), 5);

  // Two quote sites: a busy one is the current site, a lightly loaded one follows it.
  const std::string serverFolder = folder + "server/";
  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(serverFolder, kTerminalSeed, &error, kServerMarketOptions)) << error;
  QuoteServerProcess light;
  const int lightPort = light.Start(serverFolder, folder, {"--load", "1,6000"});
  ASSERT_GT(lightPort, 0);
  const std::string elsewhere = folder + "busy/";
  std::filesystem::create_directories(elsewhere + "Setting");
  QuoteServerProcess busy;
  const int busyPort = busy.Start(serverFolder, elsewhere, {"--load", "5000,6000"});
  ASSERT_GT(busyPort, 0);
  const std::string sitesFile = folder + "Setting/Communication.ini";
  foundation::CSiteSettings sites;
  CommParams site;
  site.siteName = "行情繁忙站";
  site.address = "127.0.0.1";
  site.port = static_cast<std::uint16_t>(busyPort);
  ASSERT_EQ(sites.WriteSite(site.siteName, site, sitesFile), 1);
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, sitesFile);
  block.SetSiteName(1, site.siteName);
  ASSERT_EQ(sites.SavePublic(block, sitesFile), 1);

  // The site test waits the five seconds at most, chooses the light server, and the terminal then
  // takes its quotes from it alone.
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("await sitetest =done", "sitetest "), "sitetest done 5000 行情测试服务器");
  const std::string named = "source 行情来源：服务器 行情测试服务器 (127.0.0.1:" + std::to_string(lightPort) + ")";
  if (!Printed(terminal, named)) EXPECT_EQ(terminal.WaitForLine(named), named) << terminal.StandardError();
  EXPECT_GE(ServerRequests(light, "received", "0x0806"), 1);
  EXPECT_EQ(ServerRequests(busy, "seen", "0x0806"), 0);
  foundation::SitePublicBlock after;
  sites.LoadPublic(after, sitesFile);
  EXPECT_EQ(after.SiteName(1), "行情测试服务器");
  Quit(terminal);
}

// The keyboard page's row of an entry opened, its wizard word or key changed, OK.
void EditKeyboardEntry(TerminalProcess& terminal, const std::string& entry, int id, const std::string& input) {
  ASSERT_TRUE(ClickAt(terminal, "double", "listrow " + entry));
  ASSERT_EQ(terminal.Ask("await window 快键设置", "window 快键设置"), "window 快键设置 1");
  // The key edit has the focus and takes chords; Tab goes on to the wizard word.
  const std::string focus = "focus:" + std::to_string(id) + " ";
  for (int tries = 0; tries < 6 && terminal.Ask("dialog 快键设置", "dialog 快键设置").find(focus) == std::string::npos; ++tries) {
    ASSERT_TRUE(terminal.Do("key Tab"));
  }
  ASSERT_NE(terminal.Ask("dialog 快键设置", "dialog 快键设置").find(focus), std::string::npos);
  if (id == 10037) {
    ASSERT_TRUE(terminal.Do("key ctrl+a"));
    ASSERT_TRUE(terminal.Do("type " + input));
  } else {
    ASSERT_TRUE(terminal.Do("key " + input));
  }
  EXPECT_EQ(ControlText(terminal.Ask("dialog 快键设置", "dialog 快键设置"), id), id == 10037 ? input : "Ctrl+F9");
  ASSERT_TRUE(TabTo(terminal, "快键设置", 1));
  ASSERT_TRUE(terminal.Do("key space"));
  ASSERT_EQ(terminal.Ask("await window 快键设置 !1", "window 快键设置"), "window 快键设置 0");
}

std::string PageOf(TerminalProcess& terminal) { return PageKind(terminal.Ask("page")).substr(0, 4); }

TEST_F(TerminalTest, AKeyboardWizardWordRunsItsCommandAndCancelAfterChangingAKeyKeepsTheOldKeyAndTheFiles) {
  const std::string scheme = folder + "Keyboard/我的键盘";
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 8));
    EXPECT_NE(terminal.Ask("dialogtabs 系统设置").find("键盘设置*"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(EditKeyboardEntry(terminal, "日线/分时走势切换", 10037, "qh"));
    // OK keeps the table in a scheme of its own, named here.
    ASSERT_TRUE(terminal.Do("key Return"));
    ASSERT_EQ(terminal.Ask("await window 请输入名称...", "window 请输入名称..."), "window 请输入名称... 1");
    ASSERT_TRUE(terminal.Do("type 我的键盘"));
    ASSERT_TRUE(terminal.Do("key Return"));
    ASSERT_EQ(terminal.Ask("await window 系统设置 !1", "window 系统设置"), "window 系统设置 0");
    ASSERT_TRUE(std::filesystem::exists(scheme));
    // The word typed into the keyboard entry switches the page to its K-line chart.
    ASSERT_TRUE(terminal.Do("type qh"));
    ASSERT_TRUE(terminal.Do("key Return"));
    EXPECT_NE(AwaitPageReport(terminal, " 105 ").find(" 105 "), std::string::npos) << terminal.Ask("page");
    Quit(terminal);
  }
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NE(OpenInstrument(terminal, "600001"), "");
  if (PageKind(terminal.Ask("page")).rfind("96 ", 0) != 0) ASSERT_TRUE(terminal.Do("key F5"));
  ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 96 ")).rfind("96 ", 0), 0u);
  ASSERT_TRUE(terminal.Do("type qh"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_NE(AwaitPageReport(terminal, " 105 ").find(" 105 "), std::string::npos) << terminal.Ask("page");

  // The key of the entry changed to Ctrl+F9, then the sheet cancelled: F5 still switches, Ctrl+F9
  // does not, and the scheme file is as it was.
  const std::string kept = testsupport::ReadFile(scheme);
  ASSERT_NO_FATAL_FAILURE(OpenSheetOn(terminal, 8));
  ASSERT_NO_FATAL_FAILURE(EditKeyboardEntry(terminal, "日线/分时走势切换", 10036, "ctrl+F9"));
  ASSERT_NO_FATAL_FAILURE(CloseSheet(terminal, "Escape"));
  EXPECT_EQ(testsupport::ReadFile(scheme), kept);
  ASSERT_EQ(PageOf(terminal), "105 ");
  ASSERT_TRUE(terminal.Do("key ctrl+F9"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(PageOf(terminal), "105 ");
  ASSERT_TRUE(terminal.Do("key F5"));
  EXPECT_NE(AwaitPageReport(terminal, " 96 ").find(" 96 "), std::string::npos) << terminal.Ask("page");
  Quit(terminal);
}

// A 32 × 32 icon file of one PNG image in one colour, its image `bytes` long (padded with a text
// chunk): the shape of the program's own icon, as the change asks.
std::string OneColourIcon(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::size_t bytes) {
  const auto be32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  const auto chunk = [&be32](const std::string& type, const std::string& data) {
    std::string out;
    be32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
  };
  std::string header;
  be32(header, 32);
  be32(header, 32);
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette image
  std::string pixels;
  for (int row = 0; row < 32; ++row) pixels += std::string(33, '\0');
  std::string packed(compressBound(static_cast<uLong>(pixels.size())), '\0');
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(pixels.data()),
            static_cast<uLong>(pixels.size()), 9);
  packed.resize(packedSize);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                    chunk("PLTE", std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)}) +
                    chunk("IDAT", packed);
  const std::size_t room = bytes - png.size() - 12 - 12;
  png += chunk("tEXt", "Comment" + std::string(1, '\0') + std::string(room - 8, 'x')) + chunk("IEND", "");
  std::string file("\0\0\1\0\1\0", 6);
  const auto le = [&file](std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  file += std::string("\x20\x20\x00\x00", 4);
  le(1, 2);
  le(32, 2);
  le(static_cast<std::uint32_t>(png.size()), 4);
  le(22, 4);
  return file + png;
}

TEST_F(TerminalTest, TheChangedIconIsTheWindowsIconAtOnceAndAfterARestart) {
  // The size of the program's own icon image.
  const std::string own = testsupport::ReadFile(folder + "res/main.ico");
  ASSERT_GE(own.size(), 22u);
  const std::size_t bytes = static_cast<unsigned char>(own[14]) | static_cast<unsigned char>(own[15]) << 8;
  const std::string icon = folder + "red.ico";
  testsupport::WriteFile("red.ico", OneColourIcon(255, 0, 0, bytes));
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    const std::string before = terminal.Ask("windowicon", "windowicon");
    ASSERT_NE(before, "windowicon -");
    ASSERT_NE(before, "windowicon 255 0 0");
    ASSERT_TRUE(terminal.Do("key ctrl+alt+shift+6"));
    ASSERT_EQ(terminal.Ask("await window 更改图标", "window 更改图标"), "window 更改图标 1");
    ASSERT_TRUE(terminal.Do("file " + icon));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    EXPECT_EQ(terminal.Ask("await windowicon =255 0 0", "windowicon"), "windowicon 255 0 0");
    EXPECT_TRUE(Printed(terminal, "box 更改成功，更改后的文件是：" + folder + "NewFenno.ico!"));
    ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
    Quit(terminal);
  }
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  EXPECT_EQ(terminal.Ask("windowicon", "windowicon"), "windowicon 255 0 0");
  Quit(terminal);
}

std::string RightTabs(TerminalProcess& terminal) { return terminal.Ask("rtabs", "rtabs"); }


TEST_F(TerminalTest, TheRightHandTabGroupsShowOnTheChartPagesAtOnceAndAfterARestart) {
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u);
    const std::string standard = RightTabs(terminal);
    ASSERT_NE(standard.find("笔"), std::string::npos) << standard;

    ASSERT_TRUE(terminal.Do("menu 工具>右侧页签设置"));
    ASSERT_EQ(terminal.Ask("await window 右侧页签设置", "window 右侧页签设置"), "window 右侧页签设置 1");
    for (int kind = 0; kind < 2; ++kind) {
      ASSERT_TRUE(ClickAt(terminal, "left", "control 5"));
      ASSERT_EQ(terminal.Ask("await window 添加...", "window 添加..."), "window 添加... 1");
      // The first kind offered: 笔, then (笔 no longer offered) 价.
      ASSERT_TRUE(TabTo(terminal, "添加...", 10043));
      ASSERT_TRUE(terminal.Do("key Down"));
      ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
      ASSERT_EQ(terminal.Ask("await window 添加... !1", "window 添加..."), "window 添加... 0");
    }
    ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
    ASSERT_EQ(terminal.Ask("await window 右侧页签设置 !1", "window 右侧页签设置"), "window 右侧页签设置 0");
    const std::string laid = RightTabs(terminal);
    platform::ClearProfileCache();
    const std::string stored = platform::ReadProfileString(folder + "Setting/RightTabFile.cfg", "个股", "1-1000", "-");
    EXPECT_EQ(Words(laid).size(), 2u) << laid << " " << stored;
    EXPECT_EQ(std::count(laid.begin(), laid.end(), '|'), 1) << laid << " " << stored;

    Quit(terminal);
  }
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u);
  const std::string laid = RightTabs(terminal);
  EXPECT_EQ(std::count(laid.begin(), laid.end(), '|'), 1) << laid;
  Quit(terminal);
}

std::string TopButtons(TerminalProcess& terminal) { return terminal.Ask("topbuttons", "topbuttons"); }

// 工具 → 分时/日线顶部页签设置 on the shown chart page (the dialog opens on that page's section),
// 添加 with the function `downs` entries down the list, a picture the program ships and a tip, OK.
void AddTopButton(TerminalProcess& terminal, int downs, const std::string& tip) {
  const std::string title = "分时/日线顶部页签设置";
  ASSERT_TRUE(terminal.Do("menu 工具>" + title));
  ASSERT_EQ(terminal.Ask("await window " + title, "window " + title), "window " + title + " 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 5"));
  ASSERT_EQ(terminal.Ask("await window 添加...", "window 添加..."), "window 添加... 1");
  ASSERT_TRUE(TabTo(terminal, "添加...", 10043));
  for (int i = 0; i < downs; ++i) ASSERT_TRUE(terminal.Do("key Down"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10037"));
  ASSERT_TRUE(terminal.Do("type techAdd.bmp"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10038"));
  ASSERT_TRUE(terminal.Do("type " + tip));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_EQ(terminal.Ask("await window 添加... !1", "window 添加..."), "window 添加... 0");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  ASSERT_EQ(terminal.Ask("await window " + title + " !1", "window " + title), "window " + title + " 0");
}

TEST_F(TerminalTest, TheTopTabButtonsShowOnTheChartPagesAndRunTheirFunctionsAtOnceAndAfterARestart) {
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_EQ(PageKind(OpenInstrument(terminal, "600000")).rfind("96 ", 0), 0u);
    EXPECT_EQ(TopButtons(terminal), "topbuttons 0");
    // 技术分析 on the intraday page's strip.
    ASSERT_NO_FATAL_FAILURE(AddTopButton(terminal, 5, "看日线"));
    EXPECT_EQ(TopButtons(terminal), "topbuttons 1 看日线");
    // 分时走势 on the K-line page's strip; the intraday page keeps its own.
    ASSERT_TRUE(terminal.Do("key F5"));
    ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 105 ")).rfind("105 ", 0), 0u);
    EXPECT_EQ(TopButtons(terminal), "topbuttons 0");
    ASSERT_NO_FATAL_FAILURE(AddTopButton(terminal, 4, "看分时"));
    EXPECT_EQ(TopButtons(terminal), "topbuttons 1 看分时");
    Quit(terminal);
  }
  platform::ClearProfileCache();
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/AdvanceFile.cfg", "分时-顶部标签按钮", "1", "-"),
            "techAdd.bmp,512,30012,,,看日线,技术分析");
  EXPECT_EQ(platform::ReadProfileString(folder + "Setting/AdvanceFile.cfg", "技术-顶部标签按钮", "1", "-"),
            "techAdd.bmp,512,30013,,,看分时,分时走势");
  // After a restart each page shows its button, and a press runs the button's command.
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_NO_FATAL_FAILURE(OpenKLineAgain(terminal, "600000"));
  EXPECT_EQ(TopButtons(terminal), "topbuttons 1 看分时");
  ASSERT_TRUE(ClickAt(terminal, "left", "topbutton 看分时"));
  ASSERT_EQ(PageKind(AwaitPageReport(terminal, " 96 ")).rfind("96 48 600000", 0), 0u) << terminal.Ask("page");
  EXPECT_EQ(TopButtons(terminal), "topbuttons 1 看日线");
  ASSERT_TRUE(ClickAt(terminal, "left", "topbutton 看日线"));
  EXPECT_EQ(PageKind(AwaitPageReport(terminal, " 105 ")).rfind("105 6 600000", 0), 0u) << terminal.Ask("page");
  Quit(terminal);
}

std::string LinkedColumns(TerminalProcess& terminal) {
  return terminal.Ask("await listrowsof 10158 联动分析", "listrowsof ");
}

TEST_F(TerminalTest, TheLinkedAnalysisKeepsAColumnChosenFromItsHeaderMenuAfterARestart) {
  {
    TerminalProcess terminal(folder);
    ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
    ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
    ASSERT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
    ASSERT_NE(LinkedColumns(terminal), "");
    ASSERT_TRUE(Where(terminal, "listheader A股名称", true).has_value());
    ASSERT_TRUE(terminal.Do("pick A股代码"));
    ASSERT_TRUE(ClickAt(terminal, "right", "listheader A股名称"));
    EXPECT_TRUE(Where(terminal, "listheader A股代码", true).has_value());
    EXPECT_FALSE(Where(terminal, "listheader A股名称").has_value());
    ASSERT_TRUE(terminal.Do("key Escape"));
    EXPECT_EQ(terminal.Ask("await window 联动分析 !1", "window "), "window 联动分析 0");
    Quit(terminal);
  }
  TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>联动分析"));
  ASSERT_EQ(terminal.Ask("await window 联动分析", "window "), "window 联动分析 1");
  EXPECT_TRUE(Where(terminal, "listheader A股代码", true).has_value());
  EXPECT_FALSE(Where(terminal, "listheader A股名称").has_value());
  // The code column shows the A share's code.
  const std::string rows = LinkedColumns(terminal);
  EXPECT_NE(rows.find(" 6"), std::string::npos) << rows;
  Quit(terminal);
}

}  // namespace
}  // namespace e2e
