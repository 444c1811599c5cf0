#include "formula/builtins/reference/WindowSums.h"

#include <limits>

namespace formula {

void PrefixSum::CountNonFinite(std::size_t at, double term) {
  if (m_nan.empty()) {
    m_nan.assign(m_high.size(), 0);
    m_posInf.assign(m_high.size(), 0);
    m_negInf.assign(m_high.size(), 0);
  }
  m_nan[at] = m_nan[at - 1] + (std::isnan(term) ? 1 : 0);
  m_posInf[at] = m_posInf[at - 1] + (term == std::numeric_limits<double>::infinity() ? 1 : 0);
  m_negInf[at] = m_negInf[at - 1] + (term == -std::numeric_limits<double>::infinity() ? 1 : 0);
}

double NonFiniteSum(std::int32_t nan, std::int32_t posInf, std::int32_t negInf) {
  if (nan > 0 || (posInf > 0 && negInf > 0)) return std::numeric_limits<double>::quiet_NaN();
  return posInf > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

double PrefixSum::Window(std::int64_t first, std::int64_t last) const {
  if (first > last) return 0.0;
  const std::size_t begin = static_cast<std::size_t>(first);
  const std::size_t end = static_cast<std::size_t>(last) + 1;
  if (!m_nan.empty()) {
    const bool nan = m_nan[end] != m_nan[begin];
    const bool pos = m_posInf[end] != m_posInf[begin];
    const bool neg = m_negInf[end] != m_negInf[begin];
    if (nan || (pos && neg)) return std::numeric_limits<double>::quiet_NaN();
    if (pos) return std::numeric_limits<double>::infinity();
    if (neg) return -std::numeric_limits<double>::infinity();
  }
  return (m_high[end] - m_high[begin]) + (m_low[end] - m_low[begin]);
}

}  // namespace formula
