#include "formula/compiler/FormulaLine.h"

#include <algorithm>
#include <cmath>

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SafeFormat.h"
#include "formula/compiler/SeriesBufferPool.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {

FormulaLine::~FormulaLine() {
  FreeValues();
  FreeFormat();
  FreeAnnotations();
}

SharedValues ShareHostValues(FormulaValue* values) {
  if (values == nullptr) return {};
  // Freed through the pair installed now, the one that made the array: its last holder (a variable's
  // stored series) may outlive the installed pair.
  const HostFreeFn release = foundation::SeriesFree();
  return SharedValues(values, [release](FormulaValue* array) {
    if (ThreadSeriesCache::Keep(array) || release == nullptr) return;
    release(array, static_cast<std::int32_t>(HostBlockType::kValueArray));
  });
}

void FormulaLine::Resize(std::int32_t count, std::int32_t oldCount) {
  m_stamp = 0;
  if (count < 1) {
    FreeValues();
    return;
  }
  // The caller's old count is trusted only while the array really has room for it.
  const bool keep = m_values != nullptr && (count == oldCount ? count <= m_capacity : m_capacity >= count);
  if (keep) {
    // The caller may write into the values it keeps: an array someone else holds becomes a copy.
    if (m_storage.use_count() > 1) {
      const SharedValues held = m_storage;
      const std::int32_t capacity = m_capacity;
      m_storage.reset();
      m_values = nullptr;
      m_capacity = 0;
      if (PrepareForWrite(capacity) == nullptr) return;
      CopyValues(m_values, held.get(), capacity);
    }
    m_count = count;
    return;
  }
  FreeValues();
  const std::int64_t capacity = std::int64_t{count} + kLineReserve;
  if (capacity > kMaxHostValues) return;
  // An array of this size that the thread released before serves as well as a new one, once every
  // value is InvalidValue again.
  FormulaValue* values = ThreadSeriesCache::Take(static_cast<std::int32_t>(capacity));
  if (values != nullptr) {
    ResetValues(values, static_cast<std::int32_t>(capacity), InvalidValue);
  } else {
    values = HostNewValues(static_cast<std::int32_t>(capacity));
  }
  if (values == nullptr) return;
  m_storage = ShareHostValues(values);
  m_values = values;
  m_capacity = static_cast<std::int32_t>(capacity);
  m_count = count;
}

FormulaValue* FormulaLine::PrepareForWrite(std::int32_t count) {
  m_stamp = 0;
  if (count < 1) {
    FreeValues();
    return nullptr;
  }
  if (m_values != nullptr && m_capacity >= count && m_storage.use_count() == 1) {
    m_count = count;
    return m_values;
  }
  FreeValues();
  if (count > kMaxHostValues) return nullptr;
  FormulaValue* values = ThreadSeriesCache::Take(count);
  if (values != nullptr) {
    ValueCommandTable::ReleaseRange(values, count);
  } else {
    values = HostNewValues(count);
  }
  if (values == nullptr) return nullptr;
  m_storage = ShareHostValues(values);
  m_values = values;
  m_capacity = count;
  m_count = count;
  return m_values;
}

void FormulaLine::AdoptValues(FormulaValue* values, std::int32_t count) {
  m_stamp = 0;
  if (values == m_values && values != nullptr && count >= 1 && count <= m_capacity) {
    m_count = count;
    return;
  }
  FreeValues();
  if (values == nullptr || count < 1) return;
  m_storage = ShareHostValues(values);
  m_values = values;
  m_capacity = count;
  m_count = count;
}

void FormulaLine::FreeValues() {
  m_stamp = 0;
  // The array goes back when its last holder lets it go.
  if (m_values != nullptr && HostFreeInstalled()) {
    m_storage.reset();
    m_values = nullptr;
  }
  m_count = 0;
  m_capacity = 0;
}

std::int32_t FormulaLine::GetIntAt(std::int32_t index) const {
  if (m_values == nullptr || index < 0 || index >= m_count) return 0;
  const FormulaValue& value = m_values[index];
  if (value.GetValue() == InvalidValue) return 0;
  return static_cast<std::int32_t>(value.ToInt());
}

void FormulaLine::ResetRange() {
  m_maxValue.SetValue(LowestValue);
  m_minValue.SetValue(InvalidValue);
}

void FormulaLine::SetFormat(const std::string& text) {
  FreeFormat();
  m_format = HostNewString();
  if (m_format != nullptr) *m_format = text;
}

void FormulaLine::FreeFormat() {
  if (HostFreeInstalled()) {
    HostFree(m_format, HostBlockType::kEmptyString);
    m_format = nullptr;
  }
}

std::string FormulaLine::FormatValue(const FormulaValue& value) const {
  const DrawCommand* command = value.GetCommand();
  if (command != nullptr && command->text != nullptr) return *command->text;
  const double number = value.GetValue();
  if (number == InvalidValue) return {};
  if (m_format != nullptr && m_format->find('%') != std::string::npos) {
    if (std::optional<std::string> text = FormatNumber(*m_format, number)) return *text;
  }
  return FormatFixed3(number);
}

bool FormulaLine::GetRangeChange(std::int32_t first, std::int32_t end, double& up, double& down) const {
  if (m_values == nullptr) return false;
  const std::int32_t stop = std::min(end, m_count);
  auto usable = [](double v) { return v != InvalidValue && v != LowestValue; };
  std::int32_t index = std::max(first, 0);
  while (index < stop && !usable(m_values[index].GetValue())) ++index;
  if (index >= stop) return false;
  const double base = m_values[index].GetValue();
  if (std::abs(base) <= 0.001) return false;
  double high = base;
  double low = base;
  for (; index < stop; ++index) {
    const double v = m_values[index].GetValue();
    if (!usable(v)) continue;
    high = std::max(high, v);
    low = std::min(low, v);
  }
  up = (high - base) * 100.0 / base;
  down = (low - base) * 100.0 / base;
  return true;
}

LineAnnotation* FormulaLine::SetAnnotation(std::int32_t bar, double number) {
  return SetAnnotationRecord(bar, LineAnnotation{bar, number});
}

LineAnnotation* FormulaLine::SetAnnotationRecord(std::int32_t bar, const LineAnnotation& record) {
  if (!m_annotations) m_annotations = std::make_unique<std::unordered_map<std::int32_t, LineAnnotation>>();
  LineAnnotation& stored = (*m_annotations)[bar];
  stored = record;
  return &stored;
}

const LineAnnotation* FormulaLine::GetAnnotation(std::int32_t bar) const {
  if (!m_annotations) return nullptr;
  const auto found = m_annotations->find(bar);
  return found != m_annotations->end() ? &found->second : nullptr;
}

void FormulaLine::FreeAnnotations() { m_annotations.reset(); }

}  // namespace formula
