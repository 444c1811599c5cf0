// The hot-sector report takes the current quotes of every member stock in one 0x0202 answer: 5,000
// quotes read into the quote map with their text lines built and "TextHq.dat" written whole.
// Goal: 5 ms or less.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include "grids/reports/HotSectorQuotes.h"

namespace {

constexpr int kQuotes = 5000;

std::vector<std::byte> Answer() {
  std::vector<std::byte> bytes(grids::kNowDataRecordsAt + grids::kNowDataRecordBytes * kQuotes);
  const std::uint16_t type = grids::kNowDataPacket;
  std::memcpy(bytes.data(), &type, 2);
  const std::uint32_t length = grids::kNowDataRecordBytes * kQuotes;
  std::memcpy(bytes.data() + 24, &length, 4);
  for (int i = 0; i < kQuotes; ++i) {
    std::byte* at = bytes.data() + grids::kNowDataRecordsAt + grids::kNowDataRecordBytes * static_cast<std::size_t>(i);
    const auto code = foundation::StockCode(i % 2 == 0 ? 0x1101 : 0x1201, std::to_string(600000 + i)).ToBytes();
    std::memcpy(at, code.data(), code.size());
    const std::int32_t values[3] = {1000 + i % 97, 1010 + i % 89, 100 * i};
    std::memcpy(at + 8, values, sizeof values);
    const float amount = 12345.678F * static_cast<float>(i % 31);
    std::memcpy(at + 20, &amount, 4);
  }
  return bytes;
}

void BM_CopyNowData(benchmark::State& state) {
  const QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/TextHq.dat";
  const std::vector<std::byte> answer = Answer();
  grids::SectorQuoteSet set;
  for (auto _ : state) {
    grids::CopyNowData(answer, set, path);
    benchmark::DoNotOptimize(set.Quotes().size());
  }
  state.SetItemsProcessed(state.iterations() * kQuotes);
}
BENCHMARK(BM_CopyNowData)->Unit(benchmark::kMillisecond);

// The same without the text file: reading the records and building their lines.
void BM_CopyNowDataWithoutDump(benchmark::State& state) {
  const std::vector<std::byte> answer = Answer();
  grids::SectorQuoteSet set;
  for (auto _ : state) {
    grids::CopyNowData(answer, set, "");
    benchmark::DoNotOptimize(set.Quotes().size());
  }
  state.SetItemsProcessed(state.iterations() * kQuotes);
}
BENCHMARK(BM_CopyNowDataWithoutDump)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
