#include "formula/builtins/signals/SignalBodies.h"

#include <algorithm>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/signals/PhaseStopLine.h"
#include "formula/builtins/signals/SoundBodies.h"
#include "formula/builtins/SourceFacts.h"

namespace formula {
namespace {

// A count of bars from a value: truncated toward zero and held within 1 .. limit (missing, NaN
// and anything below 1 give 1).
std::int64_t BarCountOf(double value, std::int64_t limit) {
  if (!IsPresent(value)) return 1;
  const std::int64_t whole = DoubleToInt64(value);
  return std::clamp<std::int64_t>(whole, 1, std::max<std::int64_t>(limit, 1));
}

// FILTER with a period of its own at every bar (both arguments series).
void FilterByBarPeriod(const EvaluatedArg& signal, const EvaluatedArg& period, std::int32_t count,
                       const SeriesBuffer* target, FormulaValue* out) {
  std::int64_t i = SeriesSkipCount(target, CountLeadingInvalid(period.Values(), period.Count()));
  while (i < count) {
    const std::int64_t p = BarCountOf(period.At(i), count);
    if (p == 1) {
      out[i].SetValue(signal.At(i));
      ++i;
      continue;
    }
    if (!IsTrue(signal.At(i))) {
      out[i].SetValue(0.0);
      ++i;
      continue;
    }
    out[i].SetValue(1.0);
    const std::int64_t quietEnd = std::min<std::int64_t>(i + p, count);
    for (std::int64_t j = i + 1; j < quietEnd; ++j) out[j].SetValue(0.0);
    i = quietEnd;
  }
}

// FILTER of one series with one period; a signal silences the bars after it until `period` of
// them (rounded up) are 0.
void FilterByPeriod(const EvaluatedArg& signal, double period, std::int32_t count, const SeriesBuffer* target,
                    FormulaValue* out) {
  std::int64_t i = SeriesSkipCount(target, 0);
  while (i < count) {
    const double g = signal.At(i);
    if (period == 1.0) {
      if (IsPresent(g)) out[i].SetValue(g);
      ++i;
      continue;
    }
    if (!IsTrue(g)) {
      out[i].SetValue(0.0);
      ++i;
      continue;
    }
    out[i].SetValue(1.0);
    ++i;
    for (std::int64_t zeroed = 0; i < count && static_cast<double>(zeroed) < period; ++zeroed, ++i) {
      out[i].SetValue(0.0);
    }
  }
}

}  // namespace

FormulaValue* BuiltinBUYSELL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunPhaseStopBody(result, formula, args, target, status, kBuySellCommandKind);
}

FormulaValue* BuiltinFILTER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const EvaluatedArg& signal = call.Arg(0);
  const EvaluatedArg& period = call.Arg(1);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  if (signal.IsSeries() && period.IsSeries()) {
    FilterByBarPeriod(signal, period, count, target, out);
    return Yield(result, SeriesResult);
  }
  // One series: it is the signal, the other argument's number the period.
  const EvaluatedArg& series = signal.IsSeries() ? signal : period;
  double length = 1.0;
  if (signal.IsSeries()) {
    if (period.Scalar() == SeriesResult) return Yield(result, SeriesResult);
    length = static_cast<double>(BarCountOf(period.Scalar(), count));
  } else {
    if (signal.Scalar() == SeriesResult) return Yield(result, SeriesResult);
    // Written first, the period is used as it is: a fractional period stays fractional.
    const double p = signal.Scalar();
    length = IsPresent(p) && p > 1.0 ? std::min(p, static_cast<double>(count)) : 1.0;
  }
  FilterByPeriod(series, length, count, target, out);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinCOUNTEX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t count = call.Bars();
  const EvaluatedArg& condition = call.Arg(0);
  const EvaluatedArg& length = call.Arg(1);
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  // A run that ends shorter than the length asked at its end is erased.
  const auto endRun = [&](std::int64_t end, std::int64_t run) {
    const double wanted = length.At(end < count ? end : count - 1);
    if (!IsPresent(wanted) || !(wanted > 0.0) || run <= 0 || !(static_cast<double>(run) < wanted)) return;
    for (std::int64_t j = end - run; j < end; ++j) out[j].SetValue(InvalidValue);
  };
  std::int64_t run = 0;
  for (std::int64_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    if (IsTrue(condition.At(i))) {
      ++run;
      out[i].SetValue(static_cast<double>(run));
      continue;
    }
    endRun(i, run);
    run = 0;
  }
  endRun(count, run);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinBARSTATUS(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                               SeriesBuffer* target, std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, {.arguments = 0, .formula = false, .bars = true});
  if (!call.Ready()) return Yield(result, InvalidValue);
  const std::int32_t count = call.Bars();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  FillValues(out, count, 0.0);
  if (count > 1) out[count - 1].SetValue(2.0);
  out[0].SetValue(1.0);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDATATYPE(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                              std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  if (source == nullptr) return Yield(result, InvalidValue);
  std::int32_t first = -1;
  std::int32_t second = -1;
  std::int32_t code = GetSourcePeriodCode(source, &first, &second);
  if (code == kPeriodCodeMultiDay) {
    // The call names the multi-day period it is meant for; an argument left out counts as -2.
    double asked[2] = {-2.0, -2.0};
    for (std::int32_t a = 0; a < 2 && formula != nullptr; ++a) {
      ExprNode* node = ArgumentNode(args, a);
      if (node != nullptr) asked[a] = EvaluatedArg(formula, node, target).Scalar();
    }
    if (asked[0] != static_cast<double>(first) || asked[1] != static_cast<double>(second)) code = -1;
  }
  return Yield(result, static_cast<double>(code));
}

void RegisterSignalBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"BUYSELL", &BuiltinBUYSELL},     {"FILTER", &BuiltinFILTER},     {"COUNTEX", &BuiltinCOUNTEX},
      {"BARSTATUS", &BuiltinBARSTATUS}, {"DATATYPE", &BuiltinDATATYPE}, {"PLAYSOUND", &BuiltinPLAYSOUND},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
