// CROSS: 1 at the bar where A goes from at or below B to above it.
#include <algorithm>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/runtime/BodySupport.h"

namespace formula {
namespace {

FormulaValue* CrossBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* aNode = args->GetAt(0);
  ExprNode* bNode = args->GetAt(1);
  if (BarCountOf(formula, args, target) <= 0 || aNode == nullptr || bNode == nullptr || formula == nullptr ||
      target == nullptr) {
    return Yield(result, InvalidValue);
  }
  Argument a(target), b(target);
  Evaluate(formula, aNode, a);
  Evaluate(formula, bNode, b);
  if (!a.IsSeries() && !b.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(a.Count(), b.Count());
  target->Allocate(n, InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  if (a.IsSeries() && b.IsSeries()) {
    const std::int32_t leading = std::max(CountLeadingInvalid(a.record.values, a.Count()),
                                          CountLeadingInvalid(b.record.values, b.Count()));
    for (std::int32_t i = SeriesSkipCount(target, 1 + leading); i < n; ++i) {
      if (i < 1) continue;
      const double a0 = a.At(i - 1), b0 = b.At(i - 1), a1 = a.At(i), b1 = b.At(i);
      if (a0 == InvalidValue || b0 == InvalidValue || a1 == InvalidValue || b1 == InvalidValue) continue;
      target->values[i].SetValue(a0 <= b0 && a1 > b1 ? 1.0 : 0.0);
    }
    return Yield(result, SeriesResult);
  }
  const Argument& series = a.IsSeries() ? a : b;
  const bool constantIsB = a.IsSeries();
  const double constant = constantIsB ? b.scalar : a.scalar;
  for (std::int32_t i = SeriesSkipCount(target, 1 + CountLeadingInvalid(series.record.values, series.Count())); i < n;
       ++i) {
    if (i < 1) continue;
    const double g0 = series.At(i - 1), g1 = series.At(i);
    if (g0 == InvalidValue || g1 == InvalidValue) continue;
    const bool crossed = constantIsB ? g0 <= constant && g1 > constant : g0 >= constant && g1 < constant;
    target->values[i].SetValue(crossed ? 1.0 : 0.0);
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void RegisterMathLogicBodies() { RegisterBuiltinBody("CROSS", &CrossBody); }

}  // namespace formula
