// The table's commands and menus: the header menu (column sets) and the data menu, the table
// command range 27432-27474, the commands of the page frame that act on the active table, the
// editing of a sector list from the table (moving, deleting and removing rows, exporting the
// list), the drag of a row out of the table, and the dispatch of the table's timers and messages.

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unordered_set>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvFileDialog.h"
#include "controls/OrvMenu.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableCommands.h"
#include "foundation/OutsideRecords.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"

namespace grids {
namespace {

constexpr std::uint32_t kFirstTableCommand = 27432;
constexpr std::uint32_t kLastTableCommand = 27474;
constexpr std::uint32_t kCommandShowFields = 27442;
constexpr int kShowFieldsItem = 27442;
constexpr std::uint32_t kCommandColumnFormat = 27443;
constexpr int kColumnFormatItem = 27443;
constexpr std::uint32_t kCommandPrintTable = 27470;
// The grid style bits of the grid-line commands.
constexpr std::uint32_t kGridLineBits = 0x400F;

// The table's context menus.
constexpr int kHeaderMenu = 26016;
constexpr int kDataMenu = 26017;
constexpr int kEmptyTableMenu = 31906;

// The setting dialogs of the columns, installed with the settings dialogs.
TableDialogHook& DialogHook(std::uint32_t command) {
  static TableDialogHook showFields;
  static TableDialogHook columnFormat;
  return command == kCommandShowFields ? showFields : columnFormat;
}

// Price fields of the order information: the clicked column when it shows one of them.
bool IsOrderPriceField(int id) {
  switch (id) {
    case 10048: case 10049: case 10053: case 10054: case 10055: case 10056: case 10059: case 10061:
    case 10063: case 10069: case 10102: case 10104: case 10106: case 10108: case 10110: case 10112:
    case 10114: case 10116: case 10118: case 10120: return true;
    default: return false;
  }
}

// A sector that a table lists by name (a sector 0x200 or a list 0x300); empty when none.
std::string SectorOf(const settings::CodeRecord& record) {
  const int kind = record.flags & 0x0F00;
  if (kind != 0x200 && kind != 0x300) return {};
  return record.GetName();
}

// Writes the members of a sector in one piece.
int RewriteSector(std::string_view name, const std::vector<const foundation::CStockRecord*>& stocks) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || name.empty()) return 0;
  std::vector<const foundation::CStockRecord*> members;
  for (const foundation::CStockRecord* stock : stocks) {
    if (stock != nullptr) members.push_back(stock);
  }
  return config->UpdateBlock(name, settings::BlockOperation::kReplaceList, members);
}

}  // namespace

TableDialogHook InstallTableDialog(std::uint32_t command, TableDialogHook hook) {
  TableDialogHook& slot = DialogHook(command);
  TableDialogHook before = std::move(slot);
  slot = std::move(hook);
  return before;
}

// ---- Messages and timers ----

platform::LResult CZQGridTable::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == kMsgTableRefresh) return OnRefreshRequest(wParam, lParam);
  if (platform::LResult result = 0; OnSeriesLineMessage(message, lParam, &result)) return result;
  if (message == frame::CommDataMessage()) return OnCommDataMsg(wParam, lParam);
  if (message == platform::kMsgCommand && OnTableCommand(static_cast<std::uint32_t>(wParam & 0xFFFF))) return 1;
  return CZQGridCtrl::OnMessage(message, wParam, lParam);
}

platform::LResult CZQGridTable::OnRefreshRequest(platform::WParam wParam, platform::LParam) {
  if (wParam == 1) {
    OnRowsScrolled(1, 0);
  } else {
    RequestData();
  }
  return 0;
}

void CZQGridTable::OnTimer(platform::TimerId id) {
  const childframe::CZQChildFrame* own = GetParentChildFrame();
  const bool active = own != nullptr && own == childframe::GetActiveChildFrame();
  if (m_identity != 0 && id == m_identity + 2) {
    // A sorted list in a frame behind the active one waits (the timer runs on) instead of asking:
    // its requests would take the current tag from the pages in front.
    if (!active && own != nullptr) return;
    KillTimer(id);
    m_sortedRefreshTimer = 0;
    RequestDeferredRefresh();
    return;
  }
  if (m_identity != 0 && id == m_identity) {
    // The redraw after data lists (the id runs on after a data list cleared its member).
    if (active || own == nullptr) {
      KillTimer(id);
      m_dataListTimer = 0;
      if (HasWindow()) Redraw();
    }
    return;
  }
  if (m_deferredTimer != 0 && id == m_deferredTimer) {
    if (active) {
      KillTimer(id);
      m_deferredTimer = 0;
      RequestData(-1, -1, 0, 0);
    }
    return;
  }
  if (id == kTimerProgressiveFill) {
    KillTimer(id);
    m_fillTimer = 0;
    FillRowsFromStockList(m_pendingFill, false);
    m_pendingFill = 0;
    return;
  }
  if (id == kTimerAutoPageTurn) {
    OnAutoPageTurnTick();
    return;
  }
  CZQGridCtrl::OnTimer(id);
}

