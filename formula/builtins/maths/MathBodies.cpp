#include "formula/builtins/maths/MathBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

// The number of leading bars of an argument without a value, over `count` bars.
std::int64_t Leading(const EvaluatedArg& arg, std::int32_t count) {
  const std::int32_t within = CountLeadingInvalid(arg.Values(), std::min(arg.Count(), count));
  return within == arg.Count() ? count : within;
}

}  // namespace

double ModRemainder(double dividend, double divisor) {
  const std::int64_t a = DoubleToInt64(dividend);
  const std::int64_t b = DoubleToInt64(divisor);
  // A divisor that truncates to 0 would divide by zero; numbers beyond the integers have no
  // remainder.
  if (b == 0 || a == INT64_MIN || b == INT64_MIN) return InvalidValue;
  if (b == -1) return 0.0;
  return static_cast<double>(a % b);
}

FormulaValue* BuiltinCROSS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready()) return Yield(result, InvalidValue);
  const EvaluatedArg& a = call.Arg(0);
  const EvaluatedArg& b = call.Arg(1);
  if (!a.IsSeries() && !b.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = std::max(a.Count(), b.Count());
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  if (a.IsSeries() && b.IsSeries()) {
    const std::int64_t first = 1 + std::max(Leading(a, count), Leading(b, count));
    for (std::int64_t i = SeriesSkipCount(target, static_cast<std::int32_t>(std::min<std::int64_t>(first, count)));
         i < count; ++i) {
      if (i < 1) continue;
      const double a0 = a.At(i - 1), b0 = b.At(i - 1), a1 = a.At(i), b1 = b.At(i);
      if (!IsPresent(a0) || !IsPresent(b0) || !IsPresent(a1) || !IsPresent(b1)) continue;
      out[i].SetValue(a0 <= b0 && a1 > b1 ? 1.0 : 0.0);
    }
    return Yield(result, SeriesResult);
  }
  const EvaluatedArg& series = a.IsSeries() ? a : b;
  const bool seriesFirst = b.Scalar() != SeriesResult;
  if (!seriesFirst && a.Scalar() == SeriesResult) return Yield(result, SeriesResult);
  const double level = seriesFirst ? b.Scalar() : a.Scalar();
  const std::int64_t first = 1 + Leading(series, count);
  for (std::int64_t i = SeriesSkipCount(target, static_cast<std::int32_t>(std::min<std::int64_t>(first, count)));
       i < count; ++i) {
    if (i < 1) continue;
    const double g0 = series.At(i - 1), g1 = series.At(i);
    if (!IsPresent(g0) || !IsPresent(g1)) continue;
    // A series crosses a level from below; a level crosses a series when the series falls through it.
    const bool crossed = seriesFirst ? (g0 <= level && g1 > level) : (g0 >= level && g1 < level);
    out[i].SetValue(crossed ? 1.0 : 0.0);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinMOD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  BuiltinCall call(formula, args, target, status, {.nodes = 2});
  if (!call.Ready()) return Yield(result, InvalidValue);
  ExprNode* dividendNode = call.Node(0);
  ExprNode* divisorNode = call.Node(1);
  auto scalarRemainder = [](double a, double b) {
    return IsPresent(a) && IsPresent(b) ? ModRemainder(a, b) : InvalidValue;
  };
  if (IsSingleBar(target)) {
    const double a = formula->Calculate(dividendNode, target);
    const double b = formula->Calculate(divisorNode, target);
    return Yield(result, scalarRemainder(a, b));
  }
  call.Evaluate(2);
  const EvaluatedArg& a = call.Arg(0);
  const EvaluatedArg& b = call.Arg(1);
  if (!a.IsSeries() && !b.IsSeries()) return Yield(result, scalarRemainder(a.Scalar(), b.Scalar()));
  const std::int32_t count = std::max(a.Count(), b.Count());
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  const bool dividends = a.IsSeries();
  const bool divisors = b.IsSeries();
  if (!dividends && (b.Scalar() != SeriesResult || a.Scalar() == SeriesResult)) return Yield(result, SeriesResult);
  if (dividends && !divisors && b.Scalar() == SeriesResult) return Yield(result, SeriesResult);
  // Only the series are tested for missing values; a scalar takes part as it came.
  call.ForEachBar<0, 1>(out, count, &ModRemainder, MissingInputs::kSeriesOnly);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinNOT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.nodes = 1, .bars = true, .evaluate = 1});
  if (!call.Ready() || !call.Arg(0).IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.Arg(0).Count();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  call.ForEachBar<0>(out, count, [](double v) { return v == 0.0 ? 1.0 : 0.0; });
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinREVERSE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return 0.0 - x; });
}

FormulaValue* BuiltinSGN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status,
                  [](double x) { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; });
}

FormulaValue* BuiltinACOS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::acos(x); });
}

FormulaValue* BuiltinASIN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::asin(x); });
}

FormulaValue* BuiltinATAN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::atan(x); });
}

FormulaValue* BuiltinCOS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::cos(x); });
}

FormulaValue* BuiltinEXP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::exp(x); });
}

FormulaValue* BuiltinLN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  // The base is the decimal 2.71828, so LN(2.71828) is exactly 1.
  static const double kBase = std::log(2.71828);
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::log(x) / kBase; });
}

FormulaValue* BuiltinLOG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  static const double kBase = std::log(10.0);
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::log(x) / kBase; });
}

FormulaValue* BuiltinSIN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::sin(x); });
}

FormulaValue* BuiltinSQRT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::sqrt(x); });
}

FormulaValue* BuiltinTAN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return MapArgumentOverBars(result, formula, args, target, status, [](double x) { return std::tan(x); });
}

FormulaValue* BuiltinPOW(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.arguments = 2, .nodes = 2, .evaluate = 2});
  if (!call.Ready()) return Yield(result, InvalidValue);
  return call.MapOverBars<0, 1>(result, [](double base, double power) { return std::pow(base, power); });
}

}  // namespace formula
