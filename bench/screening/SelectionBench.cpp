// Conditional selection over the full sample (5,000 instruments, ten years of day bars), the
// condition MACD's DIF crossing above DEA with every bar counted:
//  - "read": every instrument's day bars read as a selection reads them, one thread;
//  - "select/1": the selection on one thread;
//  - "select/all": the selection on every core the process may use (run it under taskset to choose
//    them).
// After the run a table gives the ratios of elapsed times beside their goals: one thread at most
// twice the reading, all cores at least 6.5 times as fast as one thread on 8 cores, and as many
// threads started as the process has cores. Every run is repeated (5 times unless
// --benchmark_repetitions says otherwise), the repetitions of all runs in a random order, and the
// least time of each run counts.
//
// The sample is generated into a temporary folder (a few minutes), or taken from the folder named
// by TERMINAL_SAMPLE_FOLDER (written there first when it holds no sample).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/RepeatedRuns.h"
#include "bench/formula/FormulaEnvironment.h"
#include "bench/marketdata/SampleFolder.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/StockLookup.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionSelect.h"

namespace {

constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";

struct Setup {
  std::unique_ptr<QTemporaryDir> temporary;
  std::vector<foundation::CStockRecord> stocks;
  std::shared_ptr<screening::RunFormulaSet> formulas = std::make_shared<screening::RunFormulaSet>();
  std::shared_ptr<formula::CalcRequest> request = std::make_shared<formula::CalcRequest>();
};

const Setup& GetSetup() {
  static Setup* setup = [] {
    auto* made = new Setup;
    made->temporary = benchsupport::UseSampleFolder(true, true);
    benchsupport::LoadSampleCodes();
    benchsupport::EnsureFormulaEnvironment();
    std::vector<foundation::CStockRecord*> stocks;
    marketdata::GetAllStocks(&stocks, 0);
    for (const foundation::CStockRecord* stock : stocks) made->stocks.push_back(*stock);
    auto macd = std::make_unique<formula::CExpression>();
    macd->SetName("MACD");
    macd->SetKindByte(1);
    macd->SetText(kMacd);
    made->formulas->Add(std::move(macd));
    made->request->SetKind(formula::kRequestOneCondition | formula::kRequestKeepHits | formula::kRequestCountEveryBar);
    auto condition = std::make_unique<formula::CFormulaCondition>();
    condition->SetFormulaName("MACD");
    condition->SetKind(1);
    condition->SetLineName("DIF");
    condition->SetPeriod(6, nullptr);
    formula::ConditionComparison comparison;
    comparison.op = 4;
    comparison.value1 = "DEA";
    condition->SetComparison(comparison);
    made->request->SetCondition(std::move(condition));
    std::fprintf(stderr, "%zu instruments\n", made->stocks.size());
    return made;
  }();
  return *setup;
}

void Read(benchmark::State& state) {
  const Setup& setup = GetSetup();
  // Day bars, as the selection's condition reads them.
  screening::ConditionContext context;
  screening::SetConditionPeriod(&context, 6, nullptr);
  std::int64_t bars = 0;
  for (auto _ : state) {
    for (const foundation::CStockRecord& stock : setup.stocks) {
      const std::vector<marketdata::DayRecord>* read = screening::ReadContextBars(context, stock.Code(), 0);
      if (read != nullptr) bars += static_cast<std::int64_t>(read->size());
    }
  }
  state.counters["bars"] = static_cast<double>(bars) / static_cast<double>(state.iterations());
}

// The threads the last "select/all" run started.
std::atomic<std::int32_t> g_threadsStarted{0};

void Select(benchmark::State& state, int threads) {
  const Setup& setup = GetSetup();
  screening::CalcJob job;
  job.request = setup.request;
  job.stocks = setup.stocks;
  job.formulas = setup.formulas;
  job.threads = threads;
  std::int64_t hits = 0;
  for (auto _ : state) {
    screening::ClearStockHitCache(false);
    screening::SelectionSink sink;
    sink.result = [&hits](screening::InstrumentReport report) { hits += report.hitCount; };
    if (threads == 0) sink.started = [](std::int32_t started) { g_threadsStarted.store(started); };
    std::atomic<std::int32_t> run{screening::kRunRunning};
    screening::ConditionSelectCalc(job, run, sink);
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Keeps the least elapsed and processor times of every run by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Keep(m_times, run.run_name.function_name, run.GetAdjustedRealTime());
      Keep(m_cpuTimes, run.run_name.function_name, run.GetAdjustedCPUTime());
    }
  }
  void PrintRatios() const {
    const double read = Time(m_times, "read"), one = Time(m_times, "select/1"), all = Time(m_times, "select/all");
    const double readCpu = Time(m_cpuTimes, "read"), oneCpu = Time(m_cpuTimes, "select/1");
    const std::size_t cores = screening::UsableCoreCount();
    std::printf("\n");
    if (read > 0 && one > 0) {
      std::printf("one thread / read:  %6.2f  (goal at most 2; read %.1f ms, one thread %.1f ms", one / read, read, one);
      // On a shared machine the processor times are the less disturbed figure of the same ratio.
      if (readCpu > 0 && oneCpu > 0) std::printf("; in processor time %.2f", oneCpu / readCpu);
      std::printf(")\n");
    }
    if (one > 0 && all > 0) {
      std::printf("all / one thread:   %6.2f  (goal at least 6.5 on 8 cores; %zu usable cores, all cores %.1f ms)\n",
                  one / all, cores, all);
    }
    if (all > 0) {
      std::printf("threads started:    %6d  (goal %zu, the usable cores)\n", g_threadsStarted.load(), cores);
    }
  }

 private:
  using Times = std::map<std::string, double>;
  static void Keep(Times& times, const std::string& name, double time) {
    const auto [kept, added] = times.try_emplace(name, time);
    if (!added && time < kept->second) kept->second = time;
  }
  static double Time(const Times& times, const std::string& name) {
    const auto found = times.find(name);
    return found != times.end() ? found->second : 0.0;
  }

  Times m_times;
  Times m_cpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("read", Read)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("select/1", Select, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("select/all", Select, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
  std::vector<char*> args = benchsupport::WithRepeatedRuns(argc, argv, 5);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
