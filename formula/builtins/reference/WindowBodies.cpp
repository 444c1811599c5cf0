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

// The value of a bar in the order of the greatest (least) extremes: a missing value or NaN is
// -infinity (+infinity), which no value beats.
template <bool kGreatest>
inline constexpr double kNoExtreme =
    kGreatest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

template <bool kGreatest>
[[gnu::always_inline]] inline double ExtremeOrder(double v) {
  const bool absent = (v == InvalidValue) | (v != v);
  return absent ? kNoExtreme<kGreatest> : v;
}
// Whether v is present: it keeps its place in the order.
template <bool kGreatest>
[[gnu::always_inline]] inline bool OrderedAsItself(double v) {
  return ExtremeOrder<kGreatest>(v) == v;
}

// Whether a is a strictly better extreme than b.
template <bool kGreatest>
[[gnu::always_inline]] inline bool Better(double a, double b) {
  return kGreatest ? a > b : a < b;
}
// b unless a is strictly better, so that of equal values (0 and -0 among them) b stays: one
// instruction of the processor's own (the comparison and the choice of its maximum and minimum).
template <bool kGreatest>
[[gnu::always_inline]] inline double BetterOf(double a, double b) {
  return Better<kGreatest>(a, b) ? a : b;
}
// a where take holds, else b, by masks: which of two bars wins is no pattern a processor predicts,
// and compilers turn a plain choice into a branch.
[[gnu::always_inline]] inline std::int32_t Pick(bool take, std::int32_t a, std::int32_t b) {
  const std::int32_t mask = -static_cast<std::int32_t>(take);
  return (a & mask) | (b & ~mask);
}

// The extremes of windows of a whole period (reach + 1 bars) over bars start ... count - 1 into
// out, every one of these slots written: the value (kForm kValue) or the bars since it, the
// earliest bar among equal values; a window without a present value is missing.
//
// The bars are cut into blocks of the window's length, from bar 0. A window that does not begin
// at a block's first bar is the end of one block and the beginning of the next: its extreme is the
// better of the extreme of the first block from the window's first bar on (made for the whole
// block, walking it backwards, before the next block is walked) and the extreme of the next block
// up to the window's last bar (made walking forwards); the part that comes first wins ties. Every
// bar costs the same few comparisons, without a branch that depends on the values, whatever the
// period. A missing value takes part as the worst of all; whether a window holds a present value
// follows from the last present bar.
template <Extreme kForm, bool kGreatest>
void SlideWholeExtreme(const FormulaValue* values, std::int32_t count, std::int64_t reach, std::int64_t start,
                       FormulaValue* out) {
  constexpr bool kBars = kForm == Extreme::kBars;
  const std::int64_t length = reach + 1;
  const std::int64_t end = count;
  const auto tails = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(length));
  const auto tailBars = std::make_unique_for_overwrite<std::int32_t[]>(kBars ? static_cast<std::size_t>(length) : 0);
  const std::int64_t firstBlock = start / length * length;
  // The last present bar before the first block walked, as far back as its windows reach.
  std::int64_t lastPresent = -1;
  for (std::int64_t j = firstBlock - 1; j >= std::max<std::int64_t>(firstBlock - length, 0); --j) {
    if (OrderedAsItself<kGreatest>(values[j].GetValue())) {
      lastPresent = j;
      break;
    }
  }
  std::int64_t scanned = firstBlock - 1;  // the last bar lastPresent has seen
  for (std::int64_t block = firstBlock; block < end; block += length) {
    const std::int64_t before = block - length;  // the first bar of the block before
    if (block > 0) {
      double tail = ExtremeOrder<kGreatest>(values[block - 1].GetValue());
      auto tailBar = static_cast<std::int32_t>(block - 1);
      tails[length - 1] = tail;
      if constexpr (kBars) tailBars[length - 1] = tailBar;
      for (std::int64_t j = block - 2; j >= before; --j) {
        // Walking backwards, an equal value is an earlier bar: it takes the place.
        const double v = ExtremeOrder<kGreatest>(values[j].GetValue());
        if constexpr (kBars) tailBar = Pick(!Better<kGreatest>(tail, v), static_cast<std::int32_t>(j), tailBar);
        tail = BetterOf<kGreatest>(tail, v);
        tails[j - before] = tail;
        if constexpr (kBars) tailBars[j - before] = tailBar;
      }
    }
    const std::int64_t blockEnd = std::min(block + length, end);
    double head = ExtremeOrder<kGreatest>(values[block].GetValue());
    auto headBar = static_cast<std::int32_t>(block);
    for (std::int64_t i = block; i < blockEnd; ++i) {
      const double v = values[i].GetValue();
      const double ordered = ExtremeOrder<kGreatest>(v);
      if constexpr (kBars) headBar = Pick(Better<kGreatest>(ordered, head), static_cast<std::int32_t>(i), headBar);
      head = BetterOf<kGreatest>(ordered, head);
      if constexpr (!kBars) lastPresent = ordered == v ? i : lastPresent;
      if (i < start) continue;
      const std::int64_t first = i - reach;  // below 0 for the windows that begin at bar 0
      const bool inTail = block > 0 && first < block;
      const double tail = inTail ? tails[first - before] : kNoExtreme<kGreatest>;
      const double best = BetterOf<kGreatest>(head, tail);
      if constexpr (kForm == Extreme::kValue) {
        out[i].SetValue(lastPresent >= 0 && lastPresent >= first ? best : InvalidValue);
      } else {
        std::int32_t bar = inTail ? Pick(!Better<kGreatest>(head, tail), tailBars[first - before], headBar) : headBar;
        if (best == kNoExtreme<kGreatest>) [[unlikely]] {
          // No value of the window beats the infinity missing values stand for: the window is
          // missing, or the bar is its earliest present one.
          // The bar forms follow the last present bar only here, from where they last did.
          if constexpr (kBars) {
            for (; scanned < i; ++scanned) {
              if (OrderedAsItself<kGreatest>(values[scanned + 1].GetValue())) lastPresent = scanned + 1;
            }
          }
          if (lastPresent < 0 || lastPresent < first) {
            out[i].SetValue(InvalidValue);
            continue;
          }
          bar = static_cast<std::int32_t>(std::max<std::int64_t>(first, 0));
          while (!OrderedAsItself<kGreatest>(values[bar].GetValue())) ++bar;
        }
        out[i].SetValue(static_cast<double>(i - bar));
      }
    }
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
