// Each window function against a direct implementation of its definition, written here as a plain
// walk over every window (quadratic in the number of bars), on random series with gaps, partial
// windows and periods of 0, below 0, fractional and per bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "formula/builtins/statistics/DispersionBodies.h"
#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/reference/ReferenceBodies.h"
#include "formula/builtins/statistics/RegressionBodies.h"
#include "formula/builtins/reference/WindowBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/RandomSeries.h"

namespace formulatest {
namespace {

using namespace formula;
using Series = std::vector<double>;

constexpr int kSeriesCount = 1000;

std::int64_t Leading(const Series& s) {
  std::int64_t i = 0;
  while (i < static_cast<std::int64_t>(s.size()) && !Present(s[i])) ++i;
  return i;
}
// The first bar of a window reaching back `reach` bars from i, as the bodies define it.
std::int64_t FirstBar(std::int64_t i, double reach) {
  const double first = static_cast<double>(i) - reach;
  return first > 0 ? static_cast<std::int64_t>(first) : 0;
}

// ---- Direct definitions ----

Series DirectMA(const Series& x, double n) {
  Series out(x.size(), kNone);
  const double p = static_cast<double>(Trunc32(n));
  const double length = p > 1 ? p : 1;
  const double reach = length - 1;
  for (std::int64_t i = Leading(x); i < static_cast<std::int64_t>(x.size()); ++i) {
    if (reach <= 0) {
      if (Present(x[i])) out[i] = x[i];
      continue;
    }
    double sum = 0;
    int c = 0;
    for (std::int64_t j = FirstBar(i, reach); j <= i; ++j) {
      if (Present(x[j])) sum += x[j], ++c;
    }
    if (c > 0) out[i] = c <= reach ? sum / c : sum / ((i - reach >= 0 ? reach : i) + 1);
  }
  return out;
}

Series DirectMAByBar(const Series& x, const Series& n) {
  Series out(x.size(), kNone);
  for (std::int64_t i = Leading(n); i < static_cast<std::int64_t>(x.size()); ++i) {
    const std::int64_t k = Present(n[i]) ? Trunc32(n[i]) : 0;
    const std::int64_t reach = std::max<std::int64_t>(k, 1) - 1;
    if (reach <= 0) {
      out[i] = x[i];
      continue;
    }
    double sum = 0;
    int c = 0;
    for (std::int64_t j = std::max<std::int64_t>(i - reach, 0); j <= i; ++j) {
      if (Present(x[j])) sum += x[j], ++c;
    }
    if (c > 0) out[i] = sum / c;
  }
  return out;
}

Series DirectWMA(const Series& x, std::int64_t n) {
  Series out(x.size(), kNone);
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(x.size()); ++i) {
    if (!Present(x[i])) continue;
    double sum = 0;
    std::int64_t total = 0;
    for (std::int64_t j = 0; j < n && i - j >= 0; ++j) {
      if (Present(x[i - j])) sum += static_cast<double>(n - j) * x[i - j], total += n - j;
    }
    if (total != 0) out[i] = sum / static_cast<double>(total);
  }
  return out;
}

// COUNT (count = true) and SUM; period is a scalar or the bar's own (a missing one counting 0).
Series DirectTally(const Series& x, const std::function<double(std::int64_t)>& period, std::int64_t start, bool count) {
  Series out(x.size(), kNone);
  for (std::int64_t i = start; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double p = period(i);
    const double reach = (p > 1 ? p : 1) - 1;
    const std::int64_t first = reach <= 0 ? 0 : FirstBar(i, reach);
    double sum = 0;
    int hits = 0;
    for (std::int64_t j = first; j <= i; ++j) {
      if (!Present(x[j])) continue;
      if (count) {
        if (x[j] != 0) ++hits;
      } else {
        sum += x[j];
        ++hits;
      }
    }
    if (hits > 0) out[i] = count ? hits : sum;
  }
  return out;
}

// HHV, LLV and their bar forms over every present value; NaN takes no part.
Series DirectExtreme(const Series& x, const std::function<double(std::int64_t)>& period, std::int64_t start,
                     bool greatest, bool bars) {
  Series out(x.size(), kNone);
  for (std::int64_t i = start; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double p = period(i);
    if (!Present(p)) continue;
    const std::int64_t first = p <= 0 ? 0 : FirstBar(i, p - 1);
    bool found = false;
    double extreme = 0;
    std::int64_t distance = 0;
    for (std::int64_t j = first; j <= i; ++j) {
      const double v = x[j];
      if (Present(v) && (!found || (greatest ? v > extreme : v < extreme))) {
        extreme = v;
        found = true;
        distance = 0;
      } else if (found) {
        ++distance;
      }
    }
    if (found) out[i] = bars ? static_cast<double>(distance) : extreme;
  }
  return out;
}

Series DirectSumBars(const Series& x, const std::function<double(std::int64_t)>& threshold, std::int64_t start) {
  Series out(x.size(), kNone);
  for (std::int64_t i = start; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double a = threshold(i);
    if (!Present(a)) continue;
    double sum = 0;
    int c = 0;
    for (std::int64_t j = i; j >= 0; --j) {
      if (Present(x[j])) sum += x[j], ++c;
      if (sum >= a) {
        out[i] = c;
        break;
      }
    }
  }
  return out;
}

enum class Stat { kStd, kStdP, kVar, kVarP, kDevSq, kAveDev };

Series DirectStatistic(const Series& x, std::int64_t n, Stat stat) {
  Series out(x.size(), kNone);
  const auto count = static_cast<std::int64_t>(x.size());
  if (stat == Stat::kVar && n == 1) n = 2;
  const double N = static_cast<double>(n);
  auto window = [&](std::int64_t i, double& sx, double& sxx, int& c) {
    sx = sxx = 0;
    c = 0;
    for (std::int64_t j = std::max<std::int64_t>(0, i - n + 1); j <= i; ++j) {
      if (Present(x[j])) sx += x[j], sxx += x[j] * x[j], ++c;
    }
  };
  double sx, sxx;
  int c;
  if (stat == Stat::kStd) {
    if (N * (N - 1) == 0) return out;
    const std::int64_t s = Leading(x);
    auto put = [&](std::int64_t i) {
      window(i, sx, sxx, c);
      if (c > 0) out[i] = std::sqrt(std::max(0.0, N * sxx - sx * sx) / (N * (N - 1)));
    };
    for (std::int64_t v = s; v < n - 1 && v < count; ++v) {
      if (v != 0) put(v);
    }
    for (std::int64_t i = s + n - 1; i < count; ++i) put(i);
    return out;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    window(i, sx, sxx, c);
    if (c == 0) continue;
    const double spread = std::max(0.0, N * sxx - sx * sx);
    switch (stat) {
      case Stat::kStdP: out[i] = std::sqrt(spread / (N * N)); break;
      case Stat::kVar: out[i] = spread / (N * (N - 1)); break;
      case Stat::kVarP: out[i] = spread / (N * N); break;
      case Stat::kDevSq: {
        const double m = sx / N;
        double sum = 0;
        for (std::int64_t j = std::max<std::int64_t>(0, i - n + 1); j <= i; ++j) {
          if (Present(x[j])) sum += (x[j] - m) * (x[j] - m);
        }
        out[i] = sum;
        break;
      }
      case Stat::kAveDev: {
        if (!Present(x[i])) break;
        const double d = static_cast<double>(std::min<std::int64_t>(i + 1, n));
        if (d <= 1) break;
        const double m = sx / d;
        double sum = 0;
        for (std::int64_t j = std::max<std::int64_t>(0, i - n + 1); j <= i; ++j) {
          if (Present(x[j])) sum += std::fabs(x[j] - m);
        }
        out[i] = sum / d;
        break;
      }
      case Stat::kStd: break;
    }
  }
  return out;
}

// FORCAST (forecast = true) and SLOPE with a scalar period or a period per bar.
Series DirectFit(const Series& x, const std::function<double(std::int64_t)>& reachOf, std::int64_t start,
                 bool forecast) {
  Series out(x.size(), kNone);
  bool haveSlope = false;
  double slope = 0;
  for (std::int64_t i = start; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double reach = reachOf(i);
    if (!(reach > 0)) continue;
    double sy = 0, sx = 0, sxy = 0, sxx = 0;
    bool any = false;
    for (std::int64_t j = FirstBar(i, reach); j <= i; ++j) {
      if (!Present(x[j])) continue;
      const double xj = static_cast<double>(j);
      sy += x[j], sx += xj, sxy += xj * x[j], sxx += xj * xj;
      any = true;
    }
    if (!any) continue;
    const double n = std::min(static_cast<double>(i), reach) + 1;
    const double d = n * sxx - sx * sx;
    const double b = n * sxy - sy * sx;
    if (!forecast) {
      if (d != 0) out[i] = b / d;
      continue;
    }
    if (d != 0) slope = b / d, haveSlope = true;
    out[i] = haveSlope ? static_cast<double>(i) * slope + (sy / n - slope * sx / n) : sy / n;
  }
  return out;
}

Series DirectBackset(const Series& x, const std::function<double(std::int64_t)>& period) {
  Series out(x.size(), kNone);
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double p = period(i);
    if (!Present(x[i]) || !Present(p)) continue;
    if (x[i] == 0) {
      out[i] = 0;
      continue;
    }
    for (std::int64_t j = std::max<std::int64_t>(0, i - Trunc32(p) + 1); j <= i && Trunc32(p) > 0; ++j) {
      if (Present(x[j])) out[j] = 1;
    }
  }
  return out;
}

