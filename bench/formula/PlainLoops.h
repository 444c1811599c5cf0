#pragma once
// The arithmetic of the window built-ins written as plain loops over std::vector<double>: missing
// values skipped, running sums kept with their rounding error, non-finite values counted apart,
// a monotonic queue for the extremes. The benchmarks set the built-ins beside these loops, so a
// ratio shows what the calling convention and the value arrays cost, not the arithmetic. Each loop
// writes into a vector its caller keeps, so the loops run at memory speed, without fresh memory.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plainloops {

inline constexpr double kMissing = 2147483647.0;

// A sum with its rounding error and a count of non-finite terms.
struct CarefulSum {
  double high = 0, low = 0;
  int nonFinite = 0;
  void Change(double t) {
    if (!std::isfinite(t)) {
      nonFinite += t > 0 ? 1 : -1;
      return;
    }
    const double sum = high + t;
    const double back = sum - high;
    low += (high - (sum - back)) + (t - back);
    high = sum;
  }
  double Value() const { return nonFinite == 0 ? high + low : NAN; }
};

inline void SameMA(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.assign(x.size(), kMissing);
  CarefulSum sum;
  int present = 0;
  const auto count = static_cast<std::int64_t>(x.size());
  for (std::int64_t i = 0; i < count; ++i) {
    if (x[i] != kMissing) sum.Change(x[i]), ++present;
    if (i - n >= 0 && x[i - n] != kMissing) sum.Change(-x[i - n]), --present;
    if (present > 0) out[i] = sum.Value() / present;
  }
}

inline void SameRecursion(const std::vector<double>& x, double n, double m, std::vector<double>& out) {
  out.assign(x.size(), kMissing);
  bool first = true;
  double y = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    double v = x[i];
    if (v == kMissing) continue;
    if (!std::isfinite(v) && std::signbit(v)) v = 0;
    y = first ? v : (v * m + y * (n - m)) / n;
    first = false;
    out[i] = y;
  }
}

inline void SameSTD(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.assign(x.size(), kMissing);
  double sample[63];
  for (int k = 0; k < 63; ++k) sample[k] = x[k * x.size() / 63];
  std::nth_element(sample, sample + 31, sample + 63);
  const double origin = sample[31];
  CarefulSum sum, squares;
  int present = 0;
  const double divisor = static_cast<double>(n) * (n - 1);
  const auto count = static_cast<std::int64_t>(x.size());
  for (std::int64_t i = 0; i < count; ++i) {
    if (x[i] != kMissing) {
      const double y = x[i] - origin;
      sum.Change(y), squares.Change(y * y), ++present;
    }
    if (i - n >= 0 && x[i - n] != kMissing) {
      const double y = x[i - n] - origin;
      sum.Change(-y), squares.Change(-(y * y)), --present;
    }
    if (present == 0 || i == 0) continue;
    const double c = present, sy = sum.Value(), syy = squares.Value();
    const double spread = n * syy - sy * sy + (n - c) * origin * (2 * sy + c * origin);
    out[i] = std::sqrt((spread < 0 ? 0 : spread) / divisor);
  }
}

inline void SameExtreme(const std::vector<double>& x, int n, bool greatest, std::vector<double>& out) {
  out.assign(x.size(), kMissing);
  thread_local std::vector<std::int64_t> queue;
  queue.resize(x.size());
  std::size_t head = 0, tail = 0;
  const auto count = static_cast<std::int64_t>(x.size());
  for (std::int64_t i = 0; i < count; ++i) {
    const double v = x[i];
    if (v != kMissing && !std::isnan(v)) {
      while (tail > head && (greatest ? v > x[queue[tail - 1]] : v < x[queue[tail - 1]])) --tail;
      queue[tail++] = i;
    }
    while (head < tail && queue[head] <= i - n) ++head;
    if (head < tail) out[i] = x[queue[head]];
  }
}

// The extremes as the common C libraries of indicators make them, for the "peer" column: the bar of
// the extreme is kept and the window searched again only once that bar has left it; a new value
// equal to the extreme takes its place. No missing values; every window from the first bar on.
// kBars: the bars since the extreme instead of its value.
template <bool kGreatest, bool kBars = false>
void PeerExtreme(const std::vector<double>& x, int n, std::vector<double>& out) {
  out.resize(x.size());
  const auto count = static_cast<std::int64_t>(x.size());
  std::int64_t best = -1;
  double extreme = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t first = i - n + 1 > 0 ? i - n + 1 : 0;
    const double v = x[i];
    if (best < first) {
      best = first;
      extreme = x[first];
      for (std::int64_t j = first + 1; j <= i; ++j) {
        if (kGreatest ? x[j] > extreme : x[j] < extreme) best = j, extreme = x[j];
      }
    } else if (kGreatest ? v >= extreme : v <= extreme) {
      best = i;
      extreme = v;
    }
    out[i] = kBars ? static_cast<double>(i - best) : extreme;
  }
}

}  // namespace plainloops
