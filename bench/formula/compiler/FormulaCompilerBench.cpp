// Compile time of the standard indicator set, and the calculation of MACD, KDJ, RSI and BOLL
// over 5,000 bars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/RuntimeBodies.h"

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

void EnsureEnvironment() {
  static const bool ready = [] {
    formula::InstallHostAllocator(formula::StandardHostAllocator());
    formula::RegisterRuntimeBodies();
    static formula::BuiltinRegistry registry;
    registry.Fill();
    static formula::CFormulaNameMap formulas;
    formula::SetPublishedMaps({&formulas, nullptr, &registry});
    return true;
  }();
  (void)ready;
}

void CompileStandardIndicators(benchmark::State& state) {
  EnsureEnvironment();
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
  EnsureEnvironment();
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

}  // namespace

BENCHMARK_MAIN();
