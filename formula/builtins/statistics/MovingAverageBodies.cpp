#include "formula/builtins/statistics/MovingAverageBodies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaEvaluation.h"
#include "formula/compiler/OperandPairing.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/compiler/ValueBits.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/reference/WindowSums.h"
#include "formula/builtins/statistics/ChainedRecursion.h"

namespace formula {
namespace {

// The input of a recursion at bar i with a negative infinity or a negative NaN read as 0. The
// value is cleaned for this calculation only: the argument's series may be a data source's own
// array, lent to the calculation, and is never written.
double Cleaned(double value) {
  if (!std::isfinite(value)) ClearIndefinite(value);
  return value;
}

// Mean of the present values of series over windows [first(i), i], the sums prefix-built once.
class WindowMean {
 public:
  WindowMean(const EvaluatedArg& series, std::int32_t count) {
    m_sums.Build(count, [&](std::int32_t j) {
      const double v = series.At(j);
      return IsPresent(v) ? v : 0.0;
    });
    m_present.Build(count, [&](std::int32_t j) { return IsPresent(series.At(j)); });
  }
  double Sum(std::int64_t first, std::int64_t last) const { return m_sums.Window(first, last); }
  std::int32_t Present(std::int64_t first, std::int64_t last) const { return m_present.Window(first, last); }

 private:
  PrefixSum m_sums;
  PrefixCount m_present;
};

// MA with a period of its own at every bar (both arguments series).
void AverageByBarPeriod(const EvaluatedArg& data, const EvaluatedArg& period, std::int32_t count,
                        const SeriesBuffer* target, FormulaValue* out) {
  const WindowMean mean(data, count);
  const std::int32_t start = SeriesSkipCount(target, CountLeadingInvalid(period.Values(), period.Count()));
  for (std::int64_t i = start; i < count; ++i) {
    const double n = period.At(i);
    const std::int64_t whole = IsPresent(n) ? TruncatePeriod(n) : 0;
    const std::int64_t reach = std::max<std::int64_t>(whole, 1) - 1;
    if (reach <= 0) {
      out[i] = data.At(i);
      continue;
    }
    const std::int64_t first = std::max<std::int64_t>(i - reach, 0);
    const std::int32_t present = mean.Present(first, i);
    if (present > 0) out[i] = mean.Sum(first, i) / present;
  }
}

// The finite present values of a window as a plain sum, with its present values and its
// non-finite ones counted apart (a window holding one sums to it, as SlidingSum does).
struct PlainWindow {
  double sum = 0.0;
  std::int32_t present = 0;
  std::int32_t nonFinite = 0;  // the three counts below together, tested once per block
  std::int32_t nan = 0;
  std::int32_t posInf = 0;
  std::int32_t negInf = 0;

