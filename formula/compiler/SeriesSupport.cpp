#include "formula/compiler/SeriesSupport.h"

#include "platform/SharedHook.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "formula/compiler/CExpression.h"

namespace formula {
namespace {

platform::SharedHook<CZQDataSource*(CZQDataSource*, std::int32_t)> g_linkedSource;
std::atomic<CZQDataSource*> g_defaultSource{nullptr};

// A thread's own default, in force while set.
struct ThreadDefault {
  bool set = false;
  CZQDataSource* source = nullptr;
};
thread_local ThreadDefault t_default;

std::int32_t FindRecordByKey(std::span<const std::byte> records, std::size_t recordSize, std::int32_t first,
                             std::int32_t count, std::int32_t key) {
  if (first < 0 || count - 1 < first) return -1;
  if (static_cast<std::size_t>(count) > records.size() / recordSize) return -1;
  std::int32_t low = first;
  std::int32_t high = count - 1;
  while (low <= high) {
    const std::int32_t middle = low + (high - low) / 2;
    std::uint32_t raw = 0;
    const std::byte* at = records.data() + static_cast<std::size_t>(middle) * recordSize;
    raw = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
          static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    const auto found = static_cast<std::int32_t>(raw);
    if (found == key) return middle;
    if (found < key) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

}  // namespace

std::int32_t SeriesSkipCount(const SeriesBuffer* target, std::int32_t fallback, std::int32_t) {
  if (target != nullptr && target->firstBar > 0 && target->endBar > 0) {
    return target->endBar > 300 ? target->endBar - 300 : fallback;
  }
  return fallback;
}

CZQDataSource* ResolveDataSource(const CExpressionBase* formula, const FormulaArgList*, const SeriesBuffer* target,
                                 const std::int32_t*) {
  if (target != nullptr && target->dataSource != nullptr) return target->dataSource;
  if (formula != nullptr) {
    if (CZQDataSource* source = formula->GetDataSource()) return source;
  }
  CZQDataSource* fallback = GetDefaultDataSource();
  if (fallback == nullptr) return nullptr;
  if (const auto linked = g_linkedSource.Get()) {
    if (CZQDataSource* first = (*linked)(fallback, 1)) return first;
    if (CZQDataSource* second = (*linked)(fallback, 2)) return second;
  }
  return fallback;
}

void InstallLinkedSourceHook(LinkedSourceHook hook) { g_linkedSource.Install(std::move(hook)); }

void SetDefaultDataSource(CZQDataSource* source) { g_defaultSource.store(source, std::memory_order_release); }

CZQDataSource* ExchangeDefaultDataSource(CZQDataSource* source) {
  CZQDataSource* previous = GetDefaultDataSource();
  // Handing back the process-wide default ends this thread's own one.
  const bool own = source != g_defaultSource.load(std::memory_order_acquire);
  t_default.set = own;
  t_default.source = own ? source : nullptr;
  return previous;
}

CZQDataSource* GetDefaultDataSource() {
  if (t_default.set) return t_default.source;
  return g_defaultSource.load(std::memory_order_acquire);
}

void FillValues(FormulaValue* values, std::int32_t count, double fill) {
  if (values == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) values[i].SetValue(fill);
}

void ResetValues(FormulaValue* values, std::int32_t count, double fill) {
  if (values == nullptr) return;
  ValueCommandTable::ReleaseRange(values, count);
  for (std::int32_t i = 0; i < count; ++i) values[i].SetValue(fill);
}

void CopyValues(FormulaValue* to, const FormulaValue* from, std::int32_t count) {
  if (to == nullptr || from == nullptr || count <= 0) return;
  if (ValueCommandTable::Count() == 0) {
    for (std::int32_t i = 0; i < count; ++i) to[i].SetValue(from[i].GetValue());
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) to[i].CopyFrom(&from[i]);
}

void FillInvalidInts(std::int32_t* ints, std::int32_t count) {
  if (ints == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) ints[i] = kInvalidInt;
}

void FillInvalidFloats(float* floats, std::int32_t count) {
  if (floats == nullptr) return;
  for (std::int32_t i = 0; i < count; ++i) floats[i] = static_cast<float>(InvalidValue);
}

void SetIfZero(std::int32_t* target, std::int32_t value) {
  if (target != nullptr && *target == 0) *target = value;
}

double FirstValidValue(const FormulaValue* values, std::int32_t countA, std::int32_t countB) {
  if (values == nullptr) return InvalidValue;
  const std::int32_t count = std::min(countA, countB);
  for (std::int32_t i = 0; i < count; ++i) {
    if (values[i].GetValue() != InvalidValue) return values[i].GetValue();
  }
  return InvalidValue;
}

bool ClearIndefinite(double& value) {
  if (std::signbit(value) && !std::isfinite(value)) {
    value = 0.0;
    return true;
  }
  return false;
}

std::int32_t FindRecordByKey40(std::span<const std::byte> records, std::int32_t first, std::int32_t count,
                               std::int32_t key) {
  return FindRecordByKey(records, 40, first, count, key);
}

std::int32_t FindRecordByKey46(std::span<const std::byte> records, std::int32_t first, std::int32_t count,
                               std::int32_t key) {
  return FindRecordByKey(records, 46, first, count, key);
}

std::int32_t CheckSevenFloats(const SevenFloatRecord& record) {
  std::int32_t nonZero = 0;
  for (float value : record.values) {
    if (value == 0.0f) continue;
    if (value < 1e-7f) return 32;
    ++nonZero;
  }
  return nonZero != record.count ? 1 : 0;
}

}  // namespace formula
