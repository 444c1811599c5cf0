#include "controls/ListCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

constexpr int kListImageRole = Qt::UserRole + 10;
constexpr int kListDataRole = Qt::UserRole + 11;
constexpr int kListIconWidth = 16;

}  // namespace

CListCtrl::CListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setColumnCount(0);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ReportStates(); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ReportStates(); });
}

CListCtrl::~CListCtrl() = default;

bool CListCtrl::Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id) {
  return CreateControlWindow(this, style, rect, parent, id, [this] { return OnCreate(); });
}

int CListCtrl::OnCreate() { return 0; }

int CListCtrl::InsertColumn(int column, const std::string& heading, int width) {
  const int count = columnCount();
  const int at = std::clamp(column, 0, count);
  setColumnCount(count + 1);
  // Shift the headings right of the new column.
  QTreeWidgetItem* header = headerItem();
  for (int c = count; c > at; --c) header->setText(c, header->text(c - 1));
  header->setText(at, QString::fromStdString(heading));
  for (int row = 0; row < topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = topLevelItem(row);
    for (int c = count; c > at; --c) item->setText(c, item->text(c - 1));
    item->setText(at, QString());
  }
  setColumnWidth(at, width);
  return at;
}

int CListCtrl::InsertItem(int row, const std::string& text, int image) {
  if (columnCount() == 0) setColumnCount(1);
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromStdString(text));
  item->setData(0, kListImageRole, image);
  item->setData(0, kListDataRole, qlonglong{0});
  const int at = std::clamp(row, 0, topLevelItemCount());
  insertTopLevelItem(at, item);
  ShowImage(item);
  return at;
}

int CListCtrl::AppendRows(const std::vector<Row>& rows) {
  if (columnCount() == 0) setColumnCount(1);
  const int first = topLevelItemCount();
  const int columns = columnCount();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const Row& row : rows) {
    auto* item = new QTreeWidgetItem;
    const int texts = std::min(static_cast<int>(row.texts.size()), columns);
    for (int column = 0; column < texts; ++column) {
      item->setText(column, QString::fromStdString(row.texts[static_cast<std::size_t>(column)]));
    }
    item->setData(0, kListImageRole, row.image);
    item->setData(0, kListDataRole, static_cast<qlonglong>(row.data));
    ShowImage(item);
    items.push_back(item);
  }
  addTopLevelItems(items);
  return first;
}

bool CListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= topLevelItemCount()) return false;
  delete takeTopLevelItem(row);
  return true;
}

void CListCtrl::DeleteAllItems() { clear(); }

std::string CListCtrl::GetItemText(int row, int column, int maxText) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr || column < 0 || column >= columnCount()) return {};
  return item->text(column).left(maxText).toStdString();
}

bool CListCtrl::SetItemText(int row, int column, const std::string& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr || column < 0 || column >= columnCount()) return false;
  item->setText(column, QString::fromStdString(text));
  return true;
}

std::intptr_t CListCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? static_cast<std::intptr_t>(item->data(0, kListDataRole).toLongLong()) : 0;
}

bool CListCtrl::SetItemData(int row, std::intptr_t data) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  item->setData(0, kListDataRole, static_cast<qlonglong>(data));
  return true;
}

bool CListCtrl::GetItemImage(int row, int& image) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  image = item->data(0, kListImageRole).toInt();
  return true;
}

bool CListCtrl::SetItemImage(int row, int image) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  item->setData(0, kListImageRole, image);
  ShowImage(item);
  return true;
}

void CListCtrl::ShowImage(QTreeWidgetItem* item) {
  const int image = item->data(0, kListImageRole).toInt();
  if (image >= 0 && image < static_cast<int>(m_icons.size())) {
    item->setIcon(0, m_icons[static_cast<std::size_t>(image)]);
  } else {
    item->setIcon(0, QIcon());
  }
}

std::uint32_t CListCtrl::GetItemState(int row, std::uint32_t mask) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return 0;
  std::uint32_t state = 0;
  if (item->isSelected()) state |= lvis::kSelected;
  if (currentItem() == item) state |= lvis::kFocused;
  return state & mask;
}

bool CListCtrl::SetItemState(int row, std::uint32_t state, std::uint32_t mask) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  if (mask & lvis::kFocused) {
    if (state & lvis::kFocused) {
      selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
    } else if (currentItem() == item) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
  if (mask & lvis::kSelected) item->setSelected(state & lvis::kSelected);
  return true;
}

