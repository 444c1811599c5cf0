#pragma once
// The bar of the greatest (or least) value within a window of bars; among equal values the
// earliest. Missing values (InvalidValue) and NaN take no part. SlidingExtreme serves windows whose
// two ends never move back (a fixed period) in constant time per bar; RangeExtreme serves any
// window (a period that changes from bar to bar) in logarithmic time.

#include <cstdint>
#include <vector>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class SlidingExtreme {
 public:
  SlidingExtreme(const FormulaValue* values, std::int32_t count, bool greatest);
  // The bar of the extreme of bars first ... last, -1 when none of them holds a value. Neither
  // end may be smaller than in the call before; last lies within the series.
  std::int32_t Find(std::int64_t first, std::int64_t last);

 private:
  bool Beats(std::int32_t later, std::int32_t earlier) const;

  const FormulaValue* m_values;
  std::int32_t m_count;
  bool m_greatest;
  std::vector<std::int32_t> m_queue;  // candidate bars, values strictly worsening from the head
  std::size_t m_head = 0;
  std::size_t m_tail = 0;
  std::int64_t m_pushed = -1;  // the last bar offered to the queue
};

class RangeExtreme {
 public:
  RangeExtreme(const FormulaValue* values, std::int32_t count, bool greatest);
  // As SlidingExtreme::Find, for any window within the series.
  std::int32_t Find(std::int64_t first, std::int64_t last) const;

 private:
  // The better of two bars (-1 for none), a coming before b; equal values keep a.
  std::int32_t Better(std::int32_t a, std::int32_t b) const;

  const FormulaValue* m_values;
  std::int32_t m_count;
  bool m_greatest;
  std::vector<std::int32_t> m_tree;  // bottom-up segment tree of bars, leaves at m_count
};

}  // namespace formula
