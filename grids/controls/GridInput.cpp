// The grid's mouse and keys: the focus cell and its highlighted row, the multi-cell selection,
// resizing rows and columns with the mouse (an inverted line over the back buffer while the
// button is held), the keys of a quote list, context help and the auto-scroll timer.

#include <QtGui/QCursor>
#include <QtGui/QPainter>

#include <algorithm>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/CoolTabHosts.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/DisplayFlags.h"
#include "settings/TipsAndLog.h"
#include "views/CZQView.h"

namespace grids {
namespace {

// Pixels either side of a divider in which a press sizes the row or column.
constexpr int kResizeCapture = 3;
// The smallest row height the mouse can set.
constexpr int kMinRowHeight = 20;
// What "表格头高度" adds to the stored title height when it is read.
constexpr int kTitleHeightExtra = 4;
constexpr std::uint32_t kCommandBack = 30009;  // "返回"
constexpr std::uint32_t kCommandContextHelp = 57669;
constexpr int kHelpTipKind = 0x1000000;
constexpr std::uint32_t kStartByClickKey = 1;  // an edit started by the left button
// The dialog codes of OnGetDlgCode.
constexpr std::uint32_t kWantArrows = 0x01;
constexpr std::uint32_t kWantTab = 0x02;
constexpr std::uint32_t kWantChars = 0x80;

std::uint32_t CellKey(int row, int col) {
  return (static_cast<std::uint32_t>(col & 0xFFFF) << 16) | static_cast<std::uint32_t>(row & 0xFFFF);
}

bool HelpMode() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(settings::display_flag::kContextHelp, 0);
}

void EndHelpMode() {
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->ClearFlags(settings::display_flag::kContextHelp, 0);
}

std::uint32_t FlagsOf(Qt::KeyboardModifiers modifiers) {
  std::uint32_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
  if (modifiers & Qt::ControlModifier) flags |= kMkControl;
  return flags;
}

}  // namespace

// ---- Focus and selection ----

CGridCellId CZQGridCtrl::SetFocusCell(int row, int col) {
  const CGridCellId previous = m_focus;
  const CGridCellId cell(row, col);
  if (cell != previous) m_focus = cell;
  return previous;
}

void CZQGridCtrl::UpdateRangeCell(const CGridCellId& cell, bool redrawNow, CGridDC* dc) {
  if (!HasStyle(grid_style::kAllowDraw)) return;
  if (redrawNow && dc != nullptr && dc->IsValid()) {
    RedrawCell(cell, &dc->DC());
  } else {
    InvalidateCellRect(cell);
  }
}

void CZQGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow) {
  if (!HasStyle(grid_style::kSelection)) return;
  std::unique_ptr<CGridDC> dc = redrawNow && HasWindow() ? GetGridDC() : nullptr;
  const CGridCellRange range(minRow, minCol, maxRow, maxCol);
  const bool valid = IsValidRange(range);
  // 1. What is selected now and lies outside the new range loses the mark.
  const auto selected = std::move(m_selected);
  m_selected.clear();
  for (const auto& [key, id] : selected) {
    if (CGridCell* cell = GetCell(id.row, id.col)) {
      cell->state &= ~cell_state::kSelected;
      if (!valid || !range.InRange(id.row, id.col)) UpdateRangeCell(id, redrawNow, dc.get());
    }
  }
  // 2. The selection that Ctrl keeps comes back.
  for (const auto& [key, id] : m_previousSelected) {
    CGridCell* cell = GetCell(id.row, id.col);
    if (cell == nullptr) continue;
    cell->state |= cell_state::kSelected;
    m_selected[key] = id;
    UpdateRangeCell(id, redrawNow, dc.get());
  }
  // 3. The new range.
  if (!valid) return;
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (cell == nullptr || (cell->state & cell_state::kSelected) != 0) continue;
      cell->state |= cell_state::kSelected;
      m_selected[CellKey(r, c)] = CGridCellId(r, c);
      UpdateRangeCell(CGridCellId(r, c), redrawNow, dc.get());
    }
  }
}

void CZQGridCtrl::SelectAllCells() {
  if (!HasStyle(grid_style::kSelection)) return;
  SetSelectedRange(m_fixedRows, m_fixedCols, m_rows - 1, m_cols - 1);
}

