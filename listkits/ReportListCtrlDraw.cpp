// How CReportListCtrl paints: the row painters of the flat and the grouped list, the window
// background, the tiled background picture and the empty-list message.

#include <QtCore/QMetaMethod>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "controls/TradeColorScheme.h"
#include "listkits/ReportListColour.h"
#include "listkits/ReportListCtrl.h"

namespace listkits {
namespace {

constexpr int kReportIconWidth = 16;

Qt::Alignment ReportDrawAlignment(int format) {
  switch (format & 0x3) {
    case controls::column_align::kRight: return Qt::AlignRight | Qt::AlignVCenter;
    case controls::column_align::kCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

void ReportHalftoneFrame(QPainter& painter, const QRect& rect) {
  const QBrush brush(Qt::black, Qt::Dense4Pattern);
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
}

QColor ReportSystemButtonText() { return QApplication::palette().color(QPalette::ButtonText); }

}  // namespace

const std::vector<CReportListCtrl::PaintColumn>& CReportListCtrl::PaintColumns() {
  if (m_inPaint && !m_paintColumns.empty()) return m_paintColumns;
  m_paintColumns.clear();
  for (int display = 0; display < GetColumnCount(); ++display) {
    PaintColumn column;
    column.logical = LogicalColumn(display);
    column.width = columnWidth(column.logical);
    column.id = GetColumnId(display);
    column.format = headerItem()->data(column.logical, controls::kHeaderColumnFormatRole).toInt();
    m_paintColumns.push_back(column);
  }
  return m_paintColumns;
}

QString CReportListCtrl::CellQText(int row, const PaintColumn& column, std::intptr_t itemData) const {
  if (cellTextCallback) {
    std::string text;
    const int display = static_cast<int>(&column - m_paintColumns.data());
    cellTextCallback(GetNotifyOwner(), row, display, itemData, text);
    return QString::fromStdString(text);
  }
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(column.logical) : QString();
}

bool CReportListCtrl::HasOwner() const {
  return notifyCallback || isSignalConnected(QMetaMethod::fromSignal(&CReportListCtrl::OwnerNotify));
}

bool CReportListCtrl::RowSelected(std::uint32_t state) const {
  return (state & controls::lvis::kSelected) != 0 && (hasFocus() || showSelectionAlways);
}

QRect CReportListCtrl::ClipBox(QPainter& painter) const {
  const QRect all = viewport()->rect();
  if (!painter.hasClipping()) return all;
  const QRect clip = painter.clipBoundingRect().toAlignedRect();
  return clip.isEmpty() ? all : clip.intersected(all);
}

void CReportListCtrl::TileBackground(QPainter& painter, const QRect& region, int) const {
  if (bkBitmap.isNull() || region.isEmpty()) return;
  const int w = bkBitmap.width();
  const int h = bkBitmap.height();
  // The tiles start at row 0's corner, so the picture scrolls with the rows.
  QRect first = RowRect(0);
  const QPoint origin = first.isNull() ? QPoint(-horizontalOffset(), 0) : first.topLeft();
  painter.save();
  painter.setClipRect(region, Qt::IntersectClip);
  const auto start = [](int from, int origin0, int step) {
    const int steps = (from - origin0) / step - ((from - origin0) % step < 0 ? 1 : 0);
    return origin0 + steps * step;
  };
  for (int y = start(region.top(), origin.y(), h); y <= region.bottom(); y += h) {
    for (int x = start(region.left(), origin.x(), w); x <= region.right(); x += w) painter.drawPixmap(x, y, bkBitmap);
  }
  painter.restore();
}

bool CReportListCtrl::DrawCellImage(QPainter& painter, const QRect& textRect, const std::string& text,
                                    bool centred) const {
  if (cellImageList == nullptr || textRect.width() < 2) return false;
  const int image = std::atoi(text.c_str());
  if (image < 0 || image >= static_cast<int>(cellImageList->size())) return false;
  const QPixmap& picture = (*cellImageList)[static_cast<std::size_t>(image)];
  if (centred) {
    painter.drawPixmap(textRect.left() + (textRect.width() - picture.width()) / 2,
                       textRect.top() + (textRect.height() - picture.height()) / 2, picture.width(),
                       std::max(0, picture.height() - 1), picture, 0, 0, picture.width(),
                       std::max(0, picture.height() - 1));
  } else {
    painter.drawPixmap(textRect.left(), textRect.top(), kReportIconWidth, std::max(0, textRect.height() - 1), picture);
  }
  return true;
}

void CReportListCtrl::DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) {
  if (groupSet) {
    DrawGroupedItem(painter, row, rect, state);
    return;
  }
  const controls::CTradeColorScheme& scheme = controls::CTradeColorScheme::Instance();
  const QRect clip = ClipBox(painter);
  const std::vector<PaintColumn>& cols = PaintColumns();
  const int columns = static_cast<int>(cols.size());
  if (columns == 0) return;
  const bool askOwner = (listStyle & report_style::kAskCellFormat) != 0 && HasOwner();
  const std::intptr_t itemData = GetItemData(row);
  const std::uint32_t itemState = GetItemState(row, controls::lvis::kFocused | controls::lvis::kSelected);
  const bool selected = RowSelected(itemState | (state & controls::lvis::kSelected));
  const bool focused = (itemState & controls::lvis::kFocused) != 0;
  const bool hasPicture = !bkBitmap.isNull();

  // Row and label rectangles (the row's height without the gap below it).
  QRect rowRect(-horizontalOffset(), rect.top(), m_header->length(), std::max(0, rect.height() - rowGap));
  if ((listStyle & report_style::kFullWidthSelection) != 0 && rowRect.right() + 1 < clientWidth) {
    rowRect.setRight(clientWidth - 1);
  }
  const int iconWidth = HasImageList() ? kReportIconWidth : 0;
  const int column0Width = cols[0].width;
  QRect label(rowRect.left() + std::min(iconWidth, column0Width), rowRect.top(),
              std::max(0, column0Width - std::min(iconWidth, column0Width) - stateImageWidth), rowRect.height());
  const QColor rowText =
      selected ? QApplication::palette().color(QPalette::HighlightedText) : ReportColour(textColor);

  // Background picture, then the row's own background.
  if (hasPicture) {
    QRect region(rowRect.left(), rowRect.top(), std::max(rowRect.right() + 1, clientWidth) - rowRect.left(),
                 rowRect.height() + rowGap);
    if (row == GetItemCount() - 1) region.setBottom(viewport()->height() - 1);
    TileBackground(painter, region, row);
  }
  if (!selected) {
    if (!hasPicture) painter.fillRect(rowRect, ReportColour(textBkColor));
  } else if (blendSelection && hasPicture) {
    painter.fillRect(rowRect, ReportColour(selectionColor));
    painter.save();
    painter.setOpacity(0.75);
    TileBackground(painter, rowRect, row);
    painter.restore();
  } else {
    painter.fillRect(rowRect, ReportColour(selectionColor));
  }

  // Small icon.
  int image = -1;
  if (HasImageList() && GetItemImage(row, image) && image >= 0 && image < static_cast<int>(ImageList().size()) &&
      rowRect.width() >= 2) {
    const QPixmap& picture = ImageList()[static_cast<std::size_t>(image)];
    painter.drawPixmap(rowRect.left(), rowRect.top() - rowGap / 2, kReportIconWidth, std::max(0, rowRect.height() - 1),
                       picture);
  }

  // Column 0.
  const int format0 = cols[0].format;
  const QRect textRect0 = label.adjusted(2, 0, -2, 0);
  QString text = CellQText(row, cols[0], itemData);
  painter.setFont(font);
  painter.setPen(rowText);
  ReportCellNotify record;
  record.controlId = notifyId;
  record.row = row;
  record.itemData = itemData;
  bool answered = false;
  if (askOwner) {
    record.code = 0;
    record.columnId = cols[0].id;
    record.text = text.toStdString();
    answered = QueryCellFormat(&record, &painter);
  }
  const bool answeredColour = answered && (record.flags & report_answer::kTextColour) != 0;
  if ((listStyle & report_style::kMarkCurrentCell) != 0 && focused && currentColumn == 0) {
    if (!answeredColour) painter.setPen(ReportSystemButtonText());
    if (textRect0.width() > 4) painter.fillRect(textRect0, ReportColour(textBkColor));
  }
  if (label.intersects(clip) && !label.isEmpty()) {
    const bool pictureCell = (listStyle & report_style::kImageCells) != 0 &&
                             (imageColumns & CReportHeaderCtrl::ColumnBit(cols[0].id)) != 0;
    if (pictureCell) {
      if (!text.isEmpty()) DrawCellImage(painter, textRect0, text.toStdString(), false);
    } else {
      // The text runs on over the next cells (they paint over it): no more of it is shaped than the
      // visible part of the row can show.
      const int room = std::max(0, clip.right() + 1 - textRect0.left());
      const int most = room / std::max(1, QFontMetrics(font).averageCharWidth() / 3) + 2;
      if ((format0 & 0x3) == controls::column_align::kLeft && text.size() > most) text.truncate(most);
      painter.drawText(textRect0, static_cast<int>(ReportDrawAlignment(format0)) | Qt::TextSingleLine | Qt::TextDontClip,
                       text);
    }
  }
  if (answeredColour && (listStyle & report_style::kKeepOwnerColour) == 0) painter.setPen(rowText);
  if ((listStyle & report_style::kVerticalGrid) != 0) {
    const QPen textPen = painter.pen();
    painter.setPen(gridPen);
    const int x = textRect0.left() + textRect0.width() - 1;
    painter.drawLine(x, textRect0.bottom(), x, textRect0.top() - 1);
    painter.setPen(textPen);
  }

  // The other columns. No glyph of the list fonts is narrower than a third of the average.
  const int narrowest = std::max(1, QFontMetrics(font).averageCharWidth() / 3);
  int left = label.left() + label.width();
  for (int display = 1; display < columns; ++display) {
    const int width = cols[display].width;
    const QRect cell(left, label.top(), width, label.height());
    left += width;
    if (cell.left() > clip.right()) break;
    if (cell.right() < clip.left() || width == 0) continue;
    const int id = cols[display].id;
    text = CellQText(row, cols[display], itemData);
    if (text.isEmpty()) {
      if (askOwner) {
        record.code = 0;
        record.columnId = id;
        record.text.clear();
        if (QueryCellFormat(&record, nullptr) && (record.flags & report_answer::kFillEmpty) != 0) {
          painter.fillRect(cell, ReportColour(record.color));
        }
      }
    } else {
      const int format = cols[display].format;
      const QRect textRect = cell.adjusted(6, 0, -6, 0);
      const bool current = (listStyle & report_style::kMarkCurrentCell) != 0 && focused && currentColumn == display;
      if (current) {
        painter.setPen(useSchemeColors ? ReportColour(scheme.listCurrentSelectedText) : ReportSystemButtonText());
      } else {
        painter.setPen(rowText);
      }
      bool cellAnswered = false;
      record.code = 0;
      record.columnId = id;
      if (askOwner) {
        record.text = text.toStdString();
        cellAnswered = QueryCellFormat(&record, &painter);
      }
      if (current) {
        painter.fillRect(QRect(cell.left() - 1, cell.top(), cell.width() + 1, cell.height()), ReportColour(textBkColor));
      } else if (!selected && !focused && (row % 2) == 1) {
        painter.fillRect(cell, useSchemeColors ? ReportColour(scheme.listAlternateBackground) : QColor(240, 240, 240));
        if (askOwner) cellAnswered = QueryCellFormat(&record, &painter) || cellAnswered;
      }
      const bool pictureCell =
          (listStyle & report_style::kImageCells) != 0 && (imageColumns & CReportHeaderCtrl::ColumnBit(id)) != 0;
      if (pictureCell) {
        DrawCellImage(painter, textRect, text.toStdString(), true);
      } else {
        const int most = std::max(0, textRect.width()) / narrowest + 2;
        if ((format & 0x3) == controls::column_align::kLeft && text.size() > most) text.truncate(most);
        painter.drawText(textRect, static_cast<int>(ReportDrawAlignment(format)) | Qt::TextSingleLine, text);
      }
      if ((cellAnswered && (record.flags & report_answer::kTextColour) != 0) || (currentColumn >= 0 && focused)) {
        painter.setPen(rowText);
      }
    }
    if ((listStyle & report_style::kVerticalGrid) != 0) {
      const QPen textPen = painter.pen();
      painter.setPen(gridPen);
      painter.drawLine(cell.right(), cell.bottom(), cell.right(), cell.top() - 1);
      painter.setPen(textPen);
    }
  }

  // The gap below the row.
  if (rowGap > 0) {
    ReportRowPaint gap;
    gap.code = 4;
    gap.controlId = notifyId;
    gap.row = row;
    gap.itemData = itemData;
    gap.dc = &painter;
    gap.rect = QRect(rowRect.left(), rowRect.bottom() + 1, rowRect.width(), rowGap);
    if (!hasPicture) painter.fillRect(gap.rect, ReportColour(textBkColor));
    painter.setFont(font);
    NotifyOwner(&gap);
    painter.save();
    painter.setPen(gridPen);
    painter.drawLine(rowRect.left(), gap.rect.bottom(), rowRect.right() - 1, gap.rect.bottom());
    painter.restore();
  }

  // The line under the row.
  int ownerDrew = 0;
  if ((listStyle & report_style::kRowDrawnNotify) != 0) {
    ReportRowPaint drawn;
    drawn.code = 3;
    drawn.controlId = notifyId;
    drawn.row = row;
    drawn.itemData = itemData;
    drawn.dc = &painter;
    drawn.rect = rowRect;
    ownerDrew = NotifyOwner(&drawn);
  }
  if ((listStyle & report_style::kHorizontalGrid) != 0 && ownerDrew == 0) {
    const QPen textPen = painter.pen();
    painter.setPen(gridPen);
    painter.drawLine(rowRect.left(), label.bottom(), rowRect.right() - 1, label.bottom());
    painter.setPen(textPen);
  }

  if (focused) {
    painter.setPen(rowText);
    ReportHalftoneFrame(painter, QRect(rowRect.left(), rowRect.top(), rowRect.width(), rowRect.height() - 1));
  }
}

void CReportListCtrl::DrawGroupedItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) {
  const QRect clip = ClipBox(painter);
  const int columns = GetColumnCount();
  if (columns == 0) return;
  const std::intptr_t itemData = GetItemData(row);
  const std::uint32_t itemState = GetItemState(row, controls::lvis::kFocused | controls::lvis::kSelected);
  const bool selected = RowSelected(itemState | (state & controls::lvis::kSelected));
  const bool focused = (itemState & controls::lvis::kFocused) != 0;
  const bool hasPicture = !bkBitmap.isNull();
  const int category = groupSet->CategoryOf(itemData);
  const QColor rowText = selected ? QApplication::palette().color(QPalette::HighlightedText) : ReportSystemButtonText();

  QRect rowRect(-horizontalOffset(), rect.top(), m_header->length(), rect.height());
  if ((listStyle & report_style::kFullWidthSelection) != 0 && rowRect.right() + 1 < clientWidth) {
    rowRect.setRight(clientWidth - 1);
  }
  if (hasPicture) {
    QRect region(rowRect.left(), rowRect.top(), std::max(rowRect.right() + 1, clientWidth) - rowRect.left(),
                 rowRect.height());
    if (row == GetItemCount() - 1) region.setBottom(viewport()->height() - 1);
    TileBackground(painter, region, row);
  }
  if (selected) {
    if (category < 0 && blendSelection && hasPicture) {
      painter.fillRect(rowRect, ReportColour(selectionColor));
      painter.save();
      painter.setOpacity(0.75);
      TileBackground(painter, rowRect, row);
      painter.restore();
    } else {
      painter.fillRect(rowRect, ReportColour(selectionColor));
    }
  } else if (category >= 0) {
    painter.fillRect(rowRect, ReportColour(groupRowColor));
  } else if (!hasPicture) {
    painter.fillRect(rowRect, ReportColour(textBkColor));
  }
  painter.setFont(font);
  painter.setPen(rowText);

  if (category >= 0) {
    // The expand box, its bars and the row's bottom line.
    const bool expanded = groupSet->Categories()[static_cast<std::size_t>(category)].expanded;
    const int boxLeft = rowRect.left() + 3;
    const int boxTop = rowRect.top() + (rowRect.height() - 12) / 2;
    painter.save();
    painter.fillRect(QRect(boxLeft, boxTop, 12, 12), QColor(192, 192, 192));
    painter.setPen(Qt::white);
    painter.drawLine(boxLeft, boxTop, boxLeft + 11, boxTop);
    painter.drawLine(boxLeft, boxTop, boxLeft, boxTop + 11);
    painter.setPen(Qt::black);
    painter.drawLine(boxLeft, boxTop + 11, boxLeft + 11, boxTop + 11);
    painter.drawLine(boxLeft + 11, boxTop, boxLeft + 11, boxTop + 11);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(boxLeft + 1, boxTop + 10, boxLeft + 10, boxTop + 10);
    painter.drawLine(boxLeft + 10, boxTop + 1, boxLeft + 10, boxTop + 10);
    const int innerTop = boxTop + 2;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(rowRect.left() + 5, innerTop + 3, rowRect.left() + 11, innerTop + 3);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    if (!expanded) {
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(rowRect.left() + 8, innerTop, rowRect.left() + 8, innerTop + 6);
      painter.setPen(QPen(QColor(128, 128, 128), 1));
      painter.drawLine(rowRect.left(), rowRect.bottom(), rowRect.right() - 1, rowRect.bottom());
    } else {
      painter.drawLine(rowRect.left() + 16, rowRect.bottom(), rowRect.right() - 1, rowRect.bottom());
    }
    painter.restore();
    const QRect textRect = rowRect.adjusted(20, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::fromStdString(GetItemText(row, LogicalColumn(0))));
    return;
  }

  // An ordinary row: the gutter in place of column 0.
  const int logical0 = LogicalColumn(0);
  const int column0Width = columnWidth(logical0);
  const QRect label(rowRect.left(), rowRect.top(), std::max(0, column0Width - stateImageWidth), rowRect.height());
  const QRect textRect0 = label.adjusted(2, 0, -2, 0);
  ReportCellNotify record;
  record.controlId = notifyId;
  record.row = row;
  record.itemData = itemData;
  bool answered = false;
  if ((listStyle & report_style::kAskCellFormat) != 0) {
    record.code = 0;
    record.columnId = GetColumnId(0);
    GetCellText(row, 0, record.text, &itemData);
    answered = QueryCellFormat(&record, &painter);
  }
  const bool answeredColour = answered && (record.flags & report_answer::kTextColour) != 0;
  if ((listStyle & report_style::kMarkCurrentCell) != 0 && focused && currentColumn == 0 && !answeredColour) {
    painter.setPen(ReportSystemButtonText());
  }
  const int gutter = std::max(0, textRect0.left() + textRect0.width());
  painter.fillRect(QRect(0, textRect0.top(), gutter, textRect0.height()), ReportColour(groupRowColor));
  painter.save();
  painter.setPen(separatorPen);
  painter.drawLine(gutter, textRect0.top(), gutter, textRect0.bottom());
  painter.restore();
  if (answeredColour && (listStyle & report_style::kKeepOwnerColour) == 0) painter.setPen(rowText);

  std::string text;
  int left = label.left() + label.width();
  for (int display = 1; display < columns; ++display) {
    const int logical = LogicalColumn(display);
    const int width = columnWidth(logical);
    const QRect cell(left, label.top(), width, label.height());
    left += width;
    if (cell.left() > clip.right()) break;
    if (cell.right() < clip.left() || width == 0) continue;
    const bool current = (listStyle & report_style::kMarkCurrentCell) != 0 && focused && currentColumn == display;
    GetCellText(row, display, text, &itemData);
    if (text.empty()) {
      if (current) painter.fillRect(cell, ReportColour(textBkColor));
    } else {
      painter.setPen(current ? ReportSystemButtonText() : rowText);
      bool cellAnswered = false;
      record.code = 0;
      record.columnId = GetColumnId(display);
      record.text = text;
      if ((listStyle & report_style::kAskCellFormat) != 0) cellAnswered = QueryCellFormat(&record, &painter);
      if (current) {
        painter.fillRect(QRect(cell.left() - 1, cell.top(), cell.width() + 1, cell.height()), ReportColour(textBkColor));
      }
      const int format = headerItem()->data(logical, controls::kHeaderColumnFormatRole).toInt();
      const QRect textRect = cell.adjusted(6, 0, -6, 0);
      painter.drawText(textRect, static_cast<int>(ReportDrawAlignment(format)) | Qt::TextSingleLine | Qt::TextDontClip,
                       painter.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, textRect.width()));
      if ((cellAnswered && (record.flags & report_answer::kTextColour) != 0) || (currentColumn >= 0 && focused)) {
        painter.setPen(rowText);
      }
    }
    if ((listStyle & report_style::kVerticalGrid) != 0) {
      painter.save();
      painter.setPen(separatorPen);
      painter.drawLine(cell.right(), cell.bottom(), cell.right(), cell.top() - 1);
      painter.restore();
    }
  }

