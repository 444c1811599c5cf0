// HOD, LOD, MD, FILTERX and SETVAL against direct walks of their definitions (quadratic in the
// number of bars) on random series with gaps and periods of every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "formula/builtins/signals/FilterBodies.h"
#include "formula/builtins/statistics/OrderBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/RandomSeries.h"

namespace formulatest {
namespace {

using namespace formula;
using Series = std::vector<double>;

constexpr int kSeriesCount = 1000;

// Argument a at bar i with a scalar spread over the bars.
using Reader = std::function<double(std::int64_t)>;

Series DirectPosition(const Series& x, const Reader& n, bool fromHighest) {
  const auto bars = static_cast<std::int64_t>(x.size());
  Series out(x.size(), kNone);
  for (std::int64_t i = 0; i < bars; ++i) {
    const double N = n(i);
    if (!Present(x[i]) || !Present(N)) continue;
    const bool whole = N - 1 > static_cast<double>(i) || N == 0;
    std::int64_t first = 0;
    if (!whole) {
      const double f = static_cast<double>(i) - (N - 1);
      first = f > 0 ? (f >= static_cast<double>(i) + 1 ? i + 1 : static_cast<std::int64_t>(f)) : 0;
    }
    double c = 0;
    for (std::int64_t j = first; j <= i; ++j) {
      if (fromHighest ? x[j] < x[i] : x[j] > x[i]) ++c;
    }
    out[i] = whole ? (i == 0 ? 1 : static_cast<double>(i) - c + 1) : N - c;
  }
  return out;
}

Series DirectMD(const Series& x, const Reader& n) {
  const auto bars = static_cast<std::int64_t>(x.size());
  Series out(x.size(), kNone);
  bool first = true;
  double r = 0;
  for (std::int64_t i = 0; i < bars; ++i) {
    if (!Present(x[i]) || !Present(n(i))) continue;
    const std::int64_t v = Trunc32(n(i));
    if (i - v >= bars) continue;
    const double d = std::fabs(x[i] - (i - v >= 0 ? x[i - v] : x[0]));
    const std::int64_t s = (v > 0 && i - v + 1 > 0) ? i - v + 1 : 0;
    double vol = 0;
    for (std::int64_t k = s; k <= i; ++k) {
      if (k - 1 >= 0) vol += std::fabs(x[k] - x[k - 1]);
    }
    const double e = vol == 0 ? 1 : d / vol;
    const double w = 2.0 / 31 + (2.0 / 3 - 2.0 / 31) * e;
    if (first) r = x[i], first = false;
    r = r + w * w * (x[i] - r);
    out[i] = r;
  }
  return out;
}

Series DirectFilterX(const Series& a, const Reader& n) {
  Series out(a.size(), kNone);
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(a.size()); ++i) {
    if (!Present(a[i])) continue;
    out[i] = a[i];
    if (a[i] == 0) continue;
    const double k = std::trunc(static_cast<double>(i) - n(i));
    if (!(k >= 0)) continue;
    for (std::int64_t j = static_cast<std::int64_t>(k); j < i; ++j) out[j] = 0;
  }
  return out;
}

Series DirectSetVal(const Series& cond, const Series& x, const Reader& n, const Series& y) {
  Series out(x.size(), kNone);
  std::int64_t anchor = -1;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(x.size()); ++i) {
    const double N = n(i);
    if (!Present(cond[i]) || !Present(N)) continue;
    const bool fires = cond[i] != 0;
    if (N == 0) {
      out[i] = fires ? y[i] : x[i];
    } else if (N > 0) {
      if (anchor >= 0) {
        if (static_cast<double>(i - anchor) > N) {
          anchor = -1;
          out[i] = x[i];
        } else if (fires) {
          anchor = i;
          out[i] = x[i];
        } else {
          out[i] = y[i];
        }
      } else {
        if (fires) anchor = i;
        out[i] = x[i];
      }
    } else if (N < 0) {
      if (fires) {
        const double from = static_cast<double>(i) - std::fabs(N);
        for (std::int64_t k = from > 0 ? static_cast<std::int64_t>(from) : 0; k < i; ++k) out[k] = y[k];
      }
      out[i] = x[i];
    }
  }
  return out;
}

Series Compute(BuiltinBody body, const std::vector<Arg>& args, std::int32_t bars) {
  BodyCall call(bars);
  AddArgs(call, args);
  EXPECT_EQ(call.Run(body), SeriesResult);
  return call.Values();
}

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

TEST(FilterPropertyTest, PositionsInTheWindow) {
  ForEachSeries(21, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    const Reader scalar = [n](std::int64_t) { return n; };
    const Reader byBar = [&](std::int64_t i) { return periods[i]; };
    for (bool high : {true, false}) {
      const BuiltinBody body = high ? &BuiltinHOD : &BuiltinLOD;
      if (!SeriesNear(Compute(body, {Ser(x), Num(n)}, bars), DirectPosition(x, scalar, high), 0) ||
          !SeriesNear(Compute(body, {Ser(x), Ser(periods)}, bars), DirectPosition(x, byBar, high), 0)) {
        return false;
      }
    }
    return true;
  });
}

TEST(FilterPropertyTest, AdaptiveAverage) {
  ForEachSeries(22, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    // Missing values take part as numbers here; keep them out of the data so the sums compare.
    Series data = x;
    for (double& v : data) {
      if (!Present(v)) v = random.Int(-6, 6);
    }
    const Reader scalar = [n](std::int64_t) { return n; };
    const Reader byBar = [&](std::int64_t i) { return periods[i]; };
    return SeriesNear(Compute(&BuiltinMD, {Ser(data), Num(n)}, bars), DirectMD(data, scalar), 1e-9) &&
           SeriesNear(Compute(&BuiltinMD, {Ser(data), Ser(periods)}, bars), DirectMD(data, byBar), 1e-9);
  });
}

TEST(FilterPropertyTest, SignalFilters) {
  ForEachSeries(23, [](const Series& x, RandomSeries& random) {
    const auto bars = static_cast<std::int32_t>(x.size());
    Series signals(x.size());
    for (double& s : signals) s = random.Chance(0.1) ? kNone : (random.Chance(0.3) ? 1 : 0);
    Series y(x.size());
    for (double& v : y) v = random.Int(100, 200);
    const double n = random.Period();
    const Series periods = random.Periods(x.size());
    const Reader scalar = [n](std::int64_t) { return n; };
    const Reader byBar = [&](std::int64_t i) { return periods[i]; };
    Series negative = periods;
    for (double& p : negative) {
      if (Present(p)) p = -p;
    }
    const Reader byBarNegative = [&](std::int64_t i) { return negative[i]; };
    return SeriesNear(Compute(&BuiltinFILTERX, {Ser(signals), Num(n)}, bars), DirectFilterX(signals, scalar), 0) &&
           SeriesNear(Compute(&BuiltinFILTERX, {Ser(signals), Ser(periods)}, bars), DirectFilterX(signals, byBar), 0) &&
           SeriesNear(Compute(&BuiltinSETVAL, {Ser(signals), Ser(x), Num(n), Ser(y)}, bars),
                      DirectSetVal(signals, x, scalar, y), 0) &&
           SeriesNear(Compute(&BuiltinSETVAL, {Ser(signals), Ser(x), Ser(negative), Ser(y)}, bars),
                      DirectSetVal(signals, x, byBarNegative, y), 0);
  });
}

}  // namespace
}  // namespace formulatest