  void Change(double v, std::int32_t step) {
    if (!IsPresent(v)) return;
    present += step;
    if (v - v == 0.0) [[likely]] {
      sum += step > 0 ? v : -v;
      return;
    }
    nonFinite += step;
    if (std::isnan(v)) {
      nan += step;
    } else if (v > 0.0) {
      posInf += step;
    } else {
      negInf += step;
    }
  }
  bool Finite() const { return nonFinite == 0; }
  double Sum() const { return Finite() ? sum : NonFiniteSum(nan, posInf, negInf); }
  // The sum added up afresh over bars first ... last (four partial sums, a loop without branches);
  // plain: every value there is known to be plain, none needs its test.
  void Resum(const FormulaValue* x, std::int64_t first, std::int64_t last, bool plain) {
    sum = plain ? AddUp(x, first, last, [](double v) { return v; })
                : AddUp(x, first, last, [](double v) {
                    return valuebits::Select(valuebits::Mask(valuebits::NotPlain(v)), 0.0, v);
                  });
  }
  template <class Term>
  static double AddUp(const FormulaValue* x, std::int64_t first, std::int64_t last, Term term) {
    double part[4] = {0.0, 0.0, 0.0, 0.0};
    std::int64_t j = first;
    for (; j + 3 <= last; j += 4) {
      for (int k = 0; k < 4; ++k) part[k] += term(x[j + k].GetValue());
    }
    for (; j <= last; ++j) part[0] += term(x[j].GetValue());
    return (part[0] + part[1]) + (part[2] + part[3]);
  }
};

// MA over a whole-number reach with compensated sums, for windows too long to add up afresh.
void AverageCarefully(const FormulaValue* x, std::int32_t start, std::int32_t count, std::int64_t back,
                      FormulaValue* out) {
  SlidingSum window;
  std::int32_t present = 0;
  const std::int64_t left = std::max<std::int64_t>(start - back, 0);
  for (std::int64_t j = left; j < start; ++j) {
    const double v = x[j].GetValue();
    if (IsPresent(v)) window.Add(v), ++present;
  }
  for (std::int64_t i = start; i < count; ++i) {
    const double entering = x[i].GetValue();
    if (IsPresent(entering)) window.Add(entering), ++present;
    const std::int64_t leaving = i - back - 1;
    if (leaving >= left) {
      const double v = x[leaving].GetValue();
      if (IsPresent(v)) window.Remove(v), --present;
    }
    out[i].SetValue(present > 0 ? window.Value() / present : InvalidValue);
  }
}

// MA over a whole-number reach: the window is the bar and the reach bars before it (fewer near bar
// 0), and every average divides by the present values; every slot from start on is written. Blocks
// whose entering and leaving bars are all plain slide a plain sum with one addition per bar and
// multiply by the reciprocal of the (then constant) present count; the sum is added up afresh from
// the window every kResumBars bars at least. A function of its own, so that the sum stays in
// registers.
[[gnu::noinline]] void AverageOverWholeReach(const FormulaValue* x, std::int32_t start, std::int32_t count,
                                             std::int64_t back, FormulaValue* out) {
  if (back + 1 > kPlainWindowLongest) {
    AverageCarefully(x, start, count, back, out);
    return;
  }
  PlainWindow window;
  // The window's ends only move forward: bars enter and leave a running sum.
  const std::int64_t left = std::max<std::int64_t>(start - back, 0);
  for (std::int64_t j = left; j < start; ++j) window.Change(x[j].GetValue(), 1);
  const std::int64_t every = std::max<std::int64_t>(kResumBars, back + 1);
  const double whole = 1.0 / static_cast<double>(back + 1);
  std::int64_t summed = start;
  OddBars odd(valuebits::kNotPlain);
  odd.Enter(x, left, start);
  for (std::int64_t first = start; first < count; first += kWindowBlock) {
    const std::int64_t end = std::min<std::int64_t>(first + kWindowBlock, count);
    const std::int64_t gone = first - back - 1;  // the bar that leaves at the block's first bar
    if (first - summed >= every && window.Finite()) {
      const std::int64_t oldest = std::max(gone, left);
      window.Resum(x, oldest, first - 1, odd.NoneFrom(oldest));
      summed = first;
    }
    // The bars that leave in the block (gone ... end - back - 2) have all entered before.
    const bool plain = odd.Enter(x, first, end);
    if (plain && gone >= left && odd.NoneFrom(gone) && window.Finite() && window.present > 0) {
      // Each bar enters and one leaves, both present: the count stays.
      const double scale = window.present == back + 1 ? whole : 1.0 / window.present;
      double sum = window.sum;
      for (std::int64_t i = first; i < end; ++i) {
        sum += x[i].GetValue() - x[i - back - 1].GetValue();
        out[i].SetValue(sum * scale);
      }
      window.sum = sum;
      continue;
    }
    for (std::int64_t i = first; i < end; ++i) {
      window.Change(x[i].GetValue(), 1);
      if (i - back - 1 >= left) window.Change(x[i - back - 1].GetValue(), -1);
      out[i].SetValue(window.present > 0 ? window.Sum() / window.present : InvalidValue);
    }
  }
}

// MA of one series with one period, which may be fractional: a full window is then divided by the
// period itself. The target gets count slots; false without storage.
bool AverageByPeriod(const EvaluatedArg& data, double period, std::int32_t count, SeriesBuffer* target) {
  const double reach = period - 1.0;
  const std::int32_t start = SeriesSkipCount(target, CountLeadingInvalid(data.Values(), data.Count()));
  const FormulaValue* x = data.Values();
  // A whole-number reach writes every slot from the start on.
  if (reach > 0.0 && reach == std::floor(reach) && reach < 1e15 && data.Count() == count) {
    FormulaValue* out = PrepareTarget(target, count, start);
    if (out == nullptr) return false;
    AverageOverWholeReach(x, start, count, static_cast<std::int64_t>(reach), out);
    return true;
  }
  FormulaValue* out = ResetTarget(target, count);
  if (out == nullptr) return false;
  if (reach <= 0.0) {
    for (std::int32_t i = start; i < data.Count(); ++i) {
      if (IsPresent(data.At(i))) out[i] = data.At(i);
    }
    return true;
  }
  SlidingSum window;
  std::int32_t present = 0;
  std::int64_t left = WindowFirstBar(start, reach);
  std::int64_t entered = left - 1;
  for (std::int64_t i = start; i < count; ++i) {
    for (; entered < i; ++entered) {
      const double v = x[entered + 1].GetValue();
      if (IsPresent(v)) window.Add(v), ++present;
    }
    for (const std::int64_t first = WindowFirstBar(i, reach); left < first; ++left) {
      const double v = x[left].GetValue();
      if (IsPresent(v)) window.Remove(v), --present;
    }
    if (present <= 0) continue;
    const double sum = window.Value();
    if (present <= reach) {
      out[i] = sum / present;
    } else {
      const double before = static_cast<double>(i) - reach >= 0.0 ? reach : static_cast<double>(i);
      out[i] = sum / (before + 1.0);
    }
  }
  return true;
}

// The recursion of EMA and SMA over bars start ... count - 1: each present value x (cleaned) gives
// the average x·gain + previous·keep, the first one x itself; with writeSeed false the first
// present bar only seeds the average and its slot stays empty. Every slot from start on is
// written (a missing bar's slot gets InvalidValue), so the target needs no filling first.
struct RecursionLane {
  const FormulaValue* x = nullptr;
  std::int32_t start = 0;
  std::int32_t count = 0;
  bool writeSeed = true;
  FormulaValue* out = nullptr;
  double gain = 0.0;     // the weight of the bar's value, over the length
  double keep = 0.0;     // the weight of the previous average, over the length
  bool first = true;     // no bar was present yet
  double average = 0.0;  // the last average

