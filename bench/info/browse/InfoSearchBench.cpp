// The information search: two words over 100 index files of 1,000 records each, one title in a
// hundred holding both, the hits written to a fresh result file (goal: 200 ms or less).

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "info/browse/InfoSearchThread.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace {

std::string SearchBenchIndex(int file) {
  std::string bytes(1000 * 256, '\0');
  for (int i = 0; i < 1000; ++i) {
    char* record = bytes.data() + static_cast<std::size_t>(i) * 256;
    const std::uint32_t date = 20240101 + static_cast<std::uint32_t>(i % 28);
    std::memcpy(record + 3, &date, 4);
    const std::string title = platform::Utf8ToGbk(i % 100 == 7 ? "第" + std::to_string(file) + "号重大合同公告"
                                                               : "第" + std::to_string(i) + "条资讯的标题");
    std::memcpy(record + 11, title.data(), std::min<std::size_t>(63, title.size()));
  }
  return bytes;
}

void BM_TwoWordSearchOver100IndexFiles(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string root = folder.path().toStdString() + "/";
  info::InfoSearchJob job;
  job.keywords = {"合同", "公告"};
  job.settingsFolder = root + "Setting/";
  job.infoFolder = root + "InfoData/";
  job.resultPath = root + "InfoData/Search/合同+公告.fav";
  std::atomic<int> searchState{0};
  job.state = &searchState;
  platform::WriteProfileString(job.settingsFolder + "infopath.ini", "本地", "上证盘后资讯路径", "%s.idx;%s;txt");
  for (int file = 0; file < 100; ++file) {
    platform::WriteFileAtomically(job.infoFolder + "本地/上证盘后资讯路径/" + std::to_string(600000 + file) + ".idx",
                                  SearchBenchIndex(file));
  }
  const std::vector<info::InfoSearchPlace> places = info::ListAllInfoSearchPlaces(job);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(QString::fromStdString(job.resultPath));
    state.ResumeTiming();
    benchmark::DoNotOptimize(info::RunInfoSearch(job, places));
  }
}
BENCHMARK(BM_TwoWordSearchOver100IndexFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarksIn<QCoreApplication>(argc, argv); }