  int ownerDrew = 0;
  if ((listStyle & report_style::kRowDrawnNotify) != 0) {
    ReportRowPaint drawn;
    drawn.code = 3;
    drawn.controlId = notifyId;
    drawn.row = row;
    drawn.itemData = itemData;
    drawn.dc = &painter;
    drawn.rect = rowRect;
    ownerDrew = NotifyOwner(&drawn);
  }
  if ((listStyle & report_style::kHorizontalGrid) != 0 && ownerDrew == 0) {
    painter.save();
    painter.setPen(separatorPen);
    painter.drawLine(rowRect.left() + gutter, label.bottom(), rowRect.right() - 1, label.bottom());
    painter.restore();
  }
  if (focused) {
    ReportHalftoneFrame(painter, QRect(rowRect.left() + gutter, rowRect.top(), rowRect.width() - gutter,
                                       rowRect.height() - 1));
  }
}

void CReportListCtrl::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(viewport());
    if (bkBitmap.isNull()) {
      painter.fillRect(event->rect(), ReportColour(textBkColor));
    } else {
      TileBackground(painter, event->rect(), 0);
    }
  }
  viewport()->setAutoFillBackground(false);
  m_paintColumns.clear();
  PaintColumns();
  m_inPaint = true;
  controls::CListCtrl::paintEvent(event);
  m_inPaint = false;
  if (GetItemCount() > 0) {
    if ((listStyle & report_style::kScrollBarsAlways) != 0) {
      horizontalScrollBar()->setEnabled(m_header->length() >= clientWidth);
    }
    return;
  }
  // The empty-list message, centred a little below the middle of the visible rows' area.
  QPainter painter(viewport());
  QRect area = viewport()->rect();
  area.setTop(area.top() + 2);
  area.setBottom(area.bottom() + 20);
  painter.fillRect(area, ReportColour(textBkColor));
  painter.setFont(font);
  const controls::CTradeColorScheme& scheme = controls::CTradeColorScheme::Instance();
  painter.setPen(useSchemeColors ? ReportColour(scheme.listTipText)
                                 : QApplication::palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(emptyText));
  if ((listStyle & report_style::kScrollBarsAlways) != 0) horizontalScrollBar()->setEnabled(false);
}

}  // namespace listkits
