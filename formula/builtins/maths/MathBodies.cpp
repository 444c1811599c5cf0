#include "formula/builtins/maths/MathBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

// The checks every body of this family starts with: at least `minimum` arguments (else the
// status becomes 0), `nodes` argument nodes, a data source (with bars when asked), the formula and
// a target. Returns false when the body yields InvalidValue.
bool Preamble(CExpression* formula, FormulaArgList* args, SeriesBuffer* target, std::int32_t* status,
              std::int32_t minimum, std::int32_t nodes, bool needsBars) {
  if (!CheckArgumentCount(args, minimum, status)) return false;
  for (std::int32_t i = 0; i < nodes; ++i) {
    if (ArgumentNode(args, i) == nullptr) return false;
  }
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr || formula == nullptr || target == nullptr) return false;
  return !needsBars || GetSourceBarCount(source) > 0;
}

// The number of leading bars of an argument without a value, over `count` bars.
std::int64_t Leading(const EvaluatedArg& arg, std::int32_t count) {
  const std::int32_t within = CountLeadingInvalid(arg.Values(), std::min(arg.Count(), count));
  return within == arg.Count() ? count : within;
}

// One series argument (a scalar spread over the bars) mapped bar by bar through f.
template <class F>
FormulaValue* RunUnary(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status, F f) {
  if (!Preamble(formula, args, target, status, 1, 1, false)) return Yield(result, InvalidValue);
  const EvaluatedArg x(formula, ArgumentNode(args, 0), target);
  const std::int32_t bars = GetSourceBarCount(ResolveDataSource(formula, args, target, status));
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double v = x.At(i);
    if (IsPresent(v)) out[i].SetValue(f(v));
  }
  return Yield(result, SeriesResult);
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
  if (!Preamble(formula, args, target, status, 1, 2, true)) return Yield(result, InvalidValue);
  const EvaluatedArg a(formula, ArgumentNode(args, 0), target);
  const EvaluatedArg b(formula, ArgumentNode(args, 1), target);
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
  if (!Preamble(formula, args, target, status, 1, 2, false)) return Yield(result, InvalidValue);
  ExprNode* dividendNode = ArgumentNode(args, 0);
  ExprNode* divisorNode = ArgumentNode(args, 1);
  auto scalarRemainder = [](double a, double b) {
    return IsPresent(a) && IsPresent(b) ? ModRemainder(a, b) : InvalidValue;
  };
  if (IsSingleBar(target)) {
    const double a = formula->Calculate(dividendNode, target);
    const double b = formula->Calculate(divisorNode, target);
    return Yield(result, scalarRemainder(a, b));
  }
  const EvaluatedArg a(formula, dividendNode, target);
  const EvaluatedArg b(formula, divisorNode, target);
  if (!a.IsSeries() && !b.IsSeries()) return Yield(result, scalarRemainder(a.Scalar(), b.Scalar()));
  const std::int32_t count = std::max(a.Count(), b.Count());
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  // Only the series are tested for missing values; a scalar takes part as it came.
  const bool dividends = a.IsSeries();
  const bool divisors = b.IsSeries();
  if (!dividends && (b.Scalar() != SeriesResult || a.Scalar() == SeriesResult)) return Yield(result, SeriesResult);
  if (dividends && !divisors && b.Scalar() == SeriesResult) return Yield(result, SeriesResult);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double x = a.At(i);
    const double y = b.At(i);
    if ((dividends && !IsPresent(x)) || (divisors && !IsPresent(y))) continue;
    const double r = ModRemainder(x, y);
    if (IsPresent(r)) out[i].SetValue(r);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinNOT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  if (!Preamble(formula, args, target, status, 1, 1, true)) return Yield(result, InvalidValue);
  const EvaluatedArg x(formula, ArgumentNode(args, 0), target);
  if (!x.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = x.Count();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double v = x.At(i);
    if (IsPresent(v)) out[i].SetValue(v == 0.0 ? 1.0 : 0.0);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinREVERSE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return 0.0 - x; });
}

FormulaValue* BuiltinSGN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunUnary(result, formula, args, target, status,
                  [](double x) { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; });
}

FormulaValue* BuiltinACOS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::acos(x); });
}

FormulaValue* BuiltinASIN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::asin(x); });
}

FormulaValue* BuiltinATAN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::atan(x); });
}

FormulaValue* BuiltinCOS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::cos(x); });
}

FormulaValue* BuiltinEXP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::exp(x); });
}

FormulaValue* BuiltinLN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  // The base is the decimal 2.71828, so LN(2.71828) is exactly 1.
  static const double kBase = std::log(2.71828);
  return RunUnary(result, formula, args, target, status, [](double x) { return std::log(x) / kBase; });
}

FormulaValue* BuiltinLOG(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  static const double kBase = std::log(10.0);
  return RunUnary(result, formula, args, target, status, [](double x) { return std::log(x) / kBase; });
}

FormulaValue* BuiltinSIN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::sin(x); });
}

FormulaValue* BuiltinSQRT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::sqrt(x); });
}

FormulaValue* BuiltinTAN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunUnary(result, formula, args, target, status, [](double x) { return std::tan(x); });
}

FormulaValue* BuiltinPOW(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  if (!Preamble(formula, args, target, status, 2, 2, false)) return Yield(result, InvalidValue);
  const EvaluatedArg x(formula, ArgumentNode(args, 0), target);
  const EvaluatedArg y(formula, ArgumentNode(args, 1), target);
  const std::int32_t bars = GetSourceBarCount(ResolveDataSource(formula, args, target, status));
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double base = x.At(i);
    const double power = y.At(i);
    if (IsPresent(base) && IsPresent(power)) out[i].SetValue(std::pow(base, power));
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
