#include "formula/builtins/statistics/OrderBodies.h"

#include <cmath>
#include <vector>

#include "formula/builtins/BuiltinCall.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/statistics/RankedValues.h"
#include "formula/builtins/reference/WindowSums.h"

namespace formula {
namespace {

// HOD and LOD. At bar i the count c is the number of window values strictly below (HOD) or above
// (LOD) the bar's own value; missing values take part as the number they hold. The counts over
// bars s ... i come as the difference of two prefix counts, all answered in one sweep over the
// bars that inserts each value once.
FormulaValue* RunPosition(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status, bool fromHighest) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(2));
  if (call.GetOutcome() == BuiltinCall::Outcome::kMissingNode) return Yield(result, 0.0);
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Yield(result, InvalidValue);
  FormulaValue* out = call.Out();
  const std::int64_t bars = call.Bars();

  struct Query {
    std::int64_t bar;   // the bar whose slot the count serves
    double value;       // the bar's own value
    int sign;           // +1 for the prefix up to the bar, -1 for the prefix before the window
  };
  std::vector<std::vector<Query>> at(static_cast<std::size_t>(bars));
  std::vector<double> counted(static_cast<std::size_t>(bars), 0.0);
  std::vector<bool> whole(static_cast<std::size_t>(bars), false);
  std::vector<double> universe;
  universe.reserve(static_cast<std::size_t>(bars));
  for (std::int64_t j = 0; j < bars; ++j) universe.push_back(call.At(0, j));

  const std::int64_t start = SeriesSkipCount(target, 0);
  for (std::int64_t i = start; i < bars; ++i) {
    const double x = call.At(0, i);
    const double n = call.At(1, i);
    if (!IsPresent(x) || !IsPresent(n)) continue;
    std::int64_t first = 0;
    if (n - 1.0 > static_cast<double>(i) || n == 0.0) {
      whole[i] = true;
    } else {
      first = WindowFirstBar(i, n - 1.0);
    }
    if (first > i) continue;  // an empty window counts nothing: the count stays 0
    at[i].push_back({i, x, 1});
    if (first > 0) at[first - 1].push_back({i, x, -1});
  }
  RankedValues inserted(std::move(universe), false);
  std::int64_t insertedCount = 0;
  for (std::int64_t j = 0; j < bars; ++j) {
    const double v = call.At(0, j);
    inserted.Insert(v);
    if (!std::isnan(v)) ++insertedCount;
    for (const Query& q : at[j]) {
      if (std::isnan(q.value)) continue;
      const double c = fromHighest ? inserted.CountBelow(q.value) : insertedCount - inserted.CountAtOrBelow(q.value);
      counted[q.bar] += q.sign * c;
    }
  }
  for (std::int64_t i = start; i < bars; ++i) {
    const double x = call.At(0, i);
    const double n = call.At(1, i);
    if (!IsPresent(x) || !IsPresent(n)) continue;
    if (whole[i]) {
      out[i].SetValue(i == 0 ? 1.0 : static_cast<double>(i) - counted[i] + 1.0);
    } else {
      out[i].SetValue(n - counted[i]);
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinHOD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunPosition(result, formula, args, target, status, true);
}

FormulaValue* BuiltinLOD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunPosition(result, formula, args, target, status, false);
}

FormulaValue* BuiltinMD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(2));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Yield(result, InvalidValue);
  FormulaValue* out = call.Out();
  const std::int32_t bars = call.Bars();
  constexpr double kFast = 2.0 / 3.0;
  constexpr double kSlow = 2.0 / 31.0;
  // The path length over any span of bars: steps |X(k) - X(k - 1)|, missing values taken as the
  // number they hold.
  PrefixSum steps;
  steps.Build(bars, [&](std::int32_t k) { return k == 0 ? 0.0 : std::fabs(call.At(0, k) - call.At(0, k - 1)); });
  bool first = true;
  double running = 0.0;
  for (std::int64_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double x = call.At(0, i);
    const double n = call.At(1, i);
    if (!IsPresent(x) || !IsPresent(n)) continue;
    const std::int64_t v = TruncatePeriod(n);
    // A negative N reads a later bar; past the last bar there is nothing to compare with.
    if (i - v >= bars) continue;
    const double direction = std::fabs(x - (i - v >= 0 ? call.At(0, i - v) : call.At(0, 0)));
    const std::int64_t from = (v > 0 && i - v + 1 > 0) ? i - v + 1 : 0;
    const double volatility = steps.Window(std::max<std::int64_t>(from, 1), i);
    const double efficiency = volatility == 0.0 ? 1.0 : direction / volatility;
    const double weight = kSlow + (kFast - kSlow) * efficiency;
    const double smoothing = weight * weight;
    if (first) {
      running = x;
      first = false;
    }
    running = running + smoothing * (x - running);
    out[i].SetValue(running);
    target->scalar.SetValue(running);
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
