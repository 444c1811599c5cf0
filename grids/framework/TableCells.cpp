// The cells of a report row that need no quote: name, code, serial number, information mark,
// quick-button column, previous close, finance and sector-member values; the cell cache by
// instrument; whole-row fills and refills; the serial column and the value range of bar columns.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "foundation/ReportInfoCodes.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/SectorMemberEntry.h"
#include "marketdata/TradingSessions.h"
#include "settings/CurrentStock.h"
#include "settings/ValueFormat.h"

namespace grids {
namespace {

// The value that stands for "none" in finance records.
constexpr double kMissingFinance = -2147483648.0;

void ClearCell(CGridCell& cell) {
  cell.state = 0;
  cell.text.clear();
  cell.previousText.clear();
}

void SetText(CGridCell& cell, std::string text) {
  cell.text = std::move(text);
  cell.previousText = cell.text;
}

std::string FormatThree(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string out(text);
  // A negative value keeps the blank direction mark before its minus sign.
  if (!out.empty() && out.front() == '-') out.insert(out.begin(), ' ');
  return out;
}

std::string WithoutSubscriptTags(std::string text) {
  for (const std::string_view tag : {"<sub>", "</sub>"}) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  }
  return text;
}

// The value of an indicator column the table's calculator keeps for the instrument, or null.
const std::string* IndicatorCellText(const formula::CIndicatorCalcObj& calc, const foundation::CStockRecord* stock,
                                     int fieldId) {
  const auto* table = dynamic_cast<const CTableIndicatorCalc*>(&calc);
  if (table == nullptr || stock == nullptr || !table->RowValues()) return nullptr;
  return table->RowText(stock->Code(), fieldId);
}

}  // namespace

bool CZQGridTable::IsClientSortedBy(int fieldId) const { return GetSortCacheNumericField() == fieldId; }

void CZQGridTable::InitInsertedCell(int row, int col, CGridCell& cell, const foundation::CStockRecord* stock, int index,
                                    int mode, charts::CChartDC* dc, const GridCellMap* cache) {
  CGridColumn* column = ColumnAt(col);
  if (column == nullptr) return;
  const int fieldId = column->GetFieldId();
  ClearCell(cell);
  if (field::IsFinance(fieldId)) {
    if (stock == nullptr) mode = 0;
    if (IsClientSortedBy(fieldId)) {
      SetText(cell, FormatThree(GetSortCacheKey(index, stock)));
    } else if (stock == nullptr) {
    } else if (const marketdata::FinanceRecord* found = marketdata::FindFinanceRecord(&stock->Code())) {
      const marketdata::FinanceRecord record = *found;
      double value = marketdata::GetFinanceFloat(&record, fieldId);
      if (std::trunc(value) == kMissingFinance) value = 0.0;
      if (value != 0.0) SetText(cell, FormatThree(value));
    }
  } else if (fieldId == field::kName || fieldId == field::kCode) {
    if (stock != nullptr) {
      std::string text;
      if (fieldId == field::kCode) {
        text = stock->GetCodeText();
      } else {
        text = stock->GetName();
        const auto entry = marketdata::GetSectorMemberEntry(stock->GetCodeText(), stock->Code().marketType);
        if (entry.has_value() && !entry->displayName.empty()) text = entry->displayName;
        std::string show;
        if (FindFieldColumn(fieldId, stock->GetCodeText(), stock->Code().marketType, &show) != -1 && !show.empty()) {
          text = show;
        }
      }
      SetText(cell, std::move(text));
      cell.data = reinterpret_cast<std::uintptr_t>(stock);
    }
  } else if (fieldId == field::kPrevClose) {
    if (stock != nullptr) {
      std::array<char, settings::kValueTextSize> text{};
      const std::int32_t close = stock->PreviousClose();
      settings::FormatSignedValue(close, close, marketdata::GetPriceUnitOfCode(&stock->Code()),
                                  settings::GetPriceDecimals(stock->Code()), text, 0);
      std::string value(text.data());
      std::string show;
      if (FindFieldColumn(fieldId, stock->GetCodeText(), stock->Code().marketType, &show) != -1 && !show.empty()) {
        value = show;
      }
      SetText(cell, std::move(value));
    }
  } else if (fieldId == field::kSerial) {
    SetText(cell, std::to_string(index != -1 ? index : row - GetFixedRowCount() + 1));
  } else if (fieldId == field::kInfoMark) {
    SetText(cell, stock != nullptr && foundation::IsReportInfoCode(stock->GetCodeText()) ? "*" : " ");
  } else if (fieldId == field::kQuickButton) {
    SetText(cell, " ");
  } else if (fieldId >= field::kEntryTime && fieldId <= field::kLastMemberValue) {
    const auto entry = stock != nullptr ? marketdata::GetSectorMemberEntry(stock->GetCodeText(), stock->Code().marketType)
                                        : std::nullopt;
    if (entry.has_value()) {
      const double value = entry->values[static_cast<std::size_t>(fieldId - field::kEntryTime)];
      char text[64];
      std::snprintf(text, sizeof text, fieldId == field::kEntryTime ? "%.0f" : "%.3f", value);
      SetText(cell, text);
    }
  } else if (const std::string* value = IndicatorCellText(*m_indicatorCalc, stock, fieldId)) {
    // An indicator column shows the value calculated for the instrument.
    SetText(cell, *value);
    mode = 0;
  } else {
    // A column the table does not compute shows the copy of the instrument's last answer, else
    // stays empty.
    if (const CachedCell* cached = CStockCellCache::FindCachedCell(cache, fieldId)) {
      cell.state = cached->state;
      cell.text.assign(cached->text.View());
      cell.previousText.assign(cached->previousText.View());
      cell.data = cached->data;
    }
    mode = 0;
  }
  if (mode == 2) return;
  UpdateColumnTextWidth(col, DisplayLength(WithoutSubscriptTags(cell.text)));
  if (mode == 1 && HasWindow()) RedrawCell(row, col, dc);
}

