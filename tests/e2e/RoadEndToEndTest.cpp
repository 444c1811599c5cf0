// The terminal started as the README starts it, through tools/quoteserver/run-with-server.sh (what
// tools/run.sh runs after its build): beside the test quote server, which serves the terminal's
// own market a day on; as root with the browser engine's sandbox off; on another port where the
// one asked for is taken. And a terminal whose browser engine cannot start runs on without its
// HTML pages.

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

using e2e::ClickAt;
using e2e::TerminalTest;
using e2e::Words;

const std::string kSource = TERMINAL_SOURCE_DIR;

// A loopback port that another program holds while this lives.
class TakenPort {
 public:
  TakenPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_socket, 1) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      m_port = ntohs(address.sin_port);
    }
  }
  ~TakenPort() {
    if (m_socket >= 0) ::close(m_socket);
  }
  int Port() const { return m_port; }

 private:
  int m_socket;
  int m_port = 0;
};

// The text without the blanks that the probe writes as "_".
std::string Trimmed(std::string text) {
  std::erase(text, '_');
  return text;
}

// The field of a "|"-separated list at the caption's place in the other list.
std::string FieldOf(const std::string& titles, const std::string& row, const std::string& caption) {
  const QStringList names = QString::fromStdString(titles).split(u'|');
  const QStringList cells = QString::fromStdString(row).split(u',');
  const qsizetype at = names.indexOf(QString::fromStdString(caption));
  return at >= 0 && at < cells.size() ? cells[at].toStdString() : std::string();
}

