#include "grids/controls/CZQGridCtrl.h"

#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <limits>

#include "charts/draw/CChartDC.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridDragWnd.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/GridItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace grids {

const platform::CRuntimeClass CZQGridCtrl::kRuntimeClass =
    platform::MakeRuntimeClass<CZQGridCtrl>("CZQGridCtrl", &platform::CObject::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kGridRegistered = platform::RegisterRuntimeClass(&CZQGridCtrl::kRuntimeClass);

// The automatic control ids: the first grid created without an id gets 1002.
int g_lastAutomaticId = 1001;

// Rows or columns beyond this are refused: the counts and the page entries stay within 16 bits.
constexpr int kMaxCount = 32767;

// The page-report timer ids: tokens far above the fixed timer ids 513 and 4112.
platform::LiveTokenRegistry& PageTimerTokens() {
  static platform::LiveTokenRegistry registry(0xFFFF);
  return registry;
}

}  // namespace

settings::ColorRef* CZQGridCtrl::DefaultColourWord() {
  // Painters read it; nobody writes it (its value is put back whenever it is handed out).
  static settings::ColorRef word = kClrDefault;
  word = kClrDefault;
  return &word;
}

CZQGridCtrl::CZQGridCtrl(int rows, int cols, int fixedRows, int fixedCols) {
  InitColumnPropertyTable();
  m_pageTimerId = PageTimerTokens().Register(this);
  m_style = grid_style::kDefault | static_cast<std::uint32_t>(views::QuoteTableBigFont(0));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  hide();
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
  m_selected.clear();
  m_previousSelected.clear();
}

CZQGridCtrl::~CZQGridCtrl() {
  m_autoDelete = false;
  if (m_drag != nullptr && m_drag->window != nullptr) m_drag->window->deleteLater();
  m_drag.reset();
  DeleteAllItems(false);
  PageTimerTokens().Unregister(m_pageTimerId);
  if (!IsDestroyed()) DestroyWindow();
}