void CZQGridCtrl::SelectColumns(const CGridCellId& cell) {
  if (!HasStyle(grid_style::kSelection) || cell.col < m_fixedCols) return;
  SetSelectedRange(m_fixedRows, std::min(m_selectionStart.col, cell.col), m_rows - 1,
                   std::max(m_selectionStart.col, cell.col));
}

void CZQGridCtrl::SelectRows(const CGridCellId& cell) {
  if (!HasStyle(grid_style::kSelection) || cell.row < m_fixedRows) return;
  SetSelectedRange(std::min(m_selectionStart.row, cell.row), m_fixedCols, std::max(m_selectionStart.row, cell.row),
                   m_cols - 1);
}

void CZQGridCtrl::SelectCells(const CGridCellId& cell) {
  if (!HasStyle(grid_style::kSelection) || cell.row < m_fixedRows || cell.col < m_fixedCols) return;
  SetSelectedRange(std::min(m_selectionStart.row, cell.row), std::min(m_selectionStart.col, cell.col),
                   std::max(m_selectionStart.row, cell.row), std::max(m_selectionStart.col, cell.col));
}

void CZQGridCtrl::OnSelecting(const CGridCellId& cell) {
  switch (m_mouseMode) {
    case mouse_mode::kSelectAll: SelectAllCells(); break;
    case mouse_mode::kSelectColumns: SelectColumns(cell); break;
    case mouse_mode::kSelectRows: SelectRows(cell); break;
    case mouse_mode::kSelectCells: SelectCells(cell); break;
    default: break;
  }
}

void CZQGridCtrl::ClearSelectionState() {
  for (const auto& [key, id] : m_selected) {
    if (CGridCell* cell = GetCell(id.row, id.col)) cell->state &= ~cell_state::kSelected;
  }
  m_selected.clear();
  m_previousSelected.clear();
}

void CZQGridCtrl::ResetSelection() {
  if (HasStyle(grid_style::kSelection)) {
    ClearSelectionState();
    Redraw();
  }
  m_focus = CGridCellId(-1, -1);
}

std::uint32_t CZQGridCtrl::OnGetDlgCode() const {
  const bool ctrl = (m_keyModifiers & Qt::ControlModifier) != 0;
  if (HasStyle(grid_style::kWantTab) && !ctrl) return kWantArrows | kWantTab | kWantChars;
  return kWantArrows | kWantChars;
}

bool CZQGridCtrl::focusNextPrevChild(bool next) {
  // Tab reaches the key handler (column sets) while the grid wants it.
  if ((OnGetDlgCode() & kWantTab) != 0) return false;
  return platform::Window::focusNextPrevChild(next);
}

