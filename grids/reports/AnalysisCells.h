#pragma once
// The values of the analysis reports: one cell per computed column of a result row (a number text
// with its unit, or a plain text), the computed columns a report asks the calculation engine for,
// and the formatting of an engine value by the column's kind. Pure data, no window.

#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace grids {

// The engine's mark of a value it could not compute.
inline constexpr double kAnalysisInvalidValue = 2147483647.0;

// Column kinds of computed values.
enum class AnalysisKind : std::uint8_t { kPlain = 0, kPrice = 1, kSignedPercent = 2, kSignedInteger = 3 };

// One computed cell: a number text with its unit ("", "千", "万" or "亿"), or a plain text.
struct AnalysisCell {
  bool isText = false;
  std::string number;
  std::string unit;

  // 0 for a plain text; otherwise the number text read as a decimal number times the unit's
  // factor (0 for an unknown unit or a text that is no number).
  double Value() const;
  // What the cell shows: the number text followed by the unit.
  std::string Text() const { return number + unit; }
};

// The computed cells of one result row by field id: a few cells per row, kept sorted in one array
// (a report holds thousands of rows, so a row costs one allocation, not one per cell).
class AnalysisValueMap {
 public:
  using Entry = std::pair<int, AnalysisCell>;
  using const_iterator = std::vector<Entry>::const_iterator;

  const_iterator begin() const { return m_cells.begin(); }
  const_iterator end() const { return m_cells.end(); }
  std::size_t size() const { return m_cells.size(); }
  const_iterator find(int fieldId) const;
  std::size_t count(int fieldId) const { return find(fieldId) != end() ? 1 : 0; }
  // The cell of the field; throws std::out_of_range when there is none (as a map's at()).
  const AnalysisCell& at(int fieldId) const;
  // The cell of the field, made empty when missing.
  AnalysisCell& operator[](int fieldId);

 private:
  std::vector<Entry> m_cells;
};

// One computed column a report asks for: the field id the engine gave it (-1 until then), its
// caption, the formula function's key and its numeric arguments (none: the function is called
// without arguments).
struct AnalysisColumn {
  int fieldId = -1;
  std::string caption;
  std::string key;
  std::optional<std::vector<double>> arguments;
};

// The cell of an engine value in a column of that kind. reference: the instrument's reference
// price in thousandths (price columns only). The value kAnalysisInvalidValue gives an empty cell.
AnalysisCell FormatAnalysisCell(AnalysisKind kind, double value, std::int32_t reference);

// The value with `decimals` digits after the point, as "%.*f" writes it (the same correctly rounded
// digits), without the formatting machinery: a run's report writes tens of thousands of these.
std::string FixedText(double value, int decimals);

// The value of a cell as the reports sort by it: 0 for a missing cell; for field 11000 the text
// with every ':' removed, read as a number; otherwise Value().
double AnalysisSortValue(const AnalysisValueMap* row, int fieldId);

}  // namespace grids
