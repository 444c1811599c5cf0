#include "formula/builtins/signals/FilterBodies.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formula/builtins/BuiltinCall.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/DataSourceAccess.h"

namespace formula {
namespace {

// What a body yields when its checks failed: InvalidValue, or 0 for a missing node of the
// filters that answer so.
FormulaValue* Failed(FormulaValue* result, BuiltinCall::Outcome outcome, bool zeroForMissingNode) {
  const bool zero = zeroForMissingNode && outcome == BuiltinCall::Outcome::kMissingNode;
  return Yield(result, zero ? 0.0 : InvalidValue);
}

// The first bar that a signal at bar i clears back to: i - n truncated toward zero; -1 when it
// clears nothing (negative, NaN, or not before bar i).
std::int64_t ClearedFrom(std::int64_t i, double n) {
  const double first = std::trunc(static_cast<double>(i) - n);
  if (!(first >= 0.0) || first >= static_cast<double>(i)) return -1;
  return static_cast<std::int64_t>(first);
}

}  // namespace

FormulaValue* BuiltinALTFILTER(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(2));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), true);
  FormulaValue* out = call.Out();
  bool waiting = false;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < call.Bars(); ++i) {
    const double signal = call.At(0, i);
    // A missing signal counts as a signal here, as any number but 0 does.
    if (waiting || signal == 0.0) {
      out[i].SetValue(0.0);
    } else {
      out[i].SetValue(signal);
      waiting = true;
    }
    if (IsTrue(call.At(1, i))) waiting = false;
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinFILTERX(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(2));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), true);
  FormulaValue* out = call.Out();
  // Walked backwards: a bar ends as 0 when a later signal clears back to it, else with its own
  // signal. Each bar is visited once, whatever N.
  const std::int32_t start = SeriesSkipCount(target, 0);
  std::int64_t reach = std::numeric_limits<std::int64_t>::max();
  for (std::int64_t i = static_cast<std::int64_t>(call.Bars()) - 1; i >= 0; --i) {
    const double signal = i >= start ? call.At(0, i) : InvalidValue;
    if (reach <= i) {
      out[i].SetValue(0.0);
    } else if (IsPresent(signal)) {
      out[i].SetValue(signal);
    }
    if (IsPresent(signal) && signal != 0.0) {
      const std::int64_t first = ClearedFrom(i, call.At(1, i));
      if (first >= 0) reach = std::min(reach, first);
    }
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinSETVAL(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(4));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), false);
  FormulaValue* out = call.Out();
  const std::int32_t start = SeriesSkipCount(target, 0);
  const std::int32_t bars = call.Bars();
  // Forward: what each bar writes on itself. A firing bar with N < 0 also fills the |N| bars
  // before it with Y; that fill is recorded as the earliest bar it reaches, applied backwards.
  std::vector<std::int64_t> fillFrom(static_cast<std::size_t>(bars > 0 ? bars : 0), -1);
  std::int64_t anchor = -1;
  for (std::int64_t i = start; i < bars; ++i) {
    const double condition = call.At(0, i);
    const double n = call.At(2, i);
    if (!IsPresent(condition) || !IsPresent(n)) continue;
    const bool fires = condition != 0.0;
    if (n == 0.0) {
      out[i].SetValue(fires ? call.At(3, i) : call.At(1, i));
    } else if (n > 0.0) {
      if (anchor >= 0) {
        if (static_cast<double>(i - anchor) > n) {
          anchor = -1;
          out[i].SetValue(call.At(1, i));
        } else if (fires) {
          anchor = i;
          out[i].SetValue(call.At(1, i));
        } else {
          out[i].SetValue(call.At(3, i));
        }
      } else {
        if (fires) anchor = i;
        out[i].SetValue(call.At(1, i));
      }
    } else if (n < 0.0) {
      if (fires) {
        const double first = static_cast<double>(i) + n;  // i - |N|
        fillFrom[i] = first > 0.0 ? static_cast<std::int64_t>(first) : 0;
      }
      out[i].SetValue(call.At(1, i));
    }
  }
  std::int64_t reach = std::numeric_limits<std::int64_t>::max();
  for (std::int64_t j = static_cast<std::int64_t>(bars) - 1; j >= 0; --j) {
    if (reach <= j) out[j].SetValue(call.At(3, j));
    if (fillFrom[j] >= 0) reach = std::min(reach, fillFrom[j]);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinVALUEWHEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(2));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), false);
  FormulaValue* out = call.Out();
  for (std::int32_t i = SeriesSkipCount(target, 0); i < call.Bars(); ++i) {
    const double condition = call.At(0, i);
    const double x = call.At(1, i);
    if (!IsPresent(condition) || !IsPresent(x)) continue;
    out[i].SetValue(condition != 0.0 || i == 0 ? x : out[i - 1].GetValue());
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinLONGCROSS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(3));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), false);
  FormulaValue* out = call.Out();
  const std::int64_t first = 1 + std::max(call.FirstPresent(0), call.FirstPresent(1));
  const std::int64_t start = SeriesSkipCount(target, static_cast<std::int32_t>(std::min<std::int64_t>(first, call.Bars())));
  double below = 0.0;
  for (std::int64_t i = std::max<std::int64_t>(start, 1); i < call.Bars(); ++i) {
    const double a0 = call.At(0, i - 1), b0 = call.At(1, i - 1), a1 = call.At(0, i), b1 = call.At(1, i);
    const double n = call.At(2, i);
    if (!IsPresent(a0) || !IsPresent(b0) || !IsPresent(a1) || !IsPresent(b1) || !IsPresent(n)) continue;
    below = a0 < b0 ? below + 1.0 : 0.0;
    out[i].SetValue(below >= n && a0 <= b0 && a1 > b1 ? 1.0 : 0.0);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinBETWEEN(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(3));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), false);
  call.ForEachBar<0, 1, 2>(call.Out(), call.Bars(),
                           [](double a, double low, double high) { return low < a && a < high ? 1.0 : 0.0; });
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinTMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, EveryArgumentPerBar(3));
  if (call.GetOutcome() != BuiltinCall::Outcome::kReady) return Failed(result, call.GetOutcome(), false);
  FormulaValue* out = call.Out();
  bool first = true;
  double running = 0.0;
  for (std::int32_t i = SeriesSkipCount(target, 0); i < call.Bars(); ++i) {
    const double x = call.At(0, i), a = call.At(1, i), b = call.At(2, i);
    if (!IsPresent(x) || !IsPresent(a) || !IsPresent(b)) continue;
    running = first ? x * b : a * running + x * b;
    first = false;
    out[i].SetValue(running);
    target->scalar.SetValue(running);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinTR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  CZQDataSource* source = ResolveDataSource(formula, args, target, status);
  const FormulaValue* high = GetSourceSeries(source, kSeriesHigh);
  const FormulaValue* low = GetSourceSeries(source, kSeriesLow);
  const FormulaValue* close = GetSourceSeries(source, kSeriesClose);
  const std::int32_t bars = GetSourceBarCount(source);
  if (high == nullptr || low == nullptr || close == nullptr || target == nullptr) return Yield(result, InvalidValue);
  FormulaValue* out = ResetTarget(target, bars);
  if (out == nullptr) return Yield(result, bars > 0 ? InvalidValue : SeriesResult);
  for (std::int32_t i = SeriesSkipCount(target, 0); i < bars; ++i) {
    const double h = high[i].GetValue(), l = low[i].GetValue();
    if (!IsPresent(h) || !IsPresent(l) || !IsPresent(close[i].GetValue())) continue;
    if (i == 0) {
      out[i].SetValue(h - l);
      continue;
    }
    // The close before is used as it is, a missing one included.
    const double before = close[i - 1].GetValue();
    out[i].SetValue(std::max({h - l, std::fabs(h - before), std::fabs(l - before)}));
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
