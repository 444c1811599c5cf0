// The cost distribution over a long series: every bar decays, adds and normalises the buckets and
// then reads one price (COST) or one share (WINNER), as the two bodies do. 10,000 bars should take
// well under a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "formula/builtins/indicators/CostDistribution.h"

namespace {

using formula::CostDistribution;
using formula::FormulaValue;

struct Series {
  std::vector<FormulaValue> high;
  std::vector<FormulaValue> low;
  std::vector<double> volume;
  std::vector<double> close;
};

// A wandering price between about 5 and 95 (the widest 0.1 grid), with a range of 1 to 3 % a bar.
Series MakeSeries(int bars) {
  Series series;
  double price = 50;
  for (int i = 0; i < bars; ++i) {
    price += std::sin(i * 0.013) * 0.6 + std::cos(i * 0.071) * 0.4;
    price = std::fmin(std::fmax(price, 6), 94);
    const double spread = price * (0.01 + 0.01 * std::fabs(std::sin(i * 0.37)));
    series.high.emplace_back(price + spread);
    series.low.emplace_back(price - spread);
    series.volume.push_back(100000 + 50000 * std::fabs(std::cos(i * 0.11)));
    series.close.push_back(price);
  }
  return series;
}

void RunDistribution(benchmark::State& state, bool cost) {
  const int bars = static_cast<int>(state.range(0));
  const Series series = MakeSeries(bars);
  for (auto _ : state) {
    CostDistribution distribution;
    distribution.Build(series.high.data(), series.low.data(), bars, 20000000.0f);
    double last = 0;
    for (int i = 0; i < bars; ++i) {
      distribution.Update(i, series.high[i].GetValue(), series.low[i].GetValue(), series.volume[i]);
      last = cost ? distribution.Cost(0.5f) : distribution.Winner(static_cast<float>(series.close[i]));
    }
    benchmark::DoNotOptimize(last);
  }
  state.SetItemsProcessed(state.iterations() * bars);
}

void BM_Cost(benchmark::State& state) { RunDistribution(state, true); }
void BM_Winner(benchmark::State& state) { RunDistribution(state, false); }

BENCHMARK(BM_Cost)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Winner)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
