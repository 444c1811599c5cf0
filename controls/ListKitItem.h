#pragma once
// A row of an extended list: the control's item that owns the engine's record of the row and asks
// the engine for the text of each displayed cell, so the cells' texts live in one place only.

#include <QtWidgets/QTreeWidgetItem>
#include <memory>

#include "controls/ListCtrlImpl.h"

namespace controls {

class ListKitItem : public QTreeWidgetItem {
 public:
  ListKitItem(const CListCtrlImpl* kit, std::unique_ptr<ListItemRecord> record)
      : QTreeWidgetItem(UserType + 49), m_kit(kit), m_record(std::move(record)) {}

  ListItemRecord& Record() const { return *m_record; }
  // The cells' texts changed: the view repaints the row.
  void TextsChanged() { emitDataChanged(); }

  QVariant data(int column, int role) const override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) return m_kit->DisplayText(*m_record, column);
    if (role == Qt::BackgroundRole) {
      if (const auto tint = m_kit->CellTint(column)) return *tint;
    }
    return QTreeWidgetItem::data(column, role);
  }

 private:
  const CListCtrlImpl* m_kit;
  std::unique_ptr<ListItemRecord> m_record;
};

}  // namespace controls