  void SetFactors(const RecursionSettings& settings) {
    gain = settings.weight / settings.length;
    keep = settings.rest / settings.length;
  }
  // The slot of a bar whose value is raw.
  [[gnu::always_inline]] double Take(double raw) {
    if (!IsPresent(raw)) return InvalidValue;
    const double value = Cleaned(raw);
    if (first) [[unlikely]] {
      first = false;
      average = value;
      return writeSeed ? value : InvalidValue;
    }
    average = value * gain + average * keep;
    return average;
  }
  void Step(std::int32_t i) { out[i].SetValue(Take(x[i].GetValue())); }
};

// Functions of their own, working on copies, so that the averages stay in registers.
[[gnu::noinline]] void RunLane(RecursionLane& lane) {
  RecursionLane copy = lane;
  for (std::int32_t i = copy.start; i < copy.count; ++i) copy.Step(i);
  lane = copy;
}

// Two independent recursions step by step side by side: each step of one waits for the step
// before it (a division), and the other's step fills the wait.
[[gnu::noinline]] void RunLanes(RecursionLane& first, RecursionLane& second) {
  RecursionLane a = first;
  RecursionLane b = second;
  const std::int32_t common = std::max(a.start, b.start);
  const std::int32_t end = std::min(a.count, b.count);
  std::int32_t i = std::min(a.start, b.start);
  for (; i < common && i < end; ++i) {
    if (i >= a.start) a.Step(i);
    if (i >= b.start) b.Step(i);
  }
  for (i = std::max(i, common); i < end; ++i) {
    a.Step(i);
    b.Step(i);
  }
  for (std::int32_t j = std::max(i, a.start); j < a.count; ++j) a.Step(j);
  for (std::int32_t j = std::max(i, b.start); j < b.count; ++j) b.Step(j);
  first = a;
  second = b;
}

// The arithmetic of kOp alone, without its rules for missing operands and 0 divisors.
template <std::uint8_t kOp>
[[gnu::always_inline]] inline double Arithmetic(double x, double y) {
  if constexpr (kOp == 43) return x + y;
  if constexpr (kOp == 45) return x - y;
  if constexpr (kOp == 42) return x * y;
  return x / y;
}

// The value of an arithmetic node at one bar, as the node's own loop makes it (OperatorEvaluators).
// kOp 0 stands for no node: the value of the one recursion itself.
template <std::uint8_t kOp>
[[gnu::always_inline]] inline double NodeBar(double x, double y) {
  if constexpr (kOp == 0) {
    return x;
  } else {
    return ArithmeticOfBar<kOp>(x, y);
  }
}

// Inputs of a chained block below kSmallInput (tested on the bits: kNotSmall marks the others,
// missing and non-finite values among them), with the operands' averages below kSmallAverage and
// the later average below 2·kSmallAverage where the block begins, keep the operands' averages
// below 2^29, the node's sum or difference below 2^30 and the later average below 2^30 through the
// block, within rounding (each new average weighs the bar's value and the last average by weights
// that add up to 1): none is missing (2^31 - 1) or not finite.
inline constexpr double kSmallInput = 268435456.0;     // 2^28
inline constexpr double kSmallAverage = 536870912.0;   // 2^29
inline constexpr auto kNotSmall = [](double v) {
  return valuebits::NotBelow(v, std::bit_cast<std::uint64_t>(kSmallInput));
};

// Whether every input of bars from ... end - 1 is below kSmallInput (and none missing or not
// finite), in one pass without branches; the lines of made at those bars (when given) are brought
// in meanwhile.
inline bool SmallBlock(const FormulaValue* x, std::int32_t from, std::int32_t end, FormulaValue* made) {
  std::uint64_t large = 0;
  for (std::int32_t i = from; i < end; ++i) large |= kNotSmall(x[i].GetValue());
  if (made != nullptr) {
    for (std::int32_t i = from; i < end; i += 8) __builtin_prefetch(made + i, 1);
  }
  return (large >> 63) == 0;
}

// The two operand recursions of a node side by side (the one recursion alone for kOp 0), the
// node's values made from theirs into node, and a further recursion over the node's values at each
// bar: the chains of waits overlap in one loop. All three start at one bar. The operands' own
// slots are not written (nothing reads them once the node has its values); for kOp 0 the node's
// values are the recursion's own.
template <std::uint8_t kOp>
[[gnu::noinline]] void RunChainedLanes(RecursionLane& first, RecursionLane& second, RecursionLane& chained,
                                       FormulaValue* node, const ArithmeticPlan* plan, FormulaValue* made) {
  RecursionLane a = first;
  RecursionLane b = second;
  RecursionLane c = chained;
  FormulaValue* after = c.out;
  constexpr std::int32_t kBlock = 256;
  for (std::int32_t from = c.start; from < c.count; from += kBlock) {
    const std::int32_t end = std::min(from + kBlock, c.count);
    bool done = false;
    bool present = false;  // no value of the node or the recursion over it is missing
    // Once every recursion is seeded, a block runs without a test per bar as if its inputs were all
    // plain. Where an input is not plain, an average came out exactly as the missing value, or the
    // node's value is not finite (a product or a difference may overflow), the block then runs
    // again bar by bar from where it began. Small inputs and averages rule all that out at once:
    // the averages stay below the larger of the inputs and where they began, and so do their sums
    // and differences, far below the missing value; else the values are tested after the block.
    // Small inputs and averages (below) are tested first, in a pass of their own that also brings
    // in the lines of the later statement's values: the loop of the recursions then runs without a
    // test or a record per bar, as the plain block it is.
    const bool ready = kOp != 47 && !a.first && !c.first && (kOp == 0 || !b.first);
    if (ready && kOp != 42 && std::fabs(a.average) < kSmallAverage &&
        (kOp == 0 || std::fabs(b.average) < kSmallAverage) && std::fabs(c.average) < 2 * kSmallAverage &&
        SmallBlock(a.x, from, end, made) && (kOp == 0 || b.x == a.x || SmallBlock(b.x, from, end, nullptr))) {
      double left = a.average;
      double right = b.average;
      double later = c.average;
      for (std::int32_t i = from; i < end; ++i) {
        left = a.x[i].GetValue() * a.gain + left * a.keep;
        double value = left;
        if constexpr (kOp != 0) {
          right = b.x[i].GetValue() * b.gain + right * b.keep;
          value = Arithmetic<kOp>(left, right);
        }
        node[i].SetValue(value);
        later = value * c.gain + later * c.keep;
        after[i].SetValue(later);
      }
      a.average = left;
      if constexpr (kOp != 0) b.average = right;
      c.average = later;
      done = true;
      present = true;
    } else if (ready) {
      double lefts[kBlock];
      double rights[kBlock];
      double left = a.average;
      double right = b.average;
      double later = c.average;
      // The size test of the inputs rides along: the loop waits for its steps anyway.
      std::uint64_t large = 0;
      for (std::int32_t i = from; i < end; ++i) {
        const double x = a.x[i].GetValue();
        large |= kNotSmall(x);
        left = x * a.gain + left * a.keep;
        lefts[i - from] = left;
        double value = left;
        if constexpr (kOp != 0) {
          const double y = b.x[i].GetValue();
          large |= kNotSmall(y);
          right = y * b.gain + right * b.keep;
          rights[i - from] = right;
          value = Arithmetic<kOp>(left, right);
        }
        node[i].SetValue(value);
        later = value * c.gain + later * c.keep;
        after[i].SetValue(later);
        // The lines the later statement's values go to come in while the recursions wait.
        if (made != nullptr && i % 8 == 0) __builtin_prefetch(made + i, 1);
      }
      const bool small = kOp != 42 && (large >> 63) == 0 && std::fabs(a.average) < kSmallAverage &&
                         (kOp == 0 || std::fabs(b.average) < kSmallAverage) && std::fabs(c.average) < 2 * kSmallAverage;
      std::uint64_t odd = 0;
      for (std::int32_t k = 0; k < (small ? 0 : end - from); ++k) {
        odd |= valuebits::NotPlain(a.x[from + k].GetValue()) | valuebits::Missing(lefts[k]) |
               valuebits::NotPlain(node[from + k].GetValue());
        if constexpr (kOp != 0) odd |= valuebits::Missing(rights[k]);
      }
      if (!small && kOp != 0 && b.x != a.x && (odd >> 63) == 0 && !AllPlain(b.x, from, end)) odd = ~std::uint64_t{0};
      if ((odd >> 63) == 0) [[likely]] {
        a.average = left;
        if constexpr (kOp != 0) b.average = right;
        c.average = later;
        done = true;
        present = small;
      }
    }
    for (std::int32_t i = from; i < end && !done; ++i) {
      const double left = a.Take(a.x[i].GetValue());
      double value = left;
      if constexpr (kOp != 0) value = NodeBar<kOp>(left, b.Take(b.x[i].GetValue()));
      node[i].SetValue(value);
      after[i].SetValue(c.Take(value));
    }
    // The later statement of arithmetic over the node's values and the recursion's, while both are
    // in the caches.
    if (plan != nullptr) {
      const FormulaValue* inputs[2] = {node, after};
      plan->Evaluate(inputs, from, end, made, present);
    }
  }
  first = a;
  if constexpr (kOp != 0) second = b;
  chained = c;
}

// The settings of an EMA or SMA call with fixed periods, as its body would make them (without the
// bars it walks); false for any other call.
bool ChainedSettings(CExpression* formula, const ExprNode* call, RecursionSettings& settings);

// Runs the node's two operand recursions (b null: the one recursion that is the whole node) and,
// when a later statement calls EMA or SMA over the variable the node makes, that recursion too,
// keeping its values for the statement (ChainedRecursion.h); the node's values go into the node's
// record, stamped as the values the later recursion read. False when there is no such statement
// (nothing ran).
bool RunChained(RecursionLane& a, RecursionLane* b, const PairedNode& node) {
  if (node.node == nullptr || node.record == nullptr || a.out == nullptr || a.count <= 0) return false;
  const std::uint8_t op = b != nullptr ? node.node->op : 0;
  if (b != nullptr) {
    if (op != 43 && op != 45 && op != 42 && op != 47) return false;
    // The node's record gets its values here only when the node lets it.
    if (node.written == nullptr || b->out == nullptr || b->count != a.count) return false;
  }
  CExpression* formula = nullptr;
  const ExprNode* call = nullptr;
  if (!FindChainedCall(node, formula, call)) return false;
  RecursionSettings settings;
  if (!ChainedSettings(formula, call, settings)) return false;
  // The later statement's record asks for the bars the node's record asks for.
  settings.start = SeriesSkipCount(node.record, 0);
  settings.count = a.count;
  if (settings.start < 0 || settings.start >= settings.count || a.start != settings.start) return false;
  if (b != nullptr && b->start != settings.start) return false;
  FormulaValue* values = a.out;
  if (b != nullptr) {
    // The node's own values, written whole below.
    node.record->AllocateForWrite(a.count, false);
    values = node.record->values;
    if (values == nullptr) return false;
  }
  ChainedSlot& slot = OpenChainedSlot(&GetCallHolder(call)->GetArgs(), settings.count);
  if (slot.output.values == nullptr) {
    if (b != nullptr) node.record->Release();
    return false;
  }
  FillValues(slot.output.values, settings.start, InvalidValue);
  if (b != nullptr) FillValues(values, settings.start, InvalidValue);
  // A statement of arithmetic over the two variables gets its values in the loop too.
  AheadStatement statement;
  AheadValues* ahead = nullptr;
  if (FindAheadStatement(node, formula, statement)) {
    ahead = &OpenAheadValues(statement.root, settings.count);
    if (ahead->output.values == nullptr) {
      ahead = nullptr;
    } else {
      FillValues(ahead->output.values, settings.start, InvalidValue);
    }
  }
  const ArithmeticPlan* plan = ahead != nullptr ? &statement.plan : nullptr;
  FormulaValue* made = ahead != nullptr ? ahead->output.values : nullptr;
  RecursionLane c;
  c.x = values;
  c.start = settings.start;
  c.count = settings.count;
  c.writeSeed = settings.writeSeed;
  c.out = slot.output.values;
  c.SetFactors(settings);
  switch (op) {
    case 0: RunChainedLanes<0>(a, a, c, values, plan, made); break;
    case 43: RunChainedLanes<43>(a, *b, c, values, plan, made); break;
    case 45: RunChainedLanes<45>(a, *b, c, values, plan, made); break;
    case 42: RunChainedLanes<42>(a, *b, c, values, plan, made); break;
    default: RunChainedLanes<47>(a, *b, c, values, plan, made); break;
  }
  slot.settings = settings;
  slot.none = c.first;
  slot.last = c.average;
  slot.stamp = NextChainStamp();
  slot.made = NextChainStamp();
  node.record->stamp = slot.stamp;
  slot.ready = true;
  if (ahead != nullptr) {
    ahead->first = settings.start;
    for (const auto& [leaf, input] : statement.series) {
      ahead->series.emplace_back(leaf, input == 0 ? slot.stamp : slot.made);
    }
    ahead->numbers = statement.numbers;
    ahead->ready = true;
  }
  if (node.written != nullptr && b != nullptr) *node.written = true;
  return true;
}

// The recursion of one body, holding the data it reads (handed over by the body), the record it
// writes into, and the record's scalar, which gets the last average.
class RecursionLoop : public PairedLoop {
 public:
  RecursionLoop(const RecursionLane& lane, SeriesBuffer* target, const CZQDataSource* source)
      : m_lane(lane), m_target(target), m_source(source) {}
  SeriesBuffer& Input() { return m_input; }
  bool Keep() override {
    // A field of the calculation's own source stays as it is while the calculation runs; other
    // data lent by its owner (a variable's stored series) is copied, so that it is read as it is
    // now, whatever happens to it before the loop runs.
    if (m_input.TestFlags(SeriesFlagBorrowed) == 0) return true;
    if (m_source != nullptr && m_source->IsOwnSeries(m_input.values)) return true;
    SeriesBuffer copy;
    copy.CopyValuesFrom(&m_input);
    if (copy.values == nullptr || copy.count != m_input.count) return false;
    m_input.TakeValuesOf(copy);
    m_lane.x = m_input.values;
    return true;
  }
  void Run() override {
    RunLane(m_lane);
    Finish();
  }
  // Runs the loop with a later statement's recursion over node, the recursion's own call being
  // the whole definition of a variable; false (nothing ran) when there is none.
  bool RunAsNode(const PairedNode& node) {
    if (!RunChained(m_lane, nullptr, node)) return false;
    Finish();
    return true;
  }
  bool RunWith(PairedLoop& later, const PairedNode& node) override {
    auto* other = dynamic_cast<RecursionLoop*>(&later);
    if (other == nullptr) return false;
    if (!RunChained(m_lane, &other->m_lane, node)) RunLanes(m_lane, other->m_lane);
    Finish();
    other->Finish();
    return true;
  }

