// The interface thread during a whole 数据下载: 5,000 day-bar answers of 250 bars each reach the
// dialog as its connection delivers them (from another thread, in bursts as a fast link brings
// them), the dialog hands them to its worker, which merges them into the stored files and puts
// them in place. Counted: the longest time the interface thread went without running its
// heartbeat timer (goal: at most 50 ms), and the whole download's wall time.

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/datamaint/DownloadAnswerBytes.h"
#include "bench/WidgetBenchMain.h"
#include "datamaint/DataDownloadDialog.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/ProgramFolder.h"
#include "platform/Threads.h"

namespace {

constexpr int kInstruments = 5000;
constexpr int kBarsPerAnswer = 250;
constexpr int kNewBars = 10;
constexpr int kBurst = 20;  // answers delivered together, then a millisecond's pause

// The answers of one download and its closing answer.
std::vector<std::string> DownloadAnswers(std::uint32_t firstDate) {
  std::vector<std::string> answers;
  answers.reserve(kInstruments + 1);
  const std::string bars = benchdownload::Bars(firstDate, kBarsPerAnswer);
  for (int i = 0; i < kInstruments; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%06d", 600000 + i);
    answers.push_back(benchdownload::Answer(datamaint::kAnswerBars, foundation::StockCode(0x1101, text), bars));
  }
  answers.push_back(benchdownload::Answer(datamaint::kAnswerFinished, {}, ""));
  return answers;
}

std::string Message(datamaint::CDataDownload& dialog) {
  const auto* edit = qobject_cast<const QPlainTextEdit*>(dialog.GetDlgItem(datamaint::download_ids::kMessage));
  return edit != nullptr ? edit->toPlainText().toStdString() : std::string();
}

// Delivers the answers as complete answer events on the interface thread, in bursts from a thread
// of its own, and runs the interface thread until the dialog shows the end. The longest gap
// between two heartbeats, in milliseconds.
double RunDownload(datamaint::CDataDownload& dialog, const std::vector<std::string>& answers) {
  std::atomic<bool> fed{false};
  std::thread feeder([&] {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      platform::PostToUiThread([&dialog, &answers, i] {
        CommEvent event;
        event.code = comm_event::kAnswer;
        event.state = comm_event::kAnswerComplete;
        event.totalLength = static_cast<std::int32_t>(answers[i].size());
        event.receivedLength = event.totalLength;
        event.answer = reinterpret_cast<const std::byte*>(answers[i].data());
        dialog.OnQuoteEvent(0, &event);
      });
      if (i % kBurst == kBurst - 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fed = true;
  });
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  QEventLoop loop;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (fed && Message(dialog) == "顺利完成") loop.quit();
  });
  heartbeat.start();
  watch.start();
  loop.exec();
  feeder.join();
  return static_cast<double>(longest) / 1e6;
}

void BM_DownloadInterfaceStall(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString() + "/");
  // The dialog connects on its own (to no server here): the library must be there to load.
  std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so",
                             std::filesystem::copy_options::overwrite_existing);
  marketdata::ResetLocalDataPaths();
  marketdata::InitLocalDataPaths();
  auto* dialog = new datamaint::CDataDownload(nullptr);
  if (!dialog->CreateModeless()) {
    state.SkipWithError("the dialog was not made");
    return;
  }
  std::uint32_t next = 1000;
  RunDownload(*dialog, DownloadAnswers(next));  // every instrument's file stored first
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    next += kNewBars;
    const std::vector<std::string> answers = DownloadAnswers(next);
    state.ResumeTiming();
    longest = std::max(longest, RunDownload(*dialog, answers));
  }
  state.counters["longest_stall_ms"] = longest;
  dialog->DestroyWindow();
  QEventLoop settle;
  QTimer::singleShot(50, &settle, &QEventLoop::quit);
  settle.exec();
}
BENCHMARK(BM_DownloadInterfaceStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
