#include "tests/e2e/TerminalProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kBin = TERMINAL_BIN_DIR;

// A hard link where the file system allows it (the program is large), else a copy.
bool PlaceFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::remove(to, ec);
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

QProcessEnvironment Environment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The browser engine of the HTML pages draws in software, and as root it runs only without its
  // sandbox; the program itself never turns the sandbox off.
  QString flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
  flags += QStringLiteral(" --disable-gpu --disable-dev-shm-usage");
  if (::geteuid() == 0) flags += QStringLiteral(" --no-sandbox");
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags.trimmed());
  environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  // The engine library frees some of its own objects through a base of another size, which is no
  // fault of this program's.
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     environment.value(QStringLiteral("ASAN_OPTIONS")) +
                         QStringLiteral(":new_delete_type_mismatch=0:alloc_dealloc_mismatch=0"));
  return environment;
}

}  // namespace

void NoteWaitOver(const std::string& what) {
  const char* log = std::getenv("TERMINAL_WAIT_LOG");
  if (log == nullptr || *log == 0) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string line = (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-")) + ": " + what + "\n";
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fputs(line.c_str(), file);
    std::fclose(file);
  }
}

Deadline::Deadline(int timeoutMs, int pauseMs)
    : m_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)), m_pauseMs(pauseMs) {}

bool Deadline::Pending() {
  if (!m_first) std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
  m_first = false;
  if (std::chrono::steady_clock::now() < m_until) return true;
  NoteWaitOver("a loop's deadline");
  return false;
}

bool PrepareProgramFolder(const std::string& folder, std::uint64_t seed, std::string* error,
                          const std::vector<std::string>& options) {
  for (const char* name : {"FennoStar", "Palomi.so", "Teskel.so", "res/main.ico"}) {
    if (!PlaceFile(fs::path(kBin) / name, fs::path(folder) / name)) {
      *error = std::string("cannot place ") + name;
      return false;
    }
  }
  QProcess prepare;
  // A folder of one test: nothing in it needs to reach the disk.
  QStringList arguments = {QString::fromStdString(folder), QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--no-flush")};
  for (const std::string& option : options) arguments.push_back(QString::fromStdString(option));
  prepare.start(QString::fromStdString(kBin + "/prepare-program-folder"), arguments);
  // Writing a folder of the full sample (5,000 instruments) takes the sanitized tool more than the
  // end-to-end wait on two loaded cores: the tool works alone, so it gets a bound of its own.
  constexpr int kPrepareWaitMs = 5 * kWaitMs;
  if (!prepare.waitForFinished(kPrepareWaitMs) || prepare.exitCode() != 0) {
    if (prepare.state() != QProcess::NotRunning) {
      prepare.kill();
      prepare.waitForFinished();
      *error = "prepare-program-folder did not finish in time; ";
    }
    *error += "prepare-program-folder: " + prepare.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

TerminalProcess::TerminalProcess(std::string folder) : m_folder(std::move(folder)) {
  QProcessEnvironment environment = Environment();
  // What the browser engine and the font library keep until the process ends is theirs.
  const std::string suppressions = m_folder + "/engine-leaks.supp";
  if (std::FILE* file = std::fopen(suppressions.c_str(), "w")) {
    std::fputs("leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n", file);
    std::fclose(file);
    // Matched by library name, the suppressed leaks need no symbols: without the symbolizer every
    // exit of a terminal is spared reading the program's line tables (LSAN_OPTIONS given to the
    // test comes last, so symbolize=1 there brings the names back into any report).
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=") + QString::fromStdString(suppressions) + QStringLiteral(":symbolize=0:") +
                           environment.value(QStringLiteral("LSAN_OPTIONS")));
  }
  m_process.setProcessEnvironment(environment);
  m_process.setWorkingDirectory(QString::fromStdString(m_folder));
}

TerminalProcess::~TerminalProcess() {
  if (m_process.state() != QProcess::NotRunning) {
    // A script's terminal and server go with it.
    if (m_ownGroup) ::kill(-static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.kill();
    m_process.waitForFinished(kWaitMs);
  }
}

bool TerminalProcess::Start() {
  m_process.start(QString::fromStdString(m_folder + "/FennoStar"), {QStringLiteral("--probe")});
  return m_process.waitForStarted(kWaitMs);
}

bool TerminalProcess::StartThroughScript(const std::string& script, const std::vector<std::string>& arguments) {
  QStringList words = {QString::fromStdString(script), QString::fromStdString(m_folder)};
  for (const std::string& argument : arguments) words.push_back(QString::fromStdString(argument));
  m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
  m_ownGroup = true;
  m_process.start(QStringLiteral("bash"), words);
  return m_process.waitForStarted(kWaitMs);
}

void TerminalProcess::SetEnvironment(const std::string& name, const std::string& value) {
  QProcessEnvironment environment = m_process.processEnvironment();
  environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  m_process.setProcessEnvironment(environment);
}

void TerminalProcess::UnsetEnvironment(const std::string& name) {
  QProcessEnvironment environment = m_process.processEnvironment();
  environment.remove(QString::fromStdString(name));
  m_process.setProcessEnvironment(environment);
}

std::optional<std::string> TerminalProcess::WaitForLine(std::string_view prefix, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    while (m_process.canReadLine()) {
      m_lines.push_back(m_process.readLine().trimmed().toStdString());
    }
    for (; m_next < m_lines.size(); ++m_next) {
      if (m_lines[m_next].starts_with(prefix)) return m_lines[m_next++];
    }
    if (m_process.state() == QProcess::NotRunning) return std::nullopt;
    if (deadline.hasExpired()) {
      NoteWaitOver("no line \"" + std::string(prefix) + "\" within " + std::to_string(timeoutMs) + " ms after \"" + m_lastCommand + "\"");
      return std::nullopt;
    }
    m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
  }
}

void TerminalProcess::Send(const std::string& command) {
  m_lastCommand = command;
  m_process.write(QByteArray::fromStdString(command + "\n"));
  m_process.waitForBytesWritten(kWaitMs);
}

std::string TerminalProcess::Ask(const std::string& command, std::string_view prefix) {
  Send(command);
  const std::string head = prefix.empty() ? command.substr(0, command.find(' ')) + " " : std::string(prefix);
  return WaitForLine(head).value_or("");
}

bool TerminalProcess::Do(const std::string& command) {
  Send(command);
  // "type" answers "typed"; every other input command answers with itself.
  const std::string echo = command.starts_with("type ") ? "typed " + command.substr(5) : command;
  const std::optional<std::string> line = WaitForLine(echo);
  return line.has_value() && *line == echo;
}

std::optional<int> TerminalProcess::WaitForExit(int timeoutMs) {
  if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs)) return std::nullopt;
  if (m_process.exitStatus() != QProcess::NormalExit) return std::nullopt;
  return m_process.exitCode();
}

