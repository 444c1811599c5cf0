#include "formula/builtins/statistics/DispersionBodies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ValueBits.h"
#include "formula/builtins/BuiltinCall.h"
#include "formula/builtins/statistics/RankedValues.h"
#include "formula/builtins/reference/WindowSums.h"

namespace formula {
namespace {

enum class Statistic { kAveDev, kDevSq, kStd, kStdP, kVar, kVarP };

// The value the sums are taken relative to: the median of up to 63 finite present values spread
// over the series (0 without one), so that ordinary values keep their precision and a few
// outliers move nothing.
double TypicalValue(const FormulaValue* values, std::int32_t count) {
  constexpr std::int64_t kSamples = 63;
  std::vector<double> sample;
  sample.reserve(kSamples);
  for (std::int64_t k = 0; k < kSamples && count > 0; ++k) {
    const double v = values[k * count / kSamples].GetValue();
    if (IsPresent(v) && std::isfinite(v)) sample.push_back(v);
  }
  for (std::int32_t j = 0; sample.empty() && j < count; ++j) {
    const double v = values[j].GetValue();
    if (IsPresent(v) && std::isfinite(v)) sample.push_back(v);
  }
  if (sample.empty()) return 0.0;
  const auto middle = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
  std::nth_element(sample.begin(), middle, sample.end());
  return *middle;
}

// The sums of a window whose ends only move forward, taken relative to the series' typical value
// so that the differences of large, close values keep their precision.
class SpreadWindow {
 public:
  SpreadWindow(const FormulaValue* values, std::int32_t count)
      : m_values(values), m_origin(TypicalValue(values, count)) {}

  // Moves the window to bars first ... last; neither end may move back.
  void MoveTo(std::int64_t first, std::int64_t last) {
    while (m_last < last) Change(++m_last, 1);
    while (m_first < first) Change(m_first++, -1);
  }
  // MoveTo(last - n + 1, last) from the window that ends at last - 1 and spans n bars (fewer at
  // bar 0): the bar last enters, the bar last - n leaves.
  void Slide(std::int64_t last, std::int64_t n) {
    Change(++m_last, 1);
    if (last - n >= m_first) Change(m_first++, -1);
  }
  std::int32_t Present() const { return m_present; }

  // N·Σx² - (Σx)² over the window, never negative.
  double Spread(double n) const {
    const double c = m_present;
    const double sy = m_sums.Value();
    const double syy = m_squares.Value();
    // The shift cancels exactly for a window without gaps; with fewer present values than N the
    // last term restores what it moved.
    const double spread = n * syy - sy * sy + (n - c) * m_origin * (2.0 * sy + c * m_origin);
    return spread < 0.0 ? 0.0 : spread;
  }
  // Σ(x - m)² with m = Σx / N over the window, never negative.
  double SquaredDeviations(double n) const {
    const double c = m_present;
    const double sy = m_sums.Value();
    const double syy = m_squares.Value();
    const double mean = (sy + c * m_origin) / n - m_origin;
    const double sum = syy - 2.0 * mean * sy + c * mean * mean;
    return sum < 0.0 ? 0.0 : sum;
  }

 private:
  void Change(std::int64_t bar, int step) {
    const double v = m_values[bar].GetValue();
    if (!IsPresent(v)) return;
    const double y = v - m_origin;
    if (step > 0) {
      m_sums.Add(y);
      m_squares.Add(y * y);
    } else {
      m_sums.Remove(y);
      m_squares.Remove(y * y);
    }
    m_present += step;
  }

