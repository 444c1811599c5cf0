#pragma once
// The table, row and cell wrappers of the editor's document model. The editor's tables are
// rectangular grids whose cells may span columns but never rows: the column arithmetic here keeps
// every row as wide as the first, and CheckTableRowSpans refuses (with a message) a table outside
// that model. Indices are those of the page's row and cell collections; a column is a position in
// the grid, counted in spans from the row's first cell. User-interface thread only.

#include <string>
#include <vector>

#include "htmleditor/CDomNode.h"

namespace htmleditor {

class CDomTable;
class CDomTableRow;

// The messages of CheckTableRowSpans (title "错误").
inline constexpr const char* kRowSpanMessage = "不支持跨越多行的单元格！";
inline constexpr const char* kColumnCountMessage = "每一行的列数必须相同！";

// A TD or TH.
class CDomTableCell : public CDomElement {
 public:
  CDomTableCell() = default;
  explicit CDomTableCell(const CDomElement& element);
  bool IsValid() const override { return m_cell != nullptr; }

  // 1 when the page gives none.
  int GetColSpan() const;
  bool SetColSpan(int span) const;
  int GetRowSpan() const;
  // The sum of the spans of the cells before this one in its row.
  int GetColumnIndex() const;
  int GetRowIndex() const;
  void SetBgColor(const std::string& colour) const;
  // Joins the right neighbour's content and span into this cell and removes the neighbour, then
  // drops the table's empty columns; false, with nothing changed, for the last cell of a row.
  bool MergeRight() const;
  // Splits the cell in two columns: a one-column cell adds a column to the table (the other rows'
  // cells over it widen), a wider one keeps the table's width (s / 2 and the rest).
  void Split() const;

 private:
  DomHandle m_cell;
};

class CDomTableRow : public CDomElement {
 public:
  CDomTableRow() = default;
  explicit CDomTableRow(const CDomElement& element);
  bool IsValid() const override { return m_row != nullptr; }

  int GetRowIndex() const;
  int GetCellCount() const;
  // Invalid outside the row.
  CDomTableCell GetCell(int index) const;
  // The cell that starts at the column; with `covering`, else the cell that started before it and
  // spans over it (the last cell when the column lies beyond the row).
  CDomTableCell GetCellAtColumn(int column, bool covering) const;
  // A new cell at the index, holding an empty paragraph ("<P>&nbsp;</P>").
  CDomTableCell InsertCell(int index) const;
  // A new cell before the one that starts at the column (or after the last); a cell the column
  // falls inside is widened by one instead and answered.
  CDomTableCell InsertCellAtColumn(int column) const;
  // Removes the one-column cell at the column or narrows the wider cell over it; the table goes
  // with its last cell. False when no cell is at the column.
  bool DeleteCellAtColumn(int column) const;

 private:
  DomHandle m_row;
};

// TableRules: how SetRules writes and GetRules reads the rules between cells.
enum TableRules { kRulesAll = 0, kRulesRows = 1, kRulesCols = 2, kRulesNone = 3 };

class CDomTable : public CDomElement {
 public:
  CDomTable() = default;
  explicit CDomTable(const CDomElement& element);
  bool IsValid() const override { return m_table != nullptr; }

  int GetRowCount() const;
  CDomTableRow GetRow(int index) const;
  // The sum of the spans of the first row's cells; 0 without rows.
  int GetColumnCount() const;
  CDomTableCell GetCellAt(int row, int column, bool covering) const;
  // A row at the index with `cells` new cells (GetColumnCount of them when negative).
  CDomTableRow InsertRow(int index, int cells) const;
  // Removes the row, then the table's empty columns; the last row takes the table with it.
  bool DeleteRow(int index) const;
  bool InsertColumn(int column) const;
  bool DeleteColumn(int column) const;
  // Whether the table is a grid of the editor's model: no cell spans rows and every row spans as
  // many columns as the first. On success the counts and the grid (rows × columns, row by row: the
  // span of each cell at its column position, 0 elsewhere); otherwise a message (none for a table
  // without rows or columns) and false.
  bool CheckTableRowSpans(int& rows, int& columns, std::vector<int>& grid) const;
  // Deletes, from the last to the first, every column in which no cell starts.
  void RemoveEmptyColumns() const;

  std::string GetBgColor() const;
  void SetBgColor(const std::string& colour) const;
  // "0" when none.
  std::string GetBorder() const;
  bool SetBorder(const std::string& width) const;
  // In upper case.
  std::string GetBorderColor() const;
  bool SetBorderColor(const std::string& colour) const;
  // "2" when none.
  std::string GetCellSpacing() const;
  bool SetCellSpacing(const std::string& spacing) const;
  // "1" when none.
  std::string GetCellPadding() const;
  bool SetCellPadding(const std::string& padding) const;
  // kRulesAll for anything but "rows", "cols" and "none" (ignoring case).
  int GetRules() const;
  // Only the four TableRules values.
  bool SetRules(int rules) const;

 private:
  DomHandle m_table;
};

}  // namespace htmleditor
