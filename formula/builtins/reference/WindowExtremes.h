#pragma once
// The bar of the greatest (or least) value within a window of bars; among equal values the
// earliest. Missing values (InvalidValue) and NaN take no part. SlidingExtreme serves windows whose
// two ends never move back (a fixed period) in constant time per bar; RangeExtreme serves any
// window (a period that changes from bar to bar) in logarithmic time.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/compiler/FormulaValue.h"

namespace formula {

class SlidingExtreme {
 public:
  // widest: the most bars any window of the calls spans (count when unknown); it sizes the queue,
  // which then stays in the processor's caches.
  SlidingExtreme(const FormulaValue* values, std::int32_t count, bool greatest, std::int64_t widest);
  // The bar of the extreme of bars first ... last, -1 when none of them holds a value. Neither
  // end may be smaller than in the call before.
  std::int32_t Find(std::int64_t first, std::int64_t last) {
    return m_greatest ? FindAs<true>(first, last) : FindAs<false>(first, last);
  }
  // Find for a queue made with greatest equal to kGreatest: the comparison is fixed in the loop.
  template <bool kGreatest>
  std::int32_t FindAs(std::int64_t first, std::int64_t last) {
    if (last >= m_count) last = m_count - 1;
    // Bars before first leave the queue, and bars before first never enter it: no later window
    // reaches them.
    while (m_head < m_tail && At(m_head) < first) ++m_head;
    if (m_pushed < first - 1) m_pushed = first - 1;
    while (m_pushed < last) Push<kGreatest>(static_cast<std::int32_t>(++m_pushed));
    if (m_head == m_tail || first > last) return -1;
    return At(m_head);
  }

 private:
  std::int32_t& At(std::size_t position) { return m_queue[position & m_mask]; }
  template <bool kGreatest>
  void Push(std::int32_t bar) {
    const double v = m_values[bar].GetValue();
    if (v == InvalidValue || v != v) return;  // missing or NaN
    // A bar that an equal or better later bar outlives can never be the answer again.
    while (m_tail > m_head &&
           (kGreatest ? v > m_values[At(m_tail - 1)].GetValue() : v < m_values[At(m_tail - 1)].GetValue())) {
      --m_tail;
    }
    if (m_tail - m_head > m_mask) Grow();
    At(m_tail++) = bar;
  }
  // Doubles the ring when a window holds more bars than it was sized for.
  void Grow();

  const FormulaValue* m_values;
  std::int32_t m_count;
  bool m_greatest;
  // Candidate bars, values strictly worsening from the head: a ring of m_mask + 1 slots (a power
  // of two) addressed by positions that only grow.
  std::unique_ptr<std::int32_t[]> m_queue;
  std::size_t m_mask = 0;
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