int CZQGridCtrl::Create(const QRect& rect, QWidget* parent, int id, std::uint32_t style) {
  if (m_created) return 0;
  if (id == 0) id = ++g_lastAutomaticId;
  m_id = id;
  m_windowStyle = style;
  if (parent != nullptr) setParent(parent);
  setGeometry(rect);
  m_created = true;
  // The creation handler: the profile's sizes and the settings' line style.
  m_defaults = ReadDefaultSizes();
  m_style = (m_style & ~grid_style::kLineBits) | ReadGridLineStyle();
  try {
    m_rowHeights.resize(static_cast<std::size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r) {
      m_rowHeights[static_cast<std::size_t>(r)] =
          static_cast<unsigned>(r < m_fixedRows ? GetDefaultFixedRowHeight(r) : GetDefaultRowHeight());
    }
    m_colWidths.resize(static_cast<std::size_t>(m_cols));
    for (int c = 0; c < m_cols; ++c) m_colWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(GetDefaultColumnWidth(c));
  } catch (const std::bad_alloc&) {
    platform::MessageBox(parent, "内存不足，无法创建表格。", platform::MessageBoxStyle{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    m_created = false;
    return 0;
  }
  EnsureOwnBars();
  show();
  return id;
}

CZQGridCtrl::DefaultSizes CZQGridCtrl::ReadDefaultSizes() {
  // A damaged profile must still give a usable grid: sizes outside 1 .. 1000 pixels (or a value
  // that is no number) take the default.
  const std::string path = settings::GetProfileFilePath();
  const auto read = [&](const char* key, int fallback) {
    const int value = platform::ReadProfileInt(path, "system", key, fallback);
    return value >= 1 && value <= 1000 ? value : fallback;
  };
  DefaultSizes sizes;
  sizes.fixedRowHeight = read("表格头高度", 23) + 4;
  sizes.columnWidth = read("表格列宽度", 49);
  sizes.rowHeight = read("表格行高度", 20);
  return sizes;
}

void CZQGridCtrl::OnDestroy() {
  if (m_drag != nullptr) DragEnd(m_lastMouse, true);
  SaveColumnWidths();
  DeleteAllItems(false);
  platform::Window::OnDestroy();
}

void CZQGridCtrl::OnPostDestroy() {
  if (m_autoDelete) deleteLater();
}

// ---- Counts ----

bool CZQGridCtrl::SetRowCount(int n) {
  if (n < 0 || n > kMaxCount) return false;
  if (n == m_rows) return true;
  if (m_fixedRows > n) m_fixedRows = n;
  if (m_focus.row >= n) m_focus = CGridCellId();
  const int old = m_rows;
  if (n < old && !m_callbackMode) {
    // The cut rows stay alive for a while: a table may still hold a pointer into them.
    m_pendingRows.Schedule(m_rowData, n, old);
    KillTimer(kTimerReleaseRows);
    SetTimer(kTimerReleaseRows, kReleaseRowsMs);
  }
  m_rowHeights.resize(static_cast<std::size_t>(n));
  m_rows = n;
  if (!m_callbackMode) m_rowData.resize(static_cast<std::size_t>(n), nullptr);
  for (int r = old; r < n; ++r) {
    m_rowHeights[static_cast<std::size_t>(r)] =
        static_cast<unsigned>(r < m_fixedRows ? GetDefaultFixedRowHeight(r) : GetDefaultRowHeight());
    if (!m_callbackMode) {
      auto* row = new CGridRowCells();
      for (int c = 0; c < m_cols; ++c) row->SetAt(c, CreateCell(r, c));
      m_rowData[static_cast<std::size_t>(r)] = row;
    }
  }
  if (HasWindow() && HasStyle(grid_style::kAllowDraw)) ResetScrollBars();
  return true;
}

void CZQGridCtrl::ReleasePendingRows() {
  KillTimer(kTimerReleaseRows);
  m_pendingRows.DeleteRows();
}

bool CZQGridCtrl::SetColumnCount(int n) {
  if (n < 0 || n > kMaxCount) return false;
  if (n == m_cols) return true;
  if (m_fixedCols > n) m_fixedCols = n;
  if (m_focus.col >= n) m_focus = CGridCellId();
  const int old = m_cols;
  if (n < old && !m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) {
      CGridRowCells* row = m_rowData[static_cast<std::size_t>(r)];
      if (row == nullptr) continue;
      for (int c = n; c < old; ++c) {
        if (CGridCell* cell = row->GetAt(c)) DestroyCell(*cell, r, c);
      }
    }
  }
  m_cols = n;
  m_colWidths.resize(static_cast<std::size_t>(n));
  if (!m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) {
      if (CGridRowCells* row = m_rowData[static_cast<std::size_t>(r)]) row->Resize(n);
    }
  }
  for (int c = old; c < n; ++c) {
    m_colWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(GetDefaultColumnWidth(c));
    if (!m_callbackMode) {
      for (int r = 0; r < m_rows; ++r) m_rowData[static_cast<std::size_t>(r)]->SetAt(c, CreateCell(r, c));
    }
  }
  if (HasWindow() && HasStyle(grid_style::kAllowDraw)) {
    ResetScrollBars();
    Redraw();
  }
  return true;
}

bool CZQGridCtrl::SetFixedRowCount(int n) {
  if (n < 0) return false;
  if (n > m_rows && !SetRowCount(n)) return false;
  if (m_focus.row < n) m_focus = CGridCellId();
  m_fixedRows = n;
  if (HasWindow() && HasStyle(grid_style::kAllowDraw)) Redraw();
  return true;
}

bool CZQGridCtrl::SetFixedColumnCount(int n) {
  if (n < 0) return false;
  if (n > m_cols && !SetColumnCount(n)) return false;
  if (m_focus.col < n) m_focus = CGridCellId();
  m_fixedCols = n;
  if (HasWindow() && HasStyle(grid_style::kAllowDraw)) Redraw();
  return true;
}