void CZQGridTable::FillRowsFromStockList(int count, bool fromStart) {
  const int start = fromStart ? 0 : GetRowCount();
  const int n = GetStockRowCount();
  if (IsMultiGroup()) count *= GetColumnGroupCount();
  if (!SetRowCountReported(std::max(count, 0))) return;
  const int top = GetVisibleNonFixedRange().row;
  int bottom = GetVisibleNonFixedCellRange().maxRow;
  if (bottom <= 0) bottom = 25;
  int mode = 1;
  const CGridCellId focus = GetFocusCell();
  for (int i = start; i < count && i < n; ++i) {
    const foundation::CStockRecord* stock = GetStockAt(i);
    if (stock == nullptr) continue;
    for (int j = 0; j < GetFixedColumnCount(); ++j) {
      if (CGridCell* cell = GetCell(i, j)) InitInsertedCell(i, j, *cell, stock, -1, mode, nullptr, nullptr);
    }
    mode = 2;
    if (i >= top && i <= bottom) {
      for (int j = GetFixedColumnCount(); j < GetColumnCount(); ++j) {
        CGridCell* cell = GetCell(i, j);
        if (cell == nullptr) continue;
        ClearCell(*cell);
        if (const CGridColumn* column = ColumnAt(j)) {
          if (const std::string* value = IndicatorCellText(*m_indicatorCalc, stock, column->GetFieldId())) {
            SetText(*cell, *value);
          }
        }
        if (i == focus.row) cell->state = cell_state::kFocusRow | cell_state::kSelected;
      }
    }
  }
}

const foundation::CStockRecord* CZQGridTable::RefillRow(int row, const foundation::CStockRecord* stock,
                                                        std::uint32_t flags) {
  if (stock == nullptr) stock = GetStockAt(row);
  if ((flags & 0x1) == 0 && stock == GetRowStock(row)) return stock;
  for (int i = 0; i < GetColumnCount(); ++i) {
    CGridCell* cell = GetCell(row, i);
    if (cell == nullptr) continue;
    if (i >= GetFixedColumnCount()) ClearCell(*cell);
    InitInsertedCell(row, i, *cell, stock, -1, 1, nullptr, nullptr);
  }
  return stock;
}

void CZQGridTable::RefillVisibleRows() {
  const int top = GetVisibleNonFixedRange().row;
  const int last = GetVisibleNonFixedCellRange().maxRow;
  if (top < 0) return;
  // The whole visible range, its last row included: every row a user sees is refilled.
  for (int row = top; row <= last; ++row) RefillRow(row, nullptr, 0x1);
}

CStockCellCache& CZQGridTable::CellCache() {
  if (m_cellCache == nullptr) m_cellCache = std::make_unique<CStockCellCache>();
  const int rows = std::max({GetStockRowCount(), GetRowCount(), 1});
  m_cellCache->SetLimit(2 * static_cast<std::size_t>(rows));
  return *m_cellCache;
}

