// MA and EMA: averages that yield a value from the first bar at which the data has one.
#include <algorithm>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/runtime/BodySupport.h"

namespace formula {
namespace {

// MA(X, N): the mean of the present values of X among the last N bars.
FormulaValue* MaBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                     std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* xNode = args->GetAt(0);
  ExprNode* nNode = args->GetAt(1);
  if (BarCountOf(formula, args, target) <= 0 || formula == nullptr || xNode == nullptr || nNode == nullptr ||
      target == nullptr) {
    return Yield(result, InvalidValue);
  }
  Argument x(target);
  Argument period(target);
  Evaluate(formula, xNode, x);
  Evaluate(formula, nNode, period);
  if (!x.IsSeries() && !period.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(x.Count(), period.Count());
  target->Allocate(n, InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  auto average = [&](const Argument& data, std::int32_t i, double length) {
    // length - 1 earlier bars; a fractional length divides a full window by itself.
    const double back = length - 1.0;
    std::int32_t from = i - back > 0 ? DoubleToInt32(i - back) : 0;
    double sum = 0.0;
    std::int32_t present = 0;
    for (std::int32_t j = from; j <= i; ++j) {
      const double v = data.At(j);
      if (v == InvalidValue) continue;
      sum += v;
      ++present;
    }
    if (present == 0) return;
    if (present <= back) {
      target->values[i].SetValue(sum / present);
    } else {
      const double d = i - back >= 0 ? back : i;
      target->values[i].SetValue(sum / (d + 1.0));
    }
  };
  if (x.IsSeries() && period.IsSeries()) {
    for (std::int32_t i = SeriesSkipCount(target, CountLeadingInvalid(period.record.values, period.Count())); i < n;
         ++i) {
      const double p = period.At(i);
      const std::int32_t k = p == InvalidValue ? 0 : DoubleToInt32(p);
      if (std::max(k, 1) - 1 <= 0) {
        target->values[i].SetValue(x.At(i));
      } else {
        average(x, i, std::max(k, 1));
      }
    }
    return Yield(result, SeriesResult);
  }
  const Argument& data = x.IsSeries() ? x : period;
  double length = 1.0;
  const double p = period.scalar == InvalidValue || period.scalar == SeriesResult ? period.scalar
                                                                                  : DoubleToInt32(period.scalar);
  if (!period.IsSeries()) {
    length = p > 1.0 ? p : 1.0;
  } else if (x.scalar == SeriesResult || x.scalar == InvalidValue) {
    return Yield(result, SeriesResult);
  } else {
    length = x.scalar > 1.0 ? x.scalar : 1.0;  // MA(5, C): the period written first
  }
  for (std::int32_t i = SeriesSkipCount(target, CountLeadingInvalid(data.record.values, data.Count())); i < n; ++i) {
    if (length - 1.0 <= 0.0) {
      if (data.At(i) != InvalidValue) target->values[i].SetValue(data.At(i));
    } else {
      average(data, i, length);
    }
  }
  return Yield(result, SeriesResult);
}

// EMA(X, N): Y = (2X + (N - 1)Y') / (N + 1), seeded with X at the first present bar.
FormulaValue* EmaBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* xNode = args->GetAt(0);
  ExprNode* nNode = args->GetAt(1);
  if (xNode == nullptr || nNode == nullptr || target == nullptr || formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  const std::int32_t period = DoubleToInt32(formula->Calculate(nNode, target));
  if (BarCountOf(formula, args, target) <= 0 || period <= 0) return Yield(result, InvalidValue);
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
    const double previous = first ? v : target->scalar.GetValue();
    first = false;
    const double weighted = previous * (period - 1);
    target->scalar.SetValue((v + v + weighted) / (period + 1));
    target->values[i].SetValue(target->scalar.GetValue());
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void RegisterMovingAverageBodies() {
  RegisterBuiltinBody("MA", &MaBody);
  RegisterBuiltinBody("EMA", &EmaBody);
}

}  // namespace formula
