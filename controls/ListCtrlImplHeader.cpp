// The extended list's header: the sort column and its mark, the tint of the sorted column, the
// menu of hideable columns, the user's header drags and the sizing of columns to their contents.

#include <QtGui/QCursor>
#include <QtWidgets/QHeaderView>

#include <algorithm>

#include "controls/ListCtrl.h"
#include "controls/ListCtrlImpl.h"
#include "controls/OrvMenu.h"

namespace controls {

QColor SortTintColour(QColor background) {
  const int channels[3] = {background.red(), background.green(), background.blue()};
  const bool anyLow = channels[0] <= 240 || channels[1] <= 240 || channels[2] <= 240;
  int tinted[3];
  for (int i = 0; i < 3; ++i) {
    if (anyLow) {
      tinted[i] = channels[i] > 231 ? 255 : channels[i] + channels[i] / 10;
    } else {
      tinted[i] = channels[i] - 8;
    }
  }
  return QColor(tinted[0], tinted[1], tinted[2]);
}

void CListCtrlImpl::RedrawSortMarks() {
  QHeaderView* header = m_list->header();
  const int column = std::abs(m_sortColumn) - 1;
  const ListColumnState* state = ColumnState(column);
  if (!m_sortMarks || state == nullptr || !state->visible) {
    header->setSortIndicatorShown(false);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return;
  }
  header->setSortIndicatorShown(true);
  header->setSortIndicator(LogicalToDisplayed(column), m_sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CListCtrlImpl::HeaderStyleChanged() {
  // The control's own sorting switch also switches the header's clicks and mark.
  m_list->header()->setSectionsClickable(true);
  RedrawSortMarks();
}

void CListCtrlImpl::ShowSortMarks(bool show, int sortColumn) {
  m_sortMarks = show;
  if (sortColumn != 0) m_sortColumn = sortColumn;
  RedrawSortMarks();
}

void CListCtrlImpl::SetSortColumn(int sortColumn) {
  if (sortColumn == m_sortColumn) return;
  const bool otherColumn = std::abs(sortColumn) != std::abs(m_sortColumn);
  m_sortColumn = sortColumn;
  RedrawSortMarks();
  if (otherColumn) InvalidateAll();
}

void CListCtrlImpl::TintSortColumn(bool tint, int sortColumn) {
  if (tint == m_tinted && (sortColumn == 0 || sortColumn == m_sortColumn)) return;
  if (tint && m_list->depth() <= 8) return;
  if (tint != m_tinted) {
    if (tint) m_tint = SortTintColour(m_list->BackColour());
    m_tinted = tint;
  }
  if (sortColumn != 0) m_sortColumn = sortColumn;
  RedrawSortMarks();
  InvalidateAll();
}

void CListCtrlImpl::BackgroundChanged() {
  if (m_tinted) m_tint = SortTintColour(m_list->BackColour());
  InvalidateAll();
}

int CListCtrlImpl::OnColumnClick(int displayed) {
  const int column = DisplayedToLogical(displayed);
  if (column < 0) return -1;
  if (std::abs(m_sortColumn) == column + 1) {
    m_sortColumn = -m_sortColumn;
  } else {
    m_sortColumn = column + 1;
  }
  if (m_sink != nullptr) m_sink->OnListColumnClick(column, m_sortColumn);
  RedrawSortMarks();
  InvalidateAll();
  if (m_columnClickNotice) m_columnClickNotice(column);
  return column;
}

bool CListCtrlImpl::BuildHeaderMenu(COrvMenu& menu) const {
  if (m_hideableCount == 0) return false;
  if (!menu.CreatePopupMenu()) return false;
  for (int column = GetColumnCount() - 1; column >= 0; --column) {
    const ListColumnState& state = *m_columns[static_cast<std::size_t>(column)];
    std::uint32_t flags = mf::kByPosition | mf::kString;
    if (state.visible) flags |= mf::kChecked;
    if (!state.hideable) flags |= mf::kGrayed;
    // Command ids start at 1: a chosen id of 0 means that nothing was chosen.
    menu.InsertMenu(0, flags, column + 1, state.templ.text.value_or(std::string()));
  }
  return true;
}

void CListCtrlImpl::TrackHeaderMenu(QPoint screen) {
  COrvMenu menu;
  if (!BuildHeaderMenu(menu)) return;
  const int chosen = menu.TrackPopupMenu(tpm::kLeftAlign | tpm::kReturnCmd, screen.x(), screen.y(), m_list);
  if (chosen > 0) OnCommand(chosen - 1);
}

bool CListCtrlImpl::OnCommand(int column) {
  const ListColumnState* state = ColumnState(column);
  if (state == nullptr) return false;
  ShowColumn(column, !state->visible);
  return true;
}

void CListCtrlImpl::OnHeaderDragged(int displayed, int newDisplayedOrder) {
  if (m_arranging || newDisplayedOrder < 0) return;
  const int column = DisplayedToLogical(displayed);
  const int order = DisplayedOrderToOrder(newDisplayedOrder);
  if (column < 0 || order < 0) return;
  MoveColumn(column, order);
  if (m_tinted) InvalidateAll();
}

int CListCtrlImpl::KitColumnWidth(int column) const {
  const int displayed = LogicalToDisplayed(column);
  const QFontMetrics metrics(m_list->font());
  int widest = 0;
  for (int item = 0; item < m_list->topLevelItemCount(); ++item) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(GetItemText(item, column))));
  }
  if (column == 0) return widest + 6 + 6;
  QRect label;
  int iconArea = 0;
  if (m_list->topLevelItemCount() > 0 && m_list->ItemRect(0, label, RowPart::Label)) {
    iconArea = std::max(0, label.left() - m_list->header()->sectionViewportPosition(displayed));
  }
  return widest + iconArea + 2 + 6;
}