int CZQGridCtrl::InsertColumn(std::string_view heading, std::int32_t format, int before) {
  if (before >= m_cols && before != -1) return -1;
  if (m_cols >= kMaxCount) return -1;
  ResetSelectedRange();
  m_focus = CGridCellId();
  if (m_rows < 1) SetRowCount(1);
  const int col = before == -1 ? m_cols : before;
  m_colWidths.insert(m_colWidths.begin() + col, 0u);
  if (!m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) m_rowData[static_cast<std::size_t>(r)]->InsertAt(col, CreateCell(r, col));
  }
  ++m_cols;
  if (m_sortColumn >= col) ++m_sortColumn;
  SetCellText(0, col, heading, 0x4);
  for (int r = 0; r < m_rows; ++r) SetItemFormat(r, col, format);
  m_colWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(std::max(0, GetTextExtentWithMargin(heading, false).width()));
  ResetScrollBars();
  return col;
}

int CZQGridCtrl::InsertRow(std::string_view heading, int before) {
  if (before >= m_rows && before != -1) return -1;
  if (m_rows >= kMaxCount) return -1;
  if (m_cols < 1) SetColumnCount(1);
  const int row = before == -1 ? m_rows : before;
  if (!m_callbackMode) {
    auto* cells = new CGridRowCells();
    for (int c = 0; c < m_cols; ++c) cells->SetAt(c, CreateCell(row, c));
    m_rowData.insert(m_rowData.begin() + row, cells);
  }
  m_rowHeights.insert(m_rowHeights.begin() + row, static_cast<unsigned>(GetDefaultRowHeight()));
  ++m_rows;
  SetCellText(row, 0, heading);
  ResetScrollBars();
  return row;
}

int CZQGridCtrl::DuplicateColumn(int source, int before, bool resetScrollBars) {
  if ((before >= m_cols && before != -1) || source < 0 || source >= m_cols || m_cols >= kMaxCount) return -1;
  ResetSelectedRange();
  if (m_rows < 1) SetRowCount(1);
  const int col = before == -1 ? m_cols : before;
  const unsigned width = m_colWidths[static_cast<std::size_t>(source)];
  // The source moves one place right when the copy goes before it.
  const int from = source >= col ? source + 1 : source;
  m_colWidths.insert(m_colWidths.begin() + col, width);
  if (!m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) {
      CGridRowCells* row = m_rowData[static_cast<std::size_t>(r)];
      std::unique_ptr<CGridCell> cell = CreateCell(r, col);
      row->InsertAt(col, nullptr);
      if (const CGridCell* original = row->GetAt(from)) {
        cell->state = original->state;
        cell->text = original->text;
        cell->previousText = original->previousText;
        cell->data = original->data;
      } else {
        m_colWidths.erase(m_colWidths.begin() + col);
        for (int k = 0; k <= r; ++k) m_rowData[static_cast<std::size_t>(k)]->RemoveAt(col);
        return -1;
      }
      row->SetAt(col, std::move(cell));
    }
  }
  ++m_cols;
  OnColumnDuplicated(source, col);
  if (resetScrollBars) ResetScrollBars();
  return col;
}

int CZQGridCtrl::InsertFieldColumn(int fieldId, int before, bool resetScrollBars) {
  if ((before >= m_cols && before != -1) || m_cols >= kMaxCount) return -1;
  if (HasField(fieldId)) return -2;
  ResetSelectedRange();
  if (m_rows < 1) SetRowCount(1);
  const int col = before == -1 ? m_cols : before;
  m_colWidths.insert(m_colWidths.begin() + col, static_cast<unsigned>(GetFieldColumnWidth(fieldId)));
  if (!m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) m_rowData[static_cast<std::size_t>(r)]->InsertAt(col, CreateCell(r, col));
  }
  ++m_cols;
  if (m_sortColumn >= col) ++m_sortColumn;
  InsertColumnAt(fieldId, col);
  if (resetScrollBars) ResetScrollBars();
  return col;
}

