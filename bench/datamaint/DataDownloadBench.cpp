// Storing a server download: a whole download of 5,000 day-bar answers of 250 bars each, read and
// merged into the instruments' stored files (one iteration is the whole download, counted in
// wall time since most of it is the disk's; goal: at most 3 s), and merging a block of 250 bars
// into 5,000 stored ones (goal: at most 0.2 ms).

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/datamaint/DownloadAnswerBytes.h"
#include "datamaint/DataDownloadRecords.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr int kInstruments = 5000;
constexpr int kBarsPerAnswer = 250;
constexpr int kStoredBars = 5000;
constexpr int kNewBars = 10;

// The answers of one download: each instrument's next kBarsPerAnswer day bars from `firstDate`.
std::vector<std::string> DownloadAnswers(std::uint32_t firstDate) {
  std::vector<std::string> answers;
  answers.reserve(kInstruments);
  const std::string bars = benchdownload::Bars(firstDate, kBarsPerAnswer);
  for (int i = 0; i < kInstruments; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%06d", 600000 + i);
    answers.push_back(benchdownload::Answer(1, foundation::StockCode(0x1101, text), bars));
  }
  return answers;
}

// Stores the answers as the download dialog does (one store for the download, flushed at its
// end) or each alone, written and flushed before the next is read.
bool StoreAnswers(const std::vector<std::string>& answers, bool oneStore) {
  datamaint::CDownloadStore store;
  for (const std::string& answer : answers) {
    datamaint::DataMaintainAnswer read;
    std::string path;
    if (!datamaint::ParseDataMaintainAnswer(std::as_bytes(std::span(answer.data(), answer.size())), read)) return false;
    if (!(oneStore ? store.Save(read, {}, path) : datamaint::SaveDownload(read, {}, path))) return false;
  }
  return store.Flush();
}

// Every instrument has its day bars stored; each iteration downloads the last kBarsPerAnswer bars
// up to kNewBars days later, so that every file takes new bars (a daily supplement).
void WholeDayBarDownload(benchmark::State& state, bool oneStore) {
  QTemporaryDir folder;
  platform::SetProgramFolder(folder.path().toStdString() + "/");
  marketdata::ResetLocalDataPaths();
  marketdata::InitLocalDataPaths();
  std::uint32_t next = 1000;
  if (!StoreAnswers(DownloadAnswers(next), true)) {
    state.SkipWithError("the stored files were not written");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    next += kNewBars;
    const std::vector<std::string> answers = DownloadAnswers(next);
    state.ResumeTiming();
    if (!StoreAnswers(answers, oneStore)) {
      state.SkipWithError("an answer was not stored");
      return;
    }
  }
}

void BM_WholeDayBarDownload(benchmark::State& state) { WholeDayBarDownload(state, true); }
BENCHMARK(BM_WholeDayBarDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison, without a goal: every answer's file on the disk before the next answer.
void BM_WholeDayBarDownloadFileByFile(benchmark::State& state) { WholeDayBarDownload(state, false); }
BENCHMARK(BM_WholeDayBarDownloadFileByFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeBars(benchmark::State& state) {
  const std::string stored = benchdownload::Bars(1000, kStoredBars);
  const std::string block = benchdownload::Bars(1000 + kStoredBars - 100, kBarsPerAnswer);
  for (auto _ : state) {
    auto merged = datamaint::MergeBars(std::as_bytes(std::span(stored.data(), stored.size())),
                                       std::as_bytes(std::span(block.data(), block.size())));
    benchmark::DoNotOptimize(merged);
  }
}
BENCHMARK(BM_MergeBars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
