#include "formula/runtime/DispersionBodies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "formula/runtime/BodySupport.h"
#include "formula/runtime/RankedValues.h"
#include "formula/runtime/WindowSums.h"

namespace formula {
namespace {

enum class Statistic { kAveDev, kDevSq, kStd, kStdP, kVar, kVarP };

// The value the sums are taken relative to: the median of the finite present values (0 without
// one), so that ordinary values keep their precision and an outlier moves nothing.
double TypicalValue(const FormulaValue* values, std::int32_t count) {
  std::vector<double> finite;
  finite.reserve(static_cast<std::size_t>(count));
  for (std::int32_t j = 0; j < count; ++j) {
    const double v = values[j].GetValue();
    if (IsPresent(v) && std::isfinite(v)) finite.push_back(v);
  }
  if (finite.empty()) return 0.0;
  const auto middle = finite.begin() + static_cast<std::ptrdiff_t>(finite.size() / 2);
  std::nth_element(finite.begin(), middle, finite.end());
  return *middle;
}

// The window sums of one series, taken relative to its typical value so that the differences of
// large, close values keep their precision.
class SpreadSums {
 public:
  SpreadSums(const FormulaValue* values, std::int32_t count)
      : m_values(values), m_origin(TypicalValue(values, count)) {
    m_sums.Build(count, [&](std::int32_t j) { return Shifted(j); });
    m_squares.Build(count, [&](std::int32_t j) {
      const double y = Shifted(j);
      return y * y;
    });
    m_present.Build(count, [&](std::int32_t j) { return IsPresent(values[j].GetValue()); });
  }

  double Origin() const { return m_origin; }
  std::int32_t Present(std::int64_t first, std::int64_t last) const { return m_present.Window(first, last); }

  // N·Σx² - (Σx)² over the window, never negative.
  double Spread(double n, std::int64_t first, std::int64_t last) const {
    const double c = Present(first, last);
    const double sy = m_sums.Window(first, last);
    const double syy = m_squares.Window(first, last);
    // The shift cancels exactly for a window without gaps; with fewer present values than N the
    // last term restores what it moved.
    const double spread = n * syy - sy * sy + (n - c) * m_origin * (2.0 * sy + c * m_origin);
    return spread < 0.0 ? 0.0 : spread;
  }
  // Σ(x - m)² with m = Σx / N over the window, never negative.
  double SquaredDeviations(double n, std::int64_t first, std::int64_t last) const {
    const double c = Present(first, last);
    const double sy = m_sums.Window(first, last);
    const double syy = m_squares.Window(first, last);
    const double mean = (sy + c * m_origin) / n - m_origin;
    const double sum = syy - 2.0 * mean * sy + c * mean * mean;
    return sum < 0.0 ? 0.0 : sum;
  }

 private:
  double Shifted(std::int32_t j) const {
    const double v = m_values[j].GetValue();
    return IsPresent(v) ? v - m_origin : 0.0;
  }

  const FormulaValue* m_values;
  double m_origin;
  PrefixSum m_sums;
  PrefixSum m_squares;
  PrefixCount m_present;
};

// STD: a warm-up over the bars before the first full window (bar 0 excluded), then full windows
// from the first present value on.
void ComputeStd(const FormulaValue* x, std::int32_t count, std::int64_t n, FormulaValue* out) {
  const double divisor = static_cast<double>(n) * static_cast<double>(n - 1);
  if (divisor == 0.0) return;
  const SpreadSums sums(x, count);
  const std::int64_t leading = CountLeadingInvalid(x, count);
  auto write = [&](std::int64_t i) {
    const std::int64_t first = std::max<std::int64_t>(i - n + 1, 0);
    if (sums.Present(first, i) > 0) out[i].SetValue(std::sqrt(sums.Spread(static_cast<double>(n), first, i) / divisor));
  };
  for (std::int64_t v = leading; v < n - 1 && v < count; ++v) {
    if (v != 0) write(v);
  }
  for (std::int64_t i = leading + n - 1; i < count; ++i) write(i);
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
  if (!CheckArgumentCount(args, 1, status)) return Yield(result, InvalidValue);
  ExprNode* dataNode = ArgumentNode(args, 0);
  ExprNode* lengthNode = ArgumentNode(args, 1);
  if (dataNode == nullptr || lengthNode == nullptr || formula == nullptr || target == nullptr) {
    return Yield(result, InvalidValue);
  }
  std::int64_t n = TruncatePeriod(formula->Calculate(lengthNode, target));
  if (SourceWithBars(formula, args, target, status) == nullptr || n <= 0) return Yield(result, InvalidValue);
  const EvaluatedArg data(formula, dataNode, target);
  if (data.Scalar() == InvalidValue || !data.IsSeries()) return Yield(result, InvalidValue);
  const std::int32_t count = data.Count();
  FormulaValue* out = ResetTarget(target, count);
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
  const SpreadSums sums(x, count);
  // A window with a present value gets its statistic, also when its values add up to 0.
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t first = std::max<std::int64_t>(i - n + 1, 0);
    if (sums.Present(first, i) <= 0) continue;
    switch (statistic) {
      case Statistic::kDevSq:
        out[i].SetValue(sums.SquaredDeviations(length, first, i));
        break;
      case Statistic::kStdP:
        out[i].SetValue(std::sqrt(sums.Spread(length, first, i) / (length * length)));
        break;
      case Statistic::kVar:
        out[i].SetValue(sums.Spread(length, first, i) / (length * (length - 1.0)));
        break;
      case Statistic::kVarP:
        out[i].SetValue(sums.Spread(length, first, i) / (length * length));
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
