// Where the cells of the grid lie: the drawing area, the visible range, cell rectangles in one or
// several column groups, hit testing, the scroll ranges and positions on the grid's own bars or on
// the bars of the window that hosts it, the scroll and wheel handlers, and fitting column widths
// and row heights.

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "controls/SkinScrollBar.h"
#include "grids/controls/CGridColumn.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/controls/GridHosts.h"
#include "platform/VirtualKeys.h"

namespace grids {
namespace {

constexpr int kWheelNotch = 120;

}  // namespace

GridRect CZQGridCtrl::ClientRect() const {
  int width = this->width();
  int height = this->height();
  if (m_ownBars[sb::kVert] != nullptr && m_ownBars[sb::kVert]->isVisible()) width -= m_ownBars[sb::kVert]->width();
  if (m_ownBars[sb::kHorz] != nullptr && m_ownBars[sb::kHorz]->isVisible()) height -= m_ownBars[sb::kHorz]->height();
  return GridRect(0, 0, std::max(0, width), std::max(0, height));
}

void CZQGridCtrl::GetGridClientRect(GridRect& rect) const {
  rect = ClientRect();
  if (m_drawInPage) {
    if (CGridPageHost* page = FindParentCutPage()) {
      const QRect area = page->GetGridDrawArea();
      rect = GridRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height() - 100);
    }
  }
  if (IsMultiGroup()) rect.right = rect.left + (rect.right - rect.left) / m_columnGroups;
}

// ---- Scroll bars ----

controls::CSkinScrollBar* CZQGridCtrl::GetHostScrollBar(bool vertical) const {
  auto* host = dynamic_cast<CGridScrollHost*>(parentWidget());
  return host != nullptr ? host->GetGridScrollBar(vertical) : nullptr;
}

void CZQGridCtrl::GetBarInfo(int bar, controls::ScrollInfo& info) const {
  const BarState& state = m_barStates[bar == sb::kVert ? 1 : 0];
  info.min = state.min;
  info.max = state.max;
  info.page = static_cast<unsigned>(std::max(0, state.page));
  info.pos = state.pos;
  info.trackPos = state.trackPos;
}

void CZQGridCtrl::SetBarInfo(int bar, const controls::ScrollInfo& info) {
  BarState& state = m_barStates[bar == sb::kVert ? 1 : 0];
  state.min = info.min;
  state.max = info.max;
  state.page = static_cast<int>(info.page);
  const int highest = std::max(state.min, state.max - std::max(state.page - 1, 0));
  state.pos = std::clamp(info.pos, state.min, highest);
  state.trackPos = state.pos;
  QScrollBar* own = m_ownBars[bar == sb::kVert ? 1 : 0];
  if (own == nullptr) return;
  m_settingOwnBar = true;
  own->setRange(state.min, highest);
  own->setPageStep(std::max(1, state.page));
  own->setSingleStep(std::max(1, bar == sb::kVert ? GetDefaultRowHeight() : GetDefaultColumnWidth(0)));
  own->setValue(state.pos);
  own->setEnabled(state.max > state.min && state.max - state.min + 1 > state.page);
  m_settingOwnBar = false;
}

int CZQGridCtrl::GetScrollPos32(int bar, bool track) const {
  if (bar == sb::kVert && m_pagedMode && !track) return 0;
  if (controls::CSkinScrollBar* host = GetHostScrollBar(bar == sb::kVert)) {
    controls::ScrollInfo info;
    host->GetScrollInfo(info);
    return track && info.trackPos >= 0 ? info.trackPos : info.pos;
  }
  const BarState& state = m_barStates[bar == sb::kVert ? 1 : 0];
  return track ? state.trackPos : state.pos;
}

