#include "formula/builtins/maths/LogicBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BodySupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

enum class Shape { kUp, kDown, kEqual };

FormulaValue* RunShape(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status, Shape shape) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  const FormulaValue* open = GetSourceSeries(source, kSeriesOpen);
  const FormulaValue* close = GetSourceSeries(source, kSeriesClose);
  const std::int32_t bars = GetSourceBarCount(source);
  if (open == nullptr || close == nullptr || bars <= 0) return Yield(result, InvalidValue);
  auto test = [&](std::int32_t i) {
    const double o = open[i].GetValue();
    const double c = close[i].GetValue();
    if (!IsPresent(o) || !IsPresent(c)) return InvalidValue;
    const bool holds = shape == Shape::kUp ? c > o : shape == Shape::kDown ? c < o : c == o;
    return holds ? 1.0 : 0.0;
  };
  if (IsSingleBar(target)) {
    const std::int32_t bar = target->barIndex;
    return Yield(result, bar >= 0 && bar < bars ? test(bar) : InvalidValue);
  }
  if (target == nullptr) return Yield(result, InvalidValue);
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = 0; i < bars; ++i) out[i].SetValue(test(i));
  return Yield(result, SeriesResult);
}

// The larger (MAX) or smaller (MIN) of two numbers; on equality the second.
double Pick(double a, double b, bool larger) { return (larger ? a > b : a < b) ? a : b; }

FormulaValue* RunPick(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                      std::int32_t* status, bool larger) {
  if (!CheckArgumentCount(args, 1, status)) return Yield(result, InvalidValue);
  ExprNode* first = ArgumentNode(args, 0);
  ExprNode* second = ArgumentNode(args, 1);
  if (ResolveDataSource(formula, args, target, status) == nullptr || first == nullptr || second == nullptr ||
      formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  if (IsSingleBar(target)) {
    const double a = formula->Calculate(first, target);
    const double b = formula->Calculate(second, target);
    return Yield(result, IsPresent(a) && IsPresent(b) ? Pick(a, b, larger) : InvalidValue);
  }
  const EvaluatedArg a(formula, first, target);
  const EvaluatedArg b(formula, second, target);
  if (!a.IsSeries() && !b.IsSeries()) {
    const bool present = IsPresent(a.Scalar()) && IsPresent(b.Scalar());
    return Yield(result, present ? Pick(a.Scalar(), b.Scalar(), larger) : InvalidValue);
  }
  if (target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t count = std::max(a.Count(), b.Count());
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double x = a.At(i);
    const double y = b.At(i);
    // Only the series are tested: a scalar takes part as it came, InvalidValue included.
    if ((a.IsSeries() && !IsPresent(x)) || (b.IsSeries() && !IsPresent(y))) continue;
    out[i].SetValue(Pick(x, y, larger));
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinIF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  if (!CheckArgumentCount(args, 3, status)) return Yield(result, InvalidValue);
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  ExprNode* conditionNode = ArgumentNode(args, 0);
  ExprNode* yesNode = ArgumentNode(args, 1);
  ExprNode* noNode = ArgumentNode(args, 2);
  if (source == nullptr || conditionNode == nullptr || yesNode == nullptr || noNode == nullptr ||
      formula == nullptr || target == nullptr) {
    return Yield(result, InvalidValue);
  }
  const EvaluatedArg condition(formula, conditionNode, target);
  const EvaluatedArg yes(formula, yesNode, target);
  const EvaluatedArg no(formula, noNode, target);
  const std::int32_t bars = GetSourceBarCount(source);
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  // Scalars are spread over the bars; a series shorter than the bars is missing past its end.
  for (std::int32_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double c = condition.At(i);
    if (!IsPresent(c)) continue;
    out[i].SetValue(c == 0.0 ? no.At(i) : yes.At(i));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinISUP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunShape(result, formula, args, target, status, Shape::kUp);
}

FormulaValue* BuiltinISDOWN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return RunShape(result, formula, args, target, status, Shape::kDown);
}

FormulaValue* BuiltinISEQUAL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunShape(result, formula, args, target, status, Shape::kEqual);
}

FormulaValue* BuiltinABS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  if (!CheckArgumentCount(args, 1, status)) return Yield(result, InvalidValue);
  ExprNode* node = ArgumentNode(args, 0);
  if (ResolveDataSource(formula, args, target, status) == nullptr || node == nullptr || formula == nullptr) {
    return Yield(result, InvalidValue);
  }
  if (IsSingleBar(target)) {
    const double x = formula->Calculate(node, target);
    return Yield(result, IsPresent(x) ? std::fabs(x) : InvalidValue);
  }
  const EvaluatedArg data(formula, node, target);
  if (data.Scalar() == InvalidValue || !data.IsSeries() || target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  const FormulaValue* x = data.Values();
  for (std::int32_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double v = x[i].GetValue();
    if (IsPresent(v)) out[i].SetValue(std::fabs(v));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinMAX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunPick(result, formula, args, target, status, true);
}

FormulaValue* BuiltinMIN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunPick(result, formula, args, target, status, false);
}

}  // namespace formula
