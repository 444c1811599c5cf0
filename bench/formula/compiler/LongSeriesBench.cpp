// The whole MACD formula (DIF, DEA and MACD as one formula, each line calculated into a line its
// caller keeps, as a chart recalculates) over 1,000,000 bars, beside one plain loop that makes the
// same three lines in a single pass over the closes (the two recursions with their factors computed
// once, into vectors it keeps). After the run a table gives the ratio of processor times (the
// least of the repetitions when --benchmark_repetitions is given) beside its goal, at most 1.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "marketdata/DayRecord.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/formula/FormulaEnvironment.h"

namespace {

constexpr std::int32_t kBars = 1000000;

constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";

// Day bars of a random walk in cents, prepared in a data source as a chart or a screening run
// prepares an instrument's bars (the source then lends its own close array to the calculation).
class LongSource {
 public:
  LongSource() {
    std::mt19937 engine(7);
    std::normal_distribution<double> step(0.0, 2.0);
    std::int32_t cents = 2000;
    m_bars.resize(kBars);
    for (std::int32_t i = 0; i < kBars; ++i) {
      cents = std::max(100, cents + static_cast<std::int32_t>(std::lround(step(engine))));
      marketdata::DayRecord& bar = m_bars[static_cast<std::size_t>(i)];
      bar.date = static_cast<std::uint32_t>(19000101 + i);
      bar.open = bar.high = bar.low = bar.close = cents;
      bar.volume = 1000;
    }
    formula::PeriodRecord period;
    period.periodCode = 6;
    period.count = 1;
    m_source.SetCurrentStock(formula::StockCode{0x1101, "600000"}, period);
    m_source.Prepare(m_bars.data(), kBars, 1, 1, 0, 100, 2);
    const formula::FormulaValue* close = m_source.GetSeries(formula::kFieldClose);
    for (std::int32_t i = 0; close != nullptr && i < kBars; ++i) m_close.push_back(close[i].GetValue());
  }
  formula::CZQDataSource* Source() { return &m_source; }
  const std::vector<double>& Closes() const { return m_close; }

 private:
  std::vector<marketdata::DayRecord> m_bars;
  formula::CZQDataSource m_source;
  std::vector<double> m_close;
};

LongSource& Source() {
  static LongSource* source = new LongSource();
  return *source;
}

void MacdFormula(benchmark::State& state) {
  benchsupport::EnsureFormulaEnvironment();
  formula::CZQDataSource* source = Source().Source();
  formula::CExpression formula;
  if (formula.CompileFormula(kMacd) != 0) {
    state.SkipWithError("MACD does not compile");
    return;
  }
  std::vector<std::pair<formula::CExpValue*, std::unique_ptr<formula::FormulaLine>>> lines;
  for (const auto& entry : formula.GetVariables()->Ordered()) {
    if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
      lines.emplace_back(line, std::make_unique<formula::FormulaLine>());
      lines.back().second->SetDataSource(source);
    }
  }
  for (auto _ : state) {
    for (auto& [line, output] : lines) {
      line->CalculateLine(output.get(), 0, 0, nullptr, nullptr);
      benchmark::DoNotOptimize(output->GetValues());
    }
    benchmark::ClobberMemory();
  }
  double last = 0;
  for (const auto& [line, output] : lines) {
    if (output->GetCount() > 0) last += output->GetValues()[output->GetCount() - 1].GetValue();
  }
  char label[48];
  std::snprintf(label, sizeof label, "sum of last values %.9g", last);
  state.SetLabel(label);
}

// DIF, DEA and MACD in one pass over the closes.
void MacdSinglePass(benchmark::State& state) {
  const std::vector<double>& close = Source().Closes();
  std::vector<double> dif(close.size()), dea(close.size()), macd(close.size());
  const double a12 = 2.0 / 13.0, b12 = 11.0 / 13.0;
  const double a26 = 2.0 / 27.0, b26 = 25.0 / 27.0;
  const double a9 = 2.0 / 10.0, b9 = 8.0 / 10.0;
  for (auto _ : state) {
    double e12 = close[0], e26 = close[0], d = 0;
    for (std::size_t i = 0; i < close.size(); ++i) {
      e12 = a12 * close[i] + b12 * e12;
      e26 = a26 * close[i] + b26 * e26;
      const double f = e12 - e26;
      d = i == 0 ? f : a9 * f + b9 * d;
      dif[i] = f;
      dea[i] = d;
      macd[i] = (f - d) * 2;
    }
    benchmark::DoNotOptimize(dif.data());
    benchmark::DoNotOptimize(dea.data());
    benchmark::DoNotOptimize(macd.data());
    benchmark::ClobberMemory();
  }
}

class RatioReporter : public benchsupport::TimeKeepingReporter {
 public:
  void PrintRatios() const {
    const double engine = Time("MACD/formula");
    const double plain = Time("MACD/single-pass");
    if (engine <= 0 || plain <= 0) return;
    std::printf("\nMACD over %d bars: formula %.2f ms, single pass %.2f ms, ratio %.2f (goal at most 1.5)\n", kBars,
                engine, plain, engine / plain);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchsupport::EnsureFormulaEnvironment();
  benchmark::DoNotOptimize(Source().Closes().data());
  benchmark::RegisterBenchmark("MACD/formula", MacdFormula)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MACD/single-pass", MacdSinglePass)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
