#include "formula/builtins/reference/WindowBodies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/reference/WindowExtremes.h"
#include "formula/builtins/reference/WindowSums.h"

namespace formula {
namespace {

// COUNT and SUM: a period above 1 reaches back period - 1 bars (a fractional reach starts at the
// whole part); a period of 1 or less reaches back to bar 0.
std::int64_t CountWindowFirst(std::int64_t i, double period) {
  const double reach = (period > 1.0 ? period : 1.0) - 1.0;
  return reach <= 0.0 ? 0 : WindowFirstBar(i, reach);
}

// HHV, LLV and their bar forms: a period of 0 or less reaches back to bar 0, a period of 1 is the
// bar alone.
std::int64_t ExtremeWindowFirst(std::int64_t i, double period) {
  return period <= 0.0 ? 0 : WindowFirstBar(i, period - 1.0);
}

// The period of a COUNT or SUM bar from a series: truncated, a missing one counting as 0.
double BarPeriod(double value) { return IsPresent(value) ? static_cast<double>(TruncatePeriod(value)) : 0.0; }

enum class Tally { kCount, kSum };

FormulaValue* RunTally(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                       std::int32_t* status, Tally tally) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  const EvaluatedArg& data = call.Data();
  PrefixCount marked;  // true bars (COUNT) or present bars (SUM)
  PrefixSum sums;
  if (tally == Tally::kCount) {
    marked.Build(count, [&](std::int32_t j) { return IsTrue(data.At(j)); });
  } else {
    marked.Build(count, [&](std::int32_t j) { return IsPresent(data.At(j)); });
    sums.Build(count, [&](std::int32_t j) {
      const double v = data.At(j);
      return IsPresent(v) ? v : 0.0;
    });
  }
  const EvaluatedArg& leading = call.BothSeries() ? call.Arg(1) : data;
  const std::int32_t start = SeriesSkipCount(target, CountLeadingInvalid(leading.Values(), leading.Count()));
  for (std::int64_t i = start; i < count; ++i) {
    const double period = call.BothSeries() ? BarPeriod(call.Parameter(i)) : call.Parameter(i);
    const std::int64_t first = CountWindowFirst(i, period);
    const std::int32_t hits = marked.Window(first, i);
    if (hits <= 0) continue;
    out[i].SetValue(tally == Tally::kCount ? static_cast<double>(hits) : sums.Window(first, i));
  }
  return Yield(result, SeriesResult);
}

enum class Extreme { kValue, kBars };

// The extremes of windows of one period over bars start ... count - 1 into out, every one of these
// slots written. A whole period
// gives the windows' first bars in integers (the same bars as ExtremeWindowFirst), and the queue
// is sized for the widest window, so that the loop runs over registers and cached memory.
// SlideExtreme for a whole period: a queue of candidate bars in a ring sized for the window, every
// slot from start on written in one loop.
template <Extreme kForm, bool kGreatest>
void SlideWholeExtreme(const FormulaValue* values, std::int32_t count, std::int64_t reach, std::int64_t start,
                       FormulaValue* out) {
  std::size_t slots = 2;
  while (slots < static_cast<std::size_t>(reach) + 2) slots *= 2;
  const auto queue = std::make_unique_for_overwrite<std::int32_t[]>(slots);
  const std::size_t mask = slots - 1;
  std::size_t head = 0;
  std::size_t tail = 0;
  auto push = [&](std::int32_t bar) {
    const double v = values[bar].GetValue();
    if (v == InvalidValue || v != v) return;  // missing or NaN
    // A bar that an equal or better later bar outlives can never be the answer again.
    while (tail > head && (kGreatest ? v > values[queue[(tail - 1) & mask]].GetValue()
                                     : v < values[queue[(tail - 1) & mask]].GetValue())) {
      --tail;
    }
    queue[tail++ & mask] = bar;
  };
  for (std::int64_t j = std::max<std::int64_t>(start - reach, 0); j < start; ++j) push(static_cast<std::int32_t>(j));
  for (std::int64_t i = start; i < count; ++i) {
    push(static_cast<std::int32_t>(i));
    while (head < tail && queue[head & mask] < i - reach) ++head;
    if (head == tail) {
      out[i].SetValue(InvalidValue);
      continue;
    }
    const std::int32_t bar = queue[head & mask];
    out[i].SetValue(kForm == Extreme::kValue ? values[bar].GetValue() : static_cast<double>(i - bar));
  }
}

template <Extreme kForm, bool kGreatest>
[[gnu::noinline]] void SlideExtreme(const FormulaValue* values, std::int32_t count, double period, std::int64_t start,
                                    FormulaValue* out) {
  const bool whole = period >= 1.0 && period <= static_cast<double>(count) && period == std::floor(period);
  if (whole) {
    SlideWholeExtreme<kForm, kGreatest>(values, count, static_cast<std::int64_t>(period) - 1, start, out);
    return;
  }
  // A fractional reach truncates the first bar, which widens the window by up to one bar.
  const std::int64_t widest = period > 0.0 && period <= static_cast<double>(count)
                                  ? static_cast<std::int64_t>(period) + 2
                                  : static_cast<std::int64_t>(count);
  SlidingExtreme extremes(values, count, kGreatest, widest);
  const std::int64_t reach = whole ? static_cast<std::int64_t>(period) - 1 : 0;
  for (std::int64_t i = start; i < count; ++i) {
    const std::int64_t first = whole ? std::max<std::int64_t>(i - reach, 0) : ExtremeWindowFirst(i, period);
    const std::int32_t bar = extremes.FindAs<kGreatest>(first, i);
    if (bar < 0) {
      out[i].SetValue(InvalidValue);
      continue;
    }
    out[i].SetValue(kForm == Extreme::kValue ? values[bar].GetValue() : static_cast<double>(i - bar));
  }
}

// HHV, LLV, HHVBARS, LLVBARS: the extreme of all present values of the window (values beyond
// the range of a 32-bit integer included), the earliest bar among equal ones.
FormulaValue* RunExtreme(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status, bool greatest, Extreme form) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  const EvaluatedArg& data = call.Data();
  if (!call.BothSeries()) {
    // One series: the result is as long as it, and every slot from the start on is written.
    const std::int64_t start = SeriesSkipCount(target, CountLeadingInvalid(data.Values(), data.Count()));
    FormulaValue* out = PrepareTarget(target, count, static_cast<std::int32_t>(std::min<std::int64_t>(start, count)));
    if (out == nullptr) return Yield(result, InvalidValue);
    const double period = call.Parameter(0);
    const FormulaValue* values = data.Values();
    if (form == Extreme::kValue) {
      greatest ? SlideExtreme<Extreme::kValue, true>(values, count, period, start, out)
               : SlideExtreme<Extreme::kValue, false>(values, count, period, start, out);
    } else {
      greatest ? SlideExtreme<Extreme::kBars, true>(values, count, period, start, out)
               : SlideExtreme<Extreme::kBars, false>(values, count, period, start, out);
    }
    return Yield(result, SeriesResult);
  }
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);
  // The data padded to the result's length, so that windows never read past the series.
  std::vector<FormulaValue> padded;
  const FormulaValue* values = data.Values();
  if (data.Count() < count) {
    padded.assign(values, values + data.Count());
    padded.resize(static_cast<std::size_t>(count));
    values = padded.data();
  }
  auto write = [&](std::int64_t i, std::int32_t bar) {
    if (bar < 0) return;
    out[i].SetValue(form == Extreme::kValue ? values[bar].GetValue() : static_cast<double>(i - bar));
  };
  const RangeExtreme extremes(values, count, greatest);
  for (std::int64_t i = SeriesSkipCount(target, 0); i < count; ++i) {
    const double period = call.Parameter(i);
    if (!IsPresent(period)) continue;
    write(i, extremes.Find(ExtremeWindowFirst(i, period), i));
  }
  return Yield(result, SeriesResult);
}

