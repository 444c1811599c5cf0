#include "formula/builtins/reference/ReferenceBodies.h"

#include <algorithm>
#include <limits>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"

namespace formula {
namespace {

enum class Counter { kBarsCount, kBarsLast, kBarsSince, kLast };

FormulaValue* RunCounter(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status, Counter counter) {
  const BuiltinCall call(formula, args, target, status,
                         {.nodes = 1, .bars = counter != Counter::kLast, .evaluate = 1});
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t bars = call.Bars();
  const EvaluatedArg& data = call.Arg(0);
  if (counter != Counter::kLast && (data.Scalar() == InvalidValue || !data.IsSeries())) {
    return Yield(result, InvalidValue);
  }
  // LAST spreads a scalar over the bars; its result always has one slot per bar.
  const std::int32_t slots = counter == Counter::kLast ? bars : data.Count();
  const std::int32_t length = data.IsSeries() ? std::min(data.Count(), slots) : slots;
  FormulaValue* out = ResetTarget(target, slots);
  if (out == nullptr) return Yield(result, slots > 0 ? InvalidValue : SeriesResult);

  double count = 0.0;
  bool seen = false;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < length; ++i) {
    const double x = data.At(i);
    if (!IsPresent(x)) continue;
    switch (counter) {
      case Counter::kBarsCount:
        count += 1.0;
        out[i].SetValue(count);
        break;
      case Counter::kBarsLast:
        if (x != 0.0) {
          count = 0.0;
          seen = true;
        }
        if (seen) count += 1.0;
        out[i].SetValue(count);
        break;
      case Counter::kBarsSince:
        if (x != 0.0) seen = true;
        if (seen) {
          out[i].SetValue(count);
          count += 1.0;
        }
        break;
      case Counter::kLast:
        count = x == 0.0 ? 0.0 : count + 1.0;
        out[i].SetValue(count);
        break;
    }
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinREF(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  // A scalar X under a series offset reads as that value at every bar.
  const EvaluatedArg& data = call.Arg(0);
  const std::int64_t dataCount = data.IsSeries() ? data.Count() : count;
  const std::int64_t firstPresent =
      data.IsSeries() ? CountLeadingInvalid(data.Values(), data.Count()) : (IsPresent(data.Scalar()) ? 0 : count);
  for (std::int64_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double offset = call.BothSeries() || !data.IsSeries() ? call.Arg(1).At(i) : call.Arg(1).Scalar();
    if (!data.IsSeries() || call.BothSeries()) {
      if (!IsPresent(offset)) continue;
    }
    const std::int64_t back = TruncatePeriod(offset);
    const std::int64_t from = i - back;
    if (from >= 0 && from < count) {
      out[i].SetValue(data.At(from));
      continue;
    }
    // Before the offset's reach: the first present value among the first `back` bars.
    if (firstPresent < std::min(back, dataCount)) out[i].SetValue(data.At(firstPresent));
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinBACKSET(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  // Walked backwards: a bar is marked 1 when a true bar at or after it reaches back to it; a later
  // true bar always overwrites the 0 that an earlier false bar wrote on itself.
  const EvaluatedArg& data = call.Data();
  const std::int32_t start = SeriesSkipCount(target, 0);
  std::int64_t reach = std::numeric_limits<std::int64_t>::max();
  for (std::int64_t i = static_cast<std::int64_t>(count) - 1; i >= start; --i) {
    const double x = data.At(i);
    const double period = call.Parameter(i);
    const bool visited = IsPresent(x) && IsPresent(period);
    if (visited && x != 0.0) {
      const std::int64_t length = TruncatePeriod(period);
      if (length > 0) reach = std::min(reach, i - length + 1);
    }
    if (IsPresent(x) && reach <= i) {
      out[i].SetValue(1.0);
    } else if (visited && x == 0.0) {
      out[i].SetValue(0.0);
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinBARSCOUNT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  return RunCounter(result, formula, args, target, status, Counter::kBarsCount);
}

FormulaValue* BuiltinBARSLAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  return RunCounter(result, formula, args, target, status, Counter::kBarsLast);
}

FormulaValue* BuiltinBARSSINCE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  return RunCounter(result, formula, args, target, status, Counter::kBarsSince);
}

FormulaValue* BuiltinLAST(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunCounter(result, formula, args, target, status, Counter::kLast);
}

}  // namespace formula
