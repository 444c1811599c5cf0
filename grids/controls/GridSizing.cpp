// Column widths in characters of the column's font, the large-font switch, and moving a column
// (or a stock row) by dragging its cell: the drag follows the mouse through the grid's own mouse
// handlers (no loop of its own), with the drag window showing the dragged cell.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CGridDragWnd.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridItemDrag.h"
#include "grids/controls/GridPaintSupport.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"

namespace grids {

// ---- Widths in characters ----

int CZQGridCtrl::CharWidthOf(const QFont& font) { return std::max(1, QFontMetrics(font).horizontalAdvance(QChar('0'))); }

int CZQGridCtrl::MeasureFontCharWidth(int kind) const { return CharWidthOf(GetGridFont(kind)); }

int CZQGridCtrl::CharsToPixels(int characters, int charWidth) {
  return std::max(0, characters) * std::max(1, charWidth);
}

int CZQGridCtrl::PixelsToChars(int pixels, int charWidth) {
  // Rounded up, so that the column is at least as wide as the user made it; a column property
  // holds at most 127 characters.
  const int width = std::max(1, charWidth);
  return std::clamp((std::max(0, pixels) + width - 1) / width, 0, 127);
}

void CZQGridCtrl::FitTitleRowToText() {
  if (m_rows <= 0) return;
  const int text = GetRowTextHeight(0);
  if (text == 0) return;
  // A title row never gets lower than the profile's title height: the text height only raises
  // it, for captions that need more room.
  const int height = m_fixedRows > 0 ? std::max(text, GetDefaultFixedRowHeight(0)) : text;
  SetRowHeight(0, height);
}

void CZQGridCtrl::AutoSize() {
  const int fixedWidth = MeasureFontCharWidth(kFontFixed);
  const int cellWidth = MeasureFontCharWidth(kFontCell);
  for (int c = 0; c < m_cols; ++c) {
    const CGridColumn* column = GetColumnDescriptor(c);
    const int width = column != nullptr ? CharsToPixels(column->GetCharWidth(), c < m_fixedCols ? fixedWidth : cellWidth)
                                        : CharsToPixels(7, fixedWidth);
    m_colWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(width);
  }
  if (m_fixedRows > 0 && GetRowHeight(0) != GetDefaultFixedRowHeight(0)) {
    for (int r = 0; r < m_fixedRows; ++r) SetRowHeight(r, GetDefaultFixedRowHeight(r));
  }
  FitTitleRowToText();
}

void CZQGridCtrl::AutoSizeColumn(int col) {
  if (col < 0 || col >= m_cols) return;
  const CGridColumn* column = GetColumnDescriptor(col);
  const int width = column != nullptr
                        ? CharsToPixels(column->GetCharWidth(), MeasureFontCharWidth(col < m_fixedCols ? kFontFixed : kFontCell)) + 1
                        : CharsToPixels(7, MeasureFontCharWidth(kFontFixed));
  m_colWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
}

void CZQGridCtrl::AutoSizeFieldColumn(int fieldId) {
  const int col = FindColumnByField(fieldId);
  if (col < 0 || col >= m_cols) return;
  const CGridColumn* column = GetColumnDescriptor(col);
  const int width = column != nullptr
                        ? CharsToPixels(column->GetCharWidth(), MeasureFontCharWidth(col < m_fixedCols ? kFontFixed : kFontCell))
                        : CharsToPixels(7, MeasureFontCharWidth(kFontFixed));
  m_colWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
}

int CZQGridCtrl::GetFieldColumnWidth(int fieldId) {
  const int fixedWidth = MeasureFontCharWidth(kFontFixed);
  if (FindColumnProperty(fieldId) == nullptr) return CharsToPixels(7, fixedWidth);
  const CGridColumn column(fieldId);
  return CharsToPixels(column.GetCharWidth(), std::max(fixedWidth, MeasureFontCharWidth(kFontCell)));
}

void CZQGridCtrl::SetColumnWidthChars(int col, int pixels) {
  CGridColumn* column = GetColumnDescriptor(col);
  if (column == nullptr) return;
  const int charWidth = MeasureFontCharWidth(col < m_fixedCols ? kFontFixed : kFontCell);
  FitTitleRowToText();
  const int characters = PixelsToChars(pixels, charWidth);
  if (characters != column->GetCharWidth()) {
    column->SetCharWidth(characters);
    m_widthsChanged = true;
  }
}

bool CZQGridCtrl::SaveColumnWidths() {
  if (!m_widthsChanged) return true;
  if (!SaveColumnPropertyTable()) return false;
  m_widthsChanged = false;
  return true;
}

void CZQGridCtrl::ToggleLargeFont() {
  m_style ^= grid_style::kLargeFont;
  views::QuoteTableBigFont(0);  // the option is read before it is stored
  views::QuoteTableBigFont(static_cast<std::int32_t>(m_style));
  // The height of a line of text in the cell font (the font's own height: a letter's drawn outline
  // is lower than the Chinese names, whose rows then overlapped).
  m_defaults.rowHeight = QFontMetrics(GetGridFont(kFontCell)).height() + 4;
  for (int r = m_fixedRows; r < m_rows; ++r) SetRowHeight(r, m_defaults.rowHeight);
  AutoSize();
  if (m_pagedMode && UpdateClientCache()) {
    const int focus = GetFocusRowAbsolute();
    SetVirtualRowCount(m_totalRows, focus, 0);
    OnRowsScrolled(0, 0);
  }
  ResetScrollBars();
  Redraw();
}

// ---- Moving columns ----

bool CZQGridCtrl::MoveColumn(int from, int to) {
  if (from < m_fixedCols || to < m_fixedCols || from >= m_cols || to >= m_cols) return false;
  if (to == from || to == from + 1) return false;
  const int sorted = m_sortColumn;
  if (DuplicateColumn(from, to, false) < 0) return true;
  // The sort mark goes with its column: onto the copy when the moved column is sorted, else one
  // place right when the copy went in before it.
  if (sorted == from) {
    m_sortColumn = to;
  } else if (sorted >= to) {
    m_sortColumn = sorted + 1;
  }
  DeleteColumn(to < from ? from + 1 : from, false);
  ResetScrollBars();
  Redraw();
  OnColumnsChanged();
  return true;
}

// ---- Dragging ----

bool CZQGridCtrl::TrackDrag(QPoint point) {
  if (m_drag != nullptr || !HasWindow()) return false;
  CGridCellId cell = m_pressedCell.IsSet() ? m_pressedCell : HitTest(point, true);
  GridRect rect;
  if (!IsCellVisible(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, rect)) return false;
  auto state = std::make_unique<DragState>();
  state->cell = cell;
  state->start = point;
  state->rowDrag = m_mouseMode == mouse_mode::kDragRow;
  const QRect cellRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
  if (!state->rowDrag) {
    // A column moves sideways only: the window keeps to the title cell's band.
    state->band = QRect(0, cellRect.top(), width(), cellRect.height());
  } else {
    if (IsServerSorted() || cell.row < m_fixedRows || (m_pagedMode && m_currentPage != 0)) return false;
    GridRect client;
    GetGridClientRect(client);
    state->band = client.FillRect();
    const CGridColumn* column = GetColumnDescriptor(cell.col);
    if (column != nullptr && column->GetFieldId() != kFieldName) return false;
    state->stock = GetFocusStock();
    if (state->stock == nullptr) return false;
  }
  auto* window = new CGridDragWnd();
  if (!window->Create(QRect(mapToGlobal(cellRect.topLeft()), cellRect.size()), state->band, this, cell.row, cell.col,
                      state->rowDrag)) {
    delete window;
    return false;
  }
  state->window = window;
  // A stock row dragged out of the grid takes its instrument to the window it is let go over.
  rowdrag::Arm(*this, mapToGlobal(point), state->rowDrag ? state->stock : nullptr);
  m_drag = std::move(state);
  grabMouse();
  return true;
}

void CZQGridCtrl::DragMove(QPoint point) {
  DragState& drag = *m_drag;
  const QPoint offset = point - drag.start;
  if (offset.isNull() && !drag.moved) return;
  drag.moved = true;
  if (drag.window != nullptr) {
    // The window's centre follows the cursor, kept inside the drag's band.
    const QSize size = drag.window->size();
    QRect placed(QPoint(point.x() - size.width() / 2, point.y() - size.height() / 2), size);
    if (!drag.rowDrag) {
      placed.moveTop(drag.band.top());
      placed.moveLeft(std::clamp(placed.left(), drag.band.left() - size.width() / 2, drag.band.right() - size.width() / 2));
    }
    drag.window->move(mapToGlobal(placed.topLeft()));
    if (!drag.window->isVisible()) drag.window->show();
  }
  drag.dropColumn = DragFeedback(point);
  if (drag.rowDrag) {
    GridRect client;
    GetGridClientRect(client);
    rowdrag::Move(*this, mapToGlobal(point), !client.Contains(point.x(), point.y()));
  }
}

int CZQGridCtrl::DragFeedback(QPoint point) {
  DragState& drag = *m_drag;
  const QRect previous = drag.mark;
  QRect mark;
  int result = -1;
  if (!drag.rowDrag) {
    // The drag window's left edge, in client coordinates.
    const int windowWidth = drag.window != nullptr ? drag.window->width() : 0;
    const int left = drag.window != nullptr ? mapFromGlobal(drag.window->pos()).x() : point.x() - windowWidth / 2;
    const CGridCellRange visible = GetVisibleNonFixedCellRange();
    GridRect client;
    GetGridClientRect(client);
    for (int c = std::max(visible.minCol, m_fixedCols); c >= 0 && c < visible.maxCol; ++c) {
      GridRect title;
      if (!GetCellRect(0, c, title)) continue;
      const int half = title.Width() / 2;
      const bool hit = left > title.left - half && left < title.left + half;
      if (c == visible.maxCol - 1 && !hit) {
        SetTimer(kTimerAutoScroll, kAutoScrollMs);
      } else {
        KillTimer(kTimerAutoScroll);
      }
      if (c == drag.cell.col || !hit) continue;
      result = c;
      mark = QRect(title.left - 2, client.top, 3, client.Height() + gridpaint::HorizontalScrollBarHeight(*this));
      break;
    }
  } else {
    const CGridCellId target = HitTest(point);
    GridRect first;
    if (IsValid(target) && target.row != drag.cell.row && target.row >= m_fixedRows && GetCellRect(target.row, 0, first)) {
      mark = QRect(first.left, first.top, first.Width() + 1, first.Height() + 1);
    } else {
      mark = previous;
    }
  }
  if (mark != previous) {
    if (!previous.isEmpty()) update(previous.adjusted(-2, 0, 2, 0));
    drag.mark = mark;
    drag.markIsFrame = drag.rowDrag;
    if (!mark.isEmpty()) update(mark.adjusted(-2, 0, 2, 0));
  }
  return result;
}

void CZQGridCtrl::EraseDropMark() {
  if (m_drag == nullptr || m_drag->mark.isEmpty()) return;
  update(m_drag->mark.adjusted(-2, 0, 2, 0));
  m_drag->mark = QRect();
}

void CZQGridCtrl::PaintDragMark(QPainter& painter) const {
  if (m_drag == nullptr || m_drag->mark.isEmpty()) return;
  // The mark shows in the inverse of the background on any cell colour.
  const settings::ColorRef background = GetGridBkColour();
  const QColor inverse = settings::ToQColor(background ^ 0x00FFFFFF);
  if (!m_drag->markIsFrame) {
    painter.fillRect(m_drag->mark, inverse);
    return;
  }
  const QRect& r = m_drag->mark;
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), inverse);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), inverse);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), inverse.darker(150));
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), inverse.darker(150));
}

