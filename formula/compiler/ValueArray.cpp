#include "formula/compiler/ValueArray.h"

#include <new>
#include <utility>

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

bool CapacityFits(std::int64_t capacity) { return capacity > 0 && capacity <= kMaxHostValues; }

}  // namespace

FormulaValue* ValueArray::Create(std::int32_t count, std::int32_t oldCount, std::int32_t reserve, bool fill) {
  const std::int64_t capacity = count > reserve ? std::int64_t{count} + reserve : reserve;
  if (!CapacityFits(capacity)) return nullptr;
  auto* made = new (std::nothrow) FormulaValue[static_cast<std::size_t>(capacity)];
  if (made == nullptr) return nullptr;
  Free();
  m_values = made;
  m_capacity = static_cast<std::int32_t>(capacity);
  return Resize(count, oldCount, false, fill);
}

FormulaValue* ValueArray::Resize(std::int32_t count, std::int32_t oldCount, bool keep, bool fill) {
  if (count < 1) return nullptr;
  if (count == oldCount && m_values != nullptr && count <= m_capacity) {
    if (fill) FillValues(m_values, count, InvalidValue);
    m_count = count;
    return m_values;
  }
  // A freed array keeps its capacity but has no entries: it is made anew like a short one.
  const bool grow = count > m_capacity || m_values == nullptr;
  if (keep) {
    if (grow) {
      const std::int64_t capacity = std::int64_t{count} + kValueArrayReserve;
      if (!CapacityFits(capacity)) return nullptr;
      auto* made = new (std::nothrow) FormulaValue[static_cast<std::size_t>(capacity)];
      if (made == nullptr) return nullptr;
      // The entries in use move over with their commands.
      for (std::int32_t i = 0; m_values != nullptr && i < m_count; ++i) made[i] = std::move(m_values[i]);
      delete[] m_values;
      m_values = made;
      m_capacity = static_cast<std::int32_t>(capacity);
    }
    if (m_count < count && m_values != nullptr && !grow) {
      FillValues(m_values + m_count, count - m_count, InvalidValue);
    } else if (m_count >= count) {
      FillValues(m_values, count, InvalidValue);
    }
    m_count = count;
    return m_values;
  }
  if (grow) {
    const std::int64_t capacity = std::int64_t{count} + kValueArrayReserve;
    if (!CapacityFits(capacity)) return nullptr;
    auto* made = new (std::nothrow) FormulaValue[static_cast<std::size_t>(capacity)];
    if (made == nullptr) return nullptr;
    Free();
    m_values = made;
    m_capacity = static_cast<std::int32_t>(capacity);
  }
  m_count = count;
  if (fill) FillValues(m_values, count, InvalidValue);
  return m_values;
}

void ValueArray::Free() {
  delete[] m_values;
  m_values = nullptr;
  m_count = 0;
}

}  // namespace formula
