// Sorting the grid's own rows by the texts of a column (whole rows move, with their heights and
// data words), the title clicks that start it, and the test of which columns a click may sort.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/WaitCursor.h"

namespace grids {
namespace {

// Column masks of the compare.
constexpr std::int32_t kNumberColumn = 0x20000;
constexpr std::int32_t kFloatColumn = 0x40000;
constexpr std::int32_t kMagnitudeColumn = 0x800000;
// A column that is never sorted on the client.
constexpr std::int32_t kMemoColumn = 0x100000;

// The decimal value a text begins with (blanks and a plus sign before it allowed); 0 for none.
// No copy: a sort compares texts often.
double DecimalValue(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

}  // namespace

int CZQGridCtrl::CompareCellTexts(std::string_view a, std::string_view b) const {
  if ((m_sortMask & (kNumberColumn | kFloatColumn)) == 0) {
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  }
  double x = DecimalValue(a);
  double y = DecimalValue(b);
  if ((m_sortMask & kMagnitudeColumn) != 0) {
    x = std::fabs(x);
    y = std::fabs(y);
  }
  // Numbers come largest first in the comparison order.
  if (x == y) return 0;
  return x > y ? -1 : 1;
}

bool CZQGridCtrl::SortTextItems(int col, bool ascending, int first, int last) {
  if (col < 0 || col >= m_cols || m_rowData.size() < static_cast<std::size_t>(m_rows)) return false;
  if (first < 0) first = m_fixedRows;
  if (last == -1) last = m_rows - 1;
  if (first >= last || last >= m_rows) return false;
  const auto text = [&](int row) -> std::string_view {
    const CGridCell* cell = GetCell(row, col);
    return cell != nullptr ? std::string_view(cell->text) : std::string_view();
  };
  // With the order set, a row whose text compares greater (a positive result) goes first.
  const int sign = ascending ? 1 : -1;
  const auto swapRows = [&](int a, int b) {
    std::swap(m_rowData[static_cast<std::size_t>(a)], m_rowData[static_cast<std::size_t>(b)]);
    std::swap(m_rowHeights[static_cast<std::size_t>(a)], m_rowHeights[static_cast<std::size_t>(b)]);
  };
  // A quick sort on the middle pivot; the smaller part recurses, the larger one loops, so the
  // depth stays logarithmic.
  struct Sorter {
    const decltype(text)& textOf;
    const decltype(swapRows)& swap;
    const CZQGridCtrl& grid;
    int sign;
    void Run(int lo0, int hi0) const {
      while (lo0 < hi0) {
        const std::string pivot(textOf((lo0 + hi0) / 2));
        int lo = lo0;
        int hi = hi0;
        while (lo <= hi) {
          while (lo < hi0 && sign * grid.CompareCellTexts(textOf(lo), pivot) > 0) ++lo;
          while (hi > lo0 && sign * grid.CompareCellTexts(textOf(hi), pivot) < 0) --hi;
          if (lo <= hi) {
            if (grid.CompareCellTexts(textOf(lo), textOf(hi)) != 0) swap(lo, hi);
            ++lo;
            --hi;
          }
        }
        if (hi - lo0 < hi0 - lo) {
          if (lo0 < hi) Run(lo0, hi);
          lo0 = lo;
        } else {
          if (lo < hi0) Run(lo, hi0);
          hi0 = hi;
        }
      }
    }
  };
  Sorter{text, swapRows, *this, sign}.Run(first, last);
  return true;
}

int CZQGridCtrl::FindRowOfCell(const CGridCell* cell, int col) const {
  if (cell == nullptr) return -1;
  if (col < 0 || col >= m_cols) col = 0;
  for (int r = m_fixedRows; r < m_rows; ++r) {
    if (GetCell(r, col) == cell) return r;
  }
  return -1;
}

void CZQGridCtrl::ScrollRowIntoPlace(int row, int offset) {
  if (row < m_fixedRows || row >= m_rows || offset >= row || offset < 1) return;
  // The row shows offset - 1 rows below the top visible row.
  const int top = std::max(m_fixedRows, row - offset + 1);
  int position = 0;
  for (int r = m_fixedRows; r < top; ++r) position += GetRowHeight(r);
  SetScrollPos32(sb::kVert, std::min(position, m_vertMax));
  Redraw();
}

bool CZQGridCtrl::SortByColumn(int col, bool ascending, bool keep) {
  CGridColumn* column = GetColumnDescriptor(col);
  if (column == nullptr || !isVisible()) return false;
  const std::int32_t mask = column->GetMask();
  if ((mask & kMemoColumn) != 0) return false;
  m_sortMask = mask;
  ClearSelectionState();
  const CGridCellId oldFocus = m_focus;
  const CGridCell* focusCell = IsValid(oldFocus) ? GetCell(oldFocus.row, oldFocus.col) : nullptr;
  const int distance = oldFocus.row - GetVisibleNonFixedRange().row;
  const bool sorted = SortTextItems(col, ascending, m_fixedRows, -1);
  const int focusCol = std::max(m_pressedCell.col, m_fixedCols);
  if (!IsValid(oldFocus) || !keep || !sorted) {
    m_focus = CGridCellId(std::max(oldFocus.row, m_fixedRows), focusCol);
    if (m_focus.row < m_rows) SetRowHighlight(nullptr, m_focus.row, m_focus.row, true, 0);
    return sorted;
  }
  if (m_pagedMode) return sorted;
  const int row = FindRowOfCell(focusCell, oldFocus.col);
  if (row < 0) return sorted;
  m_focus = CGridCellId(row, focusCol);
  m_previousSelected.clear();
  SetRowHighlight(nullptr, row, row, true, 0);
  const int d = distance < 1 || distance >= row ? 0 : distance;
  ScrollRowIntoPlace(row, d + 1);
  m_pressedCell.row = row;
  return sorted;
}

void CZQGridCtrl::OnTitleClick(const CGridCellId& cell, int direction) {
  if (!IsValid(cell)) return;
  if (!HasStyle(grid_style::kRowSelect)) {
    m_mouseMode = cell.col < m_fixedCols ? mouse_mode::kSelectAll : mouse_mode::kSelectColumns;
    OnSelecting(cell);
    return;
  }
  if (!HasStyle(grid_style::kSortMark)) return;
  WaitCursor wait;
  if (direction == -1) {
    if (cell.col == m_sortColumn) {
      m_sortAscending = !m_sortAscending;
    } else {
      m_sortColumn = cell.col;
      m_sortAscending = true;
    }
  } else {
    m_sortColumn = cell.col;
    m_sortAscending = direction != 0;
  }
  SortByColumn(m_sortColumn, m_sortAscending, true);
  UpdateSerialColumn();
  Redraw();
}

void CZQGridCtrl::OnFixedColumnClick(const CGridCellId& cell) {
  if (!IsValid(cell)) return;
  m_mouseMode = cell.row < m_fixedRows ? mouse_mode::kSelectAll : mouse_mode::kSelectRows;
  OnSelecting(cell);
}

int CZQGridCtrl::GetSortCacheNumericField() const {
  const int field = m_sortCache.GetKeyField();
  return m_sortCache.GetKeyCount() > 0 && CGridSortCache::IsNumericSortField(field) ? field : -1;
}

double CZQGridCtrl::GetSortCacheKey(int listIndex, const foundation::CStockRecord* stock) const {
  return m_sortCache.GetKey(listIndex - m_sortCache.GetRemovedCount(), stock);
}

bool CZQGridCtrl::ClearSort() {
  if (m_sortColumn < 0) return false;
  m_sortColumn = -1;
  m_sortCache.Reset();
  Redraw();
  return true;
}

bool CZQGridCtrl::IsServerSorted() const {
  if (m_sortColumn < 0 || GetColumnObject(m_sortColumn) == nullptr) return false;
  const CGridColumn* column = GetColumnDescriptor(m_sortColumn);
  return column != nullptr && column->GetFieldId() != m_sortCache.GetKeyField();
}

bool CZQGridCtrl::CanSortByColumn(int, int col) const {
  const CGridColumn* column = GetColumnDescriptor(col);
  if (column == nullptr) return true;
  // "序", "雷" and the columns of the screening results are never sorted by a click.
  const int field = column->GetFieldId();
  return !(field == 10073 || field == 10075 || field == 10076 || (field >= 10078 && field <= 10082));
}

}  // namespace grids
