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
  // end may be smaller than in the call before.
  std::int32_t Find(std::int64_t first, std::int64_t last) {
    if (last >= m_count) last = m_count - 1;
    while (m_pushed < last) Push(static_cast<std::int32_t>(++m_pushed));
    while (m_head < m_tail && m_queue[m_head] < first) ++m_head;
    if (m_head == m_tail || first > last) return -1;
    return m_queue[m_head];
  }

 private:
  void Push(std::int32_t bar) {
    const double v = m_values[bar].GetValue();
    if (v == InvalidValue || v != v) return;  // missing or NaN
    // A bar that an equal or better later bar outlives can never be the answer again.
    while (m_tail > m_head && (m_greatest ? v > m_values[m_queue[m_tail - 1]].GetValue()
                                          : v < m_values[m_queue[m_tail - 1]].GetValue())) {
      --m_tail;
    }
    m_queue[m_tail++] = bar;
  }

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