bool CZQGridCtrl::SetScrollPos32(int bar, int position, bool redraw) {
  // Positions stay within the range a bar can show (maximum less the page plus one), so that a
  // bar's end test can meet them.
  BarState& state = m_barStates[bar == sb::kVert ? 1 : 0];
  const int highest = std::max(state.min, state.max - std::max(state.page - 1, 0));
  position = std::clamp(position, state.min, highest);
  controls::CSkinScrollBar* host = GetHostScrollBar(bar == sb::kVert);
  if (!(bar == sb::kVert && m_pagedMode && host != nullptr)) {
    state.pos = position;
    state.trackPos = position;
    if (QScrollBar* own = m_ownBars[bar == sb::kVert ? 1 : 0]) {
      m_settingOwnBar = true;
      own->setValue(position);
      m_settingOwnBar = false;
    }
  }
  if (host != nullptr) {
    controls::ScrollInfo info;
    host->GetScrollInfo(info);
    info.mask = controls::scroll_mask::kPos;
    info.pos = position;
    info.trackPos = position;
    host->SetScrollInfo(info, redraw);
  }
  return true;
}

void CZQGridCtrl::EnsureOwnBars() {
  const std::uint32_t bits[2] = {kWsHScroll, kWsVScroll};
  for (int bar = 0; bar < 2; ++bar) {
    if ((m_windowStyle & bits[bar]) == 0 || m_ownBars[bar] != nullptr) continue;
    auto* scroll = new QScrollBar(bar == sb::kVert ? Qt::Vertical : Qt::Horizontal, this);
    scroll->setFocusPolicy(Qt::NoFocus);
    connect(scroll, &QScrollBar::actionTriggered, this, [this, bar](int action) { OnOwnBarAction(bar, action); });
    connect(scroll, &QScrollBar::sliderReleased, this,
            [this, bar] { OnOwnBarAction(bar, QAbstractSlider::SliderNoAction); });
    m_ownBars[bar] = scroll;
    scroll->show();
  }
  LayoutOwnBars();
}

void CZQGridCtrl::LayoutOwnBars() {
  QScrollBar* vertical = m_ownBars[sb::kVert];
  QScrollBar* horizontal = m_ownBars[sb::kHorz];
  const int thickness = style() != nullptr ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
  const bool showVertical = vertical != nullptr && ShowVertScrollBar() && !HasTitleRow();
  if (vertical != nullptr) {
    vertical->setVisible(showVertical);
    vertical->setGeometry(width() - thickness, 0, thickness, height() - (horizontal != nullptr ? thickness : 0));
  }
  if (horizontal != nullptr) {
    horizontal->setVisible(ShowHorzScrollBar());
    horizontal->setGeometry(0, height() - thickness, width() - (showVertical ? thickness : 0), thickness);
  }
}

void CZQGridCtrl::OnOwnBarAction(int bar, int action) {
  if (m_settingOwnBar) return;
  QScrollBar* own = m_ownBars[bar];
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = sb::kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = sb::kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = sb::kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = sb::kPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = sb::kTop; break;
    case QAbstractSlider::SliderToMaximum: code = sb::kBottom; break;
    case QAbstractSlider::SliderMove: code = sb::kThumbTrack; break;
    case QAbstractSlider::SliderNoAction: code = sb::kThumbPosition; break;
    default: break;
  }
  if (code < 0) return;
  const int slider = own->sliderPosition();
  if (code == sb::kThumbTrack || code == sb::kThumbPosition) m_barStates[bar].trackPos = slider;
  if (bar == sb::kVert) {
    OnVScroll(code, slider, nullptr);
  } else {
    OnHScroll(code, slider, nullptr);
  }
  // The bar shows the grid's position, not the one it moved to by itself (except while the thumb
  // is dragged, when it follows the mouse).
  if (code != sb::kThumbTrack) {
    m_settingOwnBar = true;
    own->setSliderPosition(m_barStates[bar].pos);
    m_settingOwnBar = false;
  }
}

