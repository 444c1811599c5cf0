#include "formula/builtins/indicators/TurningPoints.h"

#include <cmath>

#include "formula/builtins/SingleFloat.h"

namespace formula {
namespace {

enum class TurnDirection { kUndecided, kFalling, kRising };

bool IsPresentValue(double value) { return value != InvalidValue; }

}  // namespace

std::vector<TurningPoint> DetectTurningPoints(const std::vector<double>& line, float threshold, ReversalForm form) {
  std::vector<TurningPoint> points;
  const auto n = static_cast<std::int32_t>(line.size());
  std::int32_t first = 0;
  while (first < n && !IsPresentValue(line[first])) ++first;
  if (first == n) return points;
  std::int32_t last = n - 1;
  while (!IsPresentValue(line[last])) --last;

  const float t = form == ReversalForm::kPercent ? threshold / 100.0f : threshold;
  float hi = ToFloat(line[first]);
  float lo = hi;
  std::int32_t hiBar = first;
  std::int32_t loBar = first;
  TurnDirection state = TurnDirection::kUndecided;
  points.push_back({first, hi});
  // A line that starts at 0 has no scale for a percentage: it stays one straight leg.
  if (hi != 0.0f) {
    for (std::int32_t i = first + 1; i <= last; ++i) {
      const double v = line[i];
      if (!IsPresentValue(v)) continue;
      // The extremes are floats: the price is compared with them as a float too, so a price
      // equal to an extreme never counts as beyond it.
      const float f = ToFloat(v);
      if (v != 0.0) {
        const double fall = form == ReversalForm::kPercent ? (hi - v) / v : hi - v;
        if (t < fall && f < hi && state != TurnDirection::kFalling) {
          points.push_back({hiBar, hi});
          hi = lo = f;
          hiBar = loBar = i;
          state = TurnDirection::kFalling;
        }
        const double rise = form == ReversalForm::kPercent ? (v - lo) / v : v - lo;
        if (t < rise && f > lo && state != TurnDirection::kRising) {
          points.push_back({loBar, lo});
          hi = lo = f;
          hiBar = loBar = i;
          state = TurnDirection::kRising;
        }
      }
      // Only a strictly higher (lower) value moves an extreme: the earliest of equal ones stands.
      if (hi < f) {
        hi = f;
        hiBar = i;
      }
      if (lo > f) {
        lo = f;
        loBar = i;
      }
    }
  }
  if (points.back().bar < last) points.push_back({last, ToFloat(line[last])});
  return points;
}

void WriteZigZag(const std::vector<TurningPoint>& points, FormulaValue* out) {
  for (std::size_t k = 1; k < points.size(); ++k) {
    const TurningPoint& a = points[k - 1];
    const TurningPoint& b = points[k];
    if (a.bar == b.bar) {
      out[a.bar].SetValue(b.price);
      continue;
    }
    const double pa = a.price;
    const double pb = b.price;
    const double span = static_cast<double>(b.bar) - a.bar;
    for (std::int32_t j = a.bar; j <= b.bar; ++j) out[j].SetValue(pa + (pb - pa) * (j - a.bar) / span);
  }
}

void WriteFlatZigZag(const std::vector<TurningPoint>& points, FormulaValue* out) {
  bool fromOne = true;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const std::int32_t a = points[k - 1].bar;
    const std::int32_t b = points[k].bar;
    if (a == b) continue;
    out[a].SetValue(fromOne ? 1.0 : 0.0);
    const double span = static_cast<double>(b) - a;
    for (std::int32_t j = a + 1; j < b; ++j) {
      const double part = (j - a) / span;
      out[j].SetValue(fromOne ? 1.0 - part : part);
    }
    fromOne = !fromOne;
  }
}

bool WriteExtremes(const std::vector<TurningPoint>& points, const std::vector<double>& line, ExtremeKind kind,
                   ExtremeOutput output, float ordinal, FormulaValue* out) {
  if (points.empty() || !(ordinal >= 1.0f)) return false;
  std::vector<TurningPoint> extremes;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const bool extreme = kind == ExtremeKind::kPeak ? points[k].price > points[k - 1].price
                                                    : points[k].price < points[k - 1].price;
    if (extreme) extremes.push_back(points[k]);
  }
  if (extremes.empty()) return false;
  // The end of the line closes the range of the last extreme.
  if (extremes.back().bar < points.back().bar) extremes.push_back(points.back());
  if (static_cast<double>(extremes.size()) < ordinal) return false;
  const auto count = static_cast<std::int64_t>(extremes.size());
  // ordinal - 1 <= m, so m - ordinal + 1 truncates to an index from 0 to m.
  for (auto m = static_cast<std::int64_t>(std::trunc(ordinal - 1.0f)); m <= count - 2; ++m) {
    const TurningPoint& e = extremes[static_cast<std::size_t>(std::trunc(static_cast<double>(m) - ordinal + 1.0))];
    for (std::int32_t j = extremes[m].bar; j <= extremes[m + 1].bar; ++j) {
      out[j].SetValue(output == ExtremeOutput::kPrice ? line[e.bar] : static_cast<double>(j - e.bar));
    }
  }
  return true;
}

}  // namespace formula