int CListCtrl::GetSelectionMark() const {
  const QTreeWidgetItem* item = currentItem();
  return item != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

int CListCtrl::SetSelectionMark(int row) {
  const int previous = GetSelectionMark();
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
  }
  return previous;
}

int CListCtrl::HitTest(QPoint point, bool* onIcon) const {
  const QTreeWidgetItem* item = itemAt(point);
  const int row = item != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
  if (onIcon != nullptr) {
    QRect icon;
    *onIcon = row >= 0 && ItemRect(row, icon, RowPart::Icon) && icon.contains(point);
  }
  return row;
}

bool CListCtrl::ItemRect(int row, QRect& rect, RowPart part) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  const QRect bounds = visualItemRect(item);
  const int left = columnViewportPosition(0);
  const QRect bounded(left, bounds.top(), std::max(0, header()->length()), bounds.height());
  const int iconWidth = HasImageList() ? kListIconWidth : 0;
  switch (part) {
    case RowPart::Bounds:
      rect = bounded;
      break;
    case RowPart::Icon:
      rect = QRect(left, bounds.top(), iconWidth, bounds.height());
      break;
    case RowPart::Label:
      rect = QRect(left + iconWidth, bounds.top(), std::max(0, columnWidth(0) - iconWidth), bounds.height());
      break;
  }
  return true;
}

void CListCtrl::SetImageList(std::vector<QPixmap> images) {
  m_images = std::move(images);
  m_icons.assign(m_images.begin(), m_images.end());
  setIconSize(m_images.empty() ? QSize() : m_images.front().size());
  for (int row = 0; row < topLevelItemCount(); ++row) ShowImage(topLevelItem(row));
}

void CListCtrl::SetExtendedStyle(std::uint32_t style) {
  m_extendedStyle = style;
  header()->setSectionsMovable(style & lvs_ex::kHeaderDragDrop);
  setAllColumnsShowFocus(style & lvs_ex::kFullRowSelect);
}

std::uint32_t CListCtrl::Style() const { return ItemStyleOf(this); }

void CListCtrl::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  SetItemStyle(this, (Style() & ~remove) | add);
  setSortingEnabled(Style() & item_style::kSortAscending);
  viewport()->update();
}

bool CListCtrl::OwnerDraws() const { return (Style() & item_style::kOwnerDrawFixed) != 0; }

QColor CListCtrl::TextColour() const { return palette().color(QPalette::Text); }
QColor CListCtrl::BackColour() const { return palette().color(QPalette::Base); }

void CListCtrl::DrawItem(QPainter&, int, const QRect&, std::uint32_t) {}

void CListCtrl::OnItemStateChanged(int, std::uint32_t, std::uint32_t) {}

void CListCtrl::ReportStates() {
  const int row = GetSelectionMark();
  if (row != m_reportedRow) {
    m_reportedRow = row;
    m_reportedState = 0;
  }
  if (row < 0) return;
  const std::uint32_t state = GetItemState(row, lvis::kFocused | lvis::kSelected);
  if (state == m_reportedState) return;
  const std::uint32_t old = m_reportedState;
  m_reportedState = state;
  OnItemStateChanged(row, old, state);
}

void CListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!OwnerDraws() || index.parent().isValid()) {
    QTreeWidget::drawRow(painter, option, index);
    return;
  }
  std::uint32_t state = 0;
  if (option.state & QStyle::State_Selected) state |= lvis::kSelected;
  if (option.state & QStyle::State_HasFocus) state |= lvis::kFocused;
  QRect row = option.rect;
  row.setLeft(columnViewportPosition(0));
  painter->save();
  const_cast<CListCtrl*>(this)->DrawItem(*painter, index.row(), row, state);
  painter->restore();
}

void CListCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QTreeWidgetItem* item = itemAt(event->position().toPoint());
  const int hot = item != nullptr ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
  if (hot != m_hotRow) {
    m_hotRow = hot;
    viewport()->update();
  }
  QTreeWidget::mouseMoveEvent(event);
}

void CListCtrl::leaveEvent(QEvent* event) {
  if (m_hotRow != -1) {
    m_hotRow = -1;
    viewport()->update();
  }
  QTreeWidget::leaveEvent(event);
}

}  // namespace controls
