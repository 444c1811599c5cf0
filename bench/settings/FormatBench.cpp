// Formatting one screen of report cells: 40 rows of 20 columns into fixed buffers. Goal: under
// 0.2 ms per screen, with no allocation per cell.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "settings/ValueFormat.h"

namespace {

constexpr int kRows = 40;
constexpr int kColumns = 20;

void BM_FormatReportScreen(benchmark::State& state) {
  std::array<std::array<std::array<char, settings::kValueTextSize>, kColumns>, kRows> cells{};
  std::int32_t values[kRows][kColumns];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) values[r][c] = (r * 7919 + c * 104729) % 200000 - 50000;
  }
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const auto decimals = static_cast<std::int16_t>(c % 5 == 4 ? 0 : c % 4);
        const auto flags = static_cast<std::int16_t>(c % 3 == 0 ? settings::value_format::kPercent : 0);
        settings::FormatSignedValue(values[r][c], 1000, c % 2 == 0 ? 100 : 10000, decimals, cells[r][c], flags);
      }
    }
    benchmark::DoNotOptimize(cells);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_FormatReportScreen)->Unit(benchmark::kMicrosecond);

void BM_FormatDoubleScreen(benchmark::State& state) {
  std::array<std::array<char, settings::kValueTextSize>, kRows * kColumns> cells{};
  for (auto _ : state) {
    for (int i = 0; i < kRows * kColumns; ++i) {
      settings::FormatSignedDouble(i * 1.37 - 300.0, 0, 1, static_cast<std::int16_t>(i % 3), cells[static_cast<std::size_t>(i)], 0);
    }
    benchmark::DoNotOptimize(cells);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_FormatDoubleScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