void CZQGridCtrl::ResetScrollBars() {
  if (m_pagedMode) {
    Redraw();
    return;
  }
  if (!HasStyle(grid_style::kAllowDraw) || !HasWindow() || m_cols == 0) return;
  GridRect client;
  GetGridClientRect(client);
  const int nonFixedWidth = client.Width() - GetFixedColumnWidth();
  const int nonFixedHeight = client.Height() - GetFixedRowHeight();
  if (nonFixedWidth <= 0 || nonFixedHeight <= 0) return;
  const int virtualHeight = GetVirtualHeight();
  m_vertMax = nonFixedHeight < virtualHeight ? virtualHeight - 1 : 0;
  m_horzMax = std::max(0, GetVirtualWidth() - 1);
  const auto apply = [this](int bar, int max, int page) {
    controls::ScrollInfo info;
    GetBarInfo(bar, info);
    info.mask = controls::scroll_mask::kRange | controls::scroll_mask::kPage | controls::scroll_mask::kPos;
    info.min = 0;
    info.max = max;
    info.page = static_cast<unsigned>(page);
    if (controls::CSkinScrollBar* host = GetHostScrollBar(bar == sb::kVert)) {
      controls::ScrollInfo hostInfo;
      host->GetScrollInfo(hostInfo);
      info.pos = std::clamp(hostInfo.pos, 0, std::max(0, max - page + 1));
      host->SetScrollInfo(info, true);
    }
    SetBarInfo(bar, info);
  };
  apply(sb::kHorz, m_horzMax, nonFixedWidth);
  apply(sb::kVert, m_vertMax, nonFixedHeight);
  LayoutOwnBars();
  Redraw();
}

bool CZQGridCtrl::GetVertScrollInfo(controls::ScrollInfo& info) const {
  GridRect client;
  GetGridClientRect(client);
  const int nonFixedHeight = client.Height() - GetFixedRowHeight();
  if (nonFixedHeight <= 0 || client.Width() - GetFixedColumnWidth() <= 0) return false;
  info.mask = controls::scroll_mask::kAll;
  info.min = 0;
  info.max = m_vertMax;
  info.page = static_cast<unsigned>(nonFixedHeight);
  info.pos = GetScrollPos32(sb::kVert);
  info.trackPos = GetScrollPos32(sb::kVert, true);
  return true;
}

// ---- Visible range and cell places ----

CGridCellId CZQGridCtrl::GetVisibleNonFixedRange() const {
  CGridCellId cell(m_fixedRows, m_fixedCols);
  const int rowHeight = GetRowHeight(m_fixedRows);
  if (m_rows - m_fixedRows >= 2 && rowHeight > 0) {
    const int position = GetScrollPos32(sb::kVert);
    cell.row = m_fixedRows + (position + rowHeight - 1) / rowHeight;
  }
  const int horizontal = GetScrollPos32(sb::kHorz);
  int x = 0;
  int col = m_fixedCols;
  while (col < m_cols - 1 && x < horizontal) {
    x += GetColumnWidth(col);
    ++col;
  }
  cell.col = std::min(col, std::max(m_cols - 1, m_fixedCols));
  return cell;
}

CGridCellRange CZQGridCtrl::GetVisibleNonFixedCellRange(GridRect* rect) const {
  GridRect client;
  GetGridClientRect(client);
  const CGridCellId topLeft = GetVisibleNonFixedRange();
  const int fixedHeight = GetFixedRowHeight();
  const int rowHeight = GetRowHeight(topLeft.row);
  int lastRow = m_rows - 1;
  if (rowHeight > 0) {
    lastRow = std::min(lastRow, topLeft.row + (client.bottom - fixedHeight - rowHeight) / rowHeight);
  }
  int x = GetFixedColumnWidth();
  int lastCol = m_cols - 1;
  int right = x;
  for (int c = topLeft.col; c < m_cols; ++c) {
    right = x + GetColumnWidth(c);
    if (right >= client.right) {
      lastCol = c;
      break;
    }
    x = right;
  }
  if (rect != nullptr) {
    *rect = GridRect(0, 0, std::min(right, client.right), rowHeight > 0 ? client.bottom : fixedHeight);
  }
  return CGridCellRange(topLeft.row, topLeft.col, lastRow, lastCol);
}