  const FormulaValue* m_values;
  double m_origin;
  std::int64_t m_first = 0;
  std::int64_t m_last = -1;
  std::int32_t m_present = 0;
  SlidingSum m_sums;
  SlidingSum m_squares;
};

// STD with compensated sums relative to the series' typical value, for windows too long to add up
// afresh: a warm-up over the bars before the first full window (bar 0 excluded), then full windows
// from the first present value on. Writes only the bars that get a value.
void ComputeStdCarefully(const FormulaValue* x, std::int32_t count, std::int64_t n, FormulaValue* out) {
  const double divisor = static_cast<double>(n) * static_cast<double>(n - 1);
  SpreadWindow window(x, count);
  const std::int64_t leading = CountLeadingInvalid(x, count);
  auto write = [&](std::int64_t i) {
    window.MoveTo(std::max<std::int64_t>(i - n + 1, 0), i);
    if (window.Present() > 0) out[i].SetValue(std::sqrt(window.Spread(static_cast<double>(n)) / divisor));
  };
  for (std::int64_t v = leading; v < n - 1 && v < count; ++v) {
    if (v != 0) write(v);
  }
  for (std::int64_t i = leading + n - 1; i < count; ++i) write(i);
}

// A present value small enough that the square of its difference to another such value is finite,
// and so are sums of thousands of them; tested on the bits (valuebits), so that loops of the test
// run on several values at once. kNotModest: top bit set for a value that is not modest;
// kHuge: top bit set for a present value that is not modest.
inline constexpr std::uint64_t kModestLimitBits = std::bit_cast<std::uint64_t>(1e100);
inline constexpr auto kNotModest = [](double v) {
  return valuebits::Missing(v) | valuebits::NotBelow(v, kModestLimitBits);
};
inline constexpr auto kHuge = [](double v) {
  return ~valuebits::Missing(v) & valuebits::NotBelow(v, kModestLimitBits);
};
inline bool IsModest(double v) { return (kNotModest(v) >> 63) == 0; }

// Whether no value of bars first ... last is too large to be modest (missing values are none).
inline bool NoneHuge(const FormulaValue* values, std::int64_t first, std::int64_t last) {
  return valuebits::NoneOdd(values, first, last + 1, kHuge);
}

// The sums of STD's window relative to an origin taken from the window whenever they are added up
// afresh: the values of a window lie close to each other, so their differences keep their precision
// (and a window of equal values has a spread of exactly 0). Terms that are not finite (a value that
// is not, or a square that overflows) are counted apart, as SlidingSum does.
struct LocalSpread {
  double origin = 0.0;
  double sy = 0.0;   // Σ(x - origin) over the finite terms
  double syy = 0.0;  // Σ(x - origin)² over the finite terms
  std::int32_t present = 0;
  std::int32_t odd = 0;  // the five counts below together, tested once per block
  std::int32_t nan = 0;  // terms x - origin that are NaN, +infinity, -infinity
  std::int32_t posInf = 0;
  std::int32_t negInf = 0;
  std::int32_t squareNan = 0;  // squares that are NaN or +infinity
  std::int32_t squareInf = 0;
  // Finite terms whose squares are not: their sum apart, so that none of their digits stays in Σy
  // once they leave.
  double hugeSum = 0.0;
  std::int32_t huge = 0;

