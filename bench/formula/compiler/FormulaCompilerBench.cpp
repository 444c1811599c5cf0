// Compile time of the standard indicator set, and the calculation of MACD, KDJ, RSI and BOLL
// over 5,000 bars: once into fresh lines, and 100 times into lines kept by the caller, as a chart
// recalculates its indicators. Beside the kept-line runs, the same indicators as plain loops over
// std::vector<double> (each built-in and operator of the formula one loop, into vectors kept
// across recalculations); after the run a table gives the ratios of processor times (the machine
// may be shared), the aim being at most 3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesSupport.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/formula/FormulaEnvironment.h"
#include "bench/formula/PlainLoops.h"

namespace {

constexpr const char* kIndicators[] = {
    "input:N(5,1,100,1);MA5:MA(CLOSE,N);",
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
    "input:N(9,1,100,1),M1(3,2,40,1),M2(3,2,40,1);RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;"
    "K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
    "input:N1(6,2,100,1);LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;",
    "input:N(20,5,100,1),P(2,1,10,1);MID:MA(CLOSE,N);UPPER:MID+P*STD(CLOSE,N);LOWER:MID-P*STD(CLOSE,N);",
};

// Bars of a smooth walk, held as the source's value arrays.
class BenchSource : public formula::CZQDataSource {
 public:
  explicit BenchSource(std::int32_t count) : m_count(count) {
    double close = 10.0;
    for (std::int32_t i = 0; i < count; ++i) {
      close = std::max(1.0, close + std::sin(i * 0.37) * 0.2 + std::cos(i * 0.11) * 0.1);
      m_fields[formula::kFieldOpen].emplace_back(close - 0.05);
      m_fields[formula::kFieldHigh].emplace_back(close + 0.2);
      m_fields[formula::kFieldLow].emplace_back(close - 0.2);
      m_fields[formula::kFieldClose].emplace_back(close);
      m_fields[formula::kFieldVolume].emplace_back(1000.0 + i % 97);
      m_fields[formula::kFieldDate].emplace_back(20000101.0 + i);
    }
  }
  std::int32_t GetBarCount() const override { return m_count; }
  formula::FormulaValue* GetSeries(std::uint16_t fieldId) override {
    auto found = m_fields.find(fieldId);
    return found != m_fields.end() ? found->second.data() : nullptr;
  }

