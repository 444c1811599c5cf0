// Sorting and paging of a table: which fields the client sorts and which the server sorts, the
// sort state and what changes it, the page of rows built from the stock rows and the cell cache,
// the periodic refresh of a server-sorted page and the automatic page turning.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "foundation/MarketType.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

// The position handed to the scroll handler at each tick of the page turning.
int g_pageTurnCounter = 0;

// The shortest interval of the page turning by the option, in milliseconds.
constexpr int kMinPageTurnMs = 100;

}  // namespace

bool CZQGridTable::IsClientSortField(int fieldId) {
  return fieldId == field::kName || fieldId == field::kCode || field::IsFinance(fieldId);
}

bool CZQGridTable::IsLocalSortField() const {
  const int col = GetSortColumn();
  const CGridColumn* column = col >= 0 ? ColumnAt(col) : nullptr;
  return column != nullptr && IsClientSortField(column->GetFieldId());
}

bool CZQGridTable::CanSortByColumn(int row, int col) const {
  if (!CZQGridCtrl::CanSortByColumn(row, col)) return false;
  const CGridColumn* column = ColumnAt(col);
  if (column == nullptr) return true;
  settings::CodeRecord record = m_market;
  int kind = -1;
  if (!const_cast<CZQGridTable*>(this)->GetRequestKind(record, column->GetFieldId(), nullptr, &kind)) return true;
  if (kind == 0x800) return true;
  switch (foundation::GetMarketClass(static_cast<foundation::MarketType>(kind))) {
    case 0x1000:
    case 0x2000:
    case 0x4000:
    case 0x5000:
    case 0x8000: return true;
    default: return false;
  }
}

bool CZQGridTable::ClearSort() {
  // Without a sort Esc goes on to the frame (the quote-board test of the frame is not here).
  if (GetSortColumn() < 0) return false;
  SetSortColumn(-1, GetSortAscending());
  ResetSortCache();
  if (m_extraSortField != -1) {
    m_extraSortField = -1;
    SetColumnSet(m_baseColumnSetName);
    AutoSizeColumn(GetFixedColumnCount());
  }
  settings::CodeRecord record = m_market;
  record.code.code[0] = static_cast<char>(record.code.code[0] + 1);
  SetMarket(&record, nullptr);
  SetSortColumn(GetColumnOfField(field::kCode), true);
  RequestSortedPage(-1, -1, 1);
  SetSortColumn(-1, true);
  return true;
}

int CZQGridTable::SortByExtraField(int fieldId) {
  SetSortColumn(GetFixedColumnCount(), false);
  m_extraSortField = fieldId;
  SetColumnSet(m_baseColumnSetName);
  AutoSizeFieldColumn(fieldId);
  if (HasWindow()) Redraw();
  return RequestSortedPage(-1, -1, 1);
}

void CZQGridTable::SetExtraSortState(int fieldId, bool ascending) {
  SetSortColumn(GetFixedColumnCount(), ascending);
  m_extraSortField = fieldId;
}

int CZQGridTable::OnPageChanged(const PageEntry* page) {
  if (page == nullptr) return 0;
  bool counted = false;
  try {
    counted = SetRowCount(page->last - page->first + 1 + GetFixedRowCount());
  } catch (const std::bad_alloc&) {
    counted = false;
  }
  if (!counted) {
    ReportCountFailure();
    return 0;
  }
  if (GetFocusCell().row < 0) SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
  CStockCellCache& cellCache = CellCache();
  const int focusRow = GetFocusCell().row;
  const int lastRow = std::min(GetRowCount() - 1, GetColumnGroupCount() * GetRowsPerSlice());
  int index = page->first;
  for (int r = GetFixedRowCount(); r <= lastRow; ++r, ++index) {
    const foundation::CStockRecord* stock = GetStockAt(index);
    const GridCellMap* cache = cellCache.GetColumnMap(stock);
    for (int col = 0; col < GetColumnCount(); ++col) {
      CGridCell* cell = GetCell(r, col);
      if (cell == nullptr) continue;
      InitInsertedCell(r, col, *cell, stock, index, r == GetFixedRowCount() ? 0 : 2, nullptr, cache);
      if (r == focusRow) cell->state = cell_state::kFocusRow | cell_state::kSelected;
    }
  }
  if (HasWindow()) Redraw();
  return 1;
}

void CZQGridTable::RestartSortedRefresh() {
  const platform::TimerId id = m_identity + 2;
  if (m_sortedRefreshTimer != 0) KillTimer(m_sortedRefreshTimer);
  m_sortedRefreshTimer = SetTimer(id, kSortedRefreshMs) ? id : 0;
}

int CZQGridTable::AutoPageTurnInterval() {
  settings::CSysConfig* config = settings::GetSysConfig();
  settings::CSysOptionItem* option = config != nullptr ? config->GetOptionItem(kOptionAutoPageTurn) : nullptr;
  if (option == nullptr) return 1000;
  const double seconds = std::strtod(option->value.c_str(), nullptr);
  const double ms = std::isfinite(seconds) ? std::trunc(seconds * 1000.0) : 0.0;
  if (ms <= 0.0) {
    option->value = "1";
    return 1000;
  }
  // A tiny interval would turn pages faster than they can be shown.
  return static_cast<int>(std::clamp(ms, static_cast<double>(kMinPageTurnMs), 3600000.0));
}

int CZQGridTable::SetAutoPageTurn(int mode) {
  m_autoPageTurn = mode;
  KillTimer(kTimerAutoPageTurn);
  if (mode == -1) return 1;
  const int interval = mode == 0 || mode == 1 ? 1000 : AutoPageTurnInterval();
  return SetTimer(kTimerAutoPageTurn, interval) ? 1 : 0;
}

void CZQGridTable::OnAutoPageTurnTick() {
  if (!isVisible()) {
    SetAutoPageTurn(-1);
    return;
  }
  const int mode = m_autoPageTurn;
  if (mode < 0 || mode > 3) return;
  if (IsVirtualMode()) {
    const bool up = mode == 0 || mode == 2;
    if (mode == 0 || mode == 1) {
      // Row steps wrap only at the first and the last row of the list, to its other end (the
      // focus on that row, its page shown); the page index stays within the pages. The rows
      // count from the fixed ones at the top.
      const int row = GetFocusRowAbsolute();
      const int first = GetFixedRowCount();
      const int last = GetTotalRows() - 1;
      if (up ? row <= first : row >= last) {
        if (last >= first) {
          ShowRow(up ? last : first, true);
          Redraw();
        }
        return;
      }
    } else if (up && GetCurrentPageIndex() <= 0) {
      SetCurrentPageIndex(GetPageCount());
    } else if (!up && GetCurrentPageIndex() >= GetPageCount() - 1) {
      SetCurrentPageIndex(-1);
    }
  }
  OnVScroll(mode, ++g_pageTurnCounter, nullptr);
}

}  // namespace grids
