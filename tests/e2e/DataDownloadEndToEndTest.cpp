// 系统 → 数据下载 beside the test quote server, as a user reaches it: the dialog connects on its
// own, lists the server's markets under "所有品种", downloads the day bars of a ticked market with
// "全部补充" into the local store, and the K-line page of the terminal started alone afterwards
// shows the server's bars; a server notice and 通讯设置 leave its connection working; during a
// 5,000-instrument download the main window answers keys and paints; with the administration
// switch on, the server-side operations.

#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"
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

// The lines the probe printed from `from` on that begin with the prefix.
std::vector<std::string> LinesFrom(const e2e::TerminalProcess& terminal, std::size_t from, const std::string& prefix) {
  std::vector<std::string> found;
  for (std::size_t i = from; i < terminal.Lines().size(); ++i) {
    if (terminal.Lines()[i].rfind(prefix, 0) == 0) found.push_back(terminal.Lines()[i]);
  }
  return found;
}

// The title of the open download dialog, "从 127.0.0.1:<port> 下载".
std::string DownloadTitle(e2e::TerminalProcess& terminal) {
  const std::string windows = terminal.Ask("await windows =下载", "windows ");
  const std::size_t from = windows.find("从 127.0.0.1:");
  if (from == std::string::npos) return {};
  const std::size_t to = windows.find(" 下载", from);
  return windows.substr(from, to + std::string(" 下载").size() - from);
}

