#pragma once
// A changing multiset of values drawn from one series, answering how many of its values (and what
// sum) lie at or below a threshold in logarithmic time. Window statistics that depend on the order
// of the values (mean absolute deviation, the position of a value among its window) use it to stay
// independent of the window's length. NaN takes no part.

#include <cstdint>
#include <vector>

namespace formula {

class RankedValues {
 public:
  // universe: every value that will ever be inserted (any order, repeats allowed).
  explicit RankedValues(std::vector<double> universe, bool keepSums);

  void Insert(double value) { Change(value, 1); }
  void Remove(double value) { Change(value, -1); }

  // Values held that are at or below the threshold, and strictly below it.
  std::int32_t CountAtOrBelow(double threshold) const;
  std::int32_t CountBelow(double threshold) const;
  // The sum of the values held that are at or below the threshold (needs keepSums).
  double SumAtOrBelow(double threshold) const;
  // The sum of all values held (needs keepSums).
  double Total() const;

 private:
  void Change(double value, std::int32_t step);
  // The number of universe values at or below (strictly below) the threshold.
  std::size_t RankAtOrBelow(double threshold) const;
  std::size_t RankBelow(double threshold) const;
  std::int32_t CountUpTo(std::size_t rank) const;
  double SumUpTo(std::size_t rank) const;

  std::vector<double> m_universe;  // sorted, unique
  bool m_keepSums;
  std::vector<std::int32_t> m_counts;  // Fenwick tree, 1-based
  // Fenwick tree of sums, each node a rounded sum and its rounding error, so that values removed
  // again leave no trace in the precision of the rest.
  std::vector<double> m_sumHigh;
  std::vector<double> m_sumLow;
};

}  // namespace formula