bool CZQGridCtrl::GetCellOrigin(int row, int col, QPoint& origin) const {
  if (!IsValid(row, col)) return false;
  const CGridCellId topLeft = GetVisibleNonFixedRange();
  if ((col >= m_fixedCols && col < topLeft.col) || (row >= m_fixedRows && row < topLeft.row)) return false;
  int x = 0;
  if (col < m_fixedCols) {
    for (int c = 0; c < col; ++c) x += GetColumnWidth(c);
  } else {
    x = GetFixedColumnWidth();
    for (int c = topLeft.col; c < col; ++c) x += GetColumnWidth(c);
  }
  int y = 0;
  if (row < m_fixedRows) {
    for (int r = 0; r < row; ++r) y += GetRowHeight(r);
  } else {
    y = GetFixedRowHeight();
    for (int r = topLeft.row; r < row; ++r) y += GetRowHeight(r);
  }
  origin = QPoint(x, y);
  return true;
}

bool CZQGridCtrl::GetCellRect(int row, int col, GridRect& rect) const {
  int group = 0;
  if (IsMultiGroup() && m_rowsPerSlice > 0 && row > m_rowsPerSlice) {
    group = (row - 1) / m_rowsPerSlice;
    row = (row - 1) % m_rowsPerSlice + 1;
  }
  QPoint origin;
  if (!GetCellOrigin(row, col, origin)) return false;
  rect = GridRect(origin.x(), origin.y(), origin.x() + GetColumnWidth(col) - 1, origin.y() + GetRowHeight(row) - 1);
  if (group > 0) {
    GridRect client;
    GetGridClientRect(client);
    rect = rect.Offset(group * client.Width(), 0);
  }
  return true;
}

bool CZQGridCtrl::IsCellVisible(int row, int col) const {
  if (!IsValid(row, col)) return false;
  const CGridCellId topLeft = GetVisibleNonFixedRange();
  if ((col >= m_fixedCols && col < topLeft.col) || (row >= m_fixedRows && row < topLeft.row)) return false;
  GridRect client;
  GetGridClientRect(client);
  int x = 0;
  for (int c = 0; c < m_fixedCols && c < col; ++c) {
    x += GetColumnWidth(c);
    if (x >= client.right) return false;
  }
  for (int c = topLeft.col; col >= m_fixedCols && c < col; ++c) {
    x += GetColumnWidth(c);
    if (x >= client.right) return false;
  }
  if (row < m_fixedRows) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += GetRowHeight(r);
    return y < client.bottom;
  }
  int bottom = GetFixedRowHeight() + GetRowHeight(topLeft.row) * (row - topLeft.row + 1);
  if (IsMultiGroup()) bottom /= m_columnGroups;
  return bottom <= client.bottom;
}

CGridCellId CZQGridCtrl::HitTest(QPoint point, bool allowFixed) const {
  GridRect client;
  GetGridClientRect(client);
  int group = 0;
  if (IsMultiGroup() && client.Width() > 0 && point.x() >= client.Width()) {
    group = std::min(point.x() / client.Width(), m_columnGroups - 1);
    point.rx() -= group * client.Width();
  }
  const CGridCellId topLeft = GetVisibleNonFixedRange();
  const int fixedWidth = GetFixedColumnWidth();
  const int fixedHeight = GetFixedRowHeight();
  CGridCellId cell;
  // Column.
  if (point.x() < 0) {
    cell.col = -1;
  } else if (point.x() < fixedWidth) {
    if (allowFixed) {
      int x = 0;
      cell.col = m_fixedCols;
      for (int c = 0; c < m_fixedCols; ++c) {
        x += GetColumnWidth(c);
        if (x > point.x()) {
          cell.col = c;
          break;
        }
      }
    }
  } else {
    int x = fixedWidth;
    cell.col = -1;
    for (int c = topLeft.col; c < m_cols; ++c) {
      x += GetColumnWidth(c);
      if (x > point.x()) {
        cell.col = c;
        break;
      }
    }
  }
  // Row.
  if (point.y() < 0) {
    cell.row = -1;
  } else if (point.y() < fixedHeight) {
    if (allowFixed) {
      int y = 0;
      cell.row = m_fixedRows;
      for (int r = 0; r < m_fixedRows; ++r) {
        y += GetRowHeight(r);
        if (y > point.y()) {
          cell.row = r;
          break;
        }
      }
    }
  } else {
    int y = fixedHeight;
    cell.row = m_rows;
    for (int r = topLeft.row; r < m_rows; ++r) {
      y += GetRowHeight(r);
      if (y > point.y()) {
        cell.row = r;
        break;
      }
    }
  }
  if (group > 0) {
    if (cell.row <= 0) return CGridCellId();
    cell.row += group * m_rowsPerSlice;
    cell.col = 1;
  }
  return cell;
}

