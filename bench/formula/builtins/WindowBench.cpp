// The moving averages, the standard deviation and the running extremes over 1,000,000 bars with
// windows of 5, 20, 60 and 250 bars, each beside plain loops over a std::vector:
//  - "textbook": the shortest loop a programmer would write for clean data: one pass, one
//    accumulator, no compensation (a running sum divided by the window, the recursion with its
//    two factors computed once, a running sum of squares, std::deque);
//  - "same": the careful arithmetic the bodies used to do, written as a plain loop (missing values
//    skipped, running sums kept with their rounding error, non-finite values counted apart, a
//    monotonic queue), for scale;
//  - "peer": for the extremes, the loop of the common C libraries of indicators (the extreme's bar
//    kept, the window searched again when it leaves).
// A row of the whole MACD formula (its three lines, as a chart calculates them) sets it beside one
// plain loop that makes the three lines in a single pass. A last row times what every body pays
// whatever its arithmetic: the result array of 1,000,000 values made and released. Every run is
// repeated (3 times unless --benchmark_repetitions says otherwise), the repetitions of all runs in
// a random order. After the runs a table gives the ratios of processor times (the least of the
// repetitions) beside their goals: the extremes at most 1.0 times the peer, MACD at most 1.5 times
// the single pass, the others at most 1.3 times the textbook loop. Memory is kept: the engine
// reuses the series memory of the run before, as a chart recalculating its lines does, and every
// plain loop writes into a vector it keeps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/statistics/DispersionBodies.h"
#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/reference/WindowBodies.h"
#include "marketdata/DayRecord.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/RepeatedRuns.h"
#include "bench/formula/FormulaEnvironment.h"
#include "bench/formula/PlainLoops.h"

namespace {

using namespace formula;
using namespace plainloops;

constexpr int kBars = 1000000;

// A source that has kBars bars and nothing else, for the bodies called alone; the MACD formula
// reads a real data source.
struct BenchSource {};
BenchSource g_source;
bool IsBenchSource(const CZQDataSource* source) { return source == reinterpret_cast<const CZQDataSource*>(&g_source); }
const DataSourceReaders kReaders{
    [](const CZQDataSource* source) { return IsBenchSource(source) ? kBars : source->GetBarCount(); },
    [](CZQDataSource* source, std::int32_t fieldId) -> FormulaValue* {
      return IsBenchSource(source) ? nullptr : source->GetSeries(static_cast<std::uint16_t>(fieldId));
    }};

// Prices of a random walk, as a data source would lend them.
const std::vector<FormulaValue>& Prices() {
  static const std::vector<FormulaValue> prices = [] {
    std::mt19937 engine(7);
    std::normal_distribution<double> step(0.0, 0.02);
    std::vector<FormulaValue> values;
    double price = 20.0;
    for (int i = 0; i < kBars; ++i) {
      price = std::max(1.0, price + step(engine));
      values.emplace_back(std::round(price * 100) / 100);
    }
    return values;
  }();
  return prices;
}

std::vector<double> PlainPrices() {
  std::vector<double> plain;
  for (const FormulaValue& v : Prices()) plain.push_back(v.GetValue());
  return plain;
}

// A formula whose first argument is the price array, lent without a copy, and whose others are
// numbers.
class BenchFormula : public CExpression {
 public:
  double Calculate(ExprNode* node, SeriesBuffer* series) override {
    if (node->op != kOpConstant) {
      series->SetFlags(SeriesFlagBorrowed);
      series->values = const_cast<FormulaValue*>(Prices().data());
      series->count = kBars;
      return SeriesResult;
    }
    return node->constant;
  }
};

void RunBody(benchmark::State& state, BuiltinBody body, std::vector<double> numbers) {
  BenchFormula formula;
  ExprNode data;
  std::vector<std::unique_ptr<ExprNode>> constants;
  FormulaArgList args;
  args.Add(&data);
  for (double n : numbers) {
    constants.push_back(std::make_unique<ExprNode>());
    constants.back()->op = kOpConstant;
    constants.back()->constant = n;
    args.Add(constants.back().get());
  }
  for (auto _ : state) {
    SeriesBuffer target;
    target.dataSource = reinterpret_cast<CZQDataSource*>(&g_source);
    FormulaValue result;
    std::int32_t status = -1;
    body(&result, &formula, &args, &target, &status);
    benchmark::DoNotOptimize(target.values);
    benchmark::ClobberMemory();
  }
}

void RunStorage(benchmark::State& state) {
  for (auto _ : state) {
    SeriesBuffer target;
    target.Allocate(kBars, InvalidValue);
    benchmark::DoNotOptimize(target.values);
    benchmark::ClobberMemory();
  }
}

// ---- Textbook loops ----

void TextbookMA(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.resize(x.size());
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sum += x[i];
    if (i >= static_cast<std::size_t>(n)) sum -= x[i - n];
    out[i] = sum / static_cast<double>(std::min<std::size_t>(i + 1, n));
  }
}

