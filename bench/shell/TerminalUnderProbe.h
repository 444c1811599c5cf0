#pragma once
// The terminal as the benchmarks of the whole program run it: a fresh program folder with the
// program, its libraries and the full sample set (5,000 instruments), made once per process by
// prepare-program-folder --full; the program started there with --probe on an offscreen screen of
// 1600×1000 (as root without the browser engine's sandbox, as the start scripts have it), its
// lines read as they come and its probe given commands; closed as the user closes it.

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace benchsupport {

inline const std::string& TerminalBinFolder() {
  static const std::string folder = TERMINAL_BIN_DIR;
  return folder;
}

// The program folder with the full sample set, made once; empty when it could not be made.
inline const std::string& FullProgramFolder() {
  static QTemporaryDir dir;
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    const std::string path = dir.path().toStdString();
    const std::string& bin = TerminalBinFolder();
    for (const char* name : {"FennoStar", "Palomi.so", "Teskel.so", "res/main.ico"}) {
      fs::create_directories((fs::path(path) / name).parent_path());
      fs::copy_file(fs::path(bin) / name, fs::path(path) / name, fs::copy_options::overwrite_existing);
    }
    QProcess prepare;
    prepare.start(QString::fromStdString(bin + "/prepare-program-folder"), {QString::fromStdString(path), QStringLiteral("--full")});
    if (!prepare.waitForFinished(600000) || prepare.exitCode() != 0) {
      std::fprintf(stderr, "prepare-program-folder failed\n");
      return std::string();
    }
    // The offscreen platform's screen, as large as a desktop's.
    QFile screen(dir.filePath(QStringLiteral("offscreen-screen.json")));
    if (!screen.open(QIODevice::WriteOnly)) return std::string();
    screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96}]})");
    return path;
  }();
  return folder;
}

class TerminalUnderProbe {
 public:
  ~TerminalUnderProbe() { Quit(); }

  // Starts the program in the folder; false when it could not be started.
  bool Start(const std::string& folder) {
    m_process.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + QString::fromStdString(folder + "/offscreen-screen.json"));
    // As the start scripts and the end-to-end tests start it: the browser engine of the HTML pages
    // runs as root only without its sandbox, which the program itself never turns off.
    if (::geteuid() == 0) {
      const QString flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
      if (!flags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox"))) {
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), (flags + QStringLiteral(" --no-sandbox")).trimmed());
      }
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(QString::fromStdString(folder + "/FennoStar"), {QStringLiteral("--probe")});
    return m_process.waitForStarted(30000);
  }

  // The first line from now on that begins with `head`, waiting for it at most `milliseconds`.
  std::optional<std::string> WaitForLine(const std::string& head, int milliseconds = 60000) {
    const QDeadlineTimer deadline(milliseconds);
    // Lines come whenever the program reaches them: wait for each until the deadline or the end of
    // the program, however long the gap before it.
    while (!deadline.hasExpired()) {
      while (m_process.canReadLine()) {
        const std::string line = m_process.readLine().trimmed().toStdString();
        if (line.rfind(head, 0) == 0) return line;
      }
      if (m_process.state() == QProcess::NotRunning) return std::nullopt;
      m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(1000, std::max<qint64>(1, deadline.remainingTime()))));
    }
    return std::nullopt;
  }

  void Send(const std::string& command) {
    m_process.write(QByteArray::fromStdString(command + "\n"));
    m_process.waitForBytesWritten(10000);
  }

  // Gives the command and waits for its answer line (which begins with `head`).
  std::optional<std::string> Ask(const std::string& command, const std::string& head) {
    Send(command);
    return WaitForLine(head);
  }

  // Closed as the user closes it (系统 → 退出系统, the question answered by the probe's default).
  void Quit() {
    if (m_process.state() == QProcess::NotRunning) return;
    Send("menu 系统>退出系统");
    if (!m_process.waitForFinished(30000)) {
      m_process.kill();
      m_process.waitForFinished(30000);
    }
  }

 private:
  QProcess m_process;
};

// The words of a line.
inline std::vector<std::string> WordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The middle of the figures (the mean of the two middle ones for an even count); 0 for none.
inline double MedianOf(std::vector<double> figures) {
  if (figures.empty()) return 0;
  std::sort(figures.begin(), figures.end());
  const std::size_t half = figures.size() / 2;
  return figures.size() % 2 != 0 ? figures[half] : (figures[half - 1] + figures[half]) / 2;
}

}  // namespace benchsupport
