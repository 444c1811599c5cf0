#include "grids/reports/AnalysisCells.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "settings/ValueFormat.h"

namespace grids {
namespace {

constexpr int kClockField = 11000;
// The cells a row of the larger reports holds.
constexpr std::size_t kCellsPerRow = 20;

// Reads a whole decimal number; 0 when the text is none.
double ReadNumber(const std::string& text) {
  if (text.empty()) return 0.0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) return 0.0;
  return value;
}

struct Scaled {
  double value;
  const char* unit;
  std::int32_t reference;
};

// The value and the reference scaled together to the unit of the value's size.
Scaled Scale(double value, std::int32_t reference) {
  const double size = std::fabs(value);
  if (size >= 1e8) return {value / 1e8, "亿", reference / 1000000000};
  if (size >= 1e4) return {value / 1e4, "万", reference / 100000};
  if (size >= 1e3) return {value / 1e3, "千", reference / 10000};
  return {value, "", reference / 10};
}

// value × scale truncated to a 32-bit integer (clamped so that a huge value cannot overflow).
std::int32_t Truncated(double value) {
  if (!std::isfinite(value)) return 0;
  const double clamped = std::clamp(value, -2147483647.0, 2147483647.0);
  return static_cast<std::int32_t>(clamped);
}

std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t length = settings::FormatSignedValue(value, reference, unit, decimals, std::span<char>(text), 0);
  return std::string(text.data(), std::min(length, text.size()));
}

}  // namespace

AnalysisValueMap::const_iterator AnalysisValueMap::find(int fieldId) const {
  const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), fieldId,
                                   [](const Entry& entry, int key) { return entry.first < key; });
  return at != m_cells.end() && at->first == fieldId ? at : m_cells.end();
}

const AnalysisCell& AnalysisValueMap::at(int fieldId) const {
  const const_iterator found = find(fieldId);
  if (found == end()) throw std::out_of_range("no cell of the field");
  return found->second;
}

AnalysisCell& AnalysisValueMap::operator[](int fieldId) {
  if (m_cells.empty()) m_cells.reserve(kCellsPerRow);
  auto at = std::lower_bound(m_cells.begin(), m_cells.end(), fieldId,
                             [](const Entry& entry, int key) { return entry.first < key; });
  if (at == m_cells.end() || at->first != fieldId) at = m_cells.insert(at, Entry{fieldId, AnalysisCell{}});
  return at->second;
}

double AnalysisCell::Value() const {
  if (isText) return 0.0;
  const double number = ReadNumber(this->number);
  if (unit.empty()) return number;
  if (unit == "千") return number * 1e3;
  if (unit == "万") return number * 1e4;
  if (unit == "亿") return number * 1e8;
  return 0.0;
}

AnalysisCell FormatAnalysisCell(AnalysisKind kind, double value, std::int32_t reference) {
  AnalysisCell cell;
  if (value == kAnalysisInvalidValue || !std::isfinite(value)) return cell;
  switch (kind) {
    case AnalysisKind::kPrice: {
      const Scaled scaled = Scale(value, reference);
      cell.number = Signed(Truncated(scaled.value * 100.0), scaled.reference, 100, 2);
      cell.unit = scaled.unit;
      return cell;
    }
    case AnalysisKind::kSignedPercent: {
      const Scaled scaled = Scale(value, 0);
      cell.number = Signed(Truncated(scaled.value * 100.0), 0, 100, 2);
      cell.unit = scaled.unit;
      return cell;
    }
    case AnalysisKind::kSignedInteger:
      cell.number = Signed(Truncated(value), 0, 1, 0);
      return cell;
    case AnalysisKind::kPlain: {
      const Scaled scaled = Scale(value, 0);
      cell.number = FixedText(scaled.value, 2);
      cell.unit = scaled.unit;
      return cell;
    }
  }
  return cell;
}

std::string FixedText(double value, int decimals) {
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (written.ec == std::errc()) return std::string(text, written.ptr);
  // Too long for the buffer: cut as the formatter cuts it.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double AnalysisSortValue(const AnalysisValueMap* row, int fieldId) {
  if (row == nullptr) return 0.0;
  const auto found = row->find(fieldId);
  if (found == row->end()) return 0.0;
  if (fieldId == kClockField) {
    std::string digits;
    for (const char c : found->second.number) {
      if (c != ':') digits += c;
    }
    return ReadNumber(digits);
  }
  return found->second.Value();
}

}  // namespace grids