// y = (m·x + (n - m)·y) / n with both factors divided out once.
void TextbookRecursion(const std::vector<double>& x, double n, double m, std::vector<double>& out) {
  out.resize(x.size());
  const double a = m / n;
  const double b = (n - m) / n;
  double y = x[0];
  for (std::size_t i = 0; i < x.size(); ++i) {
    y = a * x[i] + b * y;
    out[i] = y;
  }
}

void TextbookSTD(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.resize(x.size());
  double sum = 0, squares = 0;
  const double divisor = static_cast<double>(n) * (n - 1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    sum += x[i];
    squares += x[i] * x[i];
    if (i >= static_cast<std::size_t>(n)) {
      sum -= x[i - n];
      squares -= x[i - n] * x[i - n];
    }
    out[i] = std::sqrt(std::max(0.0, n * squares - sum * sum) / divisor);
  }
}

void TextbookExtreme(const std::vector<double>& x, int n, bool greatest, bool bars, std::vector<double>& out) {
  out.resize(x.size());
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < x.size(); ++i) {
    while (!queue.empty() && (greatest ? x[queue.back()] < x[i] : x[queue.back()] > x[i])) queue.pop_back();
    queue.push_back(i);
    if (queue.front() + n <= i) queue.pop_front();
    out[i] = bars ? static_cast<double>(i - queue.front()) : x[queue.front()];
  }
}

// ---- MACD ----

constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);"
    "DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";

// The prices as day bars in cents, prepared in a data source as a chart prepares an instrument's
// bars (the source then lends its own close array to the calculation).
class PriceSource {
 public:
  PriceSource() {
    m_bars.resize(kBars);
    for (std::int32_t i = 0; i < kBars; ++i) {
      marketdata::DayRecord& bar = m_bars[static_cast<std::size_t>(i)];
      const auto cents = static_cast<std::int32_t>(std::lround(Prices()[static_cast<std::size_t>(i)].GetValue() * 100));
      bar.date = static_cast<std::uint32_t>(19000101 + i);
      bar.open = bar.high = bar.low = bar.close = cents;
      bar.volume = 1000;
    }
    PeriodRecord period;
    period.periodCode = 6;
    period.count = 1;
    m_source.SetCurrentStock(StockCode{0x1101, "600000"}, period);
    m_source.Prepare(m_bars.data(), kBars, 1, 1, 0, 100, 2);
  }
  CZQDataSource* Source() { return &m_source; }

 private:
  std::vector<marketdata::DayRecord> m_bars;
  CZQDataSource m_source;
};