// ---- The comparison ----

Series Compute(BuiltinBody body, const std::vector<Arg>& args, std::int32_t bars) {
  BodyCall call(bars);
  AddArgs(call, args);
  EXPECT_EQ(call.Run(body), SeriesResult);
  return call.Values();
}

class WindowPropertyTest : public testing::Test {
 protected:
  // Runs check on kSeriesCount random data series; stops at the first series that differs.
  void ForEachSeries(std::uint32_t seed, const std::function<bool(const Series&, RandomSeries&)>& check) {
    RandomSeries random(seed);
    for (int n = 0; n < kSeriesCount; ++n) {
      const Series data = random.Data();
      if (!check(data, random)) {
        ADD_FAILURE() << "series " << n << " of " << data.size() << " bars";
        return;
      }
    }
  }
};

::testing::AssertionResult Same(const Series& fast, const Series& direct, double tolerance) {
  return SeriesNear(fast, direct, tolerance);
}

TEST_F(WindowPropertyTest, MovingAverages) {
  ForEachSeries(11, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    const std::int64_t whole = std::max<std::int64_t>(Trunc32(std::fabs(n)), 1);
    return Same(Compute(&BuiltinMA, {Ser(x), Num(n)}, bars), DirectMA(x, n), 1e-9) &&
           Same(Compute(&BuiltinMA, {Ser(x), Ser(periods)}, bars), DirectMAByBar(x, periods), 1e-9) &&
           Same(Compute(&BuiltinWMA, {Ser(x), Num(static_cast<double>(whole))}, bars), DirectWMA(x, whole), 1e-9);
  });
}

