#include "formula/builtins/indicators/WeightedBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/signals/PhaseStopLine.h"

namespace formula {
namespace {

// The weighted average of the present values of data over bars first to last; false when none is
// present (or first lies before bar 0).
bool WeightedAverage(const EvaluatedArg& data, std::int64_t first, std::int64_t last, double& average) {
  if (first < 0) return false;
  double weighted = 0.0;
  double weights = 0.0;
  double weight = 0.0;
  for (std::int64_t j = first; j <= last; ++j) {
    const double x = data.At(j);
    if (!IsPresent(x)) continue;
    weight += 1.0;
    weighted += weight * x;
    weights += weight;
  }
  if (weight == 0.0) return false;
  average = weighted / weights;
  return true;
}

// The bars before the first one at which the argument has a value (count when it has none).
std::int64_t LeadingMissing(const EvaluatedArg& argument, std::int32_t count) {
  std::int64_t i = 0;
  while (i < count && !IsPresent(argument.At(i))) ++i;
  return i;
}

// KAVEN with a window of its own at every bar (both arguments series).
void AverageByBarWindow(const EvaluatedArg& data, const EvaluatedArg& window, std::int32_t count,
                        FormulaValue* out) {
  for (std::int64_t i = LeadingMissing(window, count); i < count; ++i) {
    const double n = window.At(i);
    const std::int64_t whole = IsPresent(n) ? DoubleToInt64(n) : 0;
    const std::int64_t reach = std::max<std::int64_t>(whole, 1) - 1;
    if (reach == 0) {
      out[i].SetValue(data.At(i));
      continue;
    }
    double average = 0.0;
    if (WeightedAverage(data, i - reach, i, average)) out[i].SetValue(average);
  }
}

// KAVEN of one series over one window, which may be fractional.
void AverageByWindow(const EvaluatedArg& data, double window, std::int32_t count, FormulaValue* out) {
  if (std::isnan(window)) return;
  const double reach = std::max(window, 1.0) - 1.0;
  const auto leading = static_cast<double>(LeadingMissing(data, count));
  // A window longer than the data computes nothing.
  if (leading + reach >= count) return;
  for (auto i = static_cast<std::int64_t>(leading + reach); i < count; ++i) {
    if (reach <= 0.0) {
      if (IsPresent(data.At(i))) out[i].SetValue(data.At(i));
      continue;
    }
    double average = 0.0;
    const double first = std::trunc(static_cast<double>(i) - reach);
    if (WeightedAverage(data, static_cast<std::int64_t>(first), i, average)) out[i].SetValue(average);
  }
}

}  // namespace

FormulaValue* BuiltinKAVEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const EvaluatedArg& data = call.Arg(0);
  const EvaluatedArg& window = call.Arg(1);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  if (data.IsSeries() && window.IsSeries()) {
    AverageByBarWindow(data, window, count, out);
    return Yield(result, SeriesResult);
  }
  // One series: it is the data and the other argument's number the window, in either order.
  const EvaluatedArg& series = data.IsSeries() ? data : window;
  double length = 0.0;
  if (window.Scalar() != SeriesResult) {
    length = window.Scalar();
  } else if (data.Scalar() != SeriesResult) {
    length = data.Scalar();
  } else {
    return Yield(result, SeriesResult);
  }
  AverageByWindow(series, length, count, out);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinKAVENB(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return RunPhaseStopBody(result, formula, args, target, status, kKavenbCommandKind);
}

}  // namespace formula
