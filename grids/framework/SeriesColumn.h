#pragma once
// Indicator series in report tables: the output series the table's indicator calculator hands to
// its table (one column per drawn output line), the flags of that hand-over, and the calculator of
// a table, which brings every drawn line to the table on the user-interface thread.

#include <cstdint>
#include <map>

#include "formula/calc/CIndicatorCalcObj.h"
#include "formula/compiler/FormulaLine.h"

namespace grids {

class CZQGridTable;

// One output series: the calculated line (its values and its value format) and the field id of
// the column that shows it.
struct SeriesColumnData {
  const formula::FormulaLine* line = nullptr;
  int fieldId = 0;
};

// Flags of CZQGridTable::ShowSeriesColumn.
namespace series_flags {
// Fill the rows bottom-up, from below the title rows when no start row is given.
inline constexpr std::uint32_t kBottomUp = 0x01;
// Append below the existing rows and fill the code and name columns.
inline constexpr std::uint32_t kAppend = 0x10;
}  // namespace series_flags

// The report record under which the name cells take the series' own name and the last row is
// repainted at the end: page kind 162 with the command 30789 in its flag word.
inline constexpr std::int32_t kSeriesReportKind = 162;
inline constexpr std::int32_t kSeriesReportCommand = 30789;

// What a series cell shows when its column has no column property: the cell mask and format.
inline constexpr std::int32_t kSeriesCellMask = 117;
inline constexpr std::int32_t kSeriesCellFormat = 0x26;
// The first width in characters of a series column that remembers none: its own, at most this.
inline constexpr int kSeriesFirstWidth = 12;

// The calculator of a table. Each drawn line of a row goes to the table's ShowSeriesColumn on
// the user-interface thread: at once when the calculation runs there, else through a blocking
// message to the table's window, so the worker never touches the grid. The lines of one row share
// their start row; every row of a batch is appended with its code and name.
class CTableIndicatorCalc : public formula::CIndicatorCalcObj {
 public:
  explicit CTableIndicatorCalc(CZQGridTable& table);
  ~CTableIndicatorCalc() override;

  int OnLineValue(int index, formula::FormulaLine* line, const formula::IndicatorCalcRequest& request,
                  std::map<int, int>& widths, std::uint32_t flags) override;

  // The column field of a result line: kFirstLineColumn plus its place among the result lines;
  // 0 for a line that is not one of them.
  int FieldOfLine(const formula::FormulaLine* line) const;

 private:
  CZQGridTable& m_table;
  int m_startRow = 0;
};

}  // namespace grids