  void Change(double v, std::int32_t step) {
    if (!IsPresent(v)) return;
    present += step;
    const double y = v - origin;
    const double yy = y * y;
    if (yy - yy == 0.0) [[likely]] {
      if (step > 0) {
        sy += y;
        syy += yy;
      } else {
        sy -= y;
        syy -= yy;
      }
      return;
    }
    const bool finiteTerm = y - y == 0.0;
    if (finiteTerm) {
      huge += step;
      hugeSum = huge == 0 ? 0.0 : hugeSum + (step > 0 ? y : -y);
    } else if (std::isnan(y)) {
      nan += step;
    } else if (y > 0.0) {
      posInf += step;
    } else {
      negInf += step;
    }
    (std::isnan(yy) ? squareNan : squareInf) += step;
    odd += finiteTerm ? step : 2 * step;  // the square, and the term when it is not finite
  }
  bool Finite() const { return odd == 0; }
  // The sums added up afresh over bars first ... last, whose values are all modest or missing (all
  // modest when modest is set), the origin moved to the mean of the present ones. Loops without
  // branches, over two partial sums each.
  void Resum(const FormulaValue* x, std::int64_t first, std::int64_t last, bool modest) {
    if (modest) {
      ResumOf(x, first, last, [](double) { return ~std::uint64_t{0}; });
    } else {
      ResumOf(x, first, last, [](double v) { return ~valuebits::Mask(kNotModest(v)); });
    }
  }
  // keep(v): all ones for a value the sums take, 0 for one they leave out.
  template <class Keep>
  void ResumOf(const FormulaValue* x, std::int64_t first, std::int64_t last, Keep keep) {
    Centre(x, first, last, keep);
    const double o = origin;
    double sums[2] = {0.0, 0.0};
    double squares[2] = {0.0, 0.0};
    std::int64_t j = first;
    for (; j + 1 <= last; j += 2) {
      for (int k = 0; k < 2; ++k) {
        const double v = x[j + k].GetValue();
        const double y = valuebits::Select(keep(v), v - o, 0.0);
        sums[k] += y;
        squares[k] += y * y;
      }
    }
    for (; j <= last; ++j) {
      const double v = x[j].GetValue();
      const double y = valuebits::Select(keep(v), v - o, 0.0);
      sums[0] += y;
      squares[0] += y * y;
    }
    sy = sums[0] + sums[1];
    syy = squares[0] + squares[1];
  }
  template <class Keep>
  void Centre(const FormulaValue* x, std::int64_t first, std::int64_t last, Keep keep) {
    double totals[2] = {0.0, 0.0};
    std::int64_t takens[2] = {0, 0};
    std::int64_t j = first;
    for (; j + 1 <= last; j += 2) {
      for (int k = 0; k < 2; ++k) {
        const double v = x[j + k].GetValue();
        const std::uint64_t mask = keep(v);
        totals[k] += valuebits::Select(mask, v, 0.0);
        takens[k] += static_cast<std::int64_t>(mask & 1);
      }
    }
    for (; j <= last; ++j) {
      const double v = x[j].GetValue();
      const std::uint64_t mask = keep(v);
      totals[0] += valuebits::Select(mask, v, 0.0);
      takens[0] += static_cast<std::int64_t>(mask & 1);
    }
    const std::int64_t taken = takens[0] + takens[1];
    if (taken > 0) origin = (totals[0] + totals[1]) / static_cast<double>(taken);
  }
  // Σy and Σy² with the non-finite terms in (NaN or the one infinity they make).
  double Sums() const {
    if (nan != 0 || posInf != 0 || negInf != 0) return NonFiniteSum(nan, posInf, negInf);
    return huge == 0 ? sy : sy + hugeSum;
  }
  double Squares() const { return squareNan == 0 && squareInf == 0 ? syy : NonFiniteSum(squareNan, squareInf, 0); }
};

// N·Σx² - (Σx)² of c values x = y + origin from Σy and Σy², never negative (NaN stays NaN). The
// shift cancels exactly for a window without gaps; with fewer present values than N the last term
// restores what it moved.
inline double SpreadOf(double n, double sums, double squares, double c, double origin) {
  const double spread = n * squares - sums * sums + (n - c) * origin * (2.0 * sums + c * origin);
  return spread < 0.0 ? 0.0 : spread;
}

// Σ(x - m)² with m = Σx / N, never negative.
inline double SquaredDeviationsOf(double n, double sums, double squares, double c, double origin) {
  const double mean = (sums + c * origin) / n - origin;
  const double sum = squares - 2.0 * mean * sums + c * mean * mean;
  return sum < 0.0 ? 0.0 : sum;
}

// A window whose squares about the origin exceed its spread this many times has moved away from
// the origin: what rounding its sums gathered weighs that much more in its spread.
inline constexpr double kFarFromOrigin = 64.0;
// Windows up to this long are added up afresh at every bar: sliding sums would carry more rounding
// than the few values hold.
inline constexpr std::int64_t kDirectWindowLongest = 12;

// A statistic of the family over windows of n bars: from a window's sums (relative to origin) and
// its c present values, or, for a window without gaps (c = n), from its spread alone, with the
// divisor taken once as a factor.
struct SpreadStatistic {
  double n = 1.0;
  double factor = 1.0;  // of the spread, for a window without gaps
  bool root = false;    // the square root of the scaled spread
  bool deviations = false;  // DEVSQ: Σ(x - m)², m = Σx / N