void CZQGridCtrl::DragEnd(QPoint point, bool cancelled) {
  std::unique_ptr<DragState> drag = std::move(m_drag);
  if (drag == nullptr) return;
  releaseMouse();
  KillTimer(kTimerAutoScroll);
  if (drag->window != nullptr) {
    drag->window->DestroyWindow();
    drag->window->deleteLater();
  }
  if (!drag->mark.isEmpty()) update(drag->mark.adjusted(-2, 0, 2, 0));
  m_mouseMode = mouse_mode::kNothing;
  // Escape and the right button cancel the drag: nothing moves.
  if (cancelled || !drag->moved) {
    rowdrag::Cancel(*this);
    return;
  }
  if (!drag->rowDrag) {
    if (drag->dropColumn >= 0 && drag->dropColumn != drag->cell.col) MoveColumn(drag->cell.col, drag->dropColumn);
    return;
  }
  GridRect client;
  GetGridClientRect(client);
  if (client.Contains(point.x(), point.y())) {
    rowdrag::Cancel(*this);
    const CGridCellId target = HitTest(point);
    if (IsValid(target) && target.row >= m_fixedRows && target.row != drag->cell.row) MoveStockRow(drag->cell.row, target.row);
    return;
  }
  if (!(IsInPageView() && HasTitleTip())) {
    // Let go outside the grid: the row's instrument goes to the window under the cursor.
    rowdrag::Release(*this, mapToGlobal(point));
    return;
  }
  rowdrag::Cancel(*this);
  {
    GridDropRecord record;
    record.grid = this;
    record.stock = drag->stock;
    platform::SendMessage(m_dropTarget, kMsgGridDrop, static_cast<platform::WParam>(Handle()),
                          reinterpret_cast<platform::LParam>(&record));
  }
}

void CZQGridCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (m_drag != nullptr) {
    // While a drag runs, Escape cancels it and other keys do nothing.
    if (key == Qt::Key_Escape) DragEnd(m_lastMouse, true);
    return;
  }
  // Escape ends a drag of a row's instrument out of the grid.
  if (key == Qt::Key_Escape && rowdrag::Cancel(*this)) return;
  m_keyModifiers = modifiers;
  m_keyPassedOn = false;
  const int code = platform::VirtualKeyOf(key);
  if (code != 0) {
    std::uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
    if (modifiers & Qt::ControlModifier) flags |= kMkControl;
    OnGridKeyDown(static_cast<std::uint32_t>(code), autoRepeat ? 2 : 1, flags);
  } else {
    m_keyPassedOn = true;
  }
  // What the grid left goes to the parent.
  if (m_keyPassedOn) platform::Window::OnKeyDown(key, modifiers, autoRepeat);
}

bool CZQGridCtrl::DragMoved() const { return m_drag != nullptr && m_drag->moved; }

void CZQGridCtrl::OnAutoScrollTimer() {
  if (m_drag == nullptr) {
    OnSelectTimer();
    return;
  }
  if (m_drag->rowDrag) {
    KillTimer(kTimerAutoScroll);
    return;
  }
  OnHScroll(sb::kLineDown, 0, nullptr);
  m_drag->dropColumn = DragFeedback(m_lastMouse);
}

