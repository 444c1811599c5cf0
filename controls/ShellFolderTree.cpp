#include "controls/ShellFolderTree.h"

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QStorageInfo>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace controls {
namespace {

constexpr char kIconsProperty[] = "shellIcons";
const QString kComputer = QStringLiteral("computer");

QFileIconProvider& Icons() {
  static QFileIconProvider provider;
  return provider;
}

// Whether a folder has a sub-folder, hidden ones included (the desktop may show the button for a
// folder whose only sub-folders are hidden; it goes once the folder is opened).
bool HasSubFolders(const QString& path) {
  QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  return it.hasNext();
}

QTreeWidgetItem* AddEntry(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name, const QString& path,
                          const QString& virtualKind, bool expandable) {
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, name);
  item->setData(0, kShellPathRole, path);
  item->setData(0, kShellVirtualRole, virtualKind);
  item->setData(0, kShellExpandedRole, false);
  item->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  if (tree->property(kIconsProperty).toBool()) {
    item->setIcon(0, path.isEmpty() ? Icons().icon(QFileIconProvider::Computer)
                                    : Icons().icon(QFileInfo(path)));
  }
  return item;
}

}  // namespace

void SetShellImageList(QTreeWidget* tree) {
  if (tree == nullptr) return;
  tree->setProperty(kIconsProperty, true);
  tree->setIconSize(QSize(16, 16));
}

void AddShellChildren(QTreeWidget* tree, QTreeWidgetItem* parent) {
  if (tree == nullptr) return;
  if (parent == nullptr) {
    const QString home = QDir::homePath();
    AddEntry(tree, nullptr, QStringLiteral("主文件夹"), home, QString(), HasSubFolders(home));
    AddEntry(tree, nullptr, QStringLiteral("计算机"), QString(), kComputer, true);
    return;
  }
  if (parent->data(0, kShellVirtualRole).toString() == kComputer) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
      if (!volume.isValid() || !volume.isReady()) continue;
      const QString root = volume.rootPath();
      const QString name = volume.isRoot() ? QStringLiteral("文件系统") : (volume.displayName().isEmpty() ? root : volume.displayName());
      AddEntry(tree, parent, name, root, QString(), HasSubFolders(root));
    }
    return;
  }
  const QString path = parent->data(0, kShellPathRole).toString();
  if (path.isEmpty()) return;
  const QFileInfoList folders = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& folder : folders) {
    AddEntry(tree, parent, folder.fileName(), folder.absoluteFilePath(), QString(),
             HasSubFolders(folder.absoluteFilePath()));
  }
}

void SortShellChildren(QTreeWidget* tree, QTreeWidgetItem* parent) {
  if (tree == nullptr) return;
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  QList<QTreeWidgetItem*> children = parent != nullptr ? parent->takeChildren() : [tree] {
    QList<QTreeWidgetItem*> top;
    while (tree->topLevelItemCount() > 0) top << tree->takeTopLevelItem(0);
    return top;
  }();
  std::stable_sort(children.begin(), children.end(), [&collator](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return collator.compare(a->text(0), b->text(0)) < 0;
  });
  if (parent != nullptr) {
    parent->addChildren(children);
  } else {
    tree->addTopLevelItems(children);
  }
}

void FillShellTree(QTreeWidget* tree) {
  if (tree == nullptr) return;
  tree->clear();
  AddShellChildren(tree, nullptr);
  SortShellChildren(tree, nullptr);
  if (QTreeWidgetItem* first = tree->topLevelItem(0)) {
    OnShellItemExpanding(tree, first);
    first->setExpanded(true);
    tree->setCurrentItem(first);
  }
}

void OnShellItemExpanding(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (tree == nullptr || item == nullptr) return;
  if (!item->data(0, kShellExpandedRole).toBool()) {
    item->setData(0, kShellExpandedRole, true);
    AddShellChildren(tree, item);
    // Opened once: the button stays only when sub-folders were found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }
  SortShellChildren(tree, item);
}

bool OnShellSelChanged(const QTreeWidgetItem* item, std::string& path) {
  if (item == nullptr) return false;
  const QString folder = item->data(0, kShellPathRole).toString();
  if (folder.isEmpty()) return false;
  path = QDir::toNativeSeparators(folder).toStdString();
  return true;
}

void OnShellRightClick(QTreeWidget* tree, QPoint point) {
  if (tree == nullptr) return;
  if (QTreeWidgetItem* item = tree->itemAt(point)) tree->setCurrentItem(item);
}

}  // namespace controls