void CZQGridCtrl::OnSetCursor() {
  switch (m_mouseMode) {
    case mouse_mode::kOverRowDivider: setCursor(Qt::SizeVerCursor); break;
    case mouse_mode::kOverColumnDivider: setCursor(Qt::SizeHorCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
  }
}

void CZQGridCtrl::OnCaptureChanged(QWidget* window) {
  if (window == this) return;
  m_captured = false;
  KillTimer(kTimerAutoScroll);
}

void CZQGridCtrl::SetCapture() {
  if (isVisible() && mouseGrabber() != this) grabMouse();
  m_captured = true;
}

void CZQGridCtrl::ReleaseCapture() {
  if (m_captured && mouseGrabber() == this) releaseMouse();
  m_captured = false;
  KillTimer(kTimerAutoScroll);
}

void CZQGridCtrl::SetSizingLine(const QRect& line) {
  if (!m_sizingLine.isEmpty()) update(m_sizingLine);
  m_sizingLine = line;
  if (!m_sizingLine.isEmpty()) update(m_sizingLine);
}

void CZQGridCtrl::PaintSizingLine(QPainter& painter) const {
  if (m_sizingLine.isEmpty()) return;
  // Drawn over the back buffer in the inverse of the background; the buffer restores the pixels
  // when the line moves on.
  painter.fillRect(m_sizingLine, settings::ToQColor(GetGridBkColour() ^ 0x00FFFFFF));
}

// ---- Keys ----

void CZQGridCtrl::KeyDefault() { m_keyPassedOn = true; }

void CZQGridCtrl::OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const bool ctrl = (flags & kMkControl) != 0;
  const bool shift = (flags & kMkShift) != 0;
  if (!IsValid(m_focus)) m_focus = CGridCellId(std::max(0, GetVisibleNonFixedRange().row - 1), m_fixedCols);
  CGridCellId next = m_focus;
  int step = 0;
  const int lastRow = m_rows - 1;

  if (ctrl) {
    switch (key) {
      case 'A': OnEditSelectAll(); break;
      case 'X': OnEditCut(); break;
      case 'C': OnEditCopy(); break;
      case 'V': OnEditPaste(); break;
      default: break;
    }
  }

  // PgUp and PgDn at an end continue as End and Home: the list wraps around.
  std::uint32_t handled = key;
  for (bool again = true; again;) {
    again = false;
    switch (handled) {
      case platform::vk::kTab: {
        if (!CanSwitchColumnSet()) break;
        const foundation::CStockRecord* stock = GetFocusStock();
        if (stock != nullptr && foundation::GetMarketClass(stock->Code().marketType) != foundation::kMarketClassStock) {
          break;
        }
        const QString current = QString::fromStdString(GetColumnSetName());
        const bool stocks = current.compare(QStringLiteral("股票"), Qt::CaseInsensitive) == 0;
        SetColumnSetName(stocks ? "财务" : "股票");
        next = CGridCellId(m_focus.row, m_fixedCols);
        break;
      }
      case platform::vk::kEscape:
        if (!ClearSort()) {
          if (childframe::CZQChildFrame* frame = GetParentChildFrame()) {
            platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandBack, 0);
          }
        }
        break;
      case platform::vk::kPrior: {
        if (m_pagedMode) {
          OnPagedKey(platform::vk::kPrior);
          break;
        }
        if (m_focus.row == 0 || m_rows <= m_fixedRows) break;
        const int before = GetVisibleNonFixedRange().row;
        OnVScroll(sb::kPageUp, 0, nullptr);
        const int after = GetVisibleNonFixedRange().row;
        if (after != before) {
          next.row = std::max(m_fixedRows, m_focus.row + after - before);
        } else {
          next.row = m_fixedRows;
          handled = platform::vk::kEnd;
          again = true;
        }
        if (next.row != m_focus.row) SetRowHighlight(nullptr, m_focus.row, m_focus.row, false, 0);
        break;
      }
      case platform::vk::kNext: {
        if (m_pagedMode) {
          OnPagedKey(platform::vk::kNext);
          break;
        }
        if (m_rows <= m_fixedRows) break;
        if (m_focus.row == lastRow) {
          handled = platform::vk::kHome;
          again = true;
          break;
        }
        const int before = GetVisibleNonFixedRange().row;
        OnVScroll(sb::kPageDown, 0, nullptr);
        const int after = GetVisibleNonFixedRange().row;
        if (after != before) {
          next.row = std::min(lastRow, std::max(m_fixedRows, m_focus.row) + after - before);
        } else {
          next.row = lastRow;
          handled = platform::vk::kHome;
          again = true;
        }
        if (next.row != m_focus.row) SetRowHighlight(nullptr, m_focus.row, m_focus.row, false, 0);
        break;
      }
      case platform::vk::kHome:
        if (m_pagedMode) {
          OnPagedKey(platform::vk::kHome);
          break;
        }
        if (m_rows <= m_fixedRows) break;
        OnVScroll(sb::kTop, 0, nullptr);
        next.row = m_fixedRows;
        break;
      case platform::vk::kEnd:
        if (m_pagedMode) {
          OnPagedKey(platform::vk::kEnd);
          break;
        }
        if (m_rows <= m_fixedRows) break;
        OnVScroll(sb::kBottom, 0, nullptr);
        next.row = lastRow;
        break;
      case platform::vk::kUp:
        if (m_pagedMode && (repeat == platform::vk::kUp || m_focus.row == m_fixedRows)) {
          ShiftPages(true, GetFocusRowAbsolute());
          return;
        }
        if (m_focus.row > m_fixedRows) --next.row;
        break;
      case platform::vk::kDown: {
        const int groupEnd = m_columnGroups * m_rowsPerSlice;
        if (m_pagedMode && (repeat == platform::vk::kDown || m_focus.row == groupEnd)) {
          ShiftPages(false, GetFocusRowAbsolute());
          return;
        }
        if (m_focus.row < lastRow) next.row = std::max(m_fixedRows, next.row + 1);
        break;
      }
      case platform::vk::kLeft: {
        if (IsMultiGroup() && m_rowsPerSlice > 0 && next.row > m_rowsPerSlice) {
          next.row = (next.row - 1) % m_rowsPerSlice + 1;
        }
        const int left = GetVisibleNonFixedRange().col;
        next.col = left > m_fixedCols ? left - 1 : left;
        if (left == m_cols - 1) step |= 4;
        break;
      }
      case platform::vk::kRight: {
        const CGridCellRange visible = GetVisibleNonFixedCellRange();
        int col = m_focus.col == visible.maxCol + 1 ? m_focus.col : visible.maxCol;
        if (col > m_cols - 1) {
          --col;
        } else if (col < m_cols - 1) {
          ++col;
        }
        if (col == m_cols - 1 && visible.maxCol - visible.minCol + 1 > 1) step |= 2;
        next.col = std::max(col, m_fixedCols);
        break;
      }
      case platform::vk::kDelete:
        if (IsCellEditable(m_focus.row, m_focus.col)) {
          SetCellText(m_focus.row, m_focus.col, "", 0x4);
          RedrawCell(m_focus);
          m_style |= grid_style::kModified;
        }
        break;
      case platform::vk::kF1:
      case platform::vk::kF1 + 1:
      case platform::vk::kF1 + 9: {
        const foundation::CStockRecord* stock = GetFocusStock();
        childframe::CZQChildFrame* frame = stock != nullptr ? childframe::GetActiveChildFrame() : nullptr;
        auto* view = frame != nullptr ? dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()))
                                      : nullptr;
        if (view == nullptr) break;
        settings::CodeRecord record;
        if (const settings::CodeRecord* current = view->GetCurrentCodeRecord()) record = *current;
        record.code = stock->Code();
        const bool information = key == platform::vk::kF1 + 9;
        if (!OpenViewDetailPage(*view, static_cast<int>(key), information ? nullptr : &record)) {
          SayNotAvailable(this, key == platform::vk::kF1 ? "成交明细" : (information ? "个股资料" : "分价表"));
        }
        break;
      }
      default:
        KeyDefault();
        break;
    }
  }

  if (next == m_focus && step == 0) return;
  if (m_mouseMode == mouse_mode::kNothing) {
    m_previousSelected.clear();
    if (!shift || key == platform::vk::kTab) m_selectionStart = next;
  }
  if (m_mouseMode == mouse_mode::kDragColumn) next.row = m_focus.row;
  const CGridCellId old = m_focus;
  m_focus = next;
  const bool sideways = key == platform::vk::kLeft || key == platform::vk::kRight || key == platform::vk::kTab;
  const bool vertical = key == platform::vk::kUp || key == platform::vk::kDown;
  if (!IsCellVisible(next.row, next.col) || step != 0) {
    const int right = (step & 2) != 0 ? 1 : ((step & 4) != 0 ? 0 : -1);
    const int left = (step & 4) != 0 ? 1 : ((step & 2) != 0 ? 0 : -1);
    EnsureVisible(next.row, next.col, right, left);
    if (sideways || vertical) Redraw();
    if (vertical && !m_pagedMode) OnRowsScrolled(0, 0);
  }
  if (old.row != next.row && old.row >= m_fixedRows && old.row < m_rows) {
    SetRowHighlight(nullptr, old.row, old.row, false, 0);
  }
  if (next.row >= m_fixedRows && next.row < m_rows) SetRowHighlight(nullptr, next.row, next.row, true, 0);
  if (vertical) OnFocusRowMoved(static_cast<int>(flags), 0);
}

