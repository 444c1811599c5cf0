// The terminal's start-up with the full sample set (5,000 instruments): from starting the program
// to its first page shown, as the program itself reports it (--probe, "started <ms>"), in a fresh
// program folder that prepare-program-folder filled with --full. The figure is one start.
// Goal: at most 1 s to the first page.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kBin = TERMINAL_BIN_DIR;

// A program folder with the program, its libraries and the full sample set, made once.
const std::string& FullProgramFolder() {
  static QTemporaryDir dir;
  static const std::string folder = [] {
    const std::string path = dir.path().toStdString();
    for (const char* name : {"FennoStar", "Palomi.so", "Teskel.so", "res/main.ico"}) {
      fs::create_directories((fs::path(path) / name).parent_path());
      fs::copy_file(fs::path(kBin) / name, fs::path(path) / name, fs::copy_options::overwrite_existing);
    }
    QProcess prepare;
    prepare.start(QString::fromStdString(kBin + "/prepare-program-folder"),
                  {QString::fromStdString(path), QStringLiteral("--full")});
    if (!prepare.waitForFinished(600000) || prepare.exitCode() != 0) {
      std::fprintf(stderr, "prepare-program-folder failed\n");
      return std::string();
    }
    return path;
  }();
  return folder;
}

// Starts the terminal, reads its "started <ms>" line and closes it; the milliseconds, or -1.
double StartOnce(const std::string& folder) {
  QProcess terminal;
  terminal.setWorkingDirectory(QString::fromStdString(folder));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // As the start scripts and the end-to-end tests start it: the browser engine of the HTML pages
  // runs as root only without its sandbox, which the program itself never turns off.
  if (::geteuid() == 0) {
    const QString flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!flags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox"))) {
      environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), (flags + QStringLiteral(" --no-sandbox")).trimmed());
    }
  }
  terminal.setProcessEnvironment(environment);
  terminal.start(QString::fromStdString(folder + "/FennoStar"), {QStringLiteral("--probe")});
  double milliseconds = -1.0;
  const QDeadlineTimer deadline(60000);
  // Lines come whenever the program reaches them: wait for each until the deadline or the end of
  // the program, however long the gap before it.
  while (milliseconds < 0.0 && !deadline.hasExpired() && terminal.state() != QProcess::NotRunning) {
    if (!terminal.canReadLine() && !terminal.waitForReadyRead(1000)) continue;
    while (terminal.canReadLine()) {
      const QByteArray line = terminal.readLine().trimmed();
      if (line.startsWith("started ")) milliseconds = line.mid(8).toDouble();
    }
  }
  // Closed as the user closes it (系统 → 退出系统, the question answered by the probe's default).
  terminal.write("menu 系统>退出系统\n");
  if (!terminal.waitForFinished(30000)) {
    terminal.kill();
    terminal.waitForFinished(30000);
  }
  return milliseconds;
}

void BM_StartToFirstPage(benchmark::State& state) {
  const std::string& folder = FullProgramFolder();
  if (folder.empty()) {
    state.SkipWithError("no program folder");
    return;
  }
  for (auto _ : state) {
    const double milliseconds = StartOnce(folder);
    if (milliseconds < 0.0) {
      state.SkipWithError("the terminal did not report its start");
      return;
    }
    state.SetIterationTime(milliseconds / 1000.0);
  }
}
BENCHMARK(BM_StartToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
