#pragma once
// Operations that make a plain tree control browse the folders of the machine: the desktop's
// entries at the root (the home folder and "计算机" with the mounted volumes), each folder filled
// when it is first expanded, with the desktop's small icons, sorted as the desktop sorts names, and
// the file-system path of the selected folder. Virtual entries ("计算机") have no path.
//
// Each item keeps its record in its data: the absolute path (empty for a virtual entry), the kind
// of a virtual entry and whether the item was expanded once.

#include <QtCore/QPoint>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace controls {

// Item data roles of the records.
inline constexpr int kShellPathRole = 0x0100 + 1;      // Qt::UserRole + 1
inline constexpr int kShellVirtualRole = 0x0100 + 2;   // the virtual entry's kind, e.g. "computer"
inline constexpr int kShellExpandedRole = 0x0100 + 3;  // expanded once

// The tree shows the desktop's small icons from now on.
void SetShellImageList(QTreeWidget* tree);
// Empties the tree and lists the desktop's entries; sorts them, expands the first and selects it.
void FillShellTree(QTreeWidget* tree);
// Adds the sub-folders of an item's folder (the desktop's entries for a null item). Folders with
// sub-folders get the expand button before their sub-folders are read.
void AddShellChildren(QTreeWidget* tree, QTreeWidgetItem* parent);
// An item about to open for the first time gets its sub-folders; its children are sorted.
void OnShellItemExpanding(QTreeWidget* tree, QTreeWidgetItem* item);
// The selected item's folder: its path and true, or false for a virtual entry (the path is kept).
bool OnShellSelChanged(const QTreeWidgetItem* item, std::string& path);
// A right click selects the item under the point (tree viewport coordinates); no menu.
void OnShellRightClick(QTreeWidget* tree, QPoint point);
// Sorts the children of an item (the root's for null) by name as the desktop does.
void SortShellChildren(QTreeWidget* tree, QTreeWidgetItem* parent);

}  // namespace controls