void CZQGridCtrl::DeleteColumn(int col, bool resetScrollBars) {
  if (col < 0 || col >= m_cols) return;
  ResetSelectedRange();
  if (!m_callbackMode) {
    for (int r = 0; r < m_rows; ++r) {
      CGridRowCells* row = m_rowData[static_cast<std::size_t>(r)];
      if (row == nullptr) continue;
      if (CGridCell* cell = row->GetAt(col)) DestroyCell(*cell, r, col);
      row->RemoveAt(col);
    }
  }
  m_colWidths.erase(m_colWidths.begin() + col);
  --m_cols;
  if (col < m_fixedCols) --m_fixedCols;
  if (m_focus.col >= m_cols) m_focus = CGridCellId();
  if (m_sortColumn == col) {
    m_sortColumn = -1;
  } else if (m_sortColumn > col) {
    --m_sortColumn;
  }
  OnColumnDeleted(col);
  if (resetScrollBars) ResetScrollBars();
}

bool CZQGridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= m_rows) return false;
  ResetSelectedRange();
  m_focus = CGridCellId();
  if (!m_callbackMode) {
    CGridRowCells* cells = m_rowData[static_cast<std::size_t>(row)];
    if (cells != nullptr) {
      for (int c = 0; c < cells->GetSize(); ++c) {
        if (CGridCell* cell = cells->GetAt(c)) DestroyCell(*cell, row, c);
      }
    }
    delete cells;
    m_rowData.erase(m_rowData.begin() + row);
  }
  m_rowHeights.erase(m_rowHeights.begin() + row);
  --m_rows;
  if (row < m_fixedRows) --m_fixedRows;
  ResetScrollBars();
  return true;
}

bool CZQGridCtrl::DeleteNonFixedRows() {
  for (int r = m_rows - 1; r >= m_fixedRows; --r) DeleteRow(r);
  m_sortColumn = -1;
  return true;
}

bool CZQGridCtrl::DeleteAllItems(bool reset) {
  m_pages.clear();
  m_pageCount = 0;
  if (reset) {
    ResetSelectedRange();
    m_focus = CGridCellId();
  }
  m_colWidths.clear();
  m_rowHeights.clear();
  // Rows still waiting for their release go first: they may share nothing with the live rows,
  // but a row object is never in both.
  m_pendingRows.DeleteRows();
  KillTimer(kTimerReleaseRows);
  for (std::size_t r = 0; r < m_rowData.size(); ++r) {
    CGridRowCells* row = m_rowData[r];
    if (row == nullptr) continue;
    for (int c = 0; c < row->GetSize(); ++c) {
      if (CGridCell* cell = row->GetAt(c)) DestroyCell(*cell, static_cast<int>(r), c);
    }
    delete row;
  }
  m_rowData.clear();
  m_rows = m_cols = m_fixedRows = m_fixedCols = 0;
  m_focus = CGridCellId();
  if (reset) ResetScrollBars();
  return true;
}

void CZQGridCtrl::ClearCellTexts() {
  for (int r = m_fixedRows; r < m_rows; ++r) {
    for (int c = m_fixedCols; c < m_cols; ++c) {
      if (CGridCell* cell = GetCell(r, c)) cell->text.clear();
    }
  }
}

// ---- Cells and items ----

CGridRowCells* CZQGridCtrl::GetRow(int row) const {
  if (m_callbackMode || row < 0 || row >= m_rows || static_cast<std::size_t>(row) >= m_rowData.size()) return nullptr;
  return m_rowData[static_cast<std::size_t>(row)];
}

CGridCell* CZQGridCtrl::GetCell(int row, int col) const {
  if (col < 0 || col >= m_cols) return nullptr;
  const CGridRowCells* cells = GetRow(row);
  return cells != nullptr ? cells->GetAt(col) : nullptr;
}

bool CZQGridCtrl::SetCell(int row, int col, std::unique_ptr<CGridCell> cell) {
  CGridRowCells* cells = GetRow(row);
  if (cells == nullptr || col < 0 || col >= cells->GetSize()) return false;
  cells->SetAt(col, std::move(cell));
  return true;
}

CGridColumn* CZQGridCtrl::GetColumnDescriptor(int col) const {
  return reinterpret_cast<CGridColumn*>(GetItemData(0, col));
}

std::string CZQGridCtrl::GetItemText(int row, int col) const {
  if (!IsValid(row, col)) return {};
  if (row < m_fixedRows) {
    if (CGridColumn* column = GetColumnDescriptor(col)) return column->GetCaption();
  }
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->text : std::string();
}

