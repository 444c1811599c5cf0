#include "grids/framework/CZQGridTable.h"

#include <QtGui/QCursor>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "controls/OrvMenu.h"
#include "foundation/MarketType.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/GridHosts.h"
#include "marketdata/NegativeIndexOptions.h"
#include "platform/MessageBox.h"
#include "settings/Cursors.h"

namespace grids {

const platform::CRuntimeClass CZQGridTable::kRuntimeClass =
    platform::MakeRuntimeClass<CZQGridTable>("CZQGridTable", &CZQGridCtrl::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kTableRegistered = platform::RegisterRuntimeClass(&CZQGridTable::kRuntimeClass);

// A marker that one table's request run sets for the whole process; a table clears it.
int g_processMarker = 0;

// The three table cursors: the row drag inside the table, outside it, and the crossed box. They
// are the configuration's drawings of the cursor slots 7, 8 and 10 (resources 28542, 28543, 28545).
constexpr std::array<int, 3> kCursorSlots = {7, 8, 10};

std::array<std::optional<QCursor>, 3>& TableCursors() {
  static std::array<std::optional<QCursor>, 3> cursors;
  return cursors;
}

void LoadTableCursors() {
  auto& cursors = TableCursors();
  if (cursors[0].has_value()) return;
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    cursors[i] = settings::MakeSlotCursor(kCursorSlots[i]).value_or(QCursor(Qt::ArrowCursor));
  }
}

// The identities of tables: tokens far above every fixed timer id of the grid and the table, so
// that the identity and identity + 2 can name the table's timers.
platform::LiveTokenRegistry& TableIdentities() {
  static platform::LiveTokenRegistry registry(0x40000000);
  return registry;
}

const foundation::CStockRecord* StockOfWord(std::uintptr_t word) {
  return reinterpret_cast<const foundation::CStockRecord*>(word);
}

}  // namespace

QWidget* FindMainFrameOf(QWidget* window) {
  for (QWidget* w = window; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<QMainWindow*>(w) != nullptr) return w;
  }
  return nullptr;
}

bool IsIndexCode(foundation::MarketType type) {
  const int sub = foundation::GetMarketSubType(type);
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && (type & 0x0F00) != 0 &&
         (sub == foundation::kSubTypeIndex || sub == foundation::kSubTypeOtherIndex);
}

CZQGridTable::CZQGridTable()
    : CZQGridCtrl(0, 0, 0, 0), m_indicatorCalc(std::make_unique<CTableIndicatorCalc>(*this)) {
  m_fieldIndex.reserve(10);
  m_identity = TableIdentities().Register(this);
  LoadTableCursors();
}

CZQGridTable::~CZQGridTable() {
  TableIdentities().Unregister(m_identity);
  ResetProcessMarker();
  RemoveAllStockRows();
  m_indicatorCalc->StopThread();
  // The header cells point at the column objects: the cells go first.
  DeleteAllItems(false);
  m_columns.clear();
}

CZQGridTable* CZQGridTable::FromIdentity(platform::LiveToken identity) {
  return TableIdentities().Resolve<CZQGridTable>(identity);
}

