// REF, HHV, LLV and SMA: the value some bars ago, the extremes of a window and the smoothed
// average.
#include <algorithm>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/runtime/BodySupport.h"

namespace formula {
namespace {

// The shared start of the two-argument bodies: false (with the result set) when they cannot run.
bool Prepare(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
             std::int32_t* status, Argument& x, Argument& second) {
  if (!HasArguments(args)) {
    NoArguments(result, status);
    return false;
  }
  ExprNode* xNode = args->GetAt(0);
  ExprNode* nNode = args->GetAt(1);
  if (BarCountOf(formula, args, target) <= 0 || formula == nullptr || xNode == nullptr || nNode == nullptr ||
      target == nullptr) {
    Yield(result, InvalidValue);
    return false;
  }
  Evaluate(formula, xNode, x);
  Evaluate(formula, nNode, second);
  if (!x.IsSeries() && !second.IsSeries()) {
    Yield(result, InvalidValue);
    return false;
  }
  target->Allocate(std::max(x.Count(), second.Count()), InvalidValue);
  if (target->values == nullptr) {
    Yield(result, InvalidValue);
    return false;
  }
  return true;
}

// REF(X, N): X at bar i - N; before bar N the first present value among the first N bars.
FormulaValue* RefBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  Argument x(target);
  Argument offset(target);
  if (!Prepare(result, formula, args, target, status, x, offset)) return result;
  // A scalar X with a series offset has no values to read.
  if (!x.IsSeries()) return Yield(result, SeriesResult);
  const std::int32_t n = target->count;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < n; ++i) {
    const double k = offset.IsSeries() ? offset.At(i) : offset.scalar;
    if (k == InvalidValue) continue;
    const std::int32_t back = DoubleToInt32(k);
    const std::int64_t d = std::int64_t{i} - back;
    if (d >= 0 && d < n) {
      target->values[i].SetValue(x.At(static_cast<std::int32_t>(d)));
    } else {
      target->values[i].SetValue(FirstValidValue(x.record.values, std::min(back, x.Count()), x.Count()));
    }
  }
  return Yield(result, SeriesResult);
}

template <bool kHighest>
FormulaValue* ExtremeBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  Argument x(target);
  Argument period(target);
  if (!Prepare(result, formula, args, target, status, x, period)) return result;
  const bool both = x.IsSeries() && period.IsSeries();
  const Argument& data = x.IsSeries() ? x : period;
  const double scalarPeriod = x.IsSeries() ? period.scalar : x.scalar;
  const std::int32_t n = target->count;
  const std::int32_t start = both ? 0 : CountLeadingInvalid(data.record.values, data.Count());
  for (std::int32_t i = SeriesSkipCount(target, start); i < n; ++i) {
    const double length = both ? period.At(i) : scalarPeriod;
    if (both && length == InvalidValue) continue;
    std::int32_t from = 0;
    if (length > 0 && i >= length) from = DoubleToInt32(i - length + 1);
    const double initial = kHighest ? LowestValue : InvalidValue;
    double extreme = initial;
    for (std::int32_t j = std::max(from, 0); j <= i; ++j) {
      const double v = data.At(j);
      if (v == InvalidValue) continue;
      if (kHighest ? v > extreme : v < extreme) extreme = v;
    }
    if (extreme != initial) target->values[i].SetValue(extreme);
  }
  return Yield(result, SeriesResult);
}

// SMA(X, N, M): Y = (M·X + (N − M)·Y') / N; the first present bar only seeds Y.
FormulaValue* SmaBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* xNode = args->GetAt(0);
  ExprNode* nNode = args->GetAt(1);
  ExprNode* mNode = args->GetAt(2);
  if (xNode == nullptr || nNode == nullptr || mNode == nullptr || target == nullptr || formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  const std::int32_t n = DoubleToInt32(formula->Calculate(nNode, target));
  const std::int32_t m = DoubleToInt32(formula->Calculate(mNode, target));
  if (BarCountOf(formula, args, target) <= 0 || n <= 0 || m <= 0 || n < m) return Yield(result, InvalidValue);
  Argument x(target);
  Evaluate(formula, xNode, x);
  if (x.scalar == InvalidValue || !x.IsSeries()) return Yield(result, InvalidValue);
  target->Allocate(x.Count(), InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  bool first = true;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < x.Count(); ++i) {
    double v = x.At(i);
    if (v == InvalidValue) continue;
    if (ClearIndefinite(v)) x.record.values[i].SetValue(v);
    if (first) {
      target->scalar.SetValue((v * m + v * (n - m)) / n);
      first = false;
      continue;
    }
    const double weighted = target->scalar.GetValue() * (n - m);
    target->scalar.SetValue((v * m + weighted) / n);
    target->values[i].SetValue(target->scalar.GetValue());
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void RegisterReferenceWindowBodies() {
  RegisterBuiltinBody("REF", &RefBody);
  RegisterBuiltinBody("HHV", &ExtremeBody<true>);
  RegisterBuiltinBody("LLV", &ExtremeBody<false>);
  RegisterBuiltinBody("SMA", &SmaBody);
}

}  // namespace formula
