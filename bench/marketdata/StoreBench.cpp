// Loading every day file of the full-size sample (5,000 instruments, ten years of day bars) through
// the store's bar-file reader, against reading the same files' bytes with plain reads. Each figure
// is one pass over all the files. The "store_over_plain" counter of the ratio benchmark is the
// store's time divided by the plain time over the same passes. Goal: at most 1.3.
//
// The sample is generated once into a temporary folder (about a minute), or taken from the
// folder named by TERMINAL_SAMPLE_FOLDER when that holds one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/ProgramFolder.h"
#include "tools/sampledata/SampleData.h"
#include "bench/marketdata/SampleFolder.h"

using namespace marketdata;

namespace {

struct Sample {
  std::unique_ptr<QTemporaryDir> temporary;
  std::vector<std::string> dayFiles;
};

const Sample& GetSample() {
  static const Sample sample = [] {
    Sample made;
    made.temporary = benchsupport::UseSampleFolder(true, true);
    ResetLocalDataPaths();
    QDirIterator it(QString::fromStdString(GetAfterCloseDataPath()), {QStringLiteral("*.day")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) made.dayFiles.push_back(it.next().toStdString());
    return made;
  }();
  return sample;
}

// Plain reads: open, size, read the whole file into a buffer, close.
std::size_t PlainPass(const std::vector<std::string>& files, std::vector<char>& buffer) {
  std::size_t bytes = 0;
  for (const std::string& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    ::fstat(fd, &info);
    buffer.resize(static_cast<std::size_t>(info.st_size));
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (got > 0) bytes += static_cast<std::size_t>(got);
    benchmark::DoNotOptimize(buffer.data());
  }
  return bytes;
}

std::size_t StorePass(const std::vector<std::string>& files, std::vector<DayRecord>& bars) {
  std::size_t count = 0;
  for (const std::string& path : files) {
    count += ReadBarFile(path, bars);
    benchmark::DoNotOptimize(bars.data());
  }
  return count;
}

void BM_DayFilesPlainRead(benchmark::State& state) {
  const Sample& sample = GetSample();
  std::vector<char> buffer;
  std::size_t bytes = 0;
  for (auto _ : state) bytes += PlainPass(sample.dayFiles, buffer);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["files"] = static_cast<double>(sample.dayFiles.size());
}

void BM_DayFilesStoreReader(benchmark::State& state) {
  const Sample& sample = GetSample();
  std::vector<DayRecord> bars;
  std::size_t count = 0;
  for (auto _ : state) count += StorePass(sample.dayFiles, bars);
  state.SetBytesProcessed(static_cast<std::int64_t>(count * DayRecord::kSize));
  state.counters["files"] = static_cast<double>(sample.dayFiles.size());
}

// Both passes in each iteration, in turn; the time reported is the store's.
void BM_DayFilesStoreOverPlain(benchmark::State& state) {
  const Sample& sample = GetSample();
  std::vector<char> buffer;
  std::vector<DayRecord> bars;
  double plain = 0;
  double store = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PlainPass(sample.dayFiles, buffer);
    const auto t1 = std::chrono::steady_clock::now();
    StorePass(sample.dayFiles, bars);
    const auto t2 = std::chrono::steady_clock::now();
    plain += std::chrono::duration<double>(t1 - t0).count();
    const double storeTime = std::chrono::duration<double>(t2 - t1).count();
    store += storeTime;
    state.SetIterationTime(storeTime);
  }
  state.counters["store_over_plain"] = plain > 0 ? store / plain : 0;
}

BENCHMARK(BM_DayFilesPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayFilesStoreReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayFilesStoreOverPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