void CZQGridCtrl::EnsureVisible(int row, int col, int right, int left) {
  const CGridCellRange range = GetVisibleNonFixedCellRange();
  const int rightSteps = right != -1 ? right : col - range.maxCol;
  const int leftSteps = left != -1 ? left : range.minCol - col;
  const int groupFactor = m_rowsPerSlice < 1 ? 1 : (row - 1) / m_rowsPerSlice + 1;
  const int downSteps = row - range.maxRow * groupFactor;
  const int upSteps = range.minRow - row;
  for (int i = 0; i < rightSteps; ++i) OnHScroll(sb::kLineDown, 0, nullptr);
  for (int i = 0; i < leftSteps; ++i) OnHScroll(sb::kLineUp, 0, nullptr);
  for (int i = 0; i < downSteps; ++i) OnVScroll(sb::kLineDown, 0, nullptr);
  for (int i = 0; i < upSteps; ++i) OnVScroll(sb::kLineUp, 0, nullptr);
}

// ---- Scroll handlers ----

void CZQGridCtrl::OnHScroll(int code, int, QWidget* bar) {
  if (HasWindow() && QApplication::focusWidget() != this && isVisible()) setFocus();
  const CGridCellId topLeft = GetVisibleNonFixedRange();
  if (bar != nullptr) m_focus.col = topLeft.col;
  GridRect client;
  GetGridClientRect(client);
  const int position = GetScrollPos32(sb::kHorz);
  switch (code) {
    case sb::kLineUp:
      if (position > 0 && topLeft.col > m_fixedCols) {
        SetScrollPos32(sb::kHorz, std::max(0, position - GetColumnWidth(topLeft.col - 1)));
        Redraw();
      }
      break;
    case sb::kLineDown:
      if (position < m_horzMax) {
        SetScrollPos32(sb::kHorz, position + std::max(0, GetColumnWidth(topLeft.col)));
        if (GetScrollPos32(sb::kHorz) == position) break;
        Redraw();
      }
      break;
    case sb::kPageUp:
      SetScrollPos32(sb::kHorz, std::clamp(position - client.Width(), 0, m_horzMax));
      Redraw();
      break;
    case sb::kPageDown:
      SetScrollPos32(sb::kHorz, std::clamp(position + client.Width(), 0, m_horzMax));
      Redraw();
      break;
    case sb::kTop:
      SetScrollPos32(sb::kHorz, 0);
      Redraw();
      break;
    case sb::kBottom:
      SetScrollPos32(sb::kHorz, m_horzMax);
      Redraw();
      break;
    case sb::kThumbPosition:
    case sb::kThumbTrack:
      SetScrollPos32(sb::kHorz, GetScrollPos32(sb::kHorz, true));
      Redraw();
      break;
    default:
      break;
  }
}

