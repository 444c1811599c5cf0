#pragma once
// A growable value array: the form in which data sources keep their series and variables keep
// their output. It grows with a reserve of 1800 entries so that appended bars rarely reallocate.

#include <cstdint>

#include "formula/compiler/FormulaValue.h"

namespace formula {

inline constexpr std::int32_t kValueArrayReserve = 1800;

class ValueArray {
 public:
  ValueArray() = default;
  ~ValueArray() { Free(); }
  ValueArray(const ValueArray&) = delete;
  ValueArray& operator=(const ValueArray&) = delete;

  // A fresh array of reserve entries (count + reserve when count is larger), then
  // Resize(count, oldCount, false, fill).
  FormulaValue* Create(std::int32_t count, std::int32_t oldCount, std::int32_t reserve, bool fill = true);
  // Sets the number of entries in use. Returns the array, or null (nothing changed) when count
  // is below 1 or the array cannot be made. Entries that are not kept become InvalidValue, unless
  // fill is false because the caller writes every entry next.
  FormulaValue* Resize(std::int32_t count, std::int32_t oldCount, bool keep, bool fill = true);
  // Destroys the array (releasing commands); the capacity stays.
  void Free();

  FormulaValue* GetValues() const { return m_values; }
  bool IsEmpty() const { return m_values == nullptr; }
  std::int32_t GetCount() const { return m_count; }
  std::int32_t GetCapacity() const { return m_capacity; }

 private:
  FormulaValue* m_values = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_capacity = 0;
};

}  // namespace formula