void MacdFormula(benchmark::State& state) {
  static PriceSource* prices = new PriceSource();
  CZQDataSource* source = prices->Source();
  CExpression formula;
  if (formula.CompileFormula(kMacd) != 0) {
    state.SkipWithError("MACD does not compile");
    return;
  }
  std::vector<std::pair<CExpValue*, std::unique_ptr<FormulaLine>>> lines;
  for (const auto& entry : formula.GetVariables()->Ordered()) {
    if (CExpValue* line = AsExpValue(entry.object)) {
      lines.emplace_back(line, std::make_unique<FormulaLine>());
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
}

// DIF, DEA and MACD in one pass over the closes, into vectors the loop keeps.
void MacdSinglePass(benchmark::State& state) {
  const std::vector<double> close = PlainPrices();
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

template <class Loop>
void RunPlain(benchmark::State& state, Loop loop) {
  const std::vector<double> x = PlainPrices();
  std::vector<double> out;
  for (auto _ : state) {
    loop(x, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// "MA/60/body": the name of one benchmark.
std::string Name(const std::string& function, int window, const char* kind) {
  std::string name = function;
  name += '/';
  name += std::to_string(window);
  name += '/';
  name += kind;
  return name;
}

// Prints the ratios after the console output, each beside its goal.
class RatioReporter : public benchsupport::TimeKeepingReporter {
 public:
  void PrintRatios(const std::vector<std::string>& functions, const std::vector<int>& windows) const {
    std::printf("\n%-8s %6s %10s %10s %6s %10s %6s %10s %6s  %s\n", "function", "window", "body ns", "textbook",
                "ratio", "same ns", "ratio", "peer ns", "ratio", "goal");
    for (const std::string& f : functions) {
      for (int w : windows) {
        const double body = Time(Name(f, w, "body"));
        const double textbook = Time(Name(f, w, "textbook"));
        const double same = Time(Name(f, w, "same"));
        const double peer = Time(Name(f, w, "peer"));
        if (body <= 0 || textbook <= 0) continue;
        std::printf("%-8s %6d %10.0f %10.0f %6.2f", f.c_str(), w, body, textbook, body / textbook);
        if (same > 0) {
          std::printf(" %10.0f %6.2f", same, body / same);
        } else {
          std::printf(" %10s %6s", "-", "-");
        }
        if (peer > 0) {
          std::printf(" %10.0f %6.2f  peer ratio at most 1.0\n", peer, body / peer);
        } else {
          std::printf(" %10s %6s  textbook ratio at most 1.3\n", "-", "-");
        }
      }
    }
    const double formula = Time("MACD/formula");
    const double single = Time("MACD/single-pass");
    if (formula > 0 && single > 0) {
      std::printf("MACD, three lines over %d bars: formula %.0f ns, single pass %.0f ns, ratio %.2f  "
                  "(goal at most 1.5)\n",
                  kBars, formula, single, formula / single);
    }
    const double storage = Time("storage");
    if (storage > 0) std::printf("result array of %d values made and released: %.0f ns per call\n", kBars, storage);
  }
};

template <class Loop>
void Register(const std::string& function, int window, const char* kind, Loop loop) {
  benchmark::RegisterBenchmark(Name(function, window, kind).c_str(),
                               [loop](benchmark::State& state) { RunPlain(state, loop); });
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::EnsureFormulaEnvironment();
  InstallDataSourceReaders(kReaders);
  // The prices are made before the first benchmark, so that it does not pay for them.
  benchmark::DoNotOptimize(Prices().data());
  const std::vector<int> windows = {5, 20, 60, 250};
  const std::vector<std::string> functions = {"MA", "EMA", "SMA", "STD", "HHV", "LLV", "HHVBARS", "LLVBARS"};
  for (int w : windows) {
    const double n = w;
    using X = const std::vector<double>&;
    using Y = std::vector<double>&;
    benchmark::RegisterBenchmark(Name("MA", w, "body").c_str(), RunBody, &BuiltinMA, std::vector<double>{n});
    Register("MA", w, "same", [w](X x, Y out) { SameMA(x, w, out); });
    Register("MA", w, "textbook", [w](X x, Y out) { TextbookMA(x, w, out); });
    benchmark::RegisterBenchmark(Name("EMA", w, "body").c_str(), RunBody, &BuiltinEMA, std::vector<double>{n});
    Register("EMA", w, "same", [n](X x, Y out) { SameRecursion(x, n + 1, 2, out); });
    Register("EMA", w, "textbook", [n](X x, Y out) { TextbookRecursion(x, n + 1, 2, out); });
    benchmark::RegisterBenchmark(Name("SMA", w, "body").c_str(), RunBody, &BuiltinSMA, std::vector<double>{n, 1});
    Register("SMA", w, "same", [n](X x, Y out) { SameRecursion(x, n, 1, out); });
    Register("SMA", w, "textbook", [n](X x, Y out) { TextbookRecursion(x, n, 1, out); });
    benchmark::RegisterBenchmark(Name("STD", w, "body").c_str(), RunBody, &BuiltinSTD, std::vector<double>{n});
    Register("STD", w, "same", [w](X x, Y out) { SameSTD(x, w, out); });
    Register("STD", w, "textbook", [w](X x, Y out) { TextbookSTD(x, w, out); });
    benchmark::RegisterBenchmark(Name("HHV", w, "body").c_str(), RunBody, &BuiltinHHV, std::vector<double>{n});
    Register("HHV", w, "same", [w](X x, Y out) { SameExtreme(x, w, true, out); });
    Register("HHV", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, true, false, out); });
    Register("HHV", w, "peer", [w](X x, Y out) { PeerExtreme<true>(x, w, out); });
    benchmark::RegisterBenchmark(Name("LLV", w, "body").c_str(), RunBody, &BuiltinLLV, std::vector<double>{n});
    Register("LLV", w, "same", [w](X x, Y out) { SameExtreme(x, w, false, out); });
    Register("LLV", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, false, false, out); });
    Register("LLV", w, "peer", [w](X x, Y out) { PeerExtreme<false>(x, w, out); });
    benchmark::RegisterBenchmark(Name("HHVBARS", w, "body").c_str(), RunBody, &BuiltinHHVBARS, std::vector<double>{n});
    Register("HHVBARS", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, true, true, out); });
    Register("HHVBARS", w, "peer", [w](X x, Y out) { PeerExtreme<true, true>(x, w, out); });
    benchmark::RegisterBenchmark(Name("LLVBARS", w, "body").c_str(), RunBody, &BuiltinLLVBARS, std::vector<double>{n});
    Register("LLVBARS", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, false, true, out); });
    Register("LLVBARS", w, "peer", [w](X x, Y out) { PeerExtreme<false, true>(x, w, out); });
  }
  benchmark::RegisterBenchmark("MACD/formula", MacdFormula);
  benchmark::RegisterBenchmark("MACD/single-pass", MacdSinglePass);
  benchmark::RegisterBenchmark("storage", RunStorage);
  std::vector<char*> args = benchsupport::WithRepeatedRuns(argc, argv, 3);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(functions, windows);
  benchmark::Shutdown();
  return 0;
}