void CZQGridCtrl::OnVScroll(int code, int position, QWidget* bar) {
  if (m_pagedMode) {
    OnPagedVScroll(code, position, bar);
    return;
  }
  const CGridCellId before = GetVisibleNonFixedRange();
  GridRect client;
  GetGridClientRect(client);
  const int current = GetScrollPos32(sb::kVert);
  bool scrolledHook = false;
  switch (code) {
    case sb::kLineUp:
      if (current >= 1 && before.row > m_fixedRows) {
        SetScrollPos32(sb::kVert, std::max(0, current - GetRowHeight(before.row - 1)));
        Redraw();
      }
      break;
    case sb::kLineDown:
      if (current < m_vertMax) {
        SetScrollPos32(sb::kVert, current + GetRowHeight(before.row));
        if (GetScrollPos32(sb::kVert) != current) Redraw();
      }
      break;
    case sb::kPageUp:
    case sb::kPageDown:
      if (m_focus.row >= m_fixedRows) SetRowHighlight(nullptr, m_focus.row, m_focus.row, false, 0);
      SetScrollPos32(sb::kVert, std::clamp(current + (code == sb::kPageUp ? -client.Height() : client.Height()), 0,
                                           m_vertMax));
      Redraw();
      scrolledHook = true;
      break;
    case sb::kThumbTrack:
      // The host's bar reports a thumb drag only while it moves (nothing on release): its rows
      // follow the thumb. On the grid's own bars they move when the thumb is released.
      if (bar == nullptr) break;
      [[fallthrough]];
    case sb::kThumbPosition:
      SetScrollPos32(sb::kVert, GetScrollPos32(sb::kVert, true));
      Redraw();
      scrolledHook = true;
      break;
    case sb::kTop:
    case sb::kBottom:
      SetScrollPos32(sb::kVert, code == sb::kTop ? 0 : m_vertMax);
      Redraw();
      scrolledHook = true;
      break;
    default:
      break;
  }
  if (bar != nullptr && code >= sb::kLineUp && code <= sb::kPageDown && m_rows > m_fixedRows) {
    const CGridCellId after = GetVisibleNonFixedRange();
    const int oldFocus = m_focus.row;
    int focus = oldFocus;
    const bool upwards = code == sb::kLineUp || code == sb::kPageUp;
    if (after.row != before.row) {
      focus = std::clamp((oldFocus < m_fixedRows ? m_fixedRows : oldFocus) + after.row - before.row, m_fixedRows,
                         m_rows - 1);
    } else {
      // At an end the host's arrows wrap around.
      focus = upwards ? m_rows - 1 : m_fixedRows;
    }
    if (focus != oldFocus) {
      if (oldFocus >= m_fixedRows && oldFocus < m_rows) SetRowHighlight(nullptr, oldFocus, oldFocus, false, 0);
      m_focus = CGridCellId(focus, m_focus.col >= m_fixedCols ? m_focus.col : m_fixedCols);
      SetRowHighlight(nullptr, focus, focus, true, 0);
    }
  }
  if (scrolledHook) OnRowsScrolled(0, 0);
}

void CZQGridCtrl::OnMouseWheel(int delta, QPoint, Qt::KeyboardModifiers) {
  const int count = delta * m_wheelRows / kWheelNotch;
  const int key = count > 0 ? platform::vk::kUp : platform::vk::kDown;
  for (int i = 0; i < std::abs(count); ++i) {
    // The repeat count carries the key code too: that is how the key handler knows a wheel step.
    platform::PostMessage(Handle(), kMsgGridKeyDown, static_cast<platform::WParam>(key), key);
  }
}

void CZQGridCtrl::OnSize(int, int height) {
  LayoutOwnBars();
  MarkBackBufferStale();
  if (height > 0) SizeLayout(true);
}

void CZQGridCtrl::SizeLayout(bool notify) {
  if (m_pagedMode) {
    CGridPageHost* page = GetOwnerPage();
    const bool activeFrame = GetParentChildFrame() == childframe::GetActiveChildFrame();
    if (activeFrame && (m_pageCount == 0 || page == nullptr || !page->KeepsGridPagesOnResize()) && UpdateClientCache()) {
      SetVirtualRowCount(m_totalRows, GetFocusRowAbsolute(), 0);
      if (notify) OnRowsScrolled(0, 0);
    } else if (!activeFrame) {
      LayOutWhenFrameActivated();
    }
  }
  if (HasStyle(grid_style::kFitColumns)) ExpandColumnsToFit();
  ResetScrollBars();
}