bool CZQGridCtrl::OpenViewDetailPage(views::CZQView& view, int key, const settings::CodeRecord* record) {
  return view.OpenFunctionKeyPage(key, record);
}

void CZQGridCtrl::OnGridChar(std::uint32_t character, std::uint32_t flags) {
  if ((flags & kMkControl) == 0 && m_mouseMode == mouse_mode::kNothing &&
      !(HasStyle(grid_style::kWantTab) && character == '\t')) {
    OnEditCell(m_focus.row, m_focus.col, character);
  }
}

void CZQGridCtrl::OnChar(char32_t character) {
  OnGridChar(static_cast<std::uint32_t>(character), FlagsOf(m_keyModifiers));
  platform::Window::OnChar(character);
}

// ---- Mouse ----

void CZQGridCtrl::OnLButtonDown(std::uint32_t flags, QPoint point) {
  ActivateOwnerPage();
  if (HelpMode()) return;
  const CGridCellId cell = HitTest(point, true);
  if (!IsValid(cell)) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  const bool ctrl = (flags & kMkControl) != 0;
  m_pressPoint = point;
  m_pressedCell = cell;
  m_selectionStart = (flags & kMkShift) != 0 ? m_focus : cell;
  setFocus(Qt::MouseFocusReason);

  if (cell == m_focus) {
    SetRowHighlight(nullptr, m_focus.row, m_focus.row, true, 0);
    m_mouseMode = mouse_mode::kPrepareEdit;
    if ((flags & kMkLButton) == 0) return;
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    if (cell.row > visible.minRow && cell.row < visible.maxRow && cell.col > visible.minCol && cell.col < visible.maxCol) {
      return;
    }
    // At the edge of the visible area the held button scrolls on.
    SetCapture();
    SetTimer(kTimerAutoScroll, kAutoScrollMs);
    return;
  }
  // Ctrl keeps the old row selected: only its focus mark goes.
  if (m_focus.row >= m_fixedRows && m_focus.row < m_rows) {
    SetRowHighlight(nullptr, m_focus.row, m_focus.row, false, ctrl ? 8u : 0u);
  }
  m_focus = CGridCellId(std::max(cell.row, m_fixedRows), std::max(cell.col, m_fixedCols));

  if ((flags & kMkRButton) != 0) {
    if (!m_selected.empty()) {
      ClearSelectionState();
      Redraw();
    }
    SetRowHighlight(nullptr, m_focus.row, m_focus.row, true, 0);
    return;
  }

  SetCapture();
  GridRect rect;
  GetCellRect(cell.row, cell.col, rect);
  GridRect client;
  GetGridClientRect(client);
  if (m_mouseMode == mouse_mode::kOverColumnDivider && cell.row < m_fixedRows) {
    m_mouseMode = mouse_mode::kSizingColumn;
    m_sizingIndex = point.x() - rect.left <= kResizeCapture && cell.col > 0 ? cell.col - 1 : cell.col;
    SetSizingLine(QRect(point.x(), client.top, 2, client.Height()));
    return;
  }
  if (m_mouseMode == mouse_mode::kOverRowDivider) {
    m_mouseMode = mouse_mode::kSizingRow;
    m_sizingIndex = point.y() - rect.top <= kResizeCapture && cell.row > 0 ? cell.row - 1 : cell.row;
    SetSizingLine(QRect(client.left, point.y(), client.Width(), 2));
    return;
  }

  m_previousSelected.clear();
  if (ctrl) {
    m_previousSelected = m_selected;
  } else if (!m_selected.empty()) {
    ClearSelectionState();
    Redraw();
  }

  if (!HasTitleRow() && cell.row < m_fixedRows) {
    m_lastMouse = point;
    if (CanDragColumn(cell.row, cell.col) && cell.col >= m_fixedCols) {
      m_mouseMode = mouse_mode::kDragColumn;
      // The drag follows the mouse; a release without a move is a title click.
      if (TrackDrag(point)) return;
      OnLButtonUp(flags, point);
      return;
    }
    ReleaseCapture();
    return;
  }
  if (cell.col < m_fixedCols && cell.row >= m_fixedRows) {
    m_mouseMode = mouse_mode::kDragRow;
    const bool dragging = TrackDrag(point);
    m_mouseMode = HasStyle(grid_style::kRowSelect) ? mouse_mode::kSelectRows : mouse_mode::kSelectCells;
    SetRowHighlight(nullptr, cell.row, cell.row, true, 0);
    if (dragging) {
      m_lastMouse = point;
      return;
    }
  } else {
    m_mouseMode = HasStyle(grid_style::kRowSelect) ? mouse_mode::kSelectRows : mouse_mode::kSelectCells;
    SetRowHighlight(nullptr, cell.row, cell.row, true, 0);
  }
  m_lastMouse = point;
  OnClickQuickButtons(flags, point);
}

