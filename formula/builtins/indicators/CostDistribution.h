#pragma once
// The cost distribution of an instrument: how its tradable shares are spread over the prices at
// which they were last bought. The price range of all bars is cut into at most 2010 buckets; each
// bar with volume lets the turnover (volume over capital) of the holdings go and spreads its own
// volume evenly over its range, after which the buckets are scaled to sum to the capital again.
// Everything is computed in single precision.

#include <cstdint>
#include <vector>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class CostDistribution {
 public:
  // Most buckets of a grid.
  static constexpr std::int32_t kMaxBuckets = 2010;

  // Builds the grid over the highs and lows of count bars (bars without a value take no part) for
  // the capital given. False when no grid can be built (no price range, or a capital that is not
  // above 0).
  bool Build(const FormulaValue* high, const FormulaValue* low, std::int32_t count, float capital);

  // Takes bar into the distribution. A bar without volume, without a value, beyond the grid, or
  // narrower than half a bucket changes nothing.
  void Update(std::int32_t bar, double high, double low, double volume);

  // The price below which fraction (0 to 1) of the distribution lies: the price of the first
  // bucket at which the running share reaches it; the top of the distribution when rounding keeps
  // the share just short of it; 0 while the distribution is empty.
  double Cost(float fraction) const;
  // The share (0 to 1) of the distribution at or below price.
  double Winner(float price) const;

  float GetHighest() const { return m_highest; }
  float GetLowest() const { return m_lowest; }
  float GetScale() const { return m_scale; }
  std::int32_t GetBase() const { return m_base; }
  std::int32_t GetBucketCount() const { return static_cast<std::int32_t>(m_buckets.size()); }
  const std::vector<float>& GetBuckets() const { return m_buckets; }

 private:
  float m_capital = 0.0f;
  float m_highest = 0.0f;
  float m_lowest = 0.0f;
  float m_scale = 1.0f;
  std::int32_t m_base = 0;
  std::vector<float> m_buckets;
  // Buckets outside [m_usedFirst, m_usedEnd) are 0: the passes over the buckets skip them, which
  // changes no sum or product.
  std::int32_t m_usedFirst = 0;
  std::int32_t m_usedEnd = 0;
};

}  // namespace formula