const QCursor& CZQGridTable::TableCursor(int index) {
  LoadTableCursors();
  return *TableCursors()[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

int CZQGridTable::ResetProcessMarker() {
  g_processMarker = 0;
  return 1;
}

void CZQGridTable::OnDestroy() {
  CZQGridCtrl::OnDestroy();
  for (platform::TimerId* timer : {&m_dataListTimer, &m_fillTimer, &m_deferredTimer, &m_sortedRefreshTimer}) {
    if (*timer != 0) KillTimer(*timer);
    *timer = 0;
  }
  SetAutoPageTurn(-1);
  m_indicatorCalc->StopThread();
}


void CZQGridTable::ReportCountFailure() {
  platform::MessageBox(this, "内存不足，无法完成表格的操作。",
                       platform::MessageBoxStyle{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

bool CZQGridTable::SetRowCountReported(int rows) {
  bool done = false;
  try {
    done = SetRowCount(rows);
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (!done) ReportCountFailure();
  return done;
}

// ---- Grid hooks ----

std::uintptr_t CZQGridTable::GetItemData(int row, int col) const {
  if (row != 0 && row >= GetFixedRowCount()) return CZQGridCtrl::GetItemData(row, col);
  return reinterpret_cast<std::uintptr_t>(ColumnAt(col));
}

const foundation::CStockRecord* CZQGridTable::GetStockAt(int index) const {
  if (index < 0 || index >= GetStockRowCount()) return nullptr;
  return m_stockRows[static_cast<std::size_t>(index)];
}

const foundation::CStockRecord* CZQGridTable::GetFocusStock() const {
  const CGridCellId focus = GetFocusCell();
  if (IsValid(focus)) return GetRowStock(focus.row);
  const CGridCellRange selection = GetSelectedCellRange();
  if (IsValid(selection.minRow, selection.minCol)) return GetRowStock(selection.minRow);
  return nullptr;
}

const foundation::CStockRecord* CZQGridTable::GetRowStock(int row) const {
  if (row < 1 || row >= GetRowCount()) return nullptr;
  for (const int fieldId : {field::kName, field::kCode}) {
    const int col = GetFieldColumn(fieldId);
    if (col < 0) continue;
    const CGridCell* cell = GetCell(row, col);
    if (cell != nullptr && cell->data != 0) return StockOfWord(cell->data);
  }
  return nullptr;
}

const foundation::CStockRecord* CZQGridTable::FindVisibleRowOfStock(const foundation::StockCode& code,
                                                                    int* row) const {
  return VisibleRows(*this).Find(code, row);
}

CZQGridTable::VisibleRows::VisibleRows(const CZQGridTable& table) {
  const int first = table.GetVisibleNonFixedRange().row;
  const CGridCellRange visible = table.GetVisibleNonFixedCellRange();
  if (first < 0 || visible.maxRow < 0) return;
  int last = visible.maxRow;
  if (table.IsMultiGroup()) {
    last = std::min(table.GetRowCount() - 1, first + (visible.maxRow - first + 1) * table.GetColumnGroupCount() - 1);
  }
  for (int r = first; r <= last; ++r) {
    if (const foundation::CStockRecord* stock = table.GetRowStock(r)) m_rows.push_back({stock->Code(), r, stock});
  }
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const Shown& a, const Shown& b) { return a.code < b.code; });
}

const foundation::CStockRecord* CZQGridTable::VisibleRows::Find(const foundation::StockCode& code, int* row) const {
  const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), code,
                                      [](const Shown& shown, const foundation::StockCode& c) { return shown.code < c; });
  if (found == m_rows.end() || !(found->code == code)) return nullptr;
  if (row != nullptr) *row = found->row;
  return found->stock;
}

bool CZQGridTable::ShowsStockRows() const {
  for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
    if (GetRowStock(row) != nullptr) return true;
  }
  return false;
}

bool CZQGridTable::IsInPageView() const {
  const CGridPageHost* host = FindParentCutPage();
  return host != nullptr && host->ShowsGridTable();
}

void CZQGridTable::ClearCellTexts() {
  m_requestedFirst = 0;
  m_requestedCount = 0;
  m_requestedStocks = 0;
  SetSortColumn(-1, GetSortAscending());
  m_extraSortField = -1;
  ResetSortCache();
}

void CZQGridTable::ApplyGridLineStyle(bool reload) {
  CZQGridCtrl::ApplyGridLineStyle(reload);
  if (reload) AutoSize();
  if (HasWindow()) Redraw();
}

int CZQGridTable::SetMarket(const settings::CodeRecord*, const std::vector<const foundation::CStockRecord*>*) {
  ApplyGridLineStyle(false);
  return 1;
}

bool CZQGridTable::IsCurrentMarket(const settings::CodeRecord& record) const {
  return record.kind == m_market.kind && record.flags == m_market.flags && record.code.marketType == m_market.code.marketType &&
         record.code.code[0] == m_market.code.code[0] && record.code.code[1] == m_market.code.code[1];
}

void CZQGridTable::ResetRows() {
  if (!IsRowsResetHandled()) RebuildRows();
}

void CZQGridTable::FitToHostRect(const QRect& host, int left, int top, int right, int bottom) {
  setGeometry(QRect(QPoint(host.left() + left + 1, host.top() + top + 1),
                    QPoint(host.right() - right, host.bottom() - bottom)));
}

// ---- Stock rows ----

void CZQGridTable::ClearStockRows() {
  RemoveAllStockRows();
  m_stockRows.assign(static_cast<std::size_t>(std::max(0, GetFixedRowCount())), nullptr);
  SetPendingRow(-1);
}

void CZQGridTable::SetStockRowsFromRecords(const foundation::CStockRecord* records, int count) {
  if (records == nullptr || count <= 0) return;
  ClearStockRows();
  int pending = -1;
  for (int i = 0; i < count; ++i) {
    const foundation::CStockRecord* stock = &records[i];
    if (pending < 0 && stock->Code() == m_market.code) pending = i + 1;
    AddStockRow(stock);
  }
  if (pending >= 0) SetPendingRow(pending);
}

void CZQGridTable::SetStockRowsFromList(const std::vector<const foundation::CStockRecord*>& list, int count) {
  count = std::min(count, static_cast<int>(list.size()));
  if (count <= 0) return;
  ClearStockRows();
  int pending = -1;
  for (int i = 0; i < count; ++i) {
    const foundation::CStockRecord* stock = list[static_cast<std::size_t>(i)];
    if (pending < 0 && stock != nullptr && stock->Code() == m_market.code) pending = i + 1;
    AddStockRow(stock);
  }
  if (pending >= 0) SetPendingRow(pending);
}

int CZQGridTable::CollectRequestStocks(std::vector<const foundation::CStockRecord*>& out) const {
  const std::size_t before = out.size();
  const int sortCol = GetSortColumn();
  const CGridColumn* column = sortCol >= 0 ? ColumnAt(sortCol) : nullptr;
  const bool clientSorted = column == nullptr || column->GetFieldId() == GetSortCacheField() || m_rowsReplaced;
  if (clientSorted) {
    for (const foundation::CStockRecord* stock : m_stockRows) {
      if (stock != nullptr) out.push_back(stock);
    }
  } else {
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
      if (const foundation::CStockRecord* stock = GetRowStock(r)) out.push_back(stock);
    }
  }
  return static_cast<int>(out.size() - before);
}