  double OfSpread(double spread) const {
    const double value = spread * factor;
    return root ? std::sqrt(value) : value;
  }
  double operator()(double sums, double squares, double c, double origin) const {
    if (deviations) return SquaredDeviationsOf(n, sums, squares, c, origin);
    return OfSpread(SpreadOf(n, sums, squares, c, origin));
  }
};

SpreadStatistic StatisticOf(Statistic statistic, std::int64_t period) {
  SpreadStatistic made;
  const double n = static_cast<double>(period);
  made.n = n;
  switch (statistic) {
    case Statistic::kStd: made.factor = 1.0 / (n * (n - 1.0)), made.root = true; break;
    case Statistic::kStdP: made.factor = 1.0 / (n * n), made.root = true; break;
    case Statistic::kVar: made.factor = 1.0 / (n * (n - 1.0)); break;
    case Statistic::kVarP: made.factor = 1.0 / (n * n); break;
    // Without gaps the mean is Σx / N, and Σ(x - m)² the spread over N.
    case Statistic::kDevSq: made.factor = 1.0 / n, made.deviations = true; break;
    case Statistic::kAveDev: break;
  }
  return made;
}

// The square roots of values first ... end - 1, in place; the values are not negative (nor NaN), so
// no root sets errno, and they are taken two at a time.
void TakeRoots(FormulaValue* values, std::int64_t first, std::int64_t end) {
  std::int64_t i = first;
#if defined(__SSE2__)
  for (; i + 2 <= end; i += 2) {
    double roots[2];
    _mm_storeu_pd(roots, _mm_sqrt_pd(_mm_set_pd(values[i + 1].GetValue(), values[i].GetValue())));
    values[i].SetValue(roots[0]);
    values[i + 1].SetValue(roots[1]);
  }
#endif
  for (; i < end; ++i) values[i].SetValue(std::sqrt(values[i].GetValue()));
}

// The slide of SlideSpread over bars first ... end - 1 (at most kWindowBlock bars) whose entering
// and leaving bars are all modest and whose window has no gaps: the sums change with no test per
// bar. Stops after the first bar whose window has moved far from the origin (its squares about it
// dwarf its spread), so that the sums can be added up afresh, and then returns true. next: the
// first bar on entry, the bar after the last one written on return. Three loops: the changes of the
// sums, the running sums (the one chain of additions), the statistics; the first and the last run
// on several bars at once.
template <bool kRoot>
bool SlideModest(const FormulaValue* x, std::int64_t& next, std::int64_t end, std::int64_t n,
                 const SpreadStatistic& statistic, LocalSpread& window, FormulaValue* out) {
  const double length = static_cast<double>(n);
  const double factor = statistic.factor;
  const double o = window.origin;
  const std::int64_t first = next;
  const std::int64_t size = end - first;
  if (size <= 0) return false;
  double sums[kWindowBlock];
  double squares[kWindowBlock];
  // x² - g² = (x - g)(x + g), relative to the origin.
  for (std::int64_t k = 0; k < size; ++k) {
    const double in = x[first + k].GetValue() - o;
    const double gone = x[first + k - n].GetValue() - o;
    const double change = in - gone;
    sums[k] = change;
    squares[k] = change * (in + gone);
  }
  double sy = window.sy;
  double syy = window.syy;
  for (std::int64_t k = 0; k < size; ++k) {
    sy += sums[k];
    syy += squares[k];
    sums[k] = sy;
    squares[k] = syy;
  }
  // Top bit of a word set where scaled > kFarFromOrigin·raw: the sign of their difference, which
  // no rounding turns (the sums of modest values are finite).
  auto farBits = [&](std::int64_t k) {
    const double scaled = length * squares[k];
    const double raw = scaled - sums[k] * sums[k];
    return valuebits::Bits(kFarFromOrigin * raw - scaled);
  };
  std::uint64_t far = 0;
  for (std::int64_t k = 0; k < size; ++k) {
    const double raw = length * squares[k] - sums[k] * sums[k];
    out[first + k].SetValue((raw < 0.0 ? 0.0 : raw) * factor);
    far |= farBits(k);
  }
  std::int64_t last = size - 1;
  if ((far >> 63) != 0) [[unlikely]] {
    last = 0;
    while ((farBits(last) >> 63) == 0) ++last;
  }
  if (kRoot) TakeRoots(out, first, first + last + 1);
  window.sy = sums[last];
  window.syy = squares[last];
  next = first + last + 1;
  return (far >> 63) != 0;
}

// The statistic of the windows of n bars ending at bars first ... end - 1 (at most kWindowBlock
// bars), each window full of modest values, added up afresh about its own last value (as a window
// of SlideSpread's short ones is): one loop over the bars for each place in the window, none of
// them a chain, so that each runs on several bars at once.
template <bool kRoot>
void SpreadOfFullWindows(const FormulaValue* x, std::int64_t first, std::int64_t end, std::int64_t n,
                         const SpreadStatistic& statistic, FormulaValue* out) {
  const std::int64_t size = end - first;
  double sums[kWindowBlock];
  double squares[kWindowBlock];
  // Four windows side by side, each adding up its oldest bar first (the last bar's own term is 0).
  auto add = [&](std::int64_t k, std::int64_t lanes) {
    double s[4] = {0.0, 0.0, 0.0, 0.0};
    double q[4] = {0.0, 0.0, 0.0, 0.0};
    double o[4];
    for (std::int64_t l = 0; l < 4; ++l) o[l] = x[first + k + std::min(l, lanes - 1)].GetValue();
    for (std::int64_t back = n - 1; back > 0; --back) {
      const FormulaValue* at = x + first + k - back;
      for (std::int64_t l = 0; l < 4; ++l) {
        const double y = at[std::min(l, lanes - 1)].GetValue() - o[l];
        s[l] += y;
        q[l] += y * y;
      }
    }
    for (std::int64_t l = 0; l < lanes; ++l) sums[k + l] = s[l], squares[k + l] = q[l];
  };
  std::int64_t four = 0;
  for (; four + 4 <= size; four += 4) add(four, 4);
  if (four < size) add(four, size - four);
  if (statistic.deviations) {
    for (std::int64_t k = 0; k < size; ++k) {
      out[first + k].SetValue(SquaredDeviationsOf(statistic.n, sums[k], squares[k], statistic.n,
                                                  x[first + k].GetValue()));
    }
    return;
  }
  const double length = statistic.n;
  for (std::int64_t k = 0; k < size; ++k) {
    const double raw = length * squares[k] - sums[k] * sums[k];
    out[first + k].SetValue((raw < 0.0 ? 0.0 : raw) * statistic.factor);
  }
  if (kRoot) TakeRoots(out, first, end);
}

// Windows of n bars ending at bars from ... count - 1 (fewer bars near bar 0), each slot written:
// the statistic where the window holds a present value, else InvalidValue. The window holds the
// bars before from on entry. Blocks whose entering and leaving bars are all modest update the sums
// with no test per bar; the sums are added up afresh from the window, around its mean, at least
// every max(n, block) bars, and at once when the window's values have moved far from the origin
// (their squares about it dwarf their spread), so that the rounding the sums gather stays small
// beside the spread.
[[gnu::noinline]] void SlideSpread(const FormulaValue* x, std::int64_t from, std::int32_t count, std::int64_t n,
                                   const SpreadStatistic& statistic, LocalSpread& window, FormulaValue* out) {
  if (n <= kDirectWindowLongest) {
    // So short a window is added up afresh at every bar, about one of its own values: blocks whose
    // windows are full of modest values all at once, other bars one by one.
    OddBars odd(kNotModest);
    odd.Enter(x, std::max<std::int64_t>(from - n + 1, 0), from);
    for (std::int64_t first = from; first < count; first += kWindowBlock) {
      const std::int64_t end = std::min<std::int64_t>(first + kWindowBlock, count);
      if (odd.Enter(x, first, end) && first - n + 1 >= 0 && odd.NoneFrom(first - n + 1)) {
        if (statistic.root) {
          SpreadOfFullWindows<true>(x, first, end, n, statistic, out);
        } else {
          SpreadOfFullWindows<false>(x, first, end, n, statistic, out);
        }
        continue;
      }
      for (std::int64_t i = first; i < end; ++i) {
        LocalSpread own;
        const std::int64_t oldest = std::max<std::int64_t>(i - n + 1, 0);
        for (std::int64_t j = i; j >= oldest; --j) {
          if (IsModest(x[j].GetValue())) {
            own.origin = x[j].GetValue();
            break;
          }
        }
        for (std::int64_t j = oldest; j <= i; ++j) own.Change(x[j].GetValue(), 1);
        out[i].SetValue(own.present > 0 ? statistic(own.Sums(), own.Squares(), own.present, own.origin)
                                        : InvalidValue);
      }
    }
    return;
  }
  // Short windows slide in short blocks: their spread is small beside how far the values wander.
  const std::int64_t block = std::clamp<std::int64_t>(n, 16, kWindowBlock);
  const std::int64_t every = std::max<std::int64_t>(n, block);
  std::int64_t summed = from;
  std::int64_t first = from;
  // Each bar is tested once, as it enters; the window's bars before from, before the slide.
  OddBars odd(kNotModest);
  odd.Enter(x, std::max<std::int64_t>(from - n, 0), from);
  while (first < count) {
    const std::int64_t end = std::min<std::int64_t>(first + block, count);
    const std::int64_t oldest = std::max<std::int64_t>(first - n, 0);
    if (first - summed >= every && window.Finite()) {
      const bool modest = odd.NoneFrom(oldest);
      if (modest || NoneHuge(x, oldest, first - 1)) {
        window.Resum(x, oldest, first - 1, modest);
        summed = first;
      }
    }
    const bool modest = odd.Enter(x, first, end);
    if (modest && first - n >= 0 && odd.NoneFrom(first - n) && window.Finite() && window.present == n &&
        IsModest(window.origin)) {
      // Each bar enters and one leaves, both present: the window stays without gaps.
      std::int64_t stop = first;
      const bool far = statistic.root ? SlideModest<true>(x, stop, end, n, statistic, window, out)
                                      : SlideModest<false>(x, stop, end, n, statistic, window, out);
      if (far) {
        window.Resum(x, stop - n, stop - 1, true);
        summed = stop;
      }
      first = stop;
      continue;
    }
    for (std::int64_t i = first; i < end; ++i) {
      window.Change(x[i].GetValue(), 1);
      if (i - n >= 0) window.Change(x[i - n].GetValue(), -1);
      out[i].SetValue(window.present > 0 ? statistic(window.Sums(), window.Squares(), window.present, window.origin)
                                         : InvalidValue);
    }
    first = end;
  }
}

// The window of bar i is bars max(0, i - n + 1) ... i for every bar from 0 on.
void ComputeSpreadStatistic(const FormulaValue* x, std::int32_t count, std::int64_t n,
                            const SpreadStatistic& statistic, FormulaValue* out) {
  LocalSpread window;
  for (std::int32_t j = 0; j < count; ++j) {
    if (IsModest(x[j].GetValue())) {
      window.origin = x[j].GetValue();
      break;
    }
  }
  SlideSpread(x, 0, count, n, statistic, window, out);
}

// STD: a warm-up over the bars before the first full window (bar 0 excluded), then full windows
// from the first present value on; every slot from the first full window on is written (the slots
// before it are the caller's).
void ComputeStd(const FormulaValue* x, std::int32_t count, std::int64_t n, FormulaValue* out) {
  const double divisor = static_cast<double>(n) * static_cast<double>(n - 1);
  const std::int64_t leading = CountLeadingInvalid(x, count);
  const std::int64_t full = std::min<std::int64_t>(leading + n - 1, count);
  if (divisor == 0.0 || n > kPlainWindowLongest) {
    FillValues(out + full, static_cast<std::int32_t>(count - full), InvalidValue);
    if (divisor != 0.0) ComputeStdCarefully(x, count, n, out);
    return;
  }
  const SpreadStatistic statistic = StatisticOf(Statistic::kStd, n);
  LocalSpread window;
  if (leading < count && IsModest(x[leading].GetValue())) window.origin = x[leading].GetValue();
  // Warm-up: the window grows from bar 0.
  std::int64_t entered = -1;
  for (std::int64_t v = leading; v < n - 1 && v < count; ++v) {
    while (entered < v) window.Change(x[++entered].GetValue(), 1);
    if (v != 0 && window.present > 0) {
      out[v].SetValue(statistic(window.Sums(), window.Squares(), window.present, window.origin));
    }
  }
  if (full >= count) return;
  // The first full window, then the slide.
  while (entered < full) window.Change(x[++entered].GetValue(), 1);
  const std::int64_t oldest = std::max<std::int64_t>(full - n + 1, 0);
  if (window.Finite() && NoneHuge(x, oldest, full)) window.Resum(x, oldest, full, false);
  out[full].SetValue(window.present > 0
                         ? statistic(window.Sums(), window.Squares(), window.present, window.origin)
                         : InvalidValue);
  SlideSpread(x, full + 1, count, n, statistic, window, out);
}

void ComputeAveDev(const FormulaValue* x, std::int32_t count, std::int64_t n, FormulaValue* out) {
  const double c0 = TypicalValue(x, count);
  std::vector<double> universe;
  for (std::int32_t j = 0; j < count; ++j) {
    const double v = x[j].GetValue();
    if (IsPresent(v) && std::isfinite(v)) universe.push_back(v - c0);
  }
  RankedValues window(std::move(universe), true);
  std::int32_t finite = 0;
  std::int32_t nonFinite = 0;
  auto change = [&](std::int64_t j, int step) {
    const double v = x[j].GetValue();
    if (!IsPresent(v)) return;
    if (!std::isfinite(v)) {
      nonFinite += step;
      return;
    }
    finite += step;
    if (step > 0) {
      window.Insert(v - c0);
    } else {
      window.Remove(v - c0);
    }
  };
  for (std::int64_t i = 0; i < count; ++i) {
    change(i, 1);
    if (i - n >= 0) change(i - n, -1);
    if (!IsPresent(x[i].GetValue())) continue;
    const double bars = static_cast<double>(std::min<std::int64_t>(i + 1, n));
    // A window of one bar has no deviation to average.
    if (bars <= 1.0) continue;
    if (nonFinite > 0) {
      out[i].SetValue(std::nan(""));
      continue;
    }
    const double sum = window.Total();
    const double mean = (sum + finite * c0) / bars - c0;
    const std::int32_t below = window.CountAtOrBelow(mean);
    const double sumBelow = window.SumAtOrBelow(mean);
    const double deviation = ((sum - sumBelow) - (finite - below) * mean) + (below * mean - sumBelow);
    out[i].SetValue(deviation / bars);
  }
}

// DEVSQ, STDP, VAR and VARP with compensated sums, for windows too long to add up afresh.
void ComputeCarefully(const FormulaValue* x, std::int32_t count, std::int64_t n, Statistic statistic,
                      FormulaValue* out) {
  const double length = static_cast<double>(n);
  SpreadWindow window(x, count);
  for (std::int64_t i = 0; i < count; ++i) {
    window.MoveTo(std::max<std::int64_t>(i - n + 1, 0), i);
    if (window.Present() <= 0) continue;
    switch (statistic) {
      case Statistic::kDevSq: out[i].SetValue(window.SquaredDeviations(length)); break;
      case Statistic::kStdP: out[i].SetValue(std::sqrt(window.Spread(length) / (length * length))); break;
      case Statistic::kVar: out[i].SetValue(window.Spread(length) / (length * (length - 1.0))); break;
      case Statistic::kVarP: out[i].SetValue(window.Spread(length) / (length * length)); break;
      case Statistic::kAveDev:
      case Statistic::kStd: break;
    }
  }
}

FormulaValue* RunStatistic(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status, Statistic statistic) {
  BuiltinCall call(formula, args, target, status, {.nodes = 2, .bars = true});
  if (!call.Ready()) return Yield(result, InvalidValue);
  // N is evaluated into the target itself, before the data.
  std::int64_t n = TruncatePeriod(formula->Calculate(call.Node(1), target));
  if (n <= 0) return Yield(result, InvalidValue);
  call.Evaluate(1);
  const EvaluatedArg& data = call.Arg(0);
  if (data.Scalar() == InvalidValue || !data.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  const FormulaValue* x = data.Values();
  if (statistic == Statistic::kStd) {
    // Every slot from the first full window on is written; the ones before are filled here.
    const std::int64_t full = CountLeadingInvalid(x, count) + n - 1;
    FormulaValue* out = PrepareTarget(target, count, static_cast<std::int32_t>(std::min<std::int64_t>(full, count)));
    if (out == nullptr) return Yield(result, InvalidValue);
    ComputeStd(x, count, n, out);
    return Yield(result, SeriesResult);
  }
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  if (statistic == Statistic::kAveDev) {
    ComputeAveDev(x, count, n, out);
    return Yield(result, SeriesResult);
  }
  if (statistic == Statistic::kVar && n == 1) n = 2;
  if (n > kPlainWindowLongest) {
    ComputeCarefully(x, count, n, statistic, out);
    return Yield(result, SeriesResult);
  }
  // A window with a present value gets its statistic, also when its values add up to 0.
  switch (statistic) {
    case Statistic::kDevSq:
    case Statistic::kStdP:
    case Statistic::kVar:
    case Statistic::kVarP: ComputeSpreadStatistic(x, count, n, StatisticOf(statistic, n), out); break;
    case Statistic::kAveDev:
    case Statistic::kStd: break;
  }
  return Yield(result, SeriesResult);
}

}  // namespace

FormulaValue* BuiltinAVEDEV(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                            std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kAveDev);
}

FormulaValue* BuiltinDEVSQ(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                           std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kDevSq);
}

FormulaValue* BuiltinSTD(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kStd);
}

FormulaValue* BuiltinSTDP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kStdP);
}

FormulaValue* BuiltinVAR(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kVar);
}

FormulaValue* BuiltinVARP(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                          std::int32_t* status) {
  return RunStatistic(result, formula, args, target, status, Statistic::kVarP);
}

}  // namespace formula