std::string CZQGridCtrl::GetFixedItemText(int row, int col) const {
  if (!IsValid(row, col)) return {};
  if (row < m_fixedRows) {
    if (CGridColumn* column = GetColumnDescriptor(col)) return column->GetCaption();
  }
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->previousText : std::string();
}

bool CZQGridCtrl::SetCellText(int row, int col, std::string_view text, std::uint32_t flags,
                              const CellHighlightStyle* highlight) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return false;
  cell->text = std::string(text);
  cell->previousText = cell->text;
  if ((flags & 0x4) != 0) {
    RedrawCell(row, col, nullptr, highlight);
    for (int c = 0; c < m_fixedCols; ++c) {
      if (c != col) RedrawCell(row, c);
    }
  }
  return true;
}

std::uintptr_t CZQGridCtrl::GetItemData(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->data : 0;
}

std::uint32_t CZQGridCtrl::GetItemState(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->state : 0;
}

bool CZQGridCtrl::SetItemState(int row, int col, std::uint32_t state) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return false;
  cell->state = state;
  return true;
}

std::uint32_t* CZQGridCtrl::GetItemStatePtr(int row, int col) const {
  CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? &cell->state : nullptr;
}

std::int32_t* CZQGridCtrl::GetItemFormatPtr(int row, int col) const {
  CGridColumn* column = IsValid(row, col) ? GetColumnDescriptor(col) : nullptr;
  if (column == nullptr) {
    static std::int32_t defaultFormat = kDefaultCellFormat;
    defaultFormat = kDefaultCellFormat;
    return &defaultFormat;
  }
  return row < m_fixedRows ? column->format : column->GetCellFormat();
}

bool CZQGridCtrl::SetItemFormat(int row, int col, std::int32_t format) {
  if (!IsValid(row, col)) return false;
  CGridColumn* column = GetColumnDescriptor(col);
  if (column == nullptr) return false;
  column->SetFormat(format, row >= m_fixedRows ? 1 : 0);
  return true;
}

settings::ColorRef* CZQGridCtrl::GetItemBkColour(int row, int col) const {
  if (IsValid(row, col) && (row < m_fixedRows || col < m_fixedCols)) {
    CGridColumn* column = GetColumnDescriptor(col);
    if (column != nullptr && column->backColor != nullptr) return column->backColor;
  }
  return DefaultColourWord();
}

settings::ColorRef* CZQGridCtrl::GetItemFgColour(int row, int col) const {
  if (IsValid(row, col) && (row < m_fixedRows || col < m_fixedCols)) {
    CGridColumn* column = GetColumnDescriptor(col);
    if (column != nullptr && column->textColor != nullptr) return column->textColor;
  }
  return DefaultColourWord();
}

bool CZQGridCtrl::GetItem(CGridItem& item) const {
  const int row = item.row;
  const int col = item.column;
  if (GetCell(row, col) == nullptr) return false;
  const std::int32_t mask = item.GetMask();
  if ((mask & kItemText) != 0) item.text = GetItemText(row, col);
  if ((mask & kItemData) != 0) item.data = GetItemData(row, col);
  if ((mask & kItemState) != 0) item.state = GetItemState(row, col);
  if ((mask & kItemFormat) != 0) item.format = GetItemFormatPtr(row, col);
  if ((mask & kItemBackColor) != 0) item.backColor = GetItemBkColour(row, col);
  if ((mask & kItemTextColor) != 0) item.textColor = GetItemFgColour(row, col);
  return true;
}

bool CZQGridCtrl::StoreItem(const CGridItem& item) { return StoreItemInCell(item.row, item.column, &item); }

bool CZQGridCtrl::StoreItemInCell(int row, int col, const CGridItem* item) {
  if (m_callbackMode || item == nullptr) return false;
  CGridRowCells* cells = GetRow(row);
  if (cells == nullptr) return false;
  CGridCell* cell = col >= 0 && col < m_cols ? cells->GetAt(col) : nullptr;
  if (cell == nullptr) return false;
  const std::int32_t mask = item->GetMask();
  if ((mask & kItemText) != 0) cell->text = item->text;
  if ((mask & kItemData) != 0) cell->data = item->data;
  if ((mask & kItemState) != 0) cell->state = item->state;
  return true;
}

