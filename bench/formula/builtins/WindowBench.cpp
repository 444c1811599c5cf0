// The moving averages, the standard deviation and the running extremes over 1,000,000 bars with
// windows of 5, 20, 60 and 250 bars, each beside two plain loops over a std::vector:
//  - "textbook": the shortest loop a programmer would write for clean data: one pass, one
//    accumulator, no compensation (a running sum divided by the window, the recursion with its
//    two factors computed once, a running sum of squares, std::deque);
//  - "same": the careful arithmetic the bodies used to do, written as a plain loop (missing values
//    skipped, running sums kept with their rounding error, non-finite values counted apart, a
//    monotonic queue), for scale.
// A last row times what every body pays whatever its arithmetic: the result array of 1,000,000
// values made and released. After the run a table gives the ratios of processor times (minimum
// of the repetitions when --benchmark_repetitions is given); the aim is at most 1.3 against the
// textbook loop, and times that do not grow with the window. Memory is kept: the engine reuses
// the series memory of the run before, as a chart recalculating its lines does, and every plain
// loop writes into a vector it keeps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/statistics/DispersionBodies.h"
#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/reference/WindowBodies.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/formula/PlainLoops.h"

namespace {

using namespace formula;
using namespace plainloops;

constexpr int kBars = 1000000;

// A source that has kBars bars and nothing else.
struct BenchSource {};
BenchSource g_source;
const DataSourceReaders kReaders{[](const CZQDataSource*) { return kBars; },
                                 [](CZQDataSource*, std::int32_t) -> FormulaValue* { return nullptr; }};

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

void TextbookExtreme(const std::vector<double>& x, int n, bool greatest, std::vector<double>& out) {
  out.resize(x.size());
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < x.size(); ++i) {
    while (!queue.empty() && (greatest ? x[queue.back()] < x[i] : x[queue.back()] > x[i])) queue.pop_back();
    queue.push_back(i);
    if (queue.front() + n <= i) queue.pop_front();
    out[i] = x[queue.front()];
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

// Prints the ratios after the console output.
class RatioReporter : public benchsupport::TimeKeepingReporter {
 public:
  void PrintRatios(const std::vector<std::string>& functions, const std::vector<int>& windows) const {
    std::printf("\n%-8s %6s %10s %10s %7s %10s %7s\n", "function", "window", "body ns", "textbook", "ratio",
                "same ns", "ratio");
    for (const std::string& f : functions) {
      for (int w : windows) {
        const double body = Time(Name(f, w, "body"));
        const double same = Time(Name(f, w, "same"));
        const double textbook = Time(Name(f, w, "textbook"));
        if (body <= 0 || same <= 0 || textbook <= 0) continue;
        std::printf("%-8s %6d %10.0f %10.0f %7.2f %10.0f %7.2f\n", f.c_str(), w, body, textbook, body / textbook,
                    same, body / same);
      }
    }
    std::printf("(aim: body at most 1.3 times the textbook loop)\n");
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
  foundation::InstallHostAllocator(StandardHostAllocator());
  InstallDataSourceReaders(kReaders);
  // The prices are made before the first benchmark, so that it does not pay for them.
  benchmark::DoNotOptimize(Prices().data());
  const std::vector<int> windows = {5, 20, 60, 250};
  const std::vector<std::string> functions = {"MA", "EMA", "SMA", "STD", "HHV", "LLV"};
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
    Register("HHV", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, true, out); });
    benchmark::RegisterBenchmark(Name("LLV", w, "body").c_str(), RunBody, &BuiltinLLV, std::vector<double>{n});
    Register("LLV", w, "same", [w](X x, Y out) { SameExtreme(x, w, false, out); });
    Register("LLV", w, "textbook", [w](X x, Y out) { TextbookExtreme(x, w, false, out); });
  }
  benchmark::RegisterBenchmark("storage", RunStorage);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(functions, windows);
  benchmark::Shutdown();
  return 0;
}