bool CListCtrlImpl::OnDividerDoubleClick(int displayed) {
  if (!m_iconInFirst) return false;
  const QHeaderView* header = m_list->header();
  const int column = DisplayedToLogical(displayed);
  const bool first = header->visualIndex(displayed) == 0;
  const bool column0Moved = header->visualIndex(0) != 0;
  if (!((first && column > 0) || (displayed == 0 && column0Moved))) return false;
  m_list->header()->resizeSection(displayed, KitColumnWidth(column));
  return true;
}

bool CListCtrlImpl::OnKeyDown(int key, bool control, bool keypad) {
  bool handled = false;
  const QHeaderView* header = m_list->header();
  const bool column0Moved = m_list->columnCount() > 0 && header->visualIndex(0) != 0;
  if (key == Qt::Key_Control) {
    if (m_iconInFirst && column0Moved) {
      m_controlDown = true;
      handled = true;
    }
  } else if (key == Qt::Key_Plus && keypad && (m_controlDown || control) && m_iconInFirst && column0Moved) {
    for (int position = 0; position < m_list->columnCount(); ++position) {
      const int displayed = header->logicalIndex(position);
      const int column = DisplayedToLogical(displayed);
      if (displayed != 0 && position != 0) {
        m_list->resizeColumnToContents(displayed);
      } else {
        SetColumnWidth(column, KitColumnWidth(column));
      }
    }
    handled = true;
  }
  if (m_sink != nullptr) handled = m_sink->OnListKeyDown(m_list, key) || handled;
  return handled;
}

void CListCtrlImpl::OnKeyUp(int key) {
  if (key == Qt::Key_Control) m_controlDown = false;
}

std::optional<QColor> CListCtrlImpl::CellTint(int displayed) const {
  const int column = std::abs(m_sortColumn) - 1;
  const ListColumnState* state = ColumnState(column);
  if (!m_tinted || m_list->OwnerDraws() || state == nullptr || !state->visible) return std::nullopt;
  if (LogicalToDisplayed(column) != displayed) return std::nullopt;
  return m_tint;
}

QRect CListCtrlImpl::TintBand() const {
  const int column = std::abs(m_sortColumn) - 1;
  const ListColumnState* state = ColumnState(column);
  if (!m_tinted || state == nullptr || !state->visible) return {};
  const int displayed = LogicalToDisplayed(column);
  const QHeaderView* header = m_list->header();
  return QRect(header->sectionViewportPosition(displayed), 0, header->sectionSize(displayed), m_list->viewport()->height());
}

}  // namespace controls