// SUMBARS at every bar: walking back from the bar, the number of present bars after which the sum
// of their values first reaches the threshold.
//
// With P(j) the sum of the values before bar j, the walk from bar i stops at the largest j with
// P(i + 1) - P(j) >= A. A bar j is never that answer while a later bar k <= i has P(k) <= P(j),
// so the candidates form a stack whose sums rise with the bar, searched by bisection. A
// non-finite value ends the stack: a walk that reaches +infinity stops there, one that reaches
// -infinity or NaN never reaches a finite threshold.
class ThresholdWalk {
 public:
  ThresholdWalk(const EvaluatedArg& data, std::int32_t count) : m_data(data) {
    m_present.Build(count, [&](std::int32_t j) { return IsPresent(data.At(j)); });
    m_stackBar.reserve(static_cast<std::size_t>(count));
    m_stackSum.reserve(static_cast<std::size_t>(count));
  }

  // Brings the walk to bar i (bars in increasing order, each once) and answers its threshold.
  double Answer(std::int32_t i, double threshold) {
    Advance(i);
    if (std::isnan(threshold)) return InvalidValue;
    const long double target = m_sum - static_cast<long double>(threshold);
    // The last candidate whose sum is at or below the target.
    const auto after = std::upper_bound(m_stackSum.begin(), m_stackSum.end(), target);
    if (after != m_stackSum.begin()) {
      const std::int32_t bar = m_stackBar[static_cast<std::size_t>(after - m_stackSum.begin()) - 1];
      return m_present.Window(bar, i);
    }
    if (m_barrier < 0) return InvalidValue;
    const double wall = m_data.At(m_barrier);
    const bool reached = wall == std::numeric_limits<double>::infinity() ||
                         (wall == -std::numeric_limits<double>::infinity() &&
                          threshold == -std::numeric_limits<double>::infinity());
    return reached ? static_cast<double>(m_present.Window(m_barrier, i)) : InvalidValue;
  }