bool CZQGridCtrl::GetDisplayItem(CGridItem& item, CGridColumn* column, std::int32_t* dataFormat) const {
  const int row = item.row;
  const int col = item.column;
  if (!IsValid(row, col)) return false;
  const bool header = row < m_fixedRows;
  const bool fixed = header || col < m_fixedCols;
  const std::int32_t mask = item.GetMask();
  const CGridCell* cell = GetCell(row, col);
  if ((mask & kItemText) != 0) {
    if (column == nullptr) {
      item.text.clear();
    } else if (header) {
      const auto found = m_captionOverrides.find(column->GetFieldId());
      item.text = found != m_captionOverrides.end() ? found->second : column->GetCaption();
    } else {
      item.text = GetItemText(row, col);
    }
  }
  if ((mask & kItemData) != 0) item.data = cell != nullptr ? cell->data : 0;
  if ((mask & kItemState) != 0) item.state = cell != nullptr ? cell->state : 0;
  if ((mask & kItemFormat) != 0) {
    if (header) {
      static std::int32_t headerDefault = kDefaultCellFormat;
      headerDefault = kDefaultCellFormat;
      item.format = column != nullptr && column->format != nullptr ? column->format : &headerDefault;
    } else {
      item.format = dataFormat;
    }
  }
  if ((mask & kItemBackColor) != 0) {
    item.backColor = fixed && column != nullptr && column->backColor != nullptr ? column->backColor : DefaultColourWord();
  }
  if ((mask & kItemTextColor) != 0) {
    item.textColor = fixed && column != nullptr && column->textColor != nullptr ? column->textColor : DefaultColourWord();
  }
  return true;
}

std::unique_ptr<CGridCell> CZQGridCtrl::CreateCell(int, int) { return std::make_unique<CGridCell>(); }

std::unique_ptr<CGridCell> CZQGridCtrl::CreateCellFromItem(int, int, const CGridItem& item) {
  auto cell = std::make_unique<CGridCell>();
  const std::int32_t mask = item.GetMask();
  if ((mask & kItemText) != 0) cell->text = item.text;
  if ((mask & kItemData) != 0) cell->data = item.data;
  if ((mask & kItemState) != 0) cell->state = item.state;
  return cell;
}

void CZQGridCtrl::DestroyCell(CGridCell& cell, int, int) {
  cell.state = 0;
  cell.text.clear();
}

bool CZQGridCtrl::IsValidRange(const CGridCellRange& range) const {
  return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0 && range.maxRow < m_rows &&
         range.maxCol < m_cols && range.maxRow >= range.minRow && range.maxCol >= range.minCol;
}

bool CZQGridCtrl::IsCellEditable(int row, int col) const {
  return HasStyle(grid_style::kEditable) && (GetItemState(row, col) & cell_state::kReadOnly) == 0;
}

// ---- Sizes ----

int CZQGridCtrl::GetRowHeight(int row) const {
  if (row < 0 || row >= m_rows || static_cast<std::size_t>(row) >= m_rowHeights.size()) return 0;
  return static_cast<int>(m_rowHeights[static_cast<std::size_t>(row)]);
}

int CZQGridCtrl::GetColumnWidth(int col) const {
  if (col < 0 || col >= m_cols || static_cast<std::size_t>(col) >= m_colWidths.size()) return -1;
  return static_cast<int>(m_colWidths[static_cast<std::size_t>(col)]);
}

bool CZQGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_rows || height <= 0) return false;
  m_rowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
  return true;
}

bool CZQGridCtrl::SetRowHeights(int height, int from, int to) {
  if (from == -1) from = 0;
  if (to == -1) to = m_rows;
  if (height <= 0 || from < 0 || to > m_rows || from >= to) return false;
  for (int r = from; r < to; ++r) m_rowHeights[static_cast<std::size_t>(r)] = static_cast<unsigned>(height);
  return true;
}