void CZQGridCtrl::OnGridMouseMove(std::uint32_t flags, QPoint point) {
  if (HelpMode()) {
    setCursor(Qt::WhatsThisCursor);
    return;
  }
  GridRect client;
  GetGridClientRect(client);
  if (m_mouseMode == mouse_mode::kDragRow || m_mouseMode == mouse_mode::kDragColumn) return;
  if ((flags & kMkLButton) != 0 && IsValid(m_pressedCell)) {
    if (m_mouseMode == mouse_mode::kSizingRow) {
      GridRect row;
      GetCellRect(m_sizingIndex, 0, row);
      SetSizingLine(QRect(client.left, std::max(point.y(), row.top), client.Width(), 2));
    } else if (m_mouseMode == mouse_mode::kSizingColumn) {
      // The line stays right of the sized column's left edge.
      GridRect col;
      GetCellRect(0, m_sizingIndex, col);
      SetSizingLine(QRect(std::max(point.x(), col.left), client.top, 2, client.Height()));
    } else if (m_mouseMode >= mouse_mode::kSelectAll && m_mouseMode <= mouse_mode::kSelectCells &&
               client.Contains(point.x(), point.y())) {
      const CGridCellId cell = HitTest(point);
      if (IsValid(cell)) OnSelecting(cell);
    }
    m_lastMouse = point;
    return;
  }
  if (!client.Contains(point.x(), point.y())) return;
  if ((flags & (kMkLButton | kMkRButton)) == 0) {
    const int before = m_mouseMode;
    const CGridCellId hit = HitTest(point, true);
    GridRect rect;
    const bool haveRect = IsValid(hit) && GetCellRect(hit.row, hit.col, rect);
    int mode = mouse_mode::kNothing;
    if (haveRect && !HasTitleRow() && hit.row < m_fixedRows && HasStyle(grid_style::kColResize) &&
        CanDragColumn(hit.row, hit.col)) {
      const bool nearLeft = hit.col != 0 && point.x() - rect.left <= kResizeCapture;
      const bool nearRight = rect.right - point.x() <= kResizeCapture;
      if (nearLeft || nearRight) mode = mouse_mode::kOverColumnDivider;
    }
    if (mode == mouse_mode::kNothing && haveRect && !HasTitleRow() && hit.col < m_fixedCols &&
        HasStyle(grid_style::kRowResize)) {
      const bool nearTop = hit.row != 0 && point.y() - rect.top <= kResizeCapture;
      const bool nearBottom = rect.bottom - point.y() <= kResizeCapture;
      if (nearTop || nearBottom) mode = mouse_mode::kOverRowDivider;
    }
    m_mouseMode = mode;
    if (mode != before) OnSetCursor();
  }
  m_lastMouse = point;
}

