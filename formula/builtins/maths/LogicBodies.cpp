#include "formula/builtins/maths/LogicBodies.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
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
  BuiltinCall call(formula, args, target, status, {.nodes = 2, .target = false});
  if (!call.Ready()) return Yield(result, InvalidValue);
  if (IsSingleBar(target)) {
    const double a = formula->Calculate(call.Node(0), target);
    const double b = formula->Calculate(call.Node(1), target);
    return Yield(result, IsPresent(a) && IsPresent(b) ? Pick(a, b, larger) : InvalidValue);
  }
  call.Evaluate(2);
  const EvaluatedArg& a = call.Arg(0);
  const EvaluatedArg& b = call.Arg(1);
  if (!a.IsSeries() && !b.IsSeries()) {
    const bool present = IsPresent(a.Scalar()) && IsPresent(b.Scalar());
    return Yield(result, present ? Pick(a.Scalar(), b.Scalar(), larger) : InvalidValue);
  }
  if (target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  // Only the series are tested: a scalar takes part as it came, InvalidValue included.
  call.ForEachBar<0, 1>(out, count, [larger](double x, double y) { return Pick(x, y, larger); },
                        MissingInputs::kSeriesOnly);
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinIF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.arguments = 3, .nodes = 3, .evaluate = 3});
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t bars = call.Bars();
  FormulaValue* out = call.Reset(bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  // Only the condition is tested: the value chosen is copied as it is, a missing one included (a
  // series shorter than the bars is missing past its end).
  for (std::int32_t i = call.Start(); i < bars; ++i) {
    const double c = call.At(0, i);
    if (IsPresent(c)) out[i].SetValue(c == 0.0 ? call.At(2, i) : call.At(1, i));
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
  BuiltinCall call(formula, args, target, status, {.nodes = 1, .target = false});
  if (!call.Ready()) return Yield(result, InvalidValue);
  if (IsSingleBar(target)) {
    const double x = formula->Calculate(call.Node(0), target);
    return Yield(result, IsPresent(x) ? std::fabs(x) : InvalidValue);
  }
  call.Evaluate(1);
  const EvaluatedArg& data = call.Arg(0);
  if (data.Scalar() == InvalidValue || !data.IsSeries() || target == nullptr) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  call.ForEachBar<0>(out, count, [](double v) { return std::fabs(v); });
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