 private:
  void Finish() {
    if (!m_lane.first) m_target->scalar.SetValue(m_lane.average);
    m_input.Release();
  }

  RecursionLane m_lane;
  SeriesBuffer* m_target;
  const CZQDataSource* m_source;
  SeriesBuffer m_input;
};

// Runs the recursion of a body over its data (argument 0) into its target, now or, for an
// operand of an arithmetic node, together with the other operand's (OperandPairing.h).
void RunRecursion(BuiltinCall& call, const RecursionLane& lane) {
  auto loop = std::make_unique<RecursionLoop>(lane, call.Target(), call.Source());
  // The data must outlive the body when the loop runs later.
  call.HandSeriesTo(0, loop->Input());
  RecursionLoop* own = loop.get();
  std::unique_ptr<PairedLoop> offered = std::move(loop);
  if (OfferPairedLoop(call.Target(), offered)) return;
  // A call that is the whole definition of a variable is the node a later statement may read.
  CExpression* formula = call.Formula();
  ExprNode* root = formula != nullptr ? formula->GetRoot() : nullptr;
  FunctionCallHolder* holder = root != nullptr && root->op == 170 ? GetCallHolder(root) : nullptr;
  const bool whole = holder != nullptr && &holder->GetArgs() == call.Args();
  if (!whole || !own->RunAsNode(PairedNode{formula, root, call.Target(), nullptr})) offered->Run();
}

// The end of the EMA and SMA bodies: the recursion with the weight of the bar's value, the rest
// for the previous average and the length over the data (argument 0, evaluated) into the target.
FormulaValue* RecursionBody(FormulaValue* result, BuiltinCall& call, bool writeSeed, double weight, double rest,
                            double length) {
  const EvaluatedArg& data = call.Arg(0);
  if (data.Scalar() == InvalidValue || !data.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  const RecursionSettings settings{weight, rest, length, writeSeed, SeriesSkipCount(call.Target(), 0), count};
  // Made ahead in the loop of the variable this reads, when that is what it reads now.
  if (TakeChainedValues(call.Args(), settings, data.Stamp(), call.Target())) return Yield(result, SeriesResult);
  FormulaValue* out = PrepareTarget(call.Target(), count, settings.start);
  if (out == nullptr) return Yield(result, InvalidValue);
  RecursionLane lane;
  lane.x = data.Values();
  lane.start = settings.start;
  lane.count = count;
  lane.writeSeed = writeSeed;
  lane.out = out;
  lane.SetFactors(settings);
  RunRecursion(call, lane);
  return Yield(result, SeriesResult);
}

// The common start of EMA and WMA: the whole-number period, evaluated into the target itself, and
// then the data series. 0 when the body cannot run.
std::int32_t RecursionPeriod(BuiltinCall& call) {
  if (!call.Ready()) return 0;
  const std::int32_t period = TruncatePeriod(call.Formula()->Calculate(call.Node(1), call.Target()));
  if (period > 0) call.Evaluate(1);
  return period;
}

bool ChainedSettings(CExpression* formula, const ExprNode* call, RecursionSettings& settings) {
  FunctionCallHolder* holder = GetCallHolder(call);
  const CFunExpresion* entry = holder != nullptr ? holder->GetEntry() : nullptr;
  if (entry == nullptr) return false;
  const FormulaArgList& args = holder->GetArgs();
  const BuiltinBody body = entry->GetBody();
  double n = 0.0;
  if (body == &BuiltinEMA) {
    if (args.GetCount() < 2 || !FixedArgument(formula, args.GetAt(1), n)) return false;
    const std::int32_t period = TruncatePeriod(n);
    if (period <= 0) return false;
    const double whole = period;
    settings = RecursionSettings{2.0, whole - 1.0, whole + 1.0, true, 0, 0};
    return true;
  }
  double m = 0.0;
  if (body == &BuiltinSMA) {
    if (args.GetCount() < 3 || !FixedArgument(formula, args.GetAt(1), n) || !FixedArgument(formula, args.GetAt(2), m)) {
      return false;
    }
    const std::int32_t whole = TruncatePeriod(n);
    const std::int32_t weight = TruncatePeriod(m);
    if (whole <= 0 || weight <= 0 || whole < weight) return false;
    settings = RecursionSettings{static_cast<double>(weight), static_cast<double>(whole) - static_cast<double>(weight),
                                 static_cast<double>(whole), false, 0, 0};
    return true;
  }
  return false;
}

}  // namespace

FormulaValue* BuiltinMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                        std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const EvaluatedArg& data = call.Arg(0);
  const EvaluatedArg& period = call.Arg(1);
  const std::int32_t count = call.SeriesLength();

