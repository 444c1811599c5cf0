// Costs of the data source's field built-ins: preparing the series of a long bar history, the
// time built-ins bar by bar (the bar times are decoded once per source), and the index series.
#include <benchmark/benchmark.h>

#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"
#include "formula/builtins/RuntimeBodies.h"

namespace {

std::vector<marketdata::DayRecord> DayBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& bar = bars[static_cast<std::size_t>(i)];
    bar.date = static_cast<std::uint32_t>(19900101 + (i / 28) % 12 * 100 + 10000 * (i / 336) + i % 28);
    bar.open = bar.high = bar.low = bar.close = 1000 + i % 97;
    bar.volume = 1000;
  }
  return bars;
}

void PrepareSource(formula::CZQDataSource& source, const std::vector<marketdata::DayRecord>& bars) {
  formula::PeriodRecord period;
  period.periodCode = 6;
  period.count = 1;
  source.SetCurrentStock(formula::StockCode{0x1101, "600000"}, period);
  source.Prepare(bars.data(), static_cast<int>(bars.size()), 1, 1, 0, 100, 2);
}

void BM_Prepare(benchmark::State& state) {
  const auto bars = DayBars(static_cast<int>(state.range(0)));
  formula::CZQDataSource source;
  for (auto _ : state) {
    PrepareSource(source, bars);
    benchmark::DoNotOptimize(source.GetSeries(formula::kFieldClose));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Prepare)->Arg(2000)->Arg(20000);

// DATE asked bar by bar, as a formula evaluated one bar at a time asks it.
void BM_DateBarByBar(benchmark::State& state) {
  static const bool ready = [] {
    foundation::InstallHostAllocator(formula::StandardHostAllocator());
    formula::RegisterRuntimeBodies();
    return true;
  }();
  (void)ready;
  const auto bars = DayBars(static_cast<int>(state.range(0)));
  formula::CZQDataSource source;
  PrepareSource(source, bars);
  const formula::BuiltinBody body = formula::FindBuiltinBody("DATE");
  formula::CExpression expression;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
      formula::SeriesBuffer target;
      target.dataSource = &source;
      target.SetFlags(formula::SeriesFlagSingleBar);
      target.barIndex = i;
      formula::FormulaValue result;
      std::int32_t status = formula::kBodyStatusUnset;
      sum += body(&result, &expression, nullptr, &target, &status)->GetValue();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DateBarByBar)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