void CZQGridCtrl::LayOutWhenFrameActivated() {
  if (m_activationWait) return;
  QMdiSubWindow* sub = nullptr;
  for (QWidget* w = parentWidget(); w != nullptr && sub == nullptr; w = w->parentWidget()) {
    sub = qobject_cast<QMdiSubWindow*>(w);
  }
  if (sub == nullptr || sub->mdiArea() == nullptr) return;
  // Queued: the page is the frame's current one by the time the layout runs.
  m_activationWait = connect(
      sub->mdiArea(), &QMdiArea::subWindowActivated, this,
      [this, sub = QPointer<QMdiSubWindow>(sub)](QMdiSubWindow* activated) {
        if (activated == nullptr || activated != sub || !m_pagedMode) return;
        disconnect(m_activationWait);
        m_activationWait = {};
        if (height() > 0) SizeLayout(true);
      },
      Qt::QueuedConnection);
}

// ---- Fitting ----

bool CZQGridCtrl::AutoSizeColumnByExtent(int col, bool reset) {
  if (col < 0 || col >= m_cols) return false;
  int width = 0;
  for (int r = 0; r < m_rows; ++r) width = std::max(width, GetCellExtent(r, col).width());
  m_colWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
  if (reset) ResetScrollBars();
  return true;
}

bool CZQGridCtrl::AutoSizeRowByExtent(int row, bool reset) {
  if (row < 0 || row >= m_rows) return false;
  int height = 0;
  for (int c = 0; c < m_cols; ++c) height = std::max(height, GetCellExtent(row, c).height());
  if (height > 0) m_rowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
  if (reset) ResetScrollBars();
  return true;
}

void CZQGridCtrl::AutoSizeColumns(bool reset) {
  for (int c = 0; c < m_cols; ++c) AutoSizeColumnByExtent(c, false);
  if (reset) ResetScrollBars();
}

void CZQGridCtrl::AutoSizeColumnsToText(bool reset) {
  const QFont header = GetGridFont(kFontHeader);
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  const bool dataRows = visible.minRow >= m_fixedRows && visible.minRow < m_rows && visible.maxRow >= visible.minRow;
  for (int c = 0; c < m_cols; ++c) {
    int width = std::max(GetDefaultColumnWidth(c), TextWidth(header, GetItemText(0, c)) + 4);
    if (dataRows) {
      const QFont font = GetCellFont(visible.minRow, c);
      width = std::max(width, GetColumnTextWidth(c, visible.minRow, visible.maxRow, &font, false));
    }
    m_colWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(width);
  }
  if (reset) ResetScrollBars();
}

int CZQGridCtrl::GetColumnTextWidth(int col, int fromRow, int toRow, const QFont* font, bool) const {
  if (font == nullptr || col < 0 || col >= m_cols || fromRow < 0 || toRow >= m_rows || fromRow > toRow) return 0;
  int widest = 0;
  for (int r = fromRow; r <= toRow; ++r) widest = std::max(widest, TextWidth(*font, GetItemText(r, col)));
  return widest + 4 * kCellMargin;
}

int CZQGridCtrl::GetRowTextHeight(int row) const {
  if (row < 0 || row >= m_rows) return 0;
  const QFont font = GetGridFont(kFontHeader);
  int tallest = 0;
  for (int c = 0; c < m_cols; ++c) {
    CGridColumn* column = GetColumnDescriptor(c);
    GridRect cell;
    if (column == nullptr || !GetCellRect(row, c, cell)) continue;
    const std::string caption = column->GetCaption();
    const GridRect box(cell.left, cell.top, cell.left + TextWidth(font, caption) + 1, cell.bottom);
    int height = MeasureWrappedTextHeight(font, box, caption);
    if ((column->GetMask() & colf::kGroupHeader) != 0) height = 2 * height + 4;
    tallest = std::max(tallest, height);
  }
  return tallest + 4;
}

void CZQGridCtrl::ExpandColumnsToFit() {
  if (m_cols <= 0) return;
  GridRect client;
  GetGridClientRect(client);
  const int spare = (client.Width() - 2) - GetVirtualWidth();
  const int each = spare / m_cols;
  const int rest = std::abs(spare) % m_cols;
  for (int c = 0; c < m_cols; ++c) {
    int width = GetColumnWidth(c) + each;
    if (c < rest) width += spare <= 0 ? -1 : 1;
    m_colWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(std::max(0, width));
  }
  if (HasStyle(grid_style::kAllowDraw)) Redraw();
}

}  // namespace grids