TEST_F(WindowPropertyTest, CountsAndSums) {
  ForEachSeries(12, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    auto scalar = [n](std::int64_t) { return n; };
    auto byBar = [&](std::int64_t i) { return Present(periods[i]) ? static_cast<double>(Trunc32(periods[i])) : 0.0; };
    return Same(Compute(&BuiltinCOUNT, {Ser(x), Num(n)}, bars), DirectTally(x, scalar, Leading(x), true), 0) &&
           Same(Compute(&BuiltinSUM, {Ser(x), Num(n)}, bars), DirectTally(x, scalar, Leading(x), false), 1e-9) &&
           Same(Compute(&BuiltinCOUNT, {Ser(x), Ser(periods)}, bars), DirectTally(x, byBar, Leading(periods), true), 0) &&
           Same(Compute(&BuiltinSUM, {Ser(x), Ser(periods)}, bars), DirectTally(x, byBar, Leading(periods), false), 1e-9);
  });
}

TEST_F(WindowPropertyTest, Extremes) {
  ForEachSeries(13, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    auto scalar = [n](std::int64_t) { return n; };
    auto byBar = [&](std::int64_t i) { return periods[i]; };
    for (bool greatest : {true, false}) {
      for (bool distance : {false, true}) {
        const BuiltinBody body = greatest ? (distance ? &BuiltinHHVBARS : &BuiltinHHV)
                                          : (distance ? &BuiltinLLVBARS : &BuiltinLLV);
        if (!Same(Compute(body, {Ser(x), Num(n)}, bars), DirectExtreme(x, scalar, Leading(x), greatest, distance), 0) ||
            !Same(Compute(body, {Ser(x), Ser(periods)}, bars), DirectExtreme(x, byBar, 0, greatest, distance), 0)) {
          return false;
        }
      }
    }
    return true;
  });
}