std::unique_ptr<QImage> CZQGridCtrl::CreateDragImage(QSize* size) {
  const CGridCellId cell = m_focus;
  GridRect rect;
  if (!IsCellVisible(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, rect) || rect.IsEmpty()) return nullptr;
  auto image = std::make_unique<QImage>(QSize(rect.Width(), rect.Height()), QImage::Format_RGB32);
  image->fill(settings::ToQColor(GetGridBkColour()));
  {
    QPainter painter(image.get());
    charts::CChartDC dc(painter);
    CGridColumn* column = GetColumnDescriptor(cell.col);
    PaintArgs args{cell.row, cell.col, GridRect(0, 0, rect.Width(), rect.Height()), true, paint_mode::kOrdinary, column,
                   column != nullptr ? column->GetCellFormat() : nullptr, nullptr, nullptr};
    DrawNormalCell(dc, args, 0.0f, 0.0f, nullptr);
  }
  if (size != nullptr) *size = image->size();
  return image;
}

// ---- The drag window ----

CGridDragWnd::CGridDragWnd()
    : platform::Window(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

CGridDragWnd::~CGridDragWnd() = default;

bool CGridDragWnd::Create(const QRect& screenRect, const QRect& clip, CZQGridCtrl* owner, int row, int col, bool rowDrag) {
  if (owner == nullptr || screenRect.isEmpty()) return false;
  m_owner = owner;
  m_row = row;
  m_col = col;
  m_rowDrag = rowDrag;
  m_clip = clip;
  setGeometry(screenRect);
  hide();
  return true;
}

void CGridDragWnd::DrawContents(QPainter& painter) {
  if (m_owner == nullptr) return;
  charts::CChartDC dc(painter);
  CZQGridCtrl::PaintArgs args{m_row, m_col, GridRect(0, 0, width(), height()), false, paint_mode::kDragImage,
                              nullptr, nullptr, nullptr, nullptr};
  m_owner->DrawCell(dc, args);
}

void CGridDragWnd::OnPaint(QPainter& painter, const QRect&) {
  QImage buffer(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  buffer.fill(m_owner != nullptr ? settings::ToQColor(m_owner->GetGridBkColour()) : QColor(Qt::white));
  {
    QPainter bufferPainter(&buffer);
    DrawContents(bufferPainter);
  }
  painter.drawImage(QPoint(0, 0), buffer);
}

}  // namespace grids