bool CZQGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_cols || width < 0) return false;
  m_colWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
  SetColumnWidthChars(col, width);
  return true;
}

int CZQGridCtrl::GetFixedRowHeight() const {
  int height = 0;
  for (int r = 0; r < m_fixedRows; ++r) height += GetRowHeight(r);
  return height;
}

int CZQGridCtrl::GetFixedColumnWidth() const {
  int width = 0;
  for (int c = 0; c < m_fixedCols; ++c) width += GetColumnWidth(c);
  return width;
}

int CZQGridCtrl::GetVirtualHeight() const {
  long long height = 0;
  for (int r = 0; r < m_rows; ++r) height += GetRowHeight(r);
  return static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()));
}

int CZQGridCtrl::GetVirtualWidth() const {
  long long width = 0;
  for (int c = 0; c < m_cols; ++c) width += GetColumnWidth(c);
  return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

int CZQGridCtrl::GetDefaultFixedRowHeight(int) const { return m_defaults.fixedRowHeight; }
int CZQGridCtrl::GetDefaultColumnWidth(int) const { return m_defaults.columnWidth; }
int CZQGridCtrl::GetDefaultRowHeight() const { return m_defaults.rowHeight; }

// ---- Style, fonts, selection ----

void CZQGridCtrl::ModifyGridStyle(std::uint32_t bits, bool redraw) {
  m_style |= bits;
  if (redraw) Redraw();
}

void CZQGridCtrl::ApplyGridLineStyle(bool reload) {
  if (!reload) return;
  m_style = (m_style & ~grid_style::kLineBits) | ReadGridLineStyle();
}

std::uint32_t CZQGridCtrl::ReadGridLineStyle() {
  if (IsMultiGroup()) return grid_style::kNoLines;
  const int id = GetGridLineOptionId();
  const settings::CSysOptionItem* item = id != 0 ? settings::GetSysConfig()->FindOptionItem(id) : nullptr;
  if (item == nullptr || item->value.empty()) return grid_style::kNoLines;
  switch (item->value.front()) {
    case '1': return grid_style::kHorzLines;
    case '2': return grid_style::kVertLines;
    case '3': return grid_style::kBothLines;
    default: return grid_style::kNoLines;
  }
}

QFont CZQGridCtrl::GetGridFont(int kind) const {
  if (const QFont* custom = GetCustomFont()) return *custom;
  settings::CSysConfig& config = *settings::GetSysConfig();
  if (HasStyle(grid_style::kLargeFont)) return config.Font(2024).GetFont();  // "表格大字报价字体"
  switch (kind) {
    case kFontHeader: return config.Font(2005).GetFont();  // "报表字段文本"
    case kFontFixed: return config.Font(2006).GetFont();   // "报表固定文本"
    default: return config.Font(2007).GetFont();           // "报表动态文本"
  }
}

QFont CZQGridCtrl::GetCellFont(int row, int col) const {
  if (const QFont* custom = GetCustomFont()) return *custom;
  if (row < m_fixedRows) return GetGridFont(kFontHeader);
  if (col < m_fixedCols) {
    const CGridColumn* column = GetColumnDescriptor(col);
    if (column != nullptr && column->GetFieldId() == kFieldCode && !HasStyle(grid_style::kLargeFont)) {
      return settings::GetSysConfig()->Font(2019).GetFont();  // "报价代码字体"
    }
    return GetGridFont(kFontFixed);
  }
  return GetGridFont(kFontCell);
}

settings::ColorRef CZQGridCtrl::GetCellBkColour() const { return settings::GetSysConfig()->Color(4).colour; }

CGridCellRange CZQGridCtrl::GetSelectedCellRange() const {
  if (m_selected.empty()) return CGridCellRange();
  CGridCellRange range(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1);
  for (const auto& [key, cell] : m_selected) {
    range.minRow = std::min(range.minRow, cell.row);
    range.minCol = std::min(range.minCol, cell.col);
    range.maxRow = std::max(range.maxRow, cell.row);
    range.maxCol = std::max(range.maxCol, cell.col);
  }
  return range;
}

void CZQGridCtrl::ResetSelectedRange() {
  for (const auto& [key, cell] : m_selected) {
    if (CGridCell* stored = GetCell(cell.row, cell.col)) stored->state &= ~(cell_state::kSelected | cell_state::kFocusRow);
  }
  m_selected.clear();
  m_previousSelected.clear();
}

// ---- Messages and timers ----

platform::LResult CZQGridCtrl::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == kMsgGridKeyDown) {
    OnGridKeyDown(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam), 0);
    return 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

