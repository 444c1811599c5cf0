#pragma once
// Indicator series in report tables: the output series the table's indicator calculator hands to
// its table (one column per drawn output line), the flags of that hand-over, and the calculator of
// a table, which brings every drawn line to the table on the user-interface thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The calculator of a table. Each drawn line of a row goes to the table on the user-interface
// thread: at once when the calculation runs there, else through a blocking message to the table's
// window, so the worker never touches the grid.
//
// Two ways to show the lines: as series (every value of a line one row, ShowSeriesColumn; the lines
// of one row share their start row and every row of a batch is appended with its code and name), or
// as row values (the quote-list way): each drawn line becomes a column of the table, and an
// instrument's row shows the line's last value, kept by instrument so that it follows the row
// through sorting and paging.
class CTableIndicatorCalc : public formula::CIndicatorCalcObj {
 public:
  explicit CTableIndicatorCalc(CZQGridTable& table);
  ~CTableIndicatorCalc() override;

  void OnLinesChanged(const ResultLines* lines) override;
  int OnLineValue(int index, formula::FormulaLine* line, const formula::IndicatorCalcRequest& request,
                  std::map<int, int>& widths, std::uint32_t flags) override;

  // The column field of a result line: kFirstLineColumn plus its place among the result lines;
  // 0 for a line that is not one of them.
  int FieldOfLine(const formula::FormulaLine* line) const;

  // Row values instead of series (set before the indicator).
  void SetRowValues(bool on) { m_rowValues = on; }
  bool RowValues() const { return m_rowValues; }
  // The text the column of the field shows for the instrument; null when none was calculated.
  // User-interface thread only.
  const std::string* RowText(const foundation::StockCode& code, int fieldId) const;
  // The captions of the indicator's columns in order (user-interface thread only).
  std::vector<std::string> ColumnCaptions() const;

 private:
  // Runs the work on the user-interface thread and waits for it; its result.
  int OnUiThread(const std::function<int()>& work);
  void ReplaceLineColumns(const std::vector<std::pair<int, std::string>>* columns);
  int StoreRowValue(const foundation::StockCode& code, int fieldId, const std::string& text);

  CZQGridTable& m_table;
  int m_startRow = 0;
  bool m_rowValues = false;
  // The fields of the columns the indicator added, in order, with their captions.
  std::vector<std::pair<int, std::string>> m_lineColumns;
  // Row values: instrument -> text per column field (user-interface thread only).
  std::map<foundation::StockCode, std::map<int, std::string>> m_rowTexts;
};

// Sets the indicator of the name (a technical indicator) on the table's calculator in row values,
// and runs it over the table's instruments on the calculator's worker; the progress goes to the
// window given (0: none). false when the formula was not found or there is no instrument.
bool RunIndicatorOverRows(CZQGridTable& table, const std::string& name, platform::WindowHandle progress);

}  // namespace grids