  if (data.IsSeries() && period.IsSeries()) {
    FormulaValue* out = call.Reset(count);
    if (out == nullptr) return Yield(result, InvalidValue);
    AverageByBarPeriod(data, period, count, target, out);
    return Yield(result, SeriesResult);
  }
  // One series: it is the data, the scalar the period, in whichever order they were written.
  const EvaluatedArg& series = data.IsSeries() ? data : period;
  const double whole = static_cast<double>(TruncatePeriod(period.Scalar()));
  double length = 1.0;
  if (whole != SeriesResult) {
    length = whole > 1.0 ? whole : 1.0;
  } else if (data.Scalar() == SeriesResult) {
    return call.Reset(count) != nullptr ? Yield(result, SeriesResult) : Yield(result, InvalidValue);
  } else {
    // The period came first: it is used as written, so a fractional period stays fractional.
    length = data.Scalar() > 1.0 ? data.Scalar() : 1.0;
  }
  if (!AverageByPeriod(series, length, count, target)) return Yield(result, InvalidValue);
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinDMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status, WindowPair());
  if (!call.Ready() || !call.AnySeries()) return Yield(result, InvalidValue);
  const EvaluatedArg& data = call.Arg(0);
  const EvaluatedArg& weight = call.Arg(1);
  const std::int32_t count = call.SeriesLength();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);

  const std::int32_t start = SeriesSkipCount(target, 0);
  bool first = true;
  double average = 0.0;
  if (data.IsSeries() && weight.IsSeries()) {
    for (std::int32_t i = start; i < count; ++i) {
      const double x = data.At(i);
      const double a = weight.At(i);
      if (!IsPresent(x) || !IsPresent(a)) continue;
      if (first) {
        average = x;
        first = false;
      }
      average = average * (1.0 - a) + x * a;
      out[i] = average;
      target->scalar.SetValue(average);
    }
    return Yield(result, SeriesResult);
  }
  const EvaluatedArg& series = data.IsSeries() ? data : weight;
  double w = 0.0;
  if (weight.Scalar() != SeriesResult) {
    w = weight.Scalar();
  } else if (data.Scalar() != SeriesResult) {
    w = data.Scalar();
  } else {
    return Yield(result, SeriesResult);
  }
  for (std::int32_t i = start; i < count; ++i) {
    const double x = series.At(i);
    if (!IsPresent(x)) continue;
    if (first) {
      average = x;
      first = false;
    }
    average = average * (1.0 - w) + x * w;
    out[i] = average;
    target->scalar.SetValue(average);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinEMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  BuiltinCall call(formula, args, target, status, {.nodes = 2, .bars = true});
  const std::int32_t period = RecursionPeriod(call);
  if (period <= 0) return Yield(result, InvalidValue);
  // (x + x + previous·(N - 1)) / (N + 1): x + x is x·2 exactly.
  const double n = period;
  return RecursionBody(result, call, true, 2.0, n - 1.0, n + 1.0);
}