// ---- Menus ----

bool CZQGridTable::IsQuoteReportTable() const {
  for (const platform::CRuntimeClass* c = GetRuntimeClass(); c != nullptr; c = c->base) {
    if (c->className != nullptr && std::string_view(c->className) == "CGridTableReport") return true;
  }
  return false;
}

void CZQGridTable::OnRButtonUp(std::uint32_t flags, QPoint point) {
  ActivateOwnerPage();
  const CGridCellId cell = HitTest(point, true);
  if (IsValid(cell) && cell.row < GetFixedRowCount()) {
    m_headerMenuColumn = cell.col;
    ShowHeaderMenu(point);
    return;
  }
  (void)flags;
  // The table menu's column commands (sort, alignment) act on the column of the click.
  if (IsValid(cell)) m_headerMenuColumn = cell.col;
  // A table in a page shows the page's menu for it; a table with rows of its own (the ticks of a
  // detail table) has the page's table menu too, only an empty one the short menu.
  if (CGridPageHost* host = FindParentCutPage(); host != nullptr && host->ShowsGridTable()) {
    const bool rows = ShowsStockRows() || GetRowCount() > GetFixedRowCount();
    host->ShowGridContextMenu(rows ? 0 : kEmptyTableMenu, mapToGlobal(point));
    return;
  }
  ShowDataMenu(point);
}

void CZQGridTable::OnContextMenu(QPoint) { OnRButtonUp(0, mapFromGlobal(QCursor::pos())); }

controls::COrvMenu& CZQGridTable::EmptyHeaderMenu() {
  if (!m_headerMenu) m_headerMenu = std::make_unique<controls::COrvMenu>();
  m_headerMenu->DestroyMenu();
  m_headerMenu->CreatePopupMenu();
  return *m_headerMenu;
}

QMenu* CZQGridTable::ShowHeaderMenu(QPoint point) {
  if (HasTitleRow() || !CanSwitchColumnSet() || !IsQuoteReportTable()) return nullptr;
  controls::COrvMenu& menu = EmptyHeaderMenu();
  controls::COrvMenu fields;
  fields.CreatePopupMenu();
  fields.AppendMenu(0, kShowFieldsItem, "设置显示字段");
  fields.AppendMenu(0, kColumnFormatItem, "列格式设置");
  if (QMenu* sub = fields.Menu()) {
    sub->addSeparator();
    BuildColumnSetMenu(*sub);
  }
  menu.AppendMenu(0, fields, "字段分组选择");
  controls::COrvMenu* shown = menu.GetSubMenu(0);
  if (shown == nullptr || shown->GetMenuItemCount() == 0) return nullptr;
  const QPoint at = mapToGlobal(point);
  shown->TrackPopupMenu(0x0002, at.x(), at.y(), this);
  (void)kHeaderMenu;
  return shown->Menu();
}

QMenu* CZQGridTable::ShowDataMenu(QPoint) {
  // The data menu belongs to the detail tables (26017) and to the pages that host a table; a
  // plain quote list shows none.
  (void)kDataMenu;
  return nullptr;
}

