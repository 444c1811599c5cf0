#pragma once
// Small pieces the grid control relies on: a process-wide value cell that lends a pointer to a
// value, the quote-table big-font option kept in the application profile, text metrics measured
// on the digit "0", the row that owns the cells of one grid row, and the deferred deletion of rows
// a grid has just removed. Everything here runs on the user-interface thread.

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace views {

// Stores the value in the one value cell and returns its address, which never changes; the value
// holds until the next call.
std::int32_t* StoreScratchValue(std::int32_t value);

// The big-font bit of the grid style word.
inline constexpr std::int32_t kQuoteTableBigFont = 0x100000;
// 0x100000 when the big-font option is on, else 0. The first call reads the option from the
// profile (a stored -1 counts as 0) and ignores the style word; later calls with a non-zero style
// word store it, in the profile too.
std::int32_t QuoteTableBigFont(std::int32_t styleWord);
// Forgets the cached option, so the next call reads the profile again.
void ResetQuoteTableBigFontCache();

// The metrics of the painter's font, with the width of "0" as the average character width.
struct DigitTextMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
};
// 1 when filled; 0 and every field zero without a painter.
int GetDigitTextMetrics(const QPainter* painter, DigitTextMetrics& metrics);

// One grid row: cell i is the cell of column i, possibly null. The row owns its cells.
template <typename Cell>
class CGridRow {
 public:
  CGridRow() = default;
  // One new, empty cell per column.
  explicit CGridRow(int columns) {
    for (int i = 0; i < columns; ++i) m_cells.push_back(std::make_unique<Cell>());
  }
  virtual ~CGridRow() {
    // Last to first, as the cells were made first to last.
    while (!m_cells.empty()) m_cells.pop_back();
  }
  CGridRow(const CGridRow&) = delete;
  CGridRow& operator=(const CGridRow&) = delete;

  int GetSize() const { return static_cast<int>(m_cells.size()); }
  // Null for a column beyond the row.
  Cell* GetAt(int column) const {
    return column >= 0 && column < GetSize() ? m_cells[static_cast<std::size_t>(column)].get() : nullptr;
  }
  void SetAt(int column, std::unique_ptr<Cell> cell) {
    if (column < 0) return;
    if (column >= GetSize()) m_cells.resize(static_cast<std::size_t>(column) + 1);
    m_cells[static_cast<std::size_t>(column)] = std::move(cell);
  }
  // Inserts a cell before the column (at the end for a column at or beyond the row's size).
  void InsertAt(int column, std::unique_ptr<Cell> cell) {
    const auto at = column < 0 || column >= GetSize() ? m_cells.end() : m_cells.begin() + column;
    m_cells.insert(at, std::move(cell));
  }
  // Deletes the cell of the column and closes the gap; nothing for a column beyond the row.
  void RemoveAt(int column) {
    if (column >= 0 && column < GetSize()) m_cells.erase(m_cells.begin() + column);
  }
  // Keeps the first `columns` cells (deleting the others) or adds empty places up to that many.
  void Resize(int columns) {
    if (columns < 0) columns = 0;
    while (GetSize() > columns) m_cells.pop_back();
    m_cells.resize(static_cast<std::size_t>(columns));
  }

 private:
  std::vector<std::unique_ptr<Cell>> m_cells;
};

// Rows a grid has cut from its row array, deleted a little later (or at the next schedule, or
// with the holder). Only the entries first .. end - 1 of the copy are ever deleted.
template <typename Row>
class CPendingRowDeletion {
 public:
  CPendingRowDeletion() = default;
  ~CPendingRowDeletion() { DeleteRows(); }
  CPendingRowDeletion(const CPendingRowDeletion&) = delete;
  CPendingRowDeletion& operator=(const CPendingRowDeletion&) = delete;

  // Deletes what is still pending, then schedules the rows first .. end - 1 of the array.
  void Schedule(const std::vector<Row*>& rows, int first, int end) {
    DeleteRows();
    m_first = first;
    m_end = end;
    m_rows = rows;
  }
  // Deletes the pending rows; an index outside the copy is skipped rather than read.
  void DeleteRows() {
    for (; m_first < m_end; ++m_first) {
      if (m_first < 0 || m_first >= static_cast<int>(m_rows.size())) continue;
      Row*& row = m_rows[static_cast<std::size_t>(m_first)];
      delete row;
      row = nullptr;
    }
    m_first = 0;
    m_end = 0;
  }
  bool IsPending() const { return m_first < m_end; }
  int First() const { return m_first; }
  int End() const { return m_end; }

 private:
  int m_first = 0;
  int m_end = 0;
  std::vector<Row*> m_rows;
};

}  // namespace views
