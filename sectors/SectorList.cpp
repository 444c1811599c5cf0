#include "sectors/SectorList.h"

#include <QtWidgets/QHeaderView>

namespace controls {
namespace {

constexpr int kSectorDataRole = Qt::UserRole;
constexpr int kSectorImageRole = Qt::UserRole + 1;

QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void SectorList::SetColumns(const std::vector<std::pair<std::string, int>>& columns, bool showHeader) {
  if (!m_view) return;
  m_view->setColumnCount(static_cast<int>(columns.size()));
  QStringList headings;
  for (const auto& column : columns) headings << QString::fromStdString(column.first);
  m_view->setHeaderLabels(headings);
  for (std::size_t i = 0; i < columns.size(); ++i) m_view->setColumnWidth(static_cast<int>(i), columns[i].second);
  m_view->setHeaderHidden(!showHeader);
}

QTreeWidgetItem* SectorList::Item(int row) const {
  if (!m_view || row < 0 || row >= m_view->topLevelItemCount()) return nullptr;
  return m_view->topLevelItem(row);
}

int SectorList::Count() const { return m_view ? m_view->topLevelItemCount() : 0; }

int SectorList::Append(std::string_view text, int image, std::intptr_t data) {
  if (!m_view) return -1;
  auto* item = new QTreeWidgetItem(m_view);
  item->setText(0, ToQ(text));
  item->setData(0, kSectorDataRole, QVariant::fromValue<qlonglong>(data));
  m_syncing = true;
  item->setData(0, kSectorImageRole, image);
  if (m_checkList) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, image == 1 ? Qt::Checked : Qt::Unchecked);
  }
  m_syncing = false;
  if (m_view->isSortingEnabled()) return m_view->indexOfTopLevelItem(item);
  return m_view->topLevelItemCount() - 1;
}

void SectorList::DeleteAllItems() {
  if (m_view) m_view->clear();
}

void SectorList::AppendRow(std::string_view text, int image, foundation::CStockRecord* itemData) {
  Append(text, image, reinterpret_cast<std::intptr_t>(itemData));
}

bool SectorList::Delete(int row) {
  QTreeWidgetItem* item = Item(row);
  if (item == nullptr) return false;
  delete item;
  return true;
}

std::string SectorList::Text(int row, int column) const {
  const QTreeWidgetItem* item = Item(row);
  return item ? item->text(column).toStdString() : std::string();
}

void SectorList::SetText(int row, int column, std::string_view text) {
  if (QTreeWidgetItem* item = Item(row)) item->setText(column, ToQ(text));
}

std::intptr_t SectorList::Data(int row) const {
  const QTreeWidgetItem* item = Item(row);
  return item ? static_cast<std::intptr_t>(item->data(0, kSectorDataRole).toLongLong()) : 0;
}

int SectorList::Image(int row) const {
  const QTreeWidgetItem* item = Item(row);
  return item ? item->data(0, kSectorImageRole).toInt() : -1;
}

void SectorList::SetImage(int row, int image) {
  QTreeWidgetItem* item = Item(row);
  if (item == nullptr) return;
  m_syncing = true;
  item->setData(0, kSectorImageRole, image);
  if (m_checkList) item->setCheckState(0, image == 1 ? Qt::Checked : Qt::Unchecked);
  m_syncing = false;
}

int SectorList::SelectionMark() const {
  if (!m_view || m_view->currentItem() == nullptr) return -1;
  return m_view->indexOfTopLevelItem(m_view->currentItem());
}

void SectorList::Select(int row) {
  if (!m_view) return;
  QTreeWidgetItem* item = Item(row);
  if (item == nullptr) {
    m_view->clearSelection();
    return;
  }
  m_view->setCurrentItem(item);
  item->setSelected(true);
  m_view->scrollToItem(item);
}

std::vector<int> SectorList::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < Count(); ++row) {
    if (Item(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

int SectorList::FindExact(std::string_view text) const {
  const QString wanted = ToQ(text);
  for (int row = 0; row < Count(); ++row) {
    if (Item(row)->text(0) == wanted) return row;
  }
  return -1;
}

int SectorList::FindPrefix(std::string_view text, int from) const {
  const QString wanted = ToQ(text);
  for (int row = std::max(from, 0); row < Count(); ++row) {
    if (Item(row)->text(0).startsWith(wanted)) return row;
  }
  return -1;
}

std::vector<int> SectorList::CheckedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < Count(); ++row) {
    if (Image(row) == 1) rows.push_back(row);
  }
  return rows;
}

void SectorList::SetAllImages(int image) {
  for (int row = 0; row < Count(); ++row) SetImage(row, image);
}

void SectorList::MakeCheckList(std::function<void(int row)> toggled) {
  if (!m_view || m_checkList) return;
  m_checkList = true;
  QObject::connect(m_view, &QTreeWidget::itemChanged, m_view,
                   [this, toggled = std::move(toggled)](QTreeWidgetItem* item, int column) {
                     if (m_syncing || column != 0 || item == nullptr) return;
                     const int image = item->checkState(0) == Qt::Checked ? 1 : 0;
                     if (item->data(0, kSectorImageRole).toInt() == image) return;
                     item->setData(0, kSectorImageRole, image);
                     if (toggled) toggled(m_view->indexOfTopLevelItem(item));
                   });
}

}  // namespace controls