// The extremes of whole periods over values with NaN, infinities and zeros of both signs, on series
// long enough for many windows: missing values and NaN take no part, the earliest of equal values
// (0 and -0 among them) is the one given, with its sign.
TEST_F(WindowPropertyTest, ExtremesOfNonFiniteValuesAndSignedZeros) {
  const double kSpecial[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 0.0, -0.0};
  RandomSeries random(16);
  for (int n = 0; n < 300; ++n) {
    Series x = random.Data(n % 3 == 0 ? 700 : 120);
    for (double& v : x) {
      if (random.Chance(0.15)) v = kSpecial[random.Int(0, 4)];
    }
    const auto bars = static_cast<std::int32_t>(x.size());
    const std::int64_t period = random.Chance(0.5) ? random.Int(1, 8) : random.Int(1, 90);
    const std::int64_t start = Leading(x);
    for (bool greatest : {true, false}) {
      for (bool distance : {false, true}) {
        const BuiltinBody body = greatest ? (distance ? &BuiltinHHVBARS : &BuiltinHHV)
                                          : (distance ? &BuiltinLLVBARS : &BuiltinLLV);
        const Series fast = Compute(body, {Ser(x), Num(static_cast<double>(period))}, bars);
        for (std::int64_t i = start; i < bars; ++i) {
          std::int64_t found = -1;
          for (std::int64_t j = std::max<std::int64_t>(0, i - period + 1); j <= i; ++j) {
            const double v = x[static_cast<std::size_t>(j)];
            if (!Present(v) || std::isnan(v)) continue;
            const double e = found < 0 ? 0.0 : x[static_cast<std::size_t>(found)];
            if (found < 0 || (greatest ? v > e : v < e)) found = j;
          }
          const double expected = found < 0    ? kNone
                                  : distance ? static_cast<double>(i - found)
                                             : x[static_cast<std::size_t>(found)];
          const double got = fast[static_cast<std::size_t>(i)];
          ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
              << "series " << n << ", period " << period << ", bar " << i << (greatest ? " greatest" : " least")
              << (distance ? " bars" : "") << ": " << got << " instead of " << expected;
        }
      }
    }
  }
}

TEST_F(WindowPropertyTest, SumBars) {
  ForEachSeries(14, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double a = random.Int(-5, 30) + (random.Chance(0.3) ? 0.5 : 0.0);
    Series thresholds(x.size());
    for (double& t : thresholds) t = random.Chance(0.1) ? kNone : random.Int(-3, 20);
    auto scalar = [a](std::int64_t) { return a; };
    auto byBar = [&](std::int64_t i) { return thresholds[i]; };
    // Whole-number data: the sums are exact, so the walk stops at the same bar.
    Series whole = x;
    for (double& v : whole) {
      if (Present(v)) v = std::round(v);
    }
    return Same(Compute(&BuiltinSUMBARS, {Ser(whole), Num(a)}, bars), DirectSumBars(whole, scalar, Leading(whole)), 0) &&
           Same(Compute(&BuiltinSUMBARS, {Ser(whole), Ser(thresholds)}, bars), DirectSumBars(whole, byBar, 0), 0);
  });
}