int CZQGridTable::CollectRowStocks(std::vector<const foundation::CStockRecord*>* out, int mode) {
  if (out == nullptr) return 0;
  if (mode == 1) return CollectRequestStocks(*out);
  const std::size_t before = out->size();
  if (mode == 2) {
    const int first = GetFirstVisibleRowIndex();
    int count = GetVisibleRowCount();
    if (first == 0 && count <= 3) count = std::min(30, GetStockRowCount());
    m_requestedFirst = first;
    m_requestedCount = std::min({first + count, GetRowCount(), GetStockRowCount()});
    count = m_requestedCount - first;
    if (count > 0) {
      m_requestedCount = count + 1;
      for (int i = 0; i < count; ++i) {
        if (const foundation::CStockRecord* stock = GetStockAt(first + GetFixedRowCount() + i)) out->push_back(stock);
      }
    }
    return static_cast<int>(out->size() - before);
  }
  const int firstData = GetFixedColumnCount();
  std::vector<int> rows;
  for (const auto& [key, cell] : SelectedCells()) {
    if (cell.col == firstData) rows.push_back(cell.row);
  }
  std::sort(rows.begin(), rows.end());
  for (const int row : rows) {
    if (const foundation::CStockRecord* stock = GetRowStock(row)) out->push_back(stock);
  }
  if (mode != 5 && !rows.empty() && HasStyle(grid_style::kSelection)) {
    for (const auto& [key, cell] : SelectedCells()) {
      if (std::uint32_t* state = GetItemStatePtr(cell.row, cell.col)) *state &= ~cell_state::kSelected;
    }
    ResetSelectedRange();
    if (HasWindow()) Redraw();
  }
  return static_cast<int>(out->size() - before);
}

// ---- The row-filler dispatch ----

int CZQGridTable::FillRowByMarket(const RowFillArgs& args) {
  if (args.stock == nullptr) return 0;
  const foundation::MarketType type = args.stock->Code().marketType;
  if (!marketdata::IsNegativeIndexInfoLoaded(type)) marketdata::LoadNegativeIndexInfo(type, true);
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassFutures:
    case foundation::kMarketClassForeign: return FillFuturesRow(args);
    default: break;
  }
  if (IsIndexCode(type)) return FillIndexRow(args);
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassForex: return FillForexRow(args);
    case foundation::kMarketClassHongKong: return FillHKRow(args);
    default: return FillStockRow(args);
  }
}

// ---- InitTable ----