 private:
  std::int32_t m_count;
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_fields;
};

void CompileStandardIndicators(benchmark::State& state) {
  benchsupport::EnsureFormulaEnvironment();
  for (auto _ : state) {
    for (const char* text : kIndicators) {
      formula::CExpression formula;
      benchmark::DoNotOptimize(formula.CompileFormula(text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kIndicators)));
}
BENCHMARK(CompileStandardIndicators);

// Calculates every line of one compiled indicator over 5,000 bars.
void CalculateIndicator(benchmark::State& state) {
  benchsupport::EnsureFormulaEnvironment();
  BenchSource source(5000);
  formula::CExpression formula;
  if (formula.CompileFormula(kIndicators[state.range(0)]) != 0) {
    state.SkipWithError("the indicator does not compile");
    return;
  }
  for (auto _ : state) {
    for (const auto& entry : formula.GetVariables()->Ordered()) {
      if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
        formula::FormulaLine output;
        output.SetDataSource(&source);
        line->CalculateLine(&output, 0, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(output.GetValues());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(CalculateIndicator)->Arg(1)->ArgName("MACD");
BENCHMARK(CalculateIndicator)->Arg(2)->ArgName("KDJ");
BENCHMARK(CalculateIndicator)->Arg(3)->ArgName("RSI");
BENCHMARK(CalculateIndicator)->Arg(4)->ArgName("BOLL");

constexpr int kBars = 5000;
constexpr int kRecalculations = 100;

// Every output line of one compiled indicator recalculated 100 times over 5,000 bars into lines
// that live as long as the caller.
void RecalculateIndicator(benchmark::State& state, int indicator) {
  benchsupport::EnsureFormulaEnvironment();
  BenchSource source(kBars);
  formula::CExpression formula;
  if (formula.CompileFormula(kIndicators[indicator]) != 0) {
    state.SkipWithError("the indicator does not compile");
    return;
  }
  std::vector<std::pair<formula::CExpValue*, std::unique_ptr<formula::FormulaLine>>> lines;
  for (const auto& entry : formula.GetVariables()->Ordered()) {
    if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
      lines.emplace_back(line, std::make_unique<formula::FormulaLine>());
      lines.back().second->SetDataSource(&source);
    }
  }
  for (auto _ : state) {
    for (int k = 0; k < kRecalculations; ++k) {
      for (auto& [line, output] : lines) {
        line->CalculateLine(output.get(), 0, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(output->GetValues());
      }
    }
  }
  // A digest of every line's numbers, bit for bit: runs of two builds show whether they agree.
  std::uint64_t digest = 14695981039346656037ull;
  for (const auto& [line, output] : lines) {
    for (std::int32_t i = 0; i < output->GetCount(); ++i) {
      const double number = output->GetValues()[i].GetValue();
      std::uint64_t bits = 0;
      std::memcpy(&bits, &number, sizeof bits);
      digest = (digest ^ bits) * 1099511628211ull;
    }
  }
  char label[32];
  std::snprintf(label, sizeof label, "values %016llx", static_cast<unsigned long long>(digest));
  state.SetLabel(label);
}

// ---- The same indicators as plain loops ----

using plainloops::kMissing;
using Series = std::vector<double>;

template <class F>
void Combine(const Series& a, const Series& b, Series& out, F f) {
  out.assign(a.size(), kMissing);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != kMissing && b[i] != kMissing) out[i] = f(a[i], b[i]);
  }
}

Series Field(const BenchSource& source, std::uint16_t id) {
  Series values;
  const formula::FormulaValue* series = const_cast<BenchSource&>(source).GetSeries(id);
  for (int i = 0; i < kBars; ++i) values.push_back(series[i].GetValue());
  return values;
}

// Every intermediate series of one indicator, kept from one recalculation to the next.
struct Work {
  Series a, b, c, d, e, f, g, h;
};

void PlainMACD(const Series& close, Work& w) {
  plainloops::SameRecursion(close, 13, 2, w.a);
  plainloops::SameRecursion(close, 27, 2, w.b);
  Combine(w.a, w.b, w.c, [](double x, double y) { return x - y; });  // DIF
  plainloops::SameRecursion(w.c, 10, 2, w.d);                        // DEA
  Combine(w.c, w.d, w.e, [](double x, double y) { return (x - y) * 2; });
  benchmark::DoNotOptimize(w.e.data());
}

void PlainKDJ(const Series& high, const Series& low, const Series& close, Work& w) {
  // LLV(LOW,N) stands twice in the formula, so it is computed twice here as well.
  plainloops::SameExtreme(low, 9, false, w.a);
  Combine(close, w.a, w.c, [](double x, double y) { return x - y; });
  plainloops::SameExtreme(high, 9, true, w.b);
  plainloops::SameExtreme(low, 9, false, w.a);
  Combine(w.b, w.a, w.d, [](double x, double y) { return x - y; });
  Combine(w.c, w.d, w.e, [](double x, double y) { return y != 0 ? x / y * 100 : kMissing; });  // RSV
  plainloops::SameRecursion(w.e, 3, 1, w.f);  // K
  plainloops::SameRecursion(w.f, 3, 1, w.g);  // D
  Combine(w.f, w.g, w.h, [](double x, double y) { return 3 * x - 2 * y; });
  benchmark::DoNotOptimize(w.h.data());
}

void PlainBOLL(const Series& close, Work& w) {
  plainloops::SameMA(close, 20, w.a);
  plainloops::SameSTD(close, 20, w.b);
  Combine(w.a, w.b, w.c, [](double x, double y) { return x + 2 * y; });
  plainloops::SameSTD(close, 20, w.d);
  Combine(w.a, w.d, w.e, [](double x, double y) { return x - 2 * y; });
  benchmark::DoNotOptimize(w.c.data());
  benchmark::DoNotOptimize(w.e.data());
}

void RecalculatePlain(benchmark::State& state, int indicator) {
  const BenchSource source(kBars);
  const Series high = Field(source, formula::kFieldHigh);
  const Series low = Field(source, formula::kFieldLow);
  const Series close = Field(source, formula::kFieldClose);
  Work work;
  for (auto _ : state) {
    for (int k = 0; k < kRecalculations; ++k) {
      if (indicator == 1) PlainMACD(close, work);
      if (indicator == 2) PlainKDJ(high, low, close, work);
      if (indicator == 4) PlainBOLL(close, work);
      benchmark::ClobberMemory();
    }
  }
}

// Prints the ratios after the console output.
class RatioReporter : public benchsupport::TimeKeepingReporter {
 public:
  void PrintRatios(const std::vector<std::string>& names) const {
    std::printf("\n%-6s %14s %14s %7s   (%d recalculations of %d bars)\n", "", "formula ns", "plain ns", "ratio",
                kRecalculations, kBars);
    for (const std::string& name : names) {
      const double engine = Time("Recalculate/" + name + "/formula");
      const double plain = Time("Recalculate/" + name + "/plain");
      if (engine <= 0 || plain <= 0) continue;
      std::printf("%-6s %14.0f %14.0f %7.2f\n", name.c_str(), engine, plain, engine / plain);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::pair<std::string, int>> indicators = {{"MACD", 1}, {"KDJ", 2}, {"BOLL", 4}};
  std::vector<std::string> names;
  for (const auto& [name, index] : indicators) {
    names.push_back(name);
    benchmark::RegisterBenchmark(("Recalculate/" + name + "/formula").c_str(), RecalculateIndicator, index)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Recalculate/" + name + "/plain").c_str(), RecalculatePlain, index)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(names);
  benchmark::Shutdown();
  return 0;
}
