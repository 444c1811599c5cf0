#include "formula/builtins/reference/WindowExtremes.h"

#include <algorithm>
#include <cmath>

namespace formula {
namespace {

bool Takes(double value) { return value != InvalidValue && !std::isnan(value); }

}  // namespace

SlidingExtreme::SlidingExtreme(const FormulaValue* values, std::int32_t count, bool greatest, std::int64_t widest)
    : m_values(values), m_count(values != nullptr && count > 0 ? count : 0), m_greatest(greatest) {
  // A window holds at most widest bars (never more than the series), and the queue one slot more.
  const std::int64_t bound = std::min<std::int64_t>(std::max<std::int64_t>(widest, 1), std::max(m_count, 1)) + 1;
  std::size_t slots = 2;
  while (slots < static_cast<std::size_t>(bound)) slots *= 2;
  m_queue = std::make_unique_for_overwrite<std::int32_t[]>(slots);
  m_mask = slots - 1;
}

void SlidingExtreme::Grow() {
  const std::size_t slots = 2 * (m_mask + 1);
  auto grown = std::make_unique_for_overwrite<std::int32_t[]>(slots);
  const std::size_t held = m_tail - m_head;
  for (std::size_t k = 0; k < held; ++k) grown[k] = At(m_head + k);
  m_queue = std::move(grown);
  m_mask = slots - 1;
  m_head = 0;
  m_tail = held;
}

RangeExtreme::RangeExtreme(const FormulaValue* values, std::int32_t count, bool greatest)
    : m_values(values), m_count(values != nullptr && count > 0 ? count : 0), m_greatest(greatest) {
  m_tree.assign(2 * static_cast<std::size_t>(m_count), -1);
  for (std::int32_t i = 0; i < m_count; ++i) {
    if (Takes(m_values[i].GetValue())) m_tree[static_cast<std::size_t>(m_count) + i] = i;
  }
  for (std::size_t node = static_cast<std::size_t>(m_count) - 1; m_count > 0 && node >= 1; --node) {
    const std::int32_t left = m_tree[2 * node];
    const std::int32_t right = m_tree[2 * node + 1];
    // Leaves of a non-power-of-two tree may wrap, so order the pair by bar, not by side.
    m_tree[node] = (left >= 0 && right >= 0 && right < left) ? Better(right, left) : Better(left, right);
  }
}

std::int32_t RangeExtreme::Better(std::int32_t a, std::int32_t b) const {
  if (a < 0) return b;
  if (b < 0) return a;
  const double va = m_values[a].GetValue();
  const double vb = m_values[b].GetValue();
  return (m_greatest ? vb > va : vb < va) ? b : a;
}

std::int32_t RangeExtreme::Find(std::int64_t first, std::int64_t last) const {
  if (first < 0) first = 0;
  if (last >= m_count) last = m_count - 1;
  if (first > last) return -1;
  std::int32_t fromLeft = -1;
  std::int32_t fromRight = -1;
  std::size_t lo = static_cast<std::size_t>(first) + m_count;
  std::size_t hi = static_cast<std::size_t>(last) + 1 + m_count;
  while (lo < hi) {
    if (lo & 1) fromLeft = Better(fromLeft, m_tree[lo++]);
    if (hi & 1) fromRight = Better(m_tree[--hi], fromRight);
    lo >>= 1;
    hi >>= 1;
  }
  return Better(fromLeft, fromRight);
}

}  // namespace formula
