#include "dialogs/settings/DragListBox.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "settings/CFocusImageList.h"
#include "settings/CSysConfig.h"

namespace dialogs {

void SwapListItems(QListWidget& list, int a, int b) {
  QListWidgetItem* first = list.item(a);
  QListWidgetItem* second = list.item(b);
  if (first == nullptr || second == nullptr) return;
  const QString text = first->text();
  const QVariant data = first->data(Qt::UserRole);
  first->setText(second->text());
  first->setData(Qt::UserRole, second->data(Qt::UserRole));
  second->setText(text);
  second->setData(Qt::UserRole, data);
}

CDragListBoxEx::CDragListBoxEx(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

CDragListBoxEx::~CDragListBoxEx() = default;

void CDragListBoxEx::SetOwnerDrawn(bool ownerDrawn) {
  if (ownerDrawn == m_ownerDrawn) return;
  m_ownerDrawn = ownerDrawn;
  if (ownerDrawn) {
    setItemDelegate(new DragListDelegate(this));
  } else {
    setItemDelegate(new QStyledItemDelegate(this));
  }
}

void CDragListBoxEx::SetCurSel(int index) {
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index);
}

int CDragListBoxEx::AddString(const std::string& text, std::intptr_t data) { return InsertString(count(), text, data); }

int CDragListBoxEx::InsertString(int index, const std::string& text, std::intptr_t data) {
  if (index < 0 || index > count()) index = count();
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  insertItem(index, item);
  return index;
}

std::string CDragListBoxEx::GetText(int index) const {
  const QListWidgetItem* it = item(index);
  return it != nullptr ? it->text().toStdString() : std::string();
}

std::intptr_t CDragListBoxEx::GetItemData(int index) const {
  const QListWidgetItem* it = item(index);
  return it != nullptr ? static_cast<std::intptr_t>(it->data(Qt::UserRole).toLongLong()) : 0;
}

void CDragListBoxEx::SetItem(int index, const std::string& text, std::intptr_t data) {
  QListWidgetItem* it = item(index);
  if (it == nullptr) return;
  it->setText(QString::fromStdString(text));
  it->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

void CDragListBoxEx::DeleteString(int index) { delete takeItem(index); }

void CDragListBoxEx::Dropped(int source, int destination) {
  DrawInsert(-1);
  if (source < 0 || destination < 0 || source >= count() || destination > count()) return;
  if (destination == source || destination == source + 1) return;
  const std::string text = GetText(source);
  const std::intptr_t data = GetItemData(source);
  DeleteString(source);
  if (source < destination) --destination;
  InsertString(destination, text, data);
  SetCurSel(destination);
}

void CDragListBoxEx::DrawInsert(int index) {
  if (index == m_insertMark) return;
  m_insertMark = index;
  viewport()->update();
}

DragListOwner* CDragListBoxEx::Owner() const { return dynamic_cast<DragListOwner*>(parentWidget()); }

int CDragListBoxEx::ItemAt(QPoint point, bool scroll) {
  if (scroll && count() > 0) {
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0) bar->setValue(bar->value() - 1);
    if (point.y() > viewport()->height()) bar->setValue(bar->value() + 1);
  }
  const QModelIndex index = indexAt(point);
  if (index.isValid()) return index.row();
  // Below the last item lies the place after it.
  if (count() > 0 && point.y() >= visualItemRect(item(count() - 1)).bottom()) return count();
  return -1;
}

void CDragListBoxEx::CancelDrag() {
  m_dragging = false;
  m_pressed = -1;
  DrawInsert(-1);
}

void CDragListBoxEx::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const QModelIndex under = indexAt(point);
    if (m_ownerKind == drag_list::kColumnFormat) {
      const int now = currentRow();
      if (now != (under.isValid() ? under.row() : -1)) {
        if (DragListOwner* owner = Owner()) owner->SaveColumnFormat(now);
      }
    }
    m_pressed = under.isValid() ? under.row() : -1;
    m_pressPoint = point;
    m_dragging = false;
  }
  QListWidget::mousePressEvent(event);
}

void CDragListBoxEx::mouseMoveEvent(QMouseEvent* event) {
  if (m_pressed < 0 || (event->buttons() & Qt::LeftButton) == 0) {
    QListWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  if (!m_dragging && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
  m_dragging = true;
  DrawInsert(ItemAt(point, true));
}

void CDragListBoxEx::mouseReleaseEvent(QMouseEvent* event) {
  if (m_dragging && event->button() == Qt::LeftButton) {
    const int source = m_pressed;
    const int destination = ItemAt(event->position().toPoint(), true);
    CancelDrag();
    Dropped(source, destination);
    return;
  }
  m_pressed = -1;
  QListWidget::mouseReleaseEvent(event);
}

void CDragListBoxEx::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  DragListOwner* owner = Owner();
  if (owner == nullptr) return;
  if (m_ownerKind == drag_list::kDisplayFields) owner->TransferField(this);
  if (m_ownerKind == drag_list::kIndicators) owner->TransferIndicator(this, std::string());
}

void CDragListBoxEx::keyPressEvent(QKeyEvent* event) {
  if (m_dragging && event->key() == Qt::Key_Escape) {
    CancelDrag();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void CDragListBoxEx::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (m_insertMark < 0 || count() == 0) return;
  int y = 0;
  if (m_insertMark < count()) {
    y = visualItemRect(item(m_insertMark)).top();
  } else {
    y = visualItemRect(item(count() - 1)).bottom() + 1;
  }
  QPainter painter(viewport());
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(2, y, viewport()->width() - 2, y);
}

// ---- DragListDelegate ----

DragListDelegate::DragListDelegate(CDragListBoxEx* list) : QStyledItemDelegate(list), m_list(list) {}

void DragListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const std::intptr_t data = static_cast<std::intptr_t>(index.data(Qt::UserRole).toLongLong());
  if (data == 0 || data == -1) return;
  painter->save();
  painter->fillRect(option.rect, option.palette.base());
  QRect rect = option.rect;
  const bool indicators = m_list->OwnerKind() == drag_list::kIndicators;
  const int offset = indicators ? drag_list::kIndicatorTextOffset : 0;
  if (indicators) {
    const settings::CSysConfig* config = settings::GetSysConfig();
    if (config != nullptr && config->FormulaIcons() != nullptr) {
      config->FormulaIcons()->Draw(*painter, drag_list::kIndicatorImage, rect.left(), rect.top(), 0, QRect());
    }
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty()) {
    rect.setLeft(rect.left() + offset);
    painter->setFont(m_list->font());
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  if ((option.state & QStyle::State_Selected) != 0) {
    painter->setPen(QColor(0, 125, 250));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize DragListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics metrics(m_list->font());
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(metrics.height() + metrics.leading());
  return size;
}

}  // namespace dialogs