bool CZQGridTable::OnTableCommand(std::uint32_t id) {
  if (id < kFirstTableCommand || id > kLastTableCommand) return false;
  const int col = m_headerMenuColumn;
  switch (id) {
    case 27433:
    case 27434:
      if (col < 0 || col >= GetColumnCount()) return true;
      SetSortColumn(col, id == 27433);
      OnTitleClick(CGridCellId(0, col), id == 27433 ? 1 : 0);
      return true;
    case 27435:
    case 27436:
    case 27437:
    case 27438: {
      static constexpr std::uint32_t kStyles[] = {0x02, 0x04, 0x08, 0x4001};
      static constexpr const char* kTexts[] = {"1,横向表格线", "2,纵向表格线", "3,纵横表格线", "4,无表格线"};
      const std::size_t i = id - 27435;
      SetGridStyle(GetGridStyle() & ~kGridLineBits);
      ModifyGridStyle(kStyles[i], true);
      SaveGridLineStyle(kTexts[i]);
      return true;
    }
    case 27439:
    case 27440:
    case 27441: {
      CGridColumn* column = ColumnAt(col);
      if (column == nullptr) return true;
      std::int32_t* format = GetItemFormatPtr(GetFixedRowCount(), col);
      if (format == nullptr) format = column->GetCellFormat();
      if (format == nullptr) return true;
      *format &= ~3;
      if (id == 27440) *format |= 2;
      if (id == 27441) *format |= 1;
      Redraw();
      return true;
    }
    case kCommandShowFields:
    case kCommandColumnFormat: {
      TableDialogHook& hook = DialogHook(id);
      if (!hook) {
        platform::MessageBox(this, id == kCommandShowFields ? "「设置显示字段」暂不可用" : "「设置列格式」暂不可用",
                             platform::MessageBoxStyle{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
        return true;
      }
      if (hook(*this, col) && id == kCommandShowFields) {
        const std::string name = GetColumnSetName();
        if (!name.empty()) SetColumnSetName(name);
      }
      return true;
    }
    case kCommandPrintTable: Print(); return true;
    default:
      if (id >= kColumnSetMenuFirst && id < kColumnSetMenuFirst + kColumnSetMenuMax) {
        std::vector<std::string> names;
        settings::GetTemplateNames(names, settings::TemplateKind::kColumnGroup);
        const std::size_t i = id - kColumnSetMenuFirst;
        if (i < names.size() && !names[i].empty()) SetColumnSetName(names[i]);
      }
      return true;
  }
}

// ---- Sector lists ----

bool CZQGridTable::MoveStockRow(int from, int to) {
  const int n = GetStockRowCount();
  if (from < 0 || to < 0 || from >= n || to >= n || from == to || GetStockAt(from) == nullptr) return false;
  const foundation::CStockRecord* stock = m_stockRows[static_cast<std::size_t>(from)];
  m_stockRows.erase(m_stockRows.begin() + from);
  const int at = from < to ? to - 1 : to;
  m_stockRows.insert(m_stockRows.begin() + at, stock);
  const std::string sector = SectorOf(m_market);
  if (!sector.empty()) RewriteSector(sector, m_stockRows);
  if (IsVirtualMode()) {
    SetVirtualRowCount(GetTotalRows(), GetFocusRowAbsolute(), 0);
  } else {
    FillRowsFromStockList(GetStockRowCount(), true);
  }
  OnRowsScrolled(0, 0);
  return true;
}

int CZQGridTable::DeleteSelectedRows(const std::string* sectorName) {
  if (sectorName == nullptr) return 0;
  const CGridCellRange range = GetSelectedCellRange();
  if (!IsValidRange(range)) return 0;
  const int firstData = GetFixedColumnCount();
  std::unordered_set<const foundation::CStockRecord*> removed;
  std::vector<int> rows;
  for (const auto& [key, cell] : SelectedCells()) {
    if (cell.col == firstData && cell.row >= GetFixedRowCount()) rows.push_back(cell.row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const int row : rows) {
    if (const foundation::CStockRecord* stock = GetRowStock(row)) removed.insert(stock);
  }
  std::vector<const foundation::CStockRecord*> remaining;
  if (IsVirtualMode()) {
    // A paged table holds one page of rows: the members are the whole stock list.
    std::vector<const foundation::CStockRecord*> kept;
    for (const foundation::CStockRecord* stock : m_stockRows) {
      if (stock == nullptr || removed.count(stock) == 0) kept.push_back(stock);
    }
    m_stockRows = std::move(kept);
    for (const foundation::CStockRecord* stock : m_stockRows) {
      if (stock != nullptr) remaining.push_back(stock);
    }
  } else {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteRow(*it);
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
      if (const foundation::CStockRecord* stock = GetRowStock(r)) remaining.push_back(stock);
    }
    std::vector<const foundation::CStockRecord*> kept;
    for (const foundation::CStockRecord* stock : m_stockRows) {
      if (stock == nullptr || removed.count(stock) == 0) kept.push_back(stock);
    }
    m_stockRows = std::move(kept);
  }
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
    for (int c = 0; c < GetColumnCount(); ++c) {
      if (std::uint32_t* state = GetItemStatePtr(r, c)) *state &= ~cell_state::kSelected;
    }
  }
  ResetSelection();
  if (IsVirtualMode()) SetVirtualRowCount(GetStockRowCount(), -1, 0);
  if (HasWindow()) Redraw();
  RewriteSector(*sectorName, remaining);
  return 0;
}

int CZQGridTable::RemoveCurrentStock(bool rewriteSector, const foundation::CStockRecord* stock) {
  if (stock == nullptr) stock = GetFocusStock();
  if (stock == nullptr) return 0;
  const auto found = std::find(m_stockRows.begin(), m_stockRows.end(), stock);
  if (found != m_stockRows.end()) m_stockRows.erase(found);
  if (rewriteSector) {
    const std::string sector = SectorOf(m_market);
    if (!sector.empty()) RewriteSector(sector, m_stockRows);
  }
  CTableInitParam param;
  param.mask = init_mask::kRows;
  InitTable(&param);
  RequestData();
  return 1;
}

int CZQGridTable::WriteStockList(const std::string& path) const {
  std::string text;
  int lines = 0;
  for (const foundation::CStockRecord* stock : m_stockRows) {
    if (stock == nullptr) continue;
    text += std::to_string(static_cast<std::int16_t>(stock->Code().marketType));
    text += ' ';
    text += stock->GetCodeText();
    text += ' ';
    text += platform::Utf8ToGbk(stock->GetName());
    text += '\n';
    ++lines;
  }
  if (!platform::WriteFileAtomically(path, std::string_view(text))) return -1;
  return lines;
}

int CZQGridTable::ExportStockList() {
  std::string proposed;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    if (platform::Window* view = platform::Window::FromHandle(frame->ActiveView())) {
      proposed = view->windowTitle().toStdString();
    }
  }
  controls::COrvFileDialogBase dialog(false, "txt", proposed, controls::ofn::kOverwritePrompt, "文本文件(*.txt)|*.txt||",
                                      this);
  dialog.SetTitle("导出板块");
  if (dialog.DoModal() != 1) return -1;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int lines = WriteStockList(dialog.GetPathName());
  QGuiApplication::restoreOverrideCursor();
  if (lines < 0) {
    platform::MessageBox(this, "导出板块失败, 请重试!",
                         platform::MessageBoxStyle{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  }
  return lines;
}

bool CZQGridTable::TrackRowDrag(std::uint32_t, int x, int y) {
  const CGridCellId cell = HitTest(QPoint(x, y), false);
  if (!IsValid(cell) || cell.row < GetFixedRowCount() || cell.col < GetFixedColumnCount()) return false;
  GridRect rect;
  if (!GetCellRect(cell.row, cell.col, rect)) return false;
  if (x < rect.left - 2 || x > rect.right + 2 || y < rect.top - 2 || y > rect.bottom + 2) return false;
  // The row drag follows the mouse through the grid's own drag (the drag window).
  return TrackDrag(QPoint(x, y));
}

bool CZQGridTable::GetCellOrderInfo(int x, int y, OrderInfo* record) const {
  if (record == nullptr) return false;
  const CGridCellId cell = HitTest(QPoint(x, y), false);
  if (!IsValid(cell)) return false;
  const CGridColumn* column = ColumnAt(cell.col);
  const int col = column != nullptr && IsOrderPriceField(column->GetFieldId()) ? cell.col : GetFieldColumn(field::kPrice);
  if (col < 0) return false;
  std::string text = GetItemText(cell.row, col);
  const foundation::CStockRecord* stock = GetRowStock(cell.row);
  if (text.empty() || stock == nullptr) return false;
  // The number after the direction mark.
  const std::size_t start = text.find_first_of("0123456789.-");
  double price = 0.0;
  if (start != std::string::npos) price = std::strtod(text.c_str() + start, nullptr);
  record->first = 0;
  record->code = stock->Code();
  record->name = stock->GetName();
  record->secondName = stock->GetSecondName();
  record->values[0] = stock->PreviousClose();
  record->values[1] = stock->BaseVolume();
  record->price = price;
  return true;
}

// ---- The page frame's commands on the active table ----

CZQGridTable* FindPageTable(QWidget* view) {
  if (view == nullptr) return nullptr;
  if (auto* table = qobject_cast<CZQGridTable*>(view)) return table;
  CZQGridTable* visible = nullptr;
  for (CZQGridTable* table : view->findChildren<CZQGridTable*>()) {
    if (table->hasFocus()) return table;
    if (visible == nullptr && table->isVisible()) visible = table;
  }
  return visible;
}

bool RunTableFrameCommand(CZQGridTable& table, std::uint32_t command) {
  switch (command) {
    case 30027: table.SetAutoPageTurn(-1); return true;
    case 30028: table.SetAutoPageTurn(0); return true;
    case 30029: table.SetAutoPageTurn(1); return true;
    case 30031: table.SetAutoPageTurn(2); return true;
    case 30032: table.SetAutoPageTurn(3); return true;
    case 30033: table.OnTableCommand(kCommandShowFields); return true;
    case 30044: table.RemoveCurrentStock(true, nullptr); return true;
    case 30064: table.ExportStockList(); return true;
    default: return false;
  }
}

}  // namespace grids