void CZQGridCtrl::OnTimer(platform::TimerId id) {
  if (id == kTimerReleaseRows) {
    ReleasePendingRows();
    return;
  }
  if (id == kTimerAutoScroll) {
    OnAutoScrollTimer();
    return;
  }
  if (id == m_pageTimerId && PageTimerTokens().Resolve<CZQGridCtrl>(static_cast<platform::LiveToken>(id)) == this) {
    KillTimer(id);
    m_pageTimerRunning = false;
    OnRowsScrolled(0, 0);
    return;
  }
  platform::Window::OnTimer(id);
}

namespace {

std::uint32_t KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  std::uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMkLButton;
  if (buttons & Qt::RightButton) flags |= kMkRButton;
  if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
  if (modifiers & Qt::ControlModifier) flags |= kMkControl;
  return flags;
}

}  // namespace

void CZQGridCtrl::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  m_lastMouse = point;
  m_keyModifiers = modifiers;
  if (m_drag != nullptr) {
    // A right click ends a drag without a move.
    if (button == Qt::RightButton) DragEnd(point, true);
    return;
  }
  if (button == Qt::LeftButton) {
    OnLButtonDown(KeyFlags(Qt::LeftButton, modifiers), point);
    // A press on a data row may drag the row's instrument out of the grid (a row move arms it itself).
    if (m_drag == nullptr) {
      const CGridCellId pressed = HitTest(point, true);
      const bool dataRow = IsValid(pressed) && pressed.row >= m_fixedRows && pressed.row == m_focus.row &&
                           pressed.row == m_pressedCell.row;
      rowdrag::Arm(*this, mapToGlobal(point), dataRow ? GetFocusStock() : nullptr);
    }
  }
  if (button == Qt::RightButton) OnRButtonDown(KeyFlags(Qt::RightButton, modifiers), point);
}

void CZQGridCtrl::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  m_lastMouse = point;
  if (m_drag != nullptr) {
    if (button != Qt::LeftButton) return;
    // A release without a move was a click: on a title it sorts, on a name it selects the row.
    const bool click = !DragMoved();
    DragEnd(point, click);
    m_captured = false;
    if (click) OnLButtonUp(KeyFlags({}, modifiers), point);
    return;
  }
  if (button == Qt::LeftButton && rowdrag::Release(*this, mapToGlobal(point))) {
    // The row's instrument went to the window it was let go over: the grid's press ends here.
    if (m_captured) ReleaseCapture();
    KillTimer(kTimerAutoScroll);
    m_mouseMode = mouse_mode::kNothing;
    setCursor(Qt::ArrowCursor);
    return;
  }
  if (button == Qt::LeftButton) OnLButtonUp(KeyFlags({}, modifiers), point);
  if (button == Qt::RightButton) OnRButtonUp(KeyFlags({}, modifiers), point);
}

void CZQGridCtrl::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (m_drag != nullptr) return;
  if (button == Qt::LeftButton) OnLButtonDblClk(KeyFlags(Qt::LeftButton, modifiers), point);
}

void CZQGridCtrl::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  m_lastMouse = point;
  if (m_drag != nullptr) {
    DragMove(point);
    return;
  }
  if ((buttons & Qt::LeftButton) != 0) {
    GridRect client;
    GetGridClientRect(client);
    if (rowdrag::Move(*this, mapToGlobal(point), !client.Contains(point.x(), point.y()))) return;
  }
  OnGridMouseMove(KeyFlags(buttons, modifiers), point);
}

}  // namespace grids