// run-with-server.sh on the terminal's folder with the quote port taken by another program: the
// script says so and starts the server on a free port; as root it turns the engine's sandbox off
// (and says so), for anyone else it leaves the engine's flags alone. The terminal reaches its first
// page beside the server, whose market continues the store: on the quote list's Ａ股 600000's 昨收
// is the store's last close, and its intraday page shows the trading day after the store's last.
TEST_F(TerminalTest, TheRoadStartsTheTerminalBesideTheServerOfItsOwnMarket) {
  // The tools the script runs from the program folder, as in the release build's.
  for (const char* tool : {"quoteserver", "prepare-program-folder", "SamplePlugin.so", "Nesper.so"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec);
    if (ec) ASSERT_TRUE(fs::copy_file(fs::path(TERMINAL_BIN_DIR) / tool, fs::path(folder) / tool, ec)) << tool;
  }
  std::vector<marketdata::DayRecord> bars;
  {
    e2e::FolderData data;
    const foundation::StockCode code(0x1101, "600000");
    ASSERT_GT(marketdata::ReadBarFile(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars), bars), 2u);
  }
  const marketdata::DayRecord last = bars.back();
  ASSERT_EQ(last.date, 20241231u);

  const TakenPort other;
  ASSERT_GT(other.Port(), 0);
  const std::string taken = std::to_string(other.Port());
  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QUOTESERVER_PORT", taken);
  terminal.SetEnvironment("NEWS_HTTP_PORT", "0");
  // The engine's flags as a user has them: the script alone turns the sandbox off.
  terminal.SetEnvironment("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
  terminal.UnsetEnvironment("QTWEBENGINE_DISABLE_SANDBOX");
  terminal.UnsetEnvironment("TERMINAL_ENGINE_FLAGS_SET");
  ASSERT_TRUE(terminal.StartThroughScript(kSource + "/tools/quoteserver/run-with-server.sh", {"--probe"}));
  if (::geteuid() == 0) {
    const std::string root = terminal.WaitForLine("running as root").value_or("");
    EXPECT_NE(root.find("--no-sandbox"), std::string::npos) << root;
  }
  const std::string notice = terminal.WaitForLine("port " + taken + " is taken").value_or("");
  EXPECT_NE(notice.find("QUOTESERVER_PORT="), std::string::npos) << notice;
  const std::string listening = terminal.WaitForLine("the test quote server: listening on 127.0.0.1:").value_or("");
  const std::string port = listening.substr(listening.rfind(':') + 1);
  ASSERT_FALSE(port.empty()) << listening;
  EXPECT_NE(port, taken);
  ASSERT_TRUE(terminal.WaitForLine("started ").has_value()) << terminal.StandardError();
  const std::string source = terminal.WaitForLine("source 行情来源：服务器").value_or("");
  EXPECT_NE(source.find("127.0.0.1:" + port + ")"), std::string::npos) << source;
  for (const std::string& line : terminal.Lines()) {
    EXPECT_EQ(line.find("超文本页面不可用"), std::string::npos) << line;
    if (::geteuid() != 0) EXPECT_EQ(line.rfind("running as root", 0), std::string::npos) << line;
  }

  ASSERT_TRUE(ClickAt(terminal, "left", "quotetab Ａ股"));
  std::string list = terminal.Ask("await quotelist =1101", "quotelist ");
  const std::string titles = terminal.Ask("quotetitles").substr(std::string("quotetitles ").size());
  char close[32];
  std::snprintf(close, sizeof close, "%.2f", last.close / 1000.0);
  // The first row (600000) once the server's code tables and rows are in: until then the list
  // shows the store's own day, whose previous close is the close before the last.
  const auto firstRow = [&list] {
    const std::vector<std::string> words = Words(list);
    return words.size() >= 6 ? words[5] : std::string();
  };
  for (int tries = 0; tries < 20000 && Trimmed(FieldOf(titles, firstRow(), "昨收")) != close; ++tries) {
    list = terminal.Ask("quotelist");
  }
  ASSERT_EQ(Trimmed(FieldOf(titles, firstRow(), "代码")), "600000") << titles << "\n" << list;
  EXPECT_EQ(Trimmed(FieldOf(titles, firstRow(), "昨收")), close) << titles << "\n" << list;
  EXPECT_NE(Trimmed(FieldOf(titles, firstRow(), "现价")).find_first_of("0123456789"), std::string::npos) << list;

  // The server's code table, which names its trading day, follows its rows.
  std::string day = terminal.Ask("marketdate 600000");
  for (int tries = 0; tries < 20000 && day.find(" 20250102 ") == std::string::npos; ++tries) day = terminal.Ask("marketdate 600000");
  ASSERT_NE(day.find(" 20250102 "), std::string::npos) << day;
  ASSERT_NE(e2e::OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend", "trend "), "");
  ASSERT_TRUE(terminal.Do("key Left"));
  const std::string cursor = terminal.Ask("datawindow");
  EXPECT_EQ(cursor.rfind("datawindow 2 日期=0102|", 0), 0u) << cursor;
  Quit(terminal);
}

// With its engine's helper process missing (the engine would abort the program when the first
// page is made), the terminal starts all the same, without its HTML pages, and says why once: a
// message box and a line of the run log.
TEST_F(TerminalTest, WithoutItsBrowserEngineTheTerminalRunsOnAndSaysWhy) {
  e2e::TerminalProcess terminal(folder);
  terminal.SetEnvironment("QTWEBENGINEPROCESS_PATH", folder + "missing/QtWebEngineProcess");
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  const std::string box = terminal.WaitForLine("box 找不到浏览器组件的进程程序").value_or("");
  EXPECT_NE(box.find("QtWebEngineProcess（查找过：" + folder + "missing/QtWebEngineProcess）"), std::string::npos) << box;
  EXPECT_NE(box.find("超文本页面不可用"), std::string::npos) << box;
  // The browser page (Ctrl+F10) opens and takes an address, showing no page; the program goes on.
  ASSERT_TRUE(terminal.Do("key ctrl+F10"));
  EXPECT_NE(terminal.Ask("await pagetabsel =浏览器", "pagetabsel ").find("浏览器"), std::string::npos);
  ASSERT_TRUE(terminal.Do("type " + folder + "/SelfMenu/browser.htm"));
  ASSERT_TRUE(terminal.Do("key Return"));
  EXPECT_EQ(terminal.Ask("browser").rfind("browser tabs:", 0), 0u);
  Quit(terminal);
  int boxes = 0;
  for (const std::string& line : terminal.Lines()) boxes += line.find("超文本页面不可用") != std::string::npos ? 1 : 0;
  EXPECT_EQ(boxes, 1);
  const std::string log = RunLog();
  EXPECT_NE(log.find("找不到浏览器组件的进程程序"), std::string::npos) << log;
}

}  // namespace
