#include "formula/builtins/statistics/DispersionBodies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/compiler/CExpression.h"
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

// The full windows of STD from bar from on, the window ending at bar from - 1: each bar enters and
// the bar n before it leaves. A function of its own, working on a copy of the window, so that the
// sums stay in registers.
[[gnu::noinline]] void SlideStd(SpreadWindow& window, std::int64_t from, std::int32_t count, std::int64_t n,
                                double divisor, FormulaValue* out) {
  SpreadWindow slid = window;
  const double length = static_cast<double>(n);
  for (std::int64_t i = from; i < count; ++i) {
    slid.Slide(i, n);
    if (slid.Present() > 0) out[i].SetValue(std::sqrt(slid.Spread(length) / divisor));
  }
  window = slid;
}

// STD: a warm-up over the bars before the first full window (bar 0 excluded), then full windows
// from the first present value on.
void ComputeStd(const FormulaValue* x, std::int32_t count, std::int64_t n, FormulaValue* out) {
  const double divisor = static_cast<double>(n) * static_cast<double>(n - 1);
  if (divisor == 0.0) return;
  SpreadWindow window(x, count);
  const std::int64_t leading = CountLeadingInvalid(x, count);
  auto write = [&](std::int64_t i) {
    window.MoveTo(std::max<std::int64_t>(i - n + 1, 0), i);
    if (window.Present() > 0) out[i].SetValue(std::sqrt(window.Spread(static_cast<double>(n)) / divisor));
  };
  for (std::int64_t v = leading; v < n - 1 && v < count; ++v) {
    if (v != 0) write(v);
  }
  const std::int64_t full = leading + n - 1;
  if (full >= count) return;
  write(full);
  SlideStd(window, full + 1, count, n, divisor, out);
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
  FormulaValue* out = call.Reset(count);
  if (out == nullptr) return Yield(result, InvalidValue);
  const FormulaValue* x = data.Values();

  if (statistic == Statistic::kStd) {
    ComputeStd(x, count, n, out);
    return Yield(result, SeriesResult);
  }
  if (statistic == Statistic::kAveDev) {
    ComputeAveDev(x, count, n, out);
    return Yield(result, SeriesResult);
  }
  if (statistic == Statistic::kVar && n == 1) n = 2;
  const double length = static_cast<double>(n);
  SpreadWindow window(x, count);
  // A window with a present value gets its statistic, also when its values add up to 0.
  for (std::int64_t i = 0; i < count; ++i) {
    window.MoveTo(std::max<std::int64_t>(i - n + 1, 0), i);
    if (window.Present() <= 0) continue;
    switch (statistic) {
      case Statistic::kDevSq:
        out[i].SetValue(window.SquaredDeviations(length));
        break;
      case Statistic::kStdP:
        out[i].SetValue(std::sqrt(window.Spread(length) / (length * length)));
        break;
      case Statistic::kVar:
        out[i].SetValue(window.Spread(length) / (length * (length - 1.0)));
        break;
      case Statistic::kVarP:
        out[i].SetValue(window.Spread(length) / (length * length));
        break;
      case Statistic::kAveDev:
      case Statistic::kStd:
        break;
    }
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
