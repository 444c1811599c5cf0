#include "formula/builtins/statistics/RegressionBodies.h"

#include <algorithm>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/reference/WindowSums.h"

namespace formula {
namespace {

// The sums of the least-squares fit over any window: Σy, Σx, Σxy and Σx² over the present bars,
// x being the bar index. They are formed in floating point, so long series do not overflow.
class FitSums {
 public:
  FitSums(const EvaluatedArg& data, std::int32_t count) {
    auto y = [&](std::int32_t j) {
      const double v = data.At(j);
      return IsPresent(v) ? v : 0.0;
    };
    auto x = [&](std::int32_t j) { return IsPresent(data.At(j)) ? static_cast<double>(j) : 0.0; };
    m_y.Build(count, y);
    m_x.Build(count, x);
    m_xy.Build(count, [&](std::int32_t j) { return x(j) * y(j); });
    m_xx.Build(count, [&](std::int32_t j) { return x(j) * x(j); });
    m_present.Build(count, [&](std::int32_t j) { return IsPresent(data.At(j)); });
  }

  PrefixSum m_y;
  PrefixSum m_x;
  PrefixSum m_xy;
  PrefixSum m_xx;
  PrefixCount m_present;
};

enum class Fit { kForecast, kSlope };

FormulaValue* RunFit(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                     std::int32_t* status, Fit fit) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  // Which argument is the data and which the period; with one series the scalar is the period,
  // in whichever order they were written.
  const bool both = call.BothSeries();
  double period = 0.0;
  if (!both) {
    if (call.Arg(1).Scalar() != SeriesResult) {
      period = call.Arg(1).Scalar();
    } else if (call.Arg(0).Scalar() != SeriesResult) {
      period = call.Arg(0).Scalar();
    } else {
      return Yield(result, SeriesResult);
    }
  }
  const EvaluatedArg& data = call.Data();
  const EvaluatedArg& leading = both ? call.Arg(1) : data;
  const FitSums sums(data, count);

  bool haveSlope = false;
  double slope = 0.0;
  for (std::int64_t i = SeriesSkipCount(target, CountLeadingInvalid(leading.Values(), leading.Count())); i < count;
       ++i) {
    double reach = 0.0;
    if (both) {
      const double n = call.Arg(1).At(i);
      reach = static_cast<double>(std::max<std::int64_t>(IsPresent(n) ? TruncatePeriod(n) : 0, 1) - 1);
    } else {
      reach = std::max(period, 1.0) - 1.0;
    }
    // A period of 1 or less fits no line: the bar gets no value.
    if (!(reach > 0.0)) continue;
    const std::int64_t first = WindowFirstBar(i, reach);
    if (sums.m_present.Window(first, i) <= 0) continue;
    const double n = std::min(static_cast<double>(i), reach) + 1.0;
    const double sy = sums.m_y.Window(first, i);
    const double sx = sums.m_x.Window(first, i);
    const double sxy = sums.m_xy.Window(first, i);
    const double sxx = sums.m_xx.Window(first, i);
    const double denominator = n * sxx - sx * sx;
    const double numerator = n * sxy - sy * sx;
    if (fit == Fit::kSlope) {
      if (denominator != 0.0) out[i].SetValue(numerator / denominator);
      continue;
    }
    if (denominator != 0.0) {
      slope = numerator / denominator;
      haveSlope = true;
    }
    const double meanY = sy / n;
    const double meanX = sx / n;
    // Until a window has given a slope, the line is flat through the mean.
    out[i].SetValue(haveSlope ? static_cast<double>(i) * slope + (meanY - slope * meanX) : meanY);
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinFORCAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunFit(result, formula, args, target, status, Fit::kForecast);
}

FormulaValue* BuiltinSLOPE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunFit(result, formula, args, target, status, Fit::kSlope);
}

}  // namespace formula
