// The tick form of the interval statistics recomputes on every paint: a day of 20,000 ticks split
// into active buying and selling, big and small orders, with the pie shares and the quantity texts.
// Goal: at most 3 ms, so that repainting the dialog never holds up the user-interface thread.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "dialogs/tools/AreaStatistics.h"

namespace {

constexpr int kTicks = 20000;

std::vector<dialogs::area::TickRecord> DayOfTicks() {
  std::vector<dialogs::area::TickRecord> ticks(kTicks);
  std::uint32_t total = 0;
  for (int n = 0; n < kTicks; ++n) {
    dialogs::area::TickRecord& tick = ticks[static_cast<std::size_t>(n)];
    tick.minute = static_cast<std::int16_t>(n * 241 / kTicks);
    tick.price = 1000 + (n * 7919) % 50;
    tick.bid = n % 3 == 0 ? tick.price : tick.price - 1;
    tick.ask = tick.price + 1;
    total += static_cast<std::uint32_t>(100 * (1 + (n * 104729) % 900));
    tick.volume = total;
  }
  return ticks;
}

void BM_TickIntervalOfADay(benchmark::State& state) {
  const std::vector<dialogs::area::TickRecord> ticks = DayOfTicks();
  dialogs::area::TickStatsInput input;
  input.ticks = ticks;
  input.startTime = 1000;
  input.endTime = 1430;
  input.lotSize = 100;
  input.threshold = 500;
  input.priceUnit = 1000;
  for (auto _ : state) {
    dialogs::area::TickStats stats;
    dialogs::area::CalcTickStats(input, stats);
    const std::array<int, 5> shares = dialogs::area::PieShares(stats);
    std::string text;
    double shown = 0;
    for (const std::int64_t volume : {stats.bigVolume[0], stats.bigVolume[1], stats.smallVolume[0], stats.totalVolume}) {
      shown += dialogs::area::FormatQuantity(text, volume, 1, false);
    }
    for (const dialogs::area::BigOrderEntry& entry : stats.bigOrders) {
      shown += dialogs::area::FormatQuantity(text, entry.volume, 1, false);
    }
    benchmark::DoNotOptimize(shares);
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_TickIntervalOfADay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
