// The cell setters of the row fillers: a value formatted with its direction mark, a float value
// and a given text, each stored, redrawn and measured only when the cell's text changes.

#include <array>
#include <string>

#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "settings/ValueFormat.h"

namespace grids {

namespace {

// The formatting buffer shared by every table (user-interface thread only).
std::array<char, settings::kValueTextSize>& ValueBuffer() {
  static std::array<char, settings::kValueTextSize> buffer{};
  return buffer;
}

// Removes every "<sub>" and "</sub>", which the cell drawing turns into subscripts.
std::string WithoutSubscriptTags(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 5, "<sub>") == 0) {
      i += 5;
    } else if (text.compare(i, 6, "</sub>") == 0) {
      i += 6;
    } else {
      plain.push_back(text[i++]);
    }
  }
  return plain;
}

}  // namespace

// Stores a text that differs from the cell's: -1 when the grid has no such cell, else 1.
static int StoreChangedText(CZQGridTable& table, int row, int col, std::string_view text, std::uint16_t cellFlags,
                            const CellHighlightStyle* hintStyle, int measuredLength) {
  const CGridCell* cell = table.GetCell(row, col);
  if (cell == nullptr) return -1;
  if (cell->text == text) return 1;
  if (!table.SetCellText(row, col, text, cellFlags, hintStyle)) return -1;
  table.UpdateColumnTextWidth(col, (cellFlags & 0x10) != 0 ? measuredLength : 0);
  return 1;
}

int CZQGridTable::SetCellValue(int row, int col, std::int32_t value, std::int32_t reference, std::int32_t unit,
                               std::int16_t decimals, std::uint16_t cellFlags, const CellHighlightStyle* hintStyle) {
  if (m_columns.empty()) return -1;
  if ((cellFlags & 0x01) != 0 && (cellFlags & 0x08) == 0) col = GetFieldColumn(col);
  if (static_cast<unsigned>(col) >= static_cast<unsigned>(GetColumnCount())) return 0;
  auto& buffer = ValueBuffer();
  const std::int16_t zeroFlag = (cellFlags & 0x40) != 0 && (cellFlags & 0x02) == 0 ? settings::value_format::kZeroAsFixed : 0;
  const std::size_t length = settings::FormatSignedValue(value, reference, unit, decimals, buffer, zeroFlag);
  const std::string_view text(buffer.data(), length);
  return StoreChangedText(*this, row, col, text, cellFlags, hintStyle, DisplayLength(text));
}

int CZQGridTable::SetCellDouble(int row, int col, double value, std::int32_t reference, std::int32_t unit,
                                std::int16_t decimals, std::uint16_t cellFlags, const CellHighlightStyle* hintStyle) {
  if (m_columns.empty()) return -1;
  if ((cellFlags & 0x01) != 0 && (cellFlags & 0x08) == 0) col = GetFieldColumn(col);
  if (static_cast<unsigned>(col) >= static_cast<unsigned>(GetColumnCount())) return 0;
  auto& buffer = ValueBuffer();
  const std::size_t length = settings::FormatSignedDouble(value, reference, unit, decimals, buffer, 0);
  const std::string_view text(buffer.data(), length);
  return StoreChangedText(*this, row, col, text, cellFlags, hintStyle, DisplayLength(text));
}

int CZQGridTable::SetCellString(int row, int col, std::string_view text, std::uint16_t cellFlags,
                                const CellHighlightStyle* hintStyle) {
  if (m_columns.empty()) return -1;
  if ((cellFlags & 0x01) != 0 && (cellFlags & 0x08) == 0) col = GetFieldColumn(col);
  if (static_cast<unsigned>(col) >= static_cast<unsigned>(GetColumnCount())) return -1;
  if (row >= 0 && row < GetFixedRowCount()) {
    if (const CGridColumn* column = ColumnAt(col)) SetCaptionOverride(column->GetFieldId(), std::string(text));
  }
  const int length = (cellFlags & 0x10) != 0 ? DisplayLength(WithoutSubscriptTags(text)) : 0;
  return StoreChangedText(*this, row, col, text, cellFlags, hintStyle, length) < 0 ? -1 : row;
}

double IntPowerF(std::int32_t base, int exponent) {
  if (exponent == 0) return 1.0;
  const bool negative = exponent < 0;
  // Unsigned arithmetic wraps as the 32-bit product does, without overflowing.
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  std::uint32_t factor = static_cast<std::uint32_t>(base);
  std::uint32_t power = 1;
  while (magnitude != 0) {
    if ((magnitude & 1u) != 0) power *= factor;
    factor *= factor;
    magnitude >>= 1;
  }
  const std::int32_t result = static_cast<std::int32_t>(power);
  if (!negative) return result;
  // 1 divided by the power in integers: 1 or -1 for a power of 1 or -1, else 0 (a power of 0
  // is outside the range and gives 0 too).
  return result == 1 || result == -1 ? static_cast<double>(result) : 0.0;
}

}  // namespace grids
