// IF, ABS and MAX.
#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/runtime/BodySupport.h"

namespace formula {
namespace {

// IF(C, A, B): A where C is present and not 0, B where C is 0.
FormulaValue* IfBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                     std::int32_t* status) {
  if (!HasArguments(args, 3)) return NoArguments(result, status);
  CZQDataSource* source = ResolveDataSource(formula, args, target, nullptr);
  ExprNode* nodes[3] = {args->GetAt(0), args->GetAt(1), args->GetAt(2)};
  if (source == nullptr || nodes[0] == nullptr || nodes[1] == nullptr || nodes[2] == nullptr || target == nullptr ||
      formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  Argument c(target), a(target), b(target);
  Evaluate(formula, nodes[0], c);
  Evaluate(formula, nodes[1], a);
  Evaluate(formula, nodes[2], b);
  const std::int32_t n = source->GetBarCount();
  auto at = [](const Argument& argument, std::int32_t i) { return argument.IsSeries() ? argument.At(i) : argument.scalar; };
  target->Allocate(n, InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < n; ++i) {
    const double condition = at(c, i);
    if (condition == InvalidValue) continue;
    target->values[i].SetValue(condition == 0.0 ? at(b, i) : at(a, i));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* AbsBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* node = args->GetAt(0);
  if (ResolveDataSource(formula, args, target, nullptr) == nullptr || node == nullptr || formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  if (IsSingleBar(target)) {
    const double x = formula->Calculate(node, target);
    return Yield(result, x == InvalidValue ? InvalidValue : std::fabs(x));
  }
  Argument x(target);
  Evaluate(formula, node, x);
  if (x.scalar == InvalidValue || !x.IsSeries() || target == nullptr) return Yield(result, InvalidValue);
  target->Allocate(x.Count(), InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < x.Count(); ++i) {
    const double v = x.At(i);
    if (v != InvalidValue) target->values[i].SetValue(std::fabs(v));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* MaxBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status) {
  if (!HasArguments(args)) return NoArguments(result, status);
  ExprNode* aNode = args->GetAt(0);
  ExprNode* bNode = args->GetAt(1);
  if (ResolveDataSource(formula, args, target, nullptr) == nullptr || aNode == nullptr || bNode == nullptr ||
      formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  Argument a(target), b(target);
  Evaluate(formula, aNode, a);
  Evaluate(formula, bNode, b);
  auto larger = [](double x, double y) { return x > y ? x : y; };
  if (IsSingleBar(target)) {
    const double x = formula->Calculate(aNode, target);
    const double y = formula->Calculate(bNode, target);
    return Yield(result, x != InvalidValue && y != InvalidValue ? larger(x, y) : InvalidValue);
  }
  if (!a.IsSeries() && !b.IsSeries()) {
    return Yield(result, a.scalar != InvalidValue && b.scalar != InvalidValue ? larger(a.scalar, b.scalar) : InvalidValue);
  }
  if (target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t n = std::max(a.Count(), b.Count());
  target->Allocate(n, InvalidValue);
  if (target->values == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < n; ++i) {
    const double x = a.IsSeries() ? a.At(i) : a.scalar;
    const double y = b.IsSeries() ? b.At(i) : b.scalar;
    // A scalar argument takes part as it is; a missing series value leaves the bar missing.
    if ((a.IsSeries() && x == InvalidValue) || (b.IsSeries() && y == InvalidValue)) continue;
    target->values[i].SetValue(larger(x, y));
  }
  return Yield(result, SeriesResult);
}

}  // namespace

void RegisterLogicSelectionBodies() {
  RegisterBuiltinBody("IF", &IfBody);
  RegisterBuiltinBody("ABS", &AbsBody);
  RegisterBuiltinBody("MAX", &MaxBody);
}

}  // namespace formula