std::string TerminalProcess::StandardError() { return m_process.readAllStandardError().toStdString(); }

QuoteServerProcess::~QuoteServerProcess() { Stop(); }

int QuoteServerProcess::Start(const std::string& dataFolder, const std::string& terminalFolder,
                              const std::vector<std::string>& options) {
  m_process.setProcessEnvironment(Environment());
  QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--push-ms"), QStringLiteral("0"),
                           QStringLiteral("--data"), QString::fromStdString(dataFolder), QStringLiteral("--write-sites"),
                           QString::fromStdString(terminalFolder + "/Setting/Communication.ini")};
  for (const std::string& option : options) arguments.push_back(QString::fromStdString(option));
  m_process.start(QString::fromStdString(kBin + "/quoteserver"), arguments);
  if (!m_process.waitForStarted(kWaitMs)) return 0;
  const QDeadlineTimer deadline(kWaitMs);
  while (!m_process.canReadLine()) {
    if (deadline.hasExpired() || !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return 0;
  }
  const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
  const qsizetype colon = line.lastIndexOf(u':');
  return line.startsWith(QStringLiteral("listening on ")) && colon > 0 ? line.mid(colon + 1).toInt() : 0;
}

std::optional<std::string> QuoteServerProcess::Command(const std::string& command, std::string_view reply) {
  m_process.write(QByteArray::fromStdString(command + "\n"));
  m_process.waitForBytesWritten(kWaitMs);
  if (reply.empty()) return std::string();
  const QDeadlineTimer deadline(kWaitMs);
  for (;;) {
    while (m_process.canReadLine()) {
      const std::string line = m_process.readLine().trimmed().toStdString();
      if (line.starts_with(reply)) return line;
    }
    if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) return std::nullopt;
    m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
  }
}

bool QuoteServerProcess::Stop() {
  if (m_process.state() == QProcess::NotRunning) return true;
  m_process.write("quit\n");
  m_process.closeWriteChannel();
  if (m_process.waitForFinished(kWaitMs)) return true;
  m_process.kill();
  return m_process.waitForFinished(kWaitMs);
}

}  // namespace e2e