void CZQGridCtrl::OnLButtonUp(std::uint32_t, QPoint point) {
  if (HelpMode()) {
    const std::string name = GetHelpName(point);
    const std::string text = name.empty() ? std::string() : settings::GetHelpIdText(name);
    const QPoint screen = mapToGlobal(point);
    // The help name is the grid's class name, the topic's key: the bubble shows the topic's text alone.
    settings::ShowTipText(screen.x(), screen.y(), std::string(), text, kHelpTipKind);
    EndHelpMode();
    return;
  }
  if (m_captured) ReleaseCapture();
  KillTimer(kTimerAutoScroll);

  if (m_mouseMode == mouse_mode::kPrepareEdit) {
    OnEditCell(m_focus.row, m_focus.col, kStartByClickKey);
  } else if (m_mouseMode == mouse_mode::kSizingColumn) {
    SetSizingLine(QRect());
    GridRect col;
    if (point != m_pressPoint && GetCellRect(0, m_sizingIndex, col)) {
      SetColumnWidth(m_sizingIndex, std::max(0, point.x() - col.left));
      ResetScrollBars();
      Redraw();
    }
  } else if (m_mouseMode == mouse_mode::kSizingRow) {
    SetSizingLine(QRect());
    GridRect row;
    if (point != m_pressPoint && GetCellRect(m_sizingIndex, 0, row)) {
      const int height = std::max(kMinRowHeight, point.y() - row.top);
      const std::string path = settings::GetProfileFilePath();
      if (m_sizingIndex < m_fixedRows) {
        SetRowHeight(m_sizingIndex, height);
        // The stored title height is read back with 4 pixels added.
        m_defaults.fixedRowHeight = height;
        platform::WriteProfileString(path, "system", "表格头高度", std::to_string(height - kTitleHeightExtra));
      } else {
        // One data row sets the height of every data row.
        if (m_rows > m_fixedRows) SetRowHeights(height, m_fixedRows, m_rows);
        m_defaults.rowHeight = height;
        platform::WriteProfileString(path, "system", "表格行高度", std::to_string(height));
      }
      ResetScrollBars();
      Redraw();
    }
  } else if (!HasTitleRow() && IsValid(m_pressedCell) && m_pressedCell.row < m_fixedRows) {
    if (m_focus.row >= m_fixedRows && m_focus.row < m_rows) SetRowHighlight(nullptr, m_focus.row, m_focus.row, false, 0);
    if (CanSortByColumn(m_pressedCell.row, m_pressedCell.col)) OnTitleClick(m_pressedCell, -1);
    return;
  }
  m_mouseMode = mouse_mode::kNothing;
  setCursor(Qt::ArrowCursor);
  if (IsValid(m_pressedCell)) {
    if (auto* owner = qobject_cast<platform::Window*>(parentWidget())) {
      platform::PostMessage(owner->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(m_id & 0xFFFF),
                            static_cast<platform::LParam>(Handle()));
    }
  }
}

