// The whole MACD formula (DIF, DEA and MACD as one formula, each line calculated into a line its
// caller keeps, as a chart recalculates) over 1,000,000 bars, beside one plain loop that makes the
// same three lines in a single pass over the closes (the two recursions with their factors computed
// once, into vectors it keeps). After the run a table gives the ratio of processor times (the
// least of the repetitions when --benchmark_repetitions is given); the aim is at most 2.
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
#include "bench/TimeKeepingReporter.h"
#include "bench/formula/FormulaEnvironment.h"

namespace {

constexpr std::int32_t kBars = 1000000;

constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";

// Closes of a random walk in cents, held as the source's value array.
class LongSource : public formula::CZQDataSource {
 public:
  LongSource() {
    std::mt19937 engine(7);
    std::normal_distribution<double> step(0.0, 0.02);
    double price = 20.0;
    m_close.reserve(kBars);
    for (std::int32_t i = 0; i < kBars; ++i) {
      price = std::max(1.0, price + step(engine));
      m_close.emplace_back(std::round(price * 100) / 100);
    }
  }
  std::int32_t GetBarCount() const override { return kBars; }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override {
    return fieldId == formula::kFieldClose ? m_close.data() : nullptr;
  }
  const std::vector<formula::FormulaValue>& Closes() const { return m_close; }

 private:
  std::vector<formula::FormulaValue> m_close;
};

const LongSource& Source() {
  static const LongSource* source = new LongSource();
  return *source;
}

void MacdFormula(benchmark::State& state) {
  benchsupport::EnsureFormulaEnvironment();
  auto* source = const_cast<LongSource*>(&Source());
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
  std::vector<double> close;
  for (const formula::FormulaValue& v : Source().Closes()) close.push_back(v.GetValue());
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
    std::printf("\nMACD over %d bars: formula %.2f ms, single pass %.2f ms, ratio %.2f (aim 2)\n", kBars, engine,
                plain, engine / plain);
  }
};

}  // namespace

int main(int argc, char** argv) {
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