void CZQGridTable::CacheRowCells(const foundation::CStockRecord* stock, int row) {
  GridCellMap* fields = CellCache().GetColumnMap(stock);
  if (fields == nullptr) return;
  // The row's cells with their columns' ids, stored in one pass; the row is looked up once.
  std::array<int, 64> ids;
  std::array<const CGridCell*, 64> cells;
  std::size_t n = 0;
  const CGridRowCells* rowCells = GetRow(row);
  // The grid's columns that have a column object, read straight from the objects.
  const int columns = std::min(GetColumnCount(), GetColumnObjectCount());
  for (int i = 0; i < columns; ++i) {
    const CGridColumn* column = m_columns[static_cast<std::size_t>(i)].get();
    if (column == nullptr) continue;
    ids[n] = column->GetFieldId();
    cells[n] = rowCells != nullptr ? rowCells->GetAt(i) : nullptr;
    if (++n == ids.size()) {
      fields->StoreRow(std::span(ids.data(), n), std::span(cells.data(), n));
      n = 0;
    }
  }
  fields->StoreRow(std::span(ids.data(), n), std::span(cells.data(), n));
}

const GridCellMap* CZQGridTable::FindCachedCells(const foundation::CStockRecord* stock) const {
  return m_cellCache != nullptr ? m_cellCache->Find(stock) : nullptr;
}

void CZQGridTable::UpdateSerialColumn() {
  const int col = GetColumnOfField(field::kSerial);
  if (col < 0) return;
  const PageEntry* page = GetCurrentPage();
  int n = page != nullptr ? page->first : 1;
  int width = 0;
  for (int row = GetFixedRowCount(); row < GetRowCount(); ++row, ++n) {
    CGridCell* cell = GetCell(row, col);
    if (cell == nullptr) continue;
    SetText(*cell, std::to_string(n));
    width = std::max(width, static_cast<int>(cell->text.size()) + 1);
  }
  if (CGridColumn* column = ColumnAt(col)) {
    column->SetCharWidth(width);
    AutoSizeColumn(col);
  }
}

int CZQGridTable::UpdateColumnValueRange(CGridColumn* column, int col) {
  if (column == nullptr) return 0;
  const std::int32_t* flags = GetColumnPropertyFlags(column->GetFieldId());
  if (flags == nullptr || (*flags & colf::kAnyBar) == 0) return 0;
  float maximum = -2147483648.0f;
  float minimum = 2147483648.0f;
  const int top = GetVisibleNonFixedRange().row;
  const int last = GetVisibleNonFixedCellRange().maxRow;
  for (int row = std::max(top, 0); row <= last; ++row) {
    const float value = std::strtof(GetItemText(row, col).c_str(), nullptr);
    maximum = std::max(maximum, value);
    minimum = std::min(minimum, value);
  }
  column->SetValueRange(minimum, maximum);
  return 0;
}

int CZQGridTable::UpdateAllColumnValueRanges() {
  for (int i = 0; i < GetColumnCount(); ++i) {
    if (CGridColumn* column = reinterpret_cast<CGridColumn*>(GetItemData(0, i))) UpdateColumnValueRange(column, i);
  }
  return GetColumnCount();
}

void CZQGridTable::RefillInfoMarkColumn(const PageEntry* page) {
  if (page == nullptr) return;
  if (!SetRowCountReported(page->last - page->first + 1 + GetFixedRowCount())) return;
  if (GetFocusCell().row < 0) SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
  int col = -1;
  FindColumnObject(field::kInfoMark, &col);
  const bool serverSorted = IsServerSorted();
  const int focusRow = GetFocusCell().row;
  // A paged table holds the rows of its column groups; another one its rows.
  const int lastRow = IsVirtualMode() ? GetColumnGroupCount() * GetRowsPerSlice() : GetRowCount() - 1;
  int i = page->first;
  for (int r = GetFixedRowCount(); r <= lastRow && r < GetRowCount(); ++r, ++i) {
    const foundation::CStockRecord* stock = serverSorted ? nullptr : GetStockAt(i);
    CGridCell* cell = col >= 0 ? GetCell(r, col) : nullptr;
    if (cell == nullptr) continue;
    InitInsertedCell(r, col, *cell, stock, i, 0, nullptr, nullptr);
    if (r == focusRow) cell->state = cell_state::kFocusRow | cell_state::kSelected;
  }
  if (HasWindow()) Redraw(true);
}

}  // namespace grids