int CZQGridTable::InitTable(CTableInitParam* param) {
  if (param == nullptr) return 0;
  const std::uint32_t mask = param->mask;
  if ((mask & init_mask::kColumns) != 0) {
    ClearCellTexts();
    SetColumnSet(param->columnSetName);
    param->columns = GetColumnObjectCount();
    if (param->columns < 1) return 0;
    bool counted = false;
    try {
      counted = SetRowCount(param->rows) && SetColumnCount(param->columns) &&
                SetFixedColumnCount(GetFixedColumnCount()) && SetFixedRowCount(param->fixedRows);
    } catch (const std::bad_alloc&) {
      counted = false;
    }
    if (!counted) {
      ReportCountFailure();
      return 0;
    }
    if (!StoreHeaderItems(param->fixedRows)) return 0;
    AutoSize();
  }
  if ((mask & init_mask::kRows) != 0) InitRows(mask);
  if ((mask & init_mask::kNameCode) != 0) {
    if (IsVirtualMode()) {
      SetVirtualRowCount(GetStockRowCount(), -1, 0);
    } else if (InitNameCodeCells() == 0) {
      return 0;
    }
  }
  if ((mask & init_mask::kEmptyRows) != 0) return InitEmptyRows(*param);
  return 1;
}

bool CZQGridTable::StoreHeaderItems(int fixedRows) {
  // Every table builds one title row; a further title row repeats the columns' items.
  for (int i = 0; i < fixedRows; ++i) {
    for (int j = 0; j < GetColumnCount(); ++j) {
      if (j >= GetColumnObjectCount()) return false;
      CGridColumn& column = *m_columns[static_cast<std::size_t>(j)];
      column.row = i;
      column.column = j;
      StoreItem(column);
      if (CGridCell* cell = GetCell(i, j)) cell->data = reinterpret_cast<std::uintptr_t>(&column);
    }
  }
  return true;
}

void CZQGridTable::InitRows(std::uint32_t mask) {
  const int n = GetStockRowCount();
  if (IsVirtualMode()) {
    SetVirtualRowCount(n, -1, 0);
  } else if (IsCallbackMode()) {
    SetRowCountReported(n);
  } else if ((mask & init_mask::kFillAtOnce) != 0) {
    FillRowsFromStockList(n, true);
  } else {
    int first = kProgressiveFirstRows;
    m_pendingFill = n;
    if (n < kProgressiveFirstRows) {
      first = n;
      m_pendingFill = 0;
    }
    FillRowsFromStockList(first, true);
    if (m_pendingFill != 0) {
      m_fillTimer = kTimerProgressiveFill;
      SetTimer(kTimerProgressiveFill, kProgressiveFillMs);
    }
  }
}

int CZQGridTable::InitNameCodeCells() {
  const int n = GetStockRowCount();
  if (n < 1) return 0;
  const int old = GetRowCount();
  // The stock rows are indexed by grid row and hold the title rows' (empty) entries: n rows show
  // them all.
  if (!SetRowCountReported(std::max(n, GetFixedRowCount()))) return 0;
  std::vector<int> codeColumns;
  FindColumnsOfField(field::kCode, &codeColumns);
  const int nameColumn = FindColumnByField(field::kName);
  for (int row = old; row < GetRowCount(); ++row) {
    const foundation::CStockRecord* stock = GetStockAt(row);
    if (stock == nullptr) return 0;
    const auto store = [this, row](int col, std::string text) {
      CGridColumn* column = ColumnAt(col);
      CGridItem item;
      item.row = row;
      item.column = col;
      item.mask = column != nullptr ? column->GetCellMask() : nullptr;
      item.format = column != nullptr ? column->GetCellFormat() : nullptr;
      item.text = std::move(text);
      StoreItem(item);
    };
    if (nameColumn >= 0) store(nameColumn, stock->GetName());
    for (const int codeCol : codeColumns) store(codeCol, stock->GetCodeText());
  }
  return 1;
}

int CZQGridTable::InitEmptyRows(const CTableInitParam& param) {
  int rows = param.rows;
  if (rows < 0) return 0;
  if (!IsVirtualMode()) {
    const int old = GetRowCount();
    if (!SetRowCountReported(rows + GetFixedRowCount())) return 0;
    for (int r = old; r < GetRowCount(); ++r) {
      for (int c = 0; c < GetColumnCount(); ++c) SetCellText(r, c, "");
    }
    return 1;
  }
  rows += GetFixedRowCount();
  SetVirtualRowCount(rows, -1, param.mask);
  return 1;
}

}  // namespace grids
