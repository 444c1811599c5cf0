#include "formula/builtins/indicators/CostDistribution.h"

#include <algorithm>

#include "formula/compiler/NumericConversion.h"
#include "formula/builtins/SingleFloat.h"

namespace formula {
namespace {

constexpr float kHighestCap = 200000.0f;
constexpr float kLowestFloor = 0.001f;
constexpr float kLowestStart = 90000000.0f;

bool HasValue(double value) { return value != InvalidValue; }

// Buckets per price unit for a price range.
float ScaleFor(float range) {
  if (range < 10.0f) return 100.0f;
  if (range < 20.0f) return 50.0f;
  if (range < 40.0f) return 20.0f;
  if (range < 100.0f) return 10.0f;
  if (range < 1000.0f) return 1.0f;
  return 0.01f;
}

}  // namespace

bool CostDistribution::Build(const FormulaValue* high, const FormulaValue* low, std::int32_t count, float capital) {
  m_capital = capital;
  m_highest = 0.0f;
  m_lowest = kLowestStart;
  for (std::int32_t i = 0; high != nullptr && low != nullptr && i < count; ++i) {
    const double h = high[i].GetValue();
    const double l = low[i].GetValue();
    if (HasValue(h) && ToFloat(h) > m_highest) m_highest = ToFloat(h);
    if (HasValue(l) && ToFloat(l) < m_lowest) m_lowest = ToFloat(l);
  }
  m_highest = std::min(m_highest, kHighestCap);
  if (m_lowest < kLowestFloor) m_lowest = kLowestFloor;
  const float range = m_highest - m_lowest;
  m_scale = ScaleFor(range);
  const std::int64_t buckets = DoubleToInt64(range * m_scale + 10.0f);
  m_base = DoubleToInt32(m_lowest * m_scale);
  m_buckets.clear();
  m_usedFirst = m_usedEnd = 0;
  if (buckets < 1 || !(capital > 0.0f)) return false;
  m_buckets.assign(static_cast<std::size_t>(std::min<std::int64_t>(buckets, kMaxBuckets)), 0.0f);
  return true;
}

void CostDistribution::Update(std::int32_t bar, double high, double low, double volume) {
  if (m_buckets.empty() || !HasValue(high) || !HasValue(low) || !HasValue(volume)) return;
  if (!(volume > 0.0) || m_capital == 0.0f || !(high <= m_highest)) return;
  std::int64_t lowBucket = DoubleToInt64(m_scale * low + 0.5);
  const std::int64_t span = DoubleToInt64((high - low) * m_scale + 0.5);
  if (span <= 0) return;
  if (lowBucket < m_base) lowBucket = m_base;
  lowBucket -= m_base;
  // The first bar spreads the whole capital over its own range.
  const float add = bar == 0 ? m_capital / static_cast<float>(span) : ToFloat(volume / static_cast<double>(span));
  float keep = 1.0f - ToFloat(volume / m_capital);
  if (keep < 0.0f) keep = 0.0f;
  if (keep >= 1.0f) return;
  for (std::int32_t k = m_usedFirst; k < m_usedEnd; ++k) m_buckets[k] *= keep;
  // A range reaching below the grid (a low under the floor) is cut to the grid.
  const auto size = static_cast<std::int64_t>(m_buckets.size());
  const std::int64_t first = std::clamp<std::int64_t>(lowBucket, 0, size);
  const std::int64_t end = std::clamp<std::int64_t>(lowBucket + span, first, size);
  for (std::int64_t k = first; k < end; ++k) m_buckets[k] += add;
  if (first < end) {
    if (m_usedFirst == m_usedEnd) {
      m_usedFirst = static_cast<std::int32_t>(first);
      m_usedEnd = static_cast<std::int32_t>(end);
    } else {
      m_usedFirst = std::min(m_usedFirst, static_cast<std::int32_t>(first));
      m_usedEnd = std::max(m_usedEnd, static_cast<std::int32_t>(end));
    }
  }
  float total = 0.0f;
  for (std::int32_t k = m_usedFirst; k < m_usedEnd; ++k) total += m_buckets[k];
  if (total > 0.0f) {
    const float factor = m_capital / total;
    for (std::int32_t k = m_usedFirst; k < m_usedEnd; ++k) m_buckets[k] *= factor;
  }
}

double CostDistribution::Cost(float fraction) const {
  if (m_buckets.empty()) return 0.0;
  // Empty buckets below the distribution add nothing: the share there is 0.
  if (fraction <= 0.0f) return m_lowest;
  float sum = 0.0f;
  std::int32_t top = -1;
  for (std::int32_t k = m_usedFirst; k < m_usedEnd; ++k) {
    sum += m_buckets[k];
    if (m_buckets[k] > 0.0f) top = k;
    if (sum / m_capital >= fraction) return static_cast<float>(k) / m_scale + m_lowest;
  }
  if (top < 0 || sum <= 0.0f) return 0.0;
  return static_cast<float>(top) / m_scale + m_lowest;
}

double CostDistribution::Winner(float price) const {
  if (price > m_highest) return 1.0;
  if (price < m_lowest) return 0.0;
  const std::int64_t last = DoubleToInt64(price * m_scale) - DoubleToInt64(m_lowest * m_scale);
  const std::int64_t end = std::min<std::int64_t>(last + 1, m_usedEnd);
  float sum = 0.0f;
  for (std::int64_t k = m_usedFirst; k < end; ++k) sum += m_buckets[k];
  float losing = 1.0f - sum / m_capital;
  if (losing < 0.0f) losing = 0.0f;
  return 1.0f - losing;
}

}  // namespace formula
