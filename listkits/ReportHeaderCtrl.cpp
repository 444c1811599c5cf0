#include "listkits/ReportHeaderCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QApplication>

#include "controls/ListColumnSet.h"
#include "controls/TradeColorScheme.h"
#include "foundation/FontByName.h"
#include "listkits/ReportListColour.h"
#include "listkits/ReportListCtrl.h"

namespace listkits {
namespace {

// Half the width of the system cursor: how near a fixed divider the pointer counts as on it.
constexpr int kReportHeaderCursorHalf = 16;
// How near a divider a press counts as the start of a resize rather than a caption press.
constexpr int kReportHeaderGrip = 4;

// The drag rectangle that follows the pointer over the list while a caption is dragged.
class ReportHeaderDragFrame : public QWidget {
 public:
  explicit ReportHeaderDragFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("reportHeaderDragFrame"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(Qt::black, 2, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
};

int ReportHeaderLeadingNumber(const QString& text) {
  int value = 0;
  for (const QChar c : text) {
    if (!c.isDigit()) break;
    value = value * 10 + c.digitValue();
    if (value > 1000000) break;
  }
  return value;
}

}  // namespace

CReportHeaderCtrl::CReportHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  if (std::unique_ptr<QFont> made = foundation::CreateFontByName("宋体", 12, 0)) font = *made;
  setFont(font);
  setSectionsClickable(true);
  setSectionsMovable(false);
  setMouseTracking(true);
  setStretchLastSection(false);
  // Marker columns are 0 wide, picture columns may be a few pixels.
  setMinimumSectionSize(0);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setObjectName(QStringLiteral("reportHeader"));
}

CReportHeaderCtrl::~CReportHeaderCtrl() = default;

int CReportHeaderCtrl::SetSortColumn(int column, int ascending) {
  const int previous = sortColumn;
  sortColumn = column;
  sortAscending = ascending;
  viewport()->update();
  update();
  SetColumnAscending(column, ascending == 1);
  return previous;
}

bool CReportHeaderCtrl::IsColumnAscending(int column) const { return (ascendingMask & ColumnBit(column)) != 0; }

void CReportHeaderCtrl::SetColumnAscending(int column, bool on) {
  if (on) {
    ascendingMask |= ColumnBit(column);
  } else {
    ascendingMask &= ~ColumnBit(column);
  }
}

void CReportHeaderCtrl::SetColumnMoveHandler(ColumnMoveHandler handler, CReportListCtrl* list) {
  m_moveHandler = std::move(handler);
  ownerList = list;
}

int CReportHeaderCtrl::ItemParameter(int index) const {
  const int logical = logicalIndex(index);
  if (logical < 0 || model() == nullptr) return -1;
  const QVariant id = model()->headerData(logical, Qt::Horizontal, controls::kHeaderColumnIdRole);
  return id.isValid() ? id.toInt() : logical;
}

bool CReportHeaderCtrl::IsDividerMovable(int x) const {
  if (fixedWidthMask == 0) return true;
  int x0 = -offset();
  for (int index = 0; index < count(); ++index) {
    x0 += sectionSize(logicalIndex(index));
    if ((fixedWidthMask & ColumnBit(ItemParameter(index))) != 0 && x0 - kReportHeaderCursorHalf < x &&
        x < x0 + kReportHeaderCursorHalf) {
      return false;
    }
  }
  return true;
}

void CReportHeaderCtrl::PrepareDragImage(int column) {
  const int width = column >= 0 && column < count() ? sectionSize(logicalIndex(column)) : 0;
  dragImageRect = QRect(0, 0, width, height());
}

int CReportHeaderCtrl::DropPositionAt(int x, int* x0Out) const {
  int i = 0;
  int x0 = 0;
  const int items = static_cast<int>(dragWidths.size());
  if (x > 0) {
    for (; i < items; ++i) {
      const int width = dragWidths[static_cast<std::size_t>(i)];
      if (x0 <= x && x < x0 + width) break;
      x0 += width;
    }
  }
  if (x0Out != nullptr) *x0Out = x0;
  return i;
}

void CReportHeaderCtrl::DrawItem(QPainter& painter, const QRect& rect, int index, bool pressed) const {
  const controls::CTradeColorScheme& scheme = controls::CTradeColorScheme::Instance();
  painter.save();
  painter.setFont(font);
  painter.setClipRect(rect);
  painter.fillRect(rect, ReportColour(scheme.listHeaderBackground));

  const QFontMetrics metrics(font);
  const int p = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
  const int logical = logicalIndex(index);
  // Captions longer than 255 characters are cut there.
  const QString text = model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString().left(255);
  const int format = model()->headerData(logical, Qt::Horizontal, controls::kHeaderColumnFormatRole).toInt();
  const int parameter = ItemParameter(index);

  Qt::Alignment align = Qt::AlignVCenter;
  if ((format & 0x3) == controls::column_align::kCentre) {
    align |= Qt::AlignHCenter;
  } else if ((format & 0x3) == controls::column_align::kRight) {
    align |= Qt::AlignRight;
  } else {
    align |= Qt::AlignLeft;
  }
  painter.setPen(ReportColour(scheme.listHeaderText));

  // Win32-style edges: right and bottom one beyond the last pixel.
  int left = rect.left();
  int top = rect.top();
  int right = rect.right() + 1;
  const int bottom = rect.bottom() + 1;
  if (pressed) {
    left += 1;
    top += 2;
    right += 1;
  }

  if (imageList != nullptr && text.endsWith(QLatin1Char('_'))) {
    const int image = ReportHeaderLeadingNumber(text);
    if (image >= 0 && image < static_cast<int>(imageList->size())) {
      const QPixmap& picture = (*imageList)[static_cast<std::size_t>(image)];
      const int labelWidth = right - left;
      const int labelHeight = bottom - top;
      if (labelWidth >= picture.width()) {
        painter.drawPixmap(left + (labelWidth - picture.width()) / 2, top + (labelHeight - picture.height()) / 2,
                           picture);
      }
    }
  } else {
    int textRight = right;
    if (index == sortColumn) textRight -= 3 * p;
    const int textLeft = left + p;
    textRight -= p;
    if (textLeft < textRight) {
      const QRect textRect(textLeft, top, textRight - textLeft, bottom - top);
      painter.drawText(textRect, static_cast<int>(align) | Qt::TextSingleLine,
                       metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }
  }

  if (index == sortColumn && (noArrowMask & ColumnBit(parameter)) == 0) {
    const QPen light(QApplication::palette().color(QPalette::Light), 1);
    const QPen dark(QApplication::palette().color(QPalette::Dark), 1);
    const int r = rect.right() + 1;
    const int b = bottom;
    const int p32 = (3 * p) / 2;
    const int p52 = (5 * p) / 2;
    if (sortAscending != 0) {
      painter.setPen(light);
      painter.drawLine(r - 2 * p, p - 1, r - p32, b - p);
      painter.drawLine(r - p32, b - p, r - p52 - 2, b - p);
      painter.setPen(dark);
      painter.drawLine(r - p52 - 1, b - p - 1, r - 2 * p, p - 2);
    } else {
      painter.setPen(light);
      painter.drawLine(r - p32, p - 1, r - 2 * p - 1, b - p + 1);
      painter.setPen(dark);
      painter.drawLine(r - 2 * p - 1, b - p, r - p52 - 1, p - 1);
      painter.drawLine(r - p52 - 1, p - 1, r - p32, p - 1);
    }
  }

  if (dragging && index == dragColumn) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(rect, Qt::white);
  }
  painter.restore();
}

void CReportHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  const int index = visualIndex(logicalIndex);
  const bool pressed = m_pressedIndex == index && !dragging;
  DrawItem(*painter, rect, index, pressed);
}

void CReportHeaderCtrl::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (!dragging || markerRect.isNull()) return;
  // The red drop marker: a small triangle pointing at the drop position.
  QPainter painter(viewport());
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  painter.setBrush(QColor(255, 0, 0));
  const int x0 = markerRect.left() + 4;
  const int h = height();
  const QPoint points[] = {{x0, h - 8}, {x0 - 3, h - 1}, {x0 + 3, h - 1}};
  painter.drawPolygon(points, 3);
}

void CReportHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (dragEnabled && event->button() == Qt::LeftButton) {
    const int logical = logicalIndexAt(x);
    bool onDivider = false;
    if (logical >= 0) {
      const int start = sectionViewportPosition(logical);
      const int end = start + sectionSize(logical);
      onDivider = x - start <= kReportHeaderGrip && visualIndex(logical) > 0;
      onDivider = onDivider || end - x <= kReportHeaderGrip;
    }
    if (logical >= 0 && !onDivider) {
      dragColumn = visualIndex(logical);
      dragPending = true;
      m_pressedIndex = dragColumn;
      viewport()->update();
    }
  }
  // A press at a fixed divider would start the standard control's resize: it is kept from it.
  if (!IsDividerMovable(x)) return;
  QHeaderView::mousePressEvent(event);
}

void CReportHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  dividerMovable = IsDividerMovable(point.x());
  if (!dividerMovable && event->buttons() == Qt::NoButton) {
    // No sizing cursor near a fixed divider.
    setCursor(Qt::ArrowCursor);
    return;
  }
  if (!dragEnabled) {
    QHeaderView::mouseMoveEvent(event);
    return;
  }
  if ((event->buttons() & Qt::LeftButton) == 0) {
    dragPending = false;
    dragging = false;
    QHeaderView::mouseMoveEvent(event);
    return;
  }
  if (dragging) {
    int x0 = 0;
    const int drop = DropPositionAt(point.x(), &x0);
    if (drop != dropIndex) {
      dropIndex = drop;
      markerRect = QRect(x0 - 4, height() - 8, 8, 8);
      viewport()->update();
    }
    ShowDragRectangle(point);
    return;
  }
  if (dragPending) {
    dragPending = false;
    dragging = true;
    dropIndex = dragColumn;
    dragWidths.assign(static_cast<std::size_t>(count()), 0);
    for (int index = 0; index < count(); ++index) {
      dragWidths[static_cast<std::size_t>(index)] = sectionSize(logicalIndex(index));
    }
    lastDragRect = QRect();
    markerRect = QRect();
    PrepareDragImage(dragColumn);
    viewport()->update();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void CReportHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  m_pressedIndex = -1;
  if (dragEnabled && event->button() == Qt::LeftButton) {
    if (dragging) {
      HideDragRectangle();
      dragging = false;
      dragWidths.clear();
      markerRect = QRect();
      if (dropIndex != dragColumn && dropIndex != dragColumn + 1 && m_moveHandler) {
        // The arrow stays with the column it stood on, wherever the move puts it.
        const int sortedLogical = sortColumn >= 0 && sortColumn < count() ? logicalIndex(sortColumn) : -1;
        m_moveHandler(ownerList, &dragColumn, &dropIndex);
        if (sortedLogical >= 0) sortColumn = visualIndex(sortedLogical);
      }
      viewport()->update();
    } else if (ownerList != nullptr && ownerList->GetColumnStore() != nullptr) {
      ownerList->GetColumnStore()->SaveColumnsIfNamed(ownerList);
    }
    dragPending = false;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void CReportHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!IsDividerMovable(event->position().toPoint().x())) return;
  QHeaderView::mouseDoubleClickEvent(event);
}

void CReportHeaderCtrl::ShowDragRectangle(QPoint headerPoint) {
  QWidget* list = ownerList != nullptr ? static_cast<QWidget*>(ownerList) : parentWidget();
  if (list == nullptr) return;
  if (m_dragFrame == nullptr) m_dragFrame = new ReportHeaderDragFrame(list);
  const QPoint at = mapTo(list, headerPoint);
  const int w = dragImageRect.width();
  const int h = dragImageRect.height();
  lastDragRect = QRect(QPoint(at.x() - w / 2, at.y() - h / 2), QPoint(at.x() + w / 2 - 1, at.y() + h / 2 - 1));
  m_dragFrame->setGeometry(lastDragRect);
  m_dragFrame->raise();
  m_dragFrame->show();
}

void CReportHeaderCtrl::HideDragRectangle() {
  if (m_dragFrame != nullptr) m_dragFrame->hide();
  lastDragRect = QRect();
}

}  // namespace listkits
