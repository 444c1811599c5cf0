#pragma once
// Sums and counts of a per-bar quantity over any window of bars, each in constant time after one
// pass over the series, so that a window function costs the same whatever its period.
//
// PrefixSum keeps its prefixes as an unevaluated pair of doubles (a rounded sum and its rounding
// error), so the difference of two prefixes is as precise as a direct sum of the window however
// long the series is. Non-finite terms are counted apart: a direct sum that meets one is NaN or
// an infinity whatever else it holds, and a window without one must not feel it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/ValueBits.h"

namespace formula {

class PrefixSum {
 public:
  // term(j) gives the quantity of bar j (0 for a bar that adds nothing), j = 0 ... count - 1.
  template <class Term>
  void Build(std::int32_t count, Term term);
  // The sum over bars first ... last; 0 for an empty window. Bars must lie within the series.
  double Window(std::int64_t first, std::int64_t last) const;

 private:
  void CountNonFinite(std::size_t at, double term);

  std::vector<double> m_high;
  std::vector<double> m_low;
  // Prefix counts of NaN, +infinity and -infinity terms; empty while the series has none.
  std::vector<std::int32_t> m_nan;
  std::vector<std::int32_t> m_posInf;
  std::vector<std::int32_t> m_negInf;
};

// A running sum over a window whose two ends only move forward: terms enter and leave one by one.
// The sum is kept as a rounded value and its rounding error, so a large term that has left takes
// its rounding with it; non-finite terms are counted apart, as in PrefixSum.
// The sum of a window that holds non-finite terms: NaN, or the one infinity it holds.
double NonFiniteSum(std::int32_t nan, std::int32_t posInf, std::int32_t negInf);

class SlidingSum {
 public:
  void Add(double term) { Change(term, 1); }
  void Remove(double term) { Change(term, -1); }
  // Taken apart into numbers (nothing that holds the object's address), so that a loop can keep
  // the sum in registers.
  double Value() const { return m_nonFinite == 0 ? m_high + m_low : NonFiniteSum(m_nan, m_posInf, m_negInf); }

 private:
  void Change(double term, std::int32_t step) {
    if (std::isfinite(term)) [[likely]] {
      const double t = step > 0 ? term : -term;
      const double sum = m_high + t;
      const double back = sum - m_high;
      m_low += (m_high - (sum - back)) + (t - back);
      m_high = sum;
      return;
    }
    m_nonFinite += step;
    if (std::isnan(term)) {
      m_nan += step;
    } else if (term > 0) {
      m_posInf += step;
    } else {
      m_negInf += step;
    }
  }

  double m_high = 0.0;
  double m_low = 0.0;
  std::int32_t m_nonFinite = 0;
  std::int32_t m_nan = 0;
  std::int32_t m_posInf = 0;
  std::int32_t m_negInf = 0;
};

// Whether every value of bars first ... end - 1 is present and finite (true for no bars): a window
// that takes in and lets go of only such bars needs no test per bar. One pass without branches.
inline bool AllPlain(const FormulaValue* values, std::int64_t first, std::int64_t end) {
  return valuebits::NoneOdd(values, first, end, valuebits::kNotPlain);
}

// The bars a sliding window has met that fail a test (odd(value) has its top bit set), as far as
// a window needs to know them: whether its oldest bars are past the last such bar. Each bar is
// tested once, when it enters; a window then lets go of bars without testing them again.
template <class Odd>
class OddBars {
 public:
  explicit OddBars(Odd odd) : m_odd(odd) {}
  // Tests bars first ... end - 1; true when they all pass.
  bool Enter(const FormulaValue* values, std::int64_t first, std::int64_t end) {
    const std::int64_t odd = valuebits::OddEnd(values, first, end, m_odd);
    if (odd == first) return true;
    m_end = std::max(m_end, odd);
    return false;
  }
  // Whether every bar from bar on that has entered passed the test.
  bool NoneFrom(std::int64_t bar) const { return m_end <= bar; }

 private:
  Odd m_odd;
  std::int64_t m_end = 0;  // one past the last bar that failed
};

// Windows slide block by block: a block whose bars are all plain runs without tests, and the
// running sums are added up afresh from the window every kResumBars bars at least (every window
// length, when longer), so that their rounding never gathers over more bars than that. Windows
// longer than kPlainWindowLongest keep compensated sums (SlidingSum) instead.
inline constexpr std::int64_t kWindowBlock = 64;
inline constexpr std::int64_t kResumBars = 64;
inline constexpr std::int64_t kPlainWindowLongest = 8192;

// Counts of the bars that meet a condition, over any window.
class PrefixCount {
 public:
  template <class Predicate>
  void Build(std::int32_t count, Predicate predicate) {
    m_prefix.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::int32_t j = 0; j < count; ++j) m_prefix[j + 1] = m_prefix[j] + (predicate(j) ? 1 : 0);
  }
  std::int32_t Window(std::int64_t first, std::int64_t last) const {
    return first > last ? 0 : m_prefix[last + 1] - m_prefix[first];
  }
  std::int32_t Total() const { return m_prefix.empty() ? 0 : m_prefix.back(); }

 private:
  std::vector<std::int32_t> m_prefix;
};

template <class Term>
void PrefixSum::Build(std::int32_t count, Term term) {
  const std::size_t size = static_cast<std::size_t>(count > 0 ? count : 0) + 1;
  m_high.assign(size, 0.0);
  m_low.assign(size, 0.0);
  m_nan.clear();
  m_posInf.clear();
  m_negInf.clear();
  double high = 0.0;
  double low = 0.0;
  for (std::int32_t j = 0; j < count; ++j) {
    const double t = term(j);
    const std::size_t at = static_cast<std::size_t>(j) + 1;
    if (std::isfinite(t)) {
      // Two-sum: sum is the rounded total, error what the rounding lost.
      const double sum = high + t;
      const double back = sum - high;
      const double error = (high - (sum - back)) + (t - back);
      high = sum;
      low += error;
    }
    m_high[at] = high;
    m_low[at] = low;
    if (!m_nan.empty() || !std::isfinite(t)) CountNonFinite(at, t);
  }
}

}  // namespace formula