void CZQGridCtrl::OnLButtonDblClk(std::uint32_t, QPoint point) {
  const CGridCellId hit = HitTest(point, true);
  GridRect rect;
  const bool haveRect = IsValid(hit) && GetCellRect(hit.row, hit.col, rect);
  if (m_mouseMode == mouse_mode::kOverColumnDivider && haveRect) {
    const int col = point.x() - rect.left <= kResizeCapture && hit.col > 0 ? hit.col - 1 : hit.col;
    AutoSizeColumnByExtent(col, true);
    Redraw();
  } else if (m_mouseMode == mouse_mode::kOverRowDivider && haveRect) {
    const int row = point.y() - rect.top <= kResizeCapture && hit.row > 0 ? hit.row - 1 : hit.row;
    AutoSizeRowByExtent(row, true);
    Redraw();
  } else if (m_mouseMode == mouse_mode::kNothing && IsValid(hit)) {
    if (hit.row >= m_fixedRows && hit.col >= m_fixedCols) {
      OnEditCell(m_focus.row, m_focus.col, kStartByClickKey);
    } else if (HasStyle(grid_style::kRowSelect) && hit.row >= m_fixedRows && hit.col < m_fixedCols) {
      OnEditCell(hit.row, hit.col, kStartByClickKey);
    }
  }
}

void CZQGridCtrl::OnRButtonDown(std::uint32_t flags, QPoint point) {
  if (HelpMode()) return;
  const CGridCellId cell = HitTest(point, true);
  if (!IsValid(cell) || cell.row < m_fixedRows) return;
  OnLButtonDown(flags, point);
}

void CZQGridCtrl::OnRButtonUp(std::uint32_t, QPoint) {
  if (!HelpMode()) return;
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (main != 0) {
    platform::SendMessage(main, platform::kMsgCommand, kCommandContextHelp, 0);
  } else {
    EndHelpMode();
  }
}

void CZQGridCtrl::OnSelectTimer() {
  // The timer lives only while the grid holds the mouse.
  if (!m_captured || (isVisible() && mouseGrabber() != this)) {
    OnCaptureChanged(mouseGrabber());
    return;
  }
  GridRect client;
  GetGridClientRect(client);
  const QPoint point = m_lastMouse;
  if (m_mouseMode != mouse_mode::kDragColumn) {
    if (point.y() >= client.bottom) {
      OnGridKeyDown(platform::vk::kDown, 1, 0);
    } else if (point.y() < GetFixedRowHeight()) {
      OnGridKeyDown(platform::vk::kUp, 1, 0);
    }
  }
  if (IsMultiGroup()) return;
  if (point.x() >= client.right) {
    OnGridKeyDown(platform::vk::kRight, 1, 0);
  } else if (point.x() < GetFixedColumnWidth()) {
    OnGridKeyDown(platform::vk::kLeft, 1, 0);
  }
}

}  // namespace grids