FormulaValue* BuiltinWMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  BuiltinCall call(formula, args, target, status, {.nodes = 2, .bars = true});
  const std::int32_t period = RecursionPeriod(call);
  if (period <= 0) return Yield(result, InvalidValue);
  const EvaluatedArg& data = call.Arg(0);
  if (data.Scalar() == InvalidValue || !data.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);

  // Bars from the start on are read cleaned (each is cleaned when the walk reaches it, before any
  // later window reads it); earlier bars, which windows near the start still reach, as they are.
  const std::int32_t start = SeriesSkipCount(target, 0);
  const FormulaValue* x = data.Values();
  auto value = [&](std::int32_t j) {
    const double raw = x[j].GetValue();
    if (!IsPresent(raw)) return 0.0;
    return j >= start ? Cleaned(raw) : raw;
  };
  // Σ (N - (i - k)) x(k) = (N - i) Σ x(k) + Σ k x(k), and the weights alike.
  PrefixSum sums;
  PrefixSum indexed;
  PrefixSum indexes;
  PrefixCount present;
  sums.Build(count, value);
  indexed.Build(count, [&](std::int32_t j) { return static_cast<double>(j) * value(j); });
  indexes.Build(count, [&](std::int32_t j) { return IsPresent(x[j].GetValue()) ? static_cast<double>(j) : 0.0; });
  present.Build(count, [&](std::int32_t j) { return IsPresent(x[j].GetValue()); });
  const double n = period;
  for (std::int64_t i = start; i < count; ++i) {
    if (!IsPresent(x[i].GetValue())) continue;
    const std::int64_t first = std::max<std::int64_t>(i - period + 1, 0);
    const std::int32_t c = present.Window(first, i);
    const double lead = n - static_cast<double>(i);
    const double weights = lead * c + indexes.Window(first, i);
    if (weights == 0.0) continue;
    const double plain = sums.Window(first, i);
    // A window holding a non-finite value sums to it, whatever the (positive) weights.
    if (!std::isfinite(plain)) {
      out[i].SetValue(plain);
      continue;
    }
    out[i].SetValue((lead * plain + indexed.Window(first, i)) / weights);
  }
  return Yield(result, SeriesResult);
}

FormulaValue* BuiltinSMA(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  BuiltinCall call(formula, args, target, status, {.nodes = 3, .bars = true});
  if (!call.Ready()) return Yield(result, InvalidValue);
  // N and M are evaluated into the target itself, before the data.
  const std::int32_t n = TruncatePeriod(formula->Calculate(call.Node(1), target));
  const std::int32_t m = TruncatePeriod(formula->Calculate(call.Node(2), target));
  if (n <= 0 || m <= 0 || n < m) return Yield(result, InvalidValue);
  call.Evaluate(1);
  return RecursionBody(result, call, false, m, static_cast<double>(n) - static_cast<double>(m), n);
}

}  // namespace formula
