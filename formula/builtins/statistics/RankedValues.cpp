#include "formula/builtins/statistics/RankedValues.h"

#include <algorithm>
#include <cmath>

namespace formula {
namespace {

// Adds term to the pair (high, low) without losing what the rounding of high drops.
void AddPrecise(double& high, double& low, double term) {
  const double sum = high + term;
  const double back = sum - high;
  low += (high - (sum - back)) + (term - back);
  high = sum;
}

}  // namespace

RankedValues::RankedValues(std::vector<double> universe, bool keepSums)
    : m_universe(std::move(universe)), m_keepSums(keepSums) {
  std::erase_if(m_universe, [](double v) { return std::isnan(v); });
  std::sort(m_universe.begin(), m_universe.end());
  m_universe.erase(std::unique(m_universe.begin(), m_universe.end()), m_universe.end());
  m_counts.assign(m_universe.size() + 1, 0);
  if (m_keepSums) {
    m_sumHigh.assign(m_universe.size() + 1, 0.0);
    m_sumLow.assign(m_universe.size() + 1, 0.0);
  }
}

void RankedValues::Change(double value, std::int32_t step) {
  if (std::isnan(value)) return;
  const auto found = std::lower_bound(m_universe.begin(), m_universe.end(), value);
  if (found == m_universe.end() || *found != value) return;  // not of the universe: ignored
  const double term = step > 0 ? value : -value;
  for (std::size_t i = static_cast<std::size_t>(found - m_universe.begin()) + 1; i < m_counts.size(); i += i & (~i + 1)) {
    m_counts[i] += step;
    if (m_keepSums) AddPrecise(m_sumHigh[i], m_sumLow[i], term);
  }
}

std::size_t RankedValues::RankAtOrBelow(double threshold) const {
  return static_cast<std::size_t>(std::upper_bound(m_universe.begin(), m_universe.end(), threshold) - m_universe.begin());
}

std::size_t RankedValues::RankBelow(double threshold) const {
  return static_cast<std::size_t>(std::lower_bound(m_universe.begin(), m_universe.end(), threshold) - m_universe.begin());
}

std::int32_t RankedValues::CountUpTo(std::size_t rank) const {
  std::int32_t count = 0;
  for (std::size_t i = rank; i > 0; i &= i - 1) count += m_counts[i];
  return count;
}

double RankedValues::SumUpTo(std::size_t rank) const {
  if (!m_keepSums) return 0.0;
  double high = 0.0;
  double low = 0.0;
  for (std::size_t i = rank; i > 0; i &= i - 1) {
    AddPrecise(high, low, m_sumHigh[i]);
    low += m_sumLow[i];
  }
  return high + low;
}

std::int32_t RankedValues::CountAtOrBelow(double threshold) const {
  if (std::isnan(threshold)) return 0;
  return CountUpTo(RankAtOrBelow(threshold));
}

std::int32_t RankedValues::CountBelow(double threshold) const {
  if (std::isnan(threshold)) return 0;
  return CountUpTo(RankBelow(threshold));
}

double RankedValues::SumAtOrBelow(double threshold) const {
  if (std::isnan(threshold)) return 0.0;
  return SumUpTo(RankAtOrBelow(threshold));
}

double RankedValues::Total() const { return SumUpTo(m_universe.size()); }

}  // namespace formula