TEST_F(WindowPropertyTest, Dispersion) {
  ForEachSeries(15, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const std::int64_t n = random.Chance(0.1) ? 1 : random.Int(1, 40);
    struct Member {
      BuiltinBody body;
      Stat stat;
      double tolerance;
    };
    const Member members[] = {{&BuiltinSTD, Stat::kStd, 1e-6},     {&BuiltinSTDP, Stat::kStdP, 1e-6},
                              {&BuiltinVAR, Stat::kVar, 1e-9},     {&BuiltinVARP, Stat::kVarP, 1e-9},
                              {&BuiltinDEVSQ, Stat::kDevSq, 1e-9}, {&BuiltinAVEDEV, Stat::kAveDev, 1e-9}};
    for (const Member& m : members) {
      const ::testing::AssertionResult same =
          Same(Compute(m.body, {Ser(x), Num(static_cast<double>(n))}, bars), DirectStatistic(x, n, m.stat), m.tolerance);
      if (!same) {
        ADD_FAILURE() << "statistic " << static_cast<int>(m.stat) << ", period " << n << ": " << same.message();
        return false;
      }
    }
    return true;
  });
}

TEST_F(WindowPropertyTest, Regression) {
  ForEachSeries(16, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    auto scalar = [n](std::int64_t) { return std::max(n, 1.0) - 1; };
    auto byBar = [&](std::int64_t i) {
      return static_cast<double>(std::max<std::int64_t>(Present(periods[i]) ? Trunc32(periods[i]) : 0, 1) - 1);
    };
    for (bool forecast : {true, false}) {
      const BuiltinBody body = forecast ? &BuiltinFORCAST : &BuiltinSLOPE;
      if (!Same(Compute(body, {Ser(x), Num(n)}, bars), DirectFit(x, scalar, Leading(x), forecast), 1e-7) ||
          !Same(Compute(body, {Ser(x), Ser(periods)}, bars), DirectFit(x, byBar, Leading(periods), forecast), 1e-7)) {
        return false;
      }
    }
    return true;
  });
}

TEST_F(WindowPropertyTest, Backset) {
  ForEachSeries(17, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    auto scalar = [n](std::int64_t) { return n; };
    auto byBar = [&](std::int64_t i) { return periods[i]; };
    return Same(Compute(&BuiltinBACKSET, {Ser(x), Num(n)}, bars), DirectBackset(x, scalar), 0) &&
           Same(Compute(&BuiltinBACKSET, {Ser(x), Ser(periods)}, bars), DirectBackset(x, byBar), 0);
  });
}

// A non-finite value reaches only the windows that hold it: the bars after it leaves are as if it
// had never been there.
TEST(WindowSumsTest, NonFiniteValuesStayInTheirWindows) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const SeriesCase rows[] = {
      {"MA past an infinity", &BuiltinMA, {Ser({1, inf, 3, 5, 7}), Num(2)}, {1, inf, inf, 4, 6}},
      {"MA past a NaN", &BuiltinMA, {Ser({1, nan, 3, 5, 7}), Num(2)}, {1, nan, nan, 4, 6}},
      {"SUM of both infinities", &BuiltinSUM, {Ser({inf, -inf, 1, 2}), Num(2)}, {inf, nan, -inf, 3}},
      {"HHV past a NaN", &BuiltinHHV, {Ser({1, nan, 3}), Num(2)}, {1, 1, 3}},
      {"STD past a huge value", &BuiltinSTD, {Ser({1e200, 1, 3, 5}), Num(2)}, {kNone, nan, std::sqrt(2.0), std::sqrt(2.0)}},
      {"AVEDEV past a huge value", &BuiltinAVEDEV, {Ser({1e200, 1, 3, 5, 1}), Num(2)}, {kNone, 5e199, 1, 1, 2}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row, 1e-12));
  }
}

}  // namespace
}  // namespace formulatest