 private:
  void Advance(std::int32_t i) {
    while (m_next <= i) {
      const std::int32_t bar = m_next++;
      const double v = m_data.At(bar);
      if (IsPresent(v) && !std::isfinite(v)) {
        // A wall: no walk passes it with a finite sum.
        m_barrier = bar;
        m_stackBar.clear();
        m_stackSum.clear();
        m_sum = 0.0L;
        continue;
      }
      // Bar `bar` becomes a candidate with the sum of the values before it.
      while (!m_stackSum.empty() && m_stackSum.back() >= m_sum) {
        m_stackSum.pop_back();
        m_stackBar.pop_back();
      }
      m_stackBar.push_back(bar);
      m_stackSum.push_back(m_sum);
      if (IsPresent(v)) m_sum += v;
    }
  }

  const EvaluatedArg& m_data;
  PrefixCount m_present;
  std::vector<std::int32_t> m_stackBar;
  std::vector<long double> m_stackSum;
  long double m_sum = 0.0L;  // the sum of the values since the last wall, up to the last bar taken
  std::int32_t m_next = 0;
  std::int32_t m_barrier = -1;
};

}  // namespace

FormulaValue* BuiltinCOUNT(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunTally(result, formula, args, target, status, Tally::kCount);
}

FormulaValue* BuiltinSUM(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunTally(result, formula, args, target, status, Tally::kSum);
}

FormulaValue* BuiltinHHV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunExtreme(result, formula, args, target, status, true, Extreme::kValue);
}

FormulaValue* BuiltinLLV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunExtreme(result, formula, args, target, status, false, Extreme::kValue);
}

FormulaValue* BuiltinHHVBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunExtreme(result, formula, args, target, status, true, Extreme::kBars);
}

FormulaValue* BuiltinLLVBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  return RunExtreme(result, formula, args, target, status, false, Extreme::kBars);
}

FormulaValue* BuiltinSUMBARS(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return Yield(result, InvalidValue);

  const EvaluatedArg& data = call.Data();
  ThresholdWalk walk(data, count);
  const std::int32_t leading = call.BothSeries() ? 0 : CountLeadingInvalid(data.Values(), data.Count());
  for (std::int32_t i = SeriesSkipCount(target, leading); i < count; ++i) {
    const double threshold = call.Parameter(i);
    if (call.BothSeries() && !IsPresent(threshold)) continue;
    const double bars = walk.Answer(i, threshold);
    if (IsPresent(bars)) out[i].SetValue(bars);
  }
  return Yield(result, SeriesResult);
}

}  // namespace formula
