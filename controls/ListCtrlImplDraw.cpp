// The extended list's rows: painting an owner-drawn row cell by cell (selection, focus, the hot
// row, the sort tint), the parts of a row for hit testing, and the hot row that follows the pointer.

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>

#include "controls/ListCtrl.h"
#include "controls/ListCtrlImpl.h"

namespace controls {
namespace {

constexpr int kStateImageMargin = 4;
constexpr std::uint32_t kStateImageBits = 0xF000;
constexpr int kCheckBoxSize = 16;
constexpr std::uint32_t kUnchecked = 1u << 12;
constexpr std::uint32_t kChecked = 2u << 12;

Qt::Alignment CellAlignment(int format) {
  switch (format & lvcfmt::kJustifyMask) {
    case lvcfmt::kRight: return Qt::AlignRight;
    case lvcfmt::kCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// The highlight of a label narrowed to its text: left or right aligned over the text plus 8, centred
// over the text plus 12; any other alignment value keeps the whole label.
QRect NarrowedHighlight(const QRect& label, int alignment, int textWidth) {
  QRect highlight = label;
  switch (alignment) {
    case lvcfmt::kLeft: highlight.setWidth(std::min(label.width(), textWidth + 8)); break;
    case lvcfmt::kRight: highlight.setLeft(std::max(label.left(), label.right() + 1 - (textWidth + 8))); break;
    case lvcfmt::kCenter: {
      const int width = std::min(label.width(), textWidth + 12);
      highlight = QRect(label.left() + (label.width() - width) / 2, label.top(), width, label.height());
      break;
    }
    default: break;
  }
  return highlight;
}

}  // namespace

bool CListCtrlImpl::SetIconInFirstColumn(bool on) {
  if (on && !m_list->OwnerDraws()) return false;
  m_iconInFirst = on;
  InvalidateAll();
  return true;
}

bool CListCtrlImpl::ItemParts(int item, RowParts& parts) const {
  if (!m_list->ItemRect(item, parts.bounds, RowPart::Bounds)) return false;
  m_list->ItemRect(item, parts.icon, RowPart::Icon);
  m_list->ItemRect(item, parts.label, RowPart::Label);
  const QHeaderView* header = m_list->header();
  const int column0Left = header->sectionViewportPosition(0);
  int hostLeft = column0Left;
  // With the icon kept in the leftmost column, icon and label move into the column shown first.
  if (m_iconInFirst && m_list->columnCount() > 0 && header->visualIndex(0) != 0) {
    hostLeft = header->sectionViewportPosition(header->logicalIndex(0));
    const int shift = hostLeft - column0Left;
    parts.icon.translate(shift, 0);
    parts.label.setLeft(parts.label.left() + shift);
  }
  // Check boxes take room before the icon, as the list's own state images would.
  if (m_extendedStyle & lvs_ex::kCheckBoxes) {
    const int room = kStateImageMargin + kCheckBoxSize + 1;
    parts.icon.translate(room, 0);
    parts.label.setLeft(parts.label.left() + room);
  }
  const int stateLeft = hostLeft + kStateImageMargin;
  const int stateRight = parts.icon.isEmpty() ? parts.icon.left() : parts.icon.left() - 1;
  parts.stateIcon = stateRight > stateLeft ? QRect(stateLeft, parts.bounds.top(), stateRight - stateLeft, parts.bounds.height()) : QRect();
  return true;
}

int CListCtrlImpl::HitTest(QPoint point, HitPart& part) const {
  part = HitPart::Nowhere;
  const int item = m_list->HitTest(point);
  if (item < 0) return -1;
  part = HitPart::OnItem;
  RowParts parts;
  if (!m_list->OwnerDraws() || !ItemParts(item, parts)) return item;
  if (parts.label.contains(point)) {
    part = HitPart::OnLabel;
  } else if (parts.icon.contains(point)) {
    part = HitPart::OnIcon;
  } else if (parts.stateIcon.contains(point)) {
    part = HitPart::OnStateIcon;
  } else if (!parts.bounds.contains(point)) {
    part = HitPart::Nowhere;
  } else if (parts.bounds.left() > -kStateImageMargin &&
             point.x() < std::min(parts.bounds.left() + kStateImageMargin, kStateImageMargin)) {
    part = HitPart::Nowhere;
  }
  return item;
}

bool CListCtrlImpl::TrackHot(QPoint point) {
  int hot = -1;
  if (m_extendedStyle & lvs_ex::kHotTracking) {
    HitPart part = HitPart::Nowhere;
    const int item = HitTest(point, part);
    RowParts parts;
    const bool onLabelOrIcon = item >= 0 && ItemParts(item, parts) && (parts.label.contains(point) || parts.icon.contains(point));
    if (onLabelOrIcon) {
      const bool selected = (m_list->GetItemState(item, lvis::kSelected) & lvis::kSelected) != 0;
      if (((m_extendedStyle & lvs_ex::kTwoClickActivate) && selected) || (m_extendedStyle & lvs_ex::kOneClickActivate)) hot = item;
    }
  }
  if (!m_list->OwnerDraws()) {
    const bool changed = hot != m_hotItem;
    m_hotItem = hot;
    return changed;
  }
  m_cursor = QCursor(hot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  m_list->viewport()->setCursor(m_cursor);
  if (hot == m_hotItem) return false;
  RowParts parts;
  if (m_hotItem >= 0 && ItemParts(m_hotItem, parts)) m_list->viewport()->update(parts.bounds);
  if (hot >= 0 && ItemParts(hot, parts)) m_list->viewport()->update(parts.bounds);
  m_hotItem = hot;
  return true;
}

bool CListCtrlImpl::IsChecked(int item) const {
  const ListItemRecord* record = Record(item);
  const ListSubItem* first = record != nullptr ? record->SubItem(0) : nullptr;
  return first != nullptr && (first->state & kStateImageBits) == kChecked;
}

bool CListCtrlImpl::SetCheck(int item, bool checked) {
  ListItem given;
  given.mask = lvif::kState;
  given.item = item;
  given.state = checked ? kChecked : kUnchecked;
  given.stateMask = kStateImageBits;
  return SetItem(given);
}

bool CListCtrlImpl::OnButtonDown(QPoint point) {
  if (!m_list->OwnerDraws() || !(m_extendedStyle & lvs_ex::kCheckBoxes)) return false;
  HitPart part = HitPart::Nowhere;
  const int item = HitTest(point, part);
  if (item < 0 || part != HitPart::OnStateIcon) return false;
  SetCheck(item, !IsChecked(item));
  return true;
}

void CListCtrlImpl::DrawSmallIcon(QPainter& painter, int image, const QRect& icon) {
  const auto& images = m_list->ImageList();
  if (image < 0 || image >= static_cast<int>(images.size()) || icon.isEmpty()) return;
  painter.drawPixmap(icon.left(), icon.top() + 2, images[static_cast<std::size_t>(image)]);
}

void CListCtrlImpl::DrawStateImage(QPainter& painter, std::uint32_t state, const QRect& stateIcon, bool blend) {
  const std::uint32_t value = (state & kStateImageBits) >> 12;
  if (value == 0 || stateIcon.isEmpty()) return;
  // The state images are the two check box pictures: 1 not checked, 2 checked.
  QStyleOptionButton option;
  const int side = std::min({stateIcon.width(), stateIcon.height(),
                             m_list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_list)});
  option.rect = QRect(stateIcon.left(), stateIcon.top() + (stateIcon.height() - side) / 2, side, side);
  option.state = QStyle::State_Enabled | (value >= 2 ? QStyle::State_On : QStyle::State_Off);
  painter.save();
  painter.setClipRect(stateIcon);
  if (blend) painter.setOpacity(0.75);
  m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, m_list);
  painter.restore();
}

void CListCtrlImpl::DrawCellText(QPainter& painter, const QString& text, int format, const QRect& rect) {
  if (text.isEmpty() || rect.width() <= 0) return;
  const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
  painter.drawText(rect, int(CellAlignment(format) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), shown);
}

void CListCtrlImpl::DrawItem(QPainter& painter, int item, const QRect& rect, std::uint32_t state) {
  const ListItemRecord* record = Record(item);
  RowParts parts;
  if (record == nullptr || !ItemParts(item, parts)) {
    painter.fillRect(rect, m_list->BackColour());
    return;
  }
  const QPalette& palette = m_list->palette();
  const bool focused = m_list->hasFocus();
  // The row's own state counts too: the view does not always pass the selection on.
  state |= m_list->GetItemState(item, lvis::kSelected | lvis::kFocused);
  const bool selected = (state & lvis::kSelected) != 0;
  const bool selectedFocused = selected && focused;
  const bool selectedUnfocused = selected && !focused && m_showSelAlways;
  const bool focusItem = (state & lvis::kFocused) != 0 && focused;
  const bool fullRow = (m_extendedStyle & lvs_ex::kFullRowSelect) != 0;
  const QColor highlight = selectedFocused && item == m_hotItem ? m_hotColour : palette.color(QPalette::Active, QPalette::Highlight);
  const bool underline = ((m_extendedStyle & lvs_ex::kTwoClickActivate) && selected) ||
                         ((m_extendedStyle & lvs_ex::kOneClickActivate) && (m_extendedStyle & lvs_ex::kUnderlineHot) && item == m_hotItem);
  QFont font = m_list->font();
  font.setUnderline(underline);
  painter.setFont(font);
  const QColor plainText = underline ? m_hotColour : m_list->TextColour();

  const QHeaderView* header = m_list->header();
  const int sortDisplayed = m_tinted && m_sortColumn != 0 && ColumnState(std::abs(m_sortColumn) - 1) != nullptr &&
                                    ColumnState(std::abs(m_sortColumn) - 1)->visible
                                ? LogicalToDisplayed(std::abs(m_sortColumn) - 1)
                                : -1;
  const ListSubItem* first = record->SubItem(0);
  QRect focusRect;
  if (fullRow) {
    focusRect = parts.bounds;
    focusRect.setLeft(std::min(parts.label.left(), parts.bounds.left() + header->sectionSize(header->logicalIndex(0))));
  }
  for (int position = 0; position < m_list->columnCount(); ++position) {
    const int displayed = header->logicalIndex(position);
    if (header->isSectionHidden(displayed)) continue;
    const int column = DisplayedToLogical(displayed);
    const QRect cell(header->sectionViewportPosition(displayed), rect.top(), header->sectionSize(displayed), rect.height());
    const QColor background = displayed == sortDisplayed ? m_tint : m_list->BackColour();
    const bool isLabel = m_iconInFirst ? position == 0 : displayed == 0;
    const int format = ColumnState(column) != nullptr ? ColumnState(column)->templ.format : 0;
    QRect textRect = cell.adjusted(6, 0, -6, 0);
    QRect labelCell = cell;
    if (isLabel) {
      labelCell.setLeft(std::clamp(parts.label.left(), cell.left(), cell.right() + 1));
      textRect = labelCell.adjusted(2, 0, displayed == 0 ? -2 : -6, 0);
    }
    const QString text = DisplayText(*record, displayed);
    QColor textColour = plainText;
    const bool highlighted = selectedFocused || selectedUnfocused || (focusItem && !fullRow);
    const bool labelHighlight = isLabel || (displayed == 0 && !m_iconInFirst && !fullRow);
    if (highlighted && labelHighlight) {
      QRect area = labelCell;
      if (!fullRow) {
        const int textWidth = text.isEmpty() ? 0 : std::min(painter.fontMetrics().horizontalAdvance(text), textRect.width());
        const bool ownFormat = m_iconInFirst && !(displayed == 0 && position == 0);
        area = NarrowedHighlight(labelCell, ownFormat ? (format & lvcfmt::kJustifyMask) : m_column0Format, textWidth);
        focusRect = area;
      }
      painter.fillRect(cell, background);
      if (selected && (selectedFocused || selectedUnfocused)) {
        painter.fillRect(area, highlight);
        textColour = selectedFocused ? palette.color(QPalette::Active, QPalette::HighlightedText) : plainText;
      }
    } else if (highlighted && fullRow && (selectedFocused || selectedUnfocused)) {
      painter.fillRect(cell, highlight);
      textColour = selectedFocused ? palette.color(QPalette::Active, QPalette::HighlightedText) : plainText;
    } else {
      painter.fillRect(cell, background);
    }
    if (isLabel) {
      std::uint32_t itemState = first != nullptr ? first->state : 0;
      // A row that never had a check shows an empty box.
      if ((m_extendedStyle & lvs_ex::kCheckBoxes) && (itemState & kStateImageBits) == 0) itemState |= kUnchecked;
      DrawStateImage(painter, itemState, parts.stateIcon, selected && focused);
      int image = -1;
      m_list->GetItemImage(item, image);
      DrawSmallIcon(painter, image, parts.icon);
    }
    painter.setPen(textColour);
    DrawCellText(painter, text, format, textRect);
  }
  if (focusItem && !focusRect.isEmpty()) {
    QStyleOptionFocusRect option;
    option.rect = focusRect;
    option.backgroundColor = highlight;
    painter.setPen(m_list->TextColour());
    m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_list);
  }
}

}  // namespace controls