// While the dialog is connected: 通讯设置 runs what 系统 → 通讯设置 runs without cutting the dialog's
// connection, so that the download after it runs, and a server notice shows in the notice window,
// which waits for nobody: the dialog goes on answering.
TEST_F(TerminalTest, DataDownloadsNoticeAndCommSettingsLeaveItsConnectionWorking) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>数据下载"));
  const std::string title = DownloadTitle(terminal);
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(e2e::Where(terminal, "formula 上海", true).has_value()) << terminal.Ask("dialog " + title);

  // 通讯设置 of the dialog and of the main menu: the same entry, the communication library's
  // settings window, cancelled each time.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10064"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置", "window 通讯设置"), "window 通讯设置 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置 !1", "window 通讯设置"), "window 通讯设置 0");
  ASSERT_TRUE(terminal.Do("menu 系统>通讯设置"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置", "window 通讯设置"), "window 通讯设置 1");
  ASSERT_TRUE(ClickAt(terminal, "left", "control 2"));
  ASSERT_EQ(terminal.Ask("await window 通讯设置 !1", "window 通讯设置"), "window 通讯设置 0");
  std::string dialog = terminal.Ask("dialog " + title, "dialog ");
  // No new connection was made: the message box is as the market list left it.
  EXPECT_NE(dialog.find("1011:|"), std::string::npos) << dialog;

  // The connection stands: a download runs at once. The click gives the dialog the keys back from
  // the main window, which the closed settings window handed them to.
  ASSERT_TRUE(ClickAt(terminal, "left", "formula 上海"));
  const std::string focused = terminal.Ask("await focus =下载", "focus ");
  EXPECT_NE(focused.find("下载"), std::string::npos) << focused;
  ASSERT_TRUE(terminal.Do("key space"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1019"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
  dialog = terminal.Ask("await dialog " + title + " =顺利完成", "dialog ");
  EXPECT_NE(dialog.find("1011:顺利完成"), std::string::npos) << dialog;

  // The notice: in a window of its own, no box that waits for the user; the dialog answers on.
  const std::size_t beforeNotice = terminal.Lines().size();
  ASSERT_TRUE(server.Command("notice 服务器今晚维护"));
  const std::string notice = terminal.Ask("await downloadnotice =服务器今晚维护", "downloadnotice ");
  EXPECT_EQ(notice, "downloadnotice shown:1 modal:0 text=服务器今晚维护");
  EXPECT_TRUE(LinesFrom(terminal, beforeNotice, "box ").empty());
  EXPECT_NE(terminal.Ask("dialog " + title, "dialog ").find("1006:开始(&B)"), std::string::npos);
  ASSERT_TRUE(server.Stop());
  Quit(terminal);
}

// A download of the server's whole 5,000-instrument set: while the dialog's worker merges and
// stores the answers, the main window takes a code typed into it and paints the instrument's page,
// and the download is still running after that; it then ends with every answer stored. (The
// dialog once read, merged and committed every answer on the interface thread, and the terminal
// stood still for seconds.)
TEST_F(TerminalTest, TheMainWindowAnswersKeysAndRepaintsDuringAFiveThousandInstrumentDownload) {
  // The terminal's store and the server's market both of the 5,000-instrument set.
  std::string error;
  ASSERT_TRUE(e2e::PrepareProgramFolder(folder, e2e::kTerminalSeed, &error, {"--full", "--force"})) << error;
  std::vector<std::string> options = e2e::kServerMarketOptions;
  options.push_back("--full");
  ASSERT_TRUE(e2e::PrepareProgramFolder(folder + "server/", e2e::kTerminalSeed, &error, options)) << error;
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>数据下载"));
  const std::string title = DownloadTitle(terminal);
  ASSERT_FALSE(title.empty());
  // Every market of the list ticked (a click selects its row, the space bar ticks it).
  std::vector<std::string> markets;
  for (const char* market : {"上海", "深圳"}) {
    if (!e2e::Where(terminal, std::string("formula ") + market, true).has_value()) continue;
    ASSERT_TRUE(ClickAt(terminal, "left", std::string("formula ") + market));
    ASSERT_TRUE(terminal.Do("key space"));
    markets.push_back(market);
  }
  ASSERT_FALSE(markets.empty()) << terminal.Ask("dialog " + title);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1019"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
  std::string dialog = terminal.Ask("await dialog " + title + " =终止(&S)", "dialog ");
  ASSERT_NE(dialog.find("1006:终止(&S)"), std::string::npos) << dialog;

  // The main window, while the download runs: put behind and brought forward again with the
  // dialog's 隐藏背后窗口 / 显示背后窗口 (which gives it the keys), a row of its quote list clicked, a
  // code typed and Enter; the page of the code is painted.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10068"));
  ASSERT_EQ(terminal.Ask("mainwindow", "mainwindow ").rfind("mainwindow hidden", 0), 0u);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10068"));
  ASSERT_EQ(terminal.Ask("mainwindow", "mainwindow ").rfind("mainwindow shown", 0), 0u);
  ASSERT_TRUE(ClickAt(terminal, "left", "quoterow 0"));
  const std::string focus = terminal.Ask("focus", "focus ");
  ASSERT_EQ(focus.find("下载"), std::string::npos) << focus;
  ASSERT_EQ(terminal.Ask("mark pageshows =600001", "mark "), "mark pageshows =600001");
  ASSERT_TRUE(terminal.Do("type 600001"));
  ASSERT_TRUE(terminal.Do("key Return"));
  // On the quote list the code first moves the list to its row; Enter again opens it.
  ASSERT_TRUE(terminal.Do("key Return"));
  const std::string painted = terminal.Ask("painted", "painted ");
  EXPECT_EQ(painted.rfind("painted - ", 0), std::string::npos) << painted;
  EXPECT_NE(painted.find("600001"), std::string::npos) << painted;
  dialog = terminal.Ask("dialog " + title, "dialog ");
  EXPECT_NE(dialog.find("1006:终止(&S)"), std::string::npos) << "the download still runs: " << dialog;

  for (e2e::Deadline patience; dialog.find("1011:顺利完成") == std::string::npos && patience.Pending();) {
    dialog = terminal.Ask("await dialog " + title + " =顺利完成", "dialog ");
  }
  EXPECT_NE(dialog.find("1011:顺利完成"), std::string::npos) << dialog;
  // Every instrument's answer counted on the progress bar ("received / expected").
  const std::size_t progress = dialog.find("|1010:");
  ASSERT_NE(progress, std::string::npos) << dialog;
  const std::string counts = dialog.substr(progress + 6, dialog.find('|', progress + 1) - progress - 6);
  const std::size_t slash = counts.find(" / ");
  ASSERT_NE(slash, std::string::npos) << counts;
  EXPECT_EQ(counts.substr(0, slash), counts.substr(slash + 3)) << counts;
  EXPECT_GE(std::stoi(counts.substr(slash + 3)), 5000) << counts;

  // The program ended while a download runs ends cleanly: the worker stops before what it writes
  // with goes (it once went on storing into freed paths as the program ended).
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
  dialog = terminal.Ask("await dialog " + title + " =终止(&S)", "dialog ");
  ASSERT_NE(dialog.find("1006:终止(&S)"), std::string::npos) << dialog;
  for (e2e::Deadline patience; dialog.find("|1010:0 / ") != std::string::npos && patience.Pending();) {
    dialog = terminal.Ask("dialog " + title, "dialog ");
  }
  ASSERT_TRUE(server.Stop());
  Quit(terminal);
}

// Picks the entry of the operation combo `downs` rows below its first.
void ChooseOperation(e2e::TerminalProcess& terminal, int downs) {
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1007"));
  ASSERT_TRUE(terminal.Do("key home"));
  for (int i = 0; i < downs; ++i) ASSERT_TRUE(terminal.Do("key down"));
  ASSERT_TRUE(terminal.Do("key return"));
}

// With the administration switch on ([服务器管理] 启用=1): the path button and every operation are
// offered; a current-day download asks for 数据路径 first, closes the server's programs after the
// question, receives each market's current-day files and copies the complete set into the chosen
// folder; a deletion of the server's day bars runs after its question.
TEST_F(TerminalTest, DataDownloadsServerOperationsRunWithTheAdministrationSwitchOn) {
  ASSERT_TRUE(platform::WriteProfileString(folder + "Setting/FennoStar.ini", "服务器管理", "启用", "1"));
  // A server program that the current-day download ends (a copy of sleep under its name).
  const std::string program = folder + "Murvel.exe";
  std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
  QProcess murvel;
  murvel.start(QString::fromStdString(program), {QStringLiteral("120")});
  ASSERT_TRUE(murvel.waitForStarted());
  const std::string today = folder + "today/";
  std::filesystem::create_directories(today);

  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>数据下载"));
  const std::string title = DownloadTitle(terminal);
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(e2e::Where(terminal, "formula 上海", true).has_value()) << terminal.Ask("dialog " + title);
  std::string dialog = terminal.Ask("dialog " + title, "dialog ");
  EXPECT_NE(dialog.find("10070:设置数据存放路径"), std::string::npos) << dialog;
  ASSERT_TRUE(ClickAt(terminal, "left", "formula 上海"));
  ASSERT_TRUE(terminal.Do("key space"));

  // 当日数据: first in the combo.
  ASSERT_NO_FATAL_FAILURE(ChooseOperation(terminal, 0));
  dialog = terminal.Ask("dialog " + title, "dialog ");
  ASSERT_NE(dialog.find("1007:当日数据(服务器使用)"), std::string::npos) << dialog;
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
  // No current-day folder yet: 数据路径 asks for it.
  ASSERT_EQ(terminal.Ask("await window 数据路径", "window "), "window 数据路径 1");
  ASSERT_TRUE(terminal.Do("file " + today));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
  EXPECT_NE(terminal.Ask("await dialog 数据路径 =" + today, "dialog ").find("10036:" + today), std::string::npos);
  ASSERT_TRUE(terminal.Do("box 6"));  // the question before the server's programs are closed: Yes
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 下载当日数据，需要关闭所有后台程序，确认是否继续?");
  EXPECT_TRUE(murvel.waitForFinished(10000)) << "the server program was ended";
  dialog = terminal.Ask("await dialog " + title + " =复制文件完成", "dialog ");
  EXPECT_NE(dialog.find("1011:复制文件完成,顺利完成。"), std::string::npos) << dialog;
  // The complete set is in the current-day folder, the placeholder tick file with it, and the
  // download folder is empty again.
  std::vector<std::string> copied;
  for (const auto& entry : std::filesystem::directory_iterator(today)) copied.push_back(entry.path().filename().string());
  std::sort(copied.begin(), copied.end());
  ASSERT_EQ(copied.size(), 8u) << testing::PrintToString(copied);
  for (const char* kind : {"real", "tick", "bourseinfo", "trend", "stockinfo", "initinfo", "other", "cdp"}) {
    EXPECT_TRUE(std::any_of(copied.begin(), copied.end(), [kind](const std::string& name) {
      return name.rfind("国内股票-上证证券-" + std::string(kind) + ".", 0) == 0;
    })) << kind;
  }
  const std::string downloads = folder + "修改数据/时时数据路径/";
  EXPECT_TRUE(std::filesystem::is_empty(downloads));

  // 删除日线(针对服务器): after the question, answered per instrument.
  ASSERT_NO_FATAL_FAILURE(ChooseOperation(terminal, 17));
  dialog = terminal.Ask("dialog " + title, "dialog ");
  ASSERT_NE(dialog.find("1007:删除日线(针对服务器)"), std::string::npos) << dialog;
  ASSERT_TRUE(terminal.Do("box 6"));
  const std::size_t before = terminal.Lines().size();
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1006"));
  dialog = terminal.Ask("await dialog " + title + " =顺利完成", "dialog ");
  EXPECT_NE(dialog.find("1011:顺利完成"), std::string::npos) << dialog;
  EXPECT_EQ(LinesFrom(terminal, before, "box "), std::vector<std::string>{"box 您执行了删除服务器数据的操作，确认是否继续?"});

  // 设置数据存放路径 keeps the folder chosen before; forwarding ticked opens the forwarding window.
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10070"));
  ASSERT_EQ(terminal.Ask("await window 数据路径", "window "), "window 数据路径 1");
  EXPECT_NE(terminal.Ask("dialog 数据路径", "dialog ").find("10036:" + today), std::string::npos);
  ASSERT_TRUE(ClickAt(terminal, "left", "control 10177"));
  ASSERT_TRUE(ClickAt(terminal, "left", "control 1"));
  EXPECT_EQ(terminal.Ask("await window 转发数据到服务器", "window "), "window 转发数据到服务器 1");

  ASSERT_TRUE(server.Stop());
  Quit(terminal);
  if (murvel.state() != QProcess::NotRunning) {
    murvel.kill();
    murvel.waitForFinished();
  }
}

// On a program folder without a quote site (the terminal started alone) the dialog keeps its own
// caption; it once read "从 :0 下载", an address and port of nothing.
TEST_F(TerminalTest, DataDownloadWithoutAQuoteSiteKeepsItsOwnCaption) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 系统>数据下载"));
  const std::string windows = terminal.Ask("await windows =数据下载/维护", "windows ");
  EXPECT_NE(windows.find("数据下载/维护(通讯只要配置主服务器即可)"), std::string::npos) << windows;
  EXPECT_EQ(windows.find("从 "), std::string::npos) << windows;
  EXPECT_EQ(windows.find(":0 下载"), std::string::npos) << windows;
  Quit(terminal);
}

}  // namespace
