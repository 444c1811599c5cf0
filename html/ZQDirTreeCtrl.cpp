#include "html/ZQDirTreeCtrl.h"

#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>

#include <algorithm>

namespace html {
namespace {

constexpr int kShortcutExtensionCharacters = 4;  // ".url"

bool FolderNameAfter(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) > 0;
}

QString DirTreeWithSlash(QString path) {
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}

// The entries of a folder, hidden and system ones too, without "." and "..".
QDirIterator DirTreeFolderEntries(const QString& folder) {
  return QDirIterator(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool IsDirTreeShortcutName(const QString& name) {
  return name.size() >= kShortcutExtensionCharacters &&
         name.right(kShortcutExtensionCharacters).compare(QStringLiteral(".URL"), Qt::CaseInsensitive) == 0;
}

// Turns a wait cursor on and redrawing off for a refill, and back again.
class TreeRefill {
 public:
  explicit TreeRefill(QWidget& tree) : m_tree(tree), m_updates(tree.updatesEnabled()) {
    m_tree.setUpdatesEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TreeRefill() {
    QGuiApplication::restoreOverrideCursor();
    m_tree.setUpdatesEnabled(m_updates);
  }
  TreeRefill(const TreeRefill&) = delete;
  TreeRefill& operator=(const TreeRefill&) = delete;

 private:
  QWidget& m_tree;
  bool m_updates;
};

}  // namespace

void CFolderNameArray::Sort() {
  // Adjacent swaps until a pass swaps nothing: equal names keep their order.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < m_names.size(); ++i) {
      if (FolderNameAfter(m_names[i], m_names[i + 1])) {
        std::swap(m_names[i], m_names[i + 1]);
        swapped = true;
      }
    }
  }
}

CZQDirTreeCtrl::CZQDirTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  // Folders show their expand mark, so that they can also be opened without choosing them.
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemExpanded, this, &CZQDirTreeCtrl::OnItemExpanded);
}

CZQDirTreeCtrl::~CZQDirTreeCtrl() = default;

void CZQDirTreeCtrl::ClearTree() {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  clear();
}

bool CZQDirTreeCtrl::AttachSystemImages() {
  if (!m_images) m_images = std::make_unique<QFileIconProvider>();
  if (!m_images) {
    m_lastError = kNoSystemImagesText;
    return false;
  }
  setIconSize(QSize(16, 16));
  return true;
}

bool CZQDirTreeCtrl::ShowFolder(const std::string& rootPath, bool showFiles) {
  ClearTree();
  if (!AttachSystemImages()) return false;
  m_showFiles = showFiles ? 1 : 0;
  if (!rootPath.empty()) {
    m_rootPath = DirTreeWithSlash(QString::fromStdString(rootPath)).toStdString();
    FillFolder(nullptr, rootPath);
    return true;
  }
  m_rootPath.clear();
  return ListDrives();
}

bool CZQDirTreeCtrl::ListDrives() {
  ClearTree();
  std::vector<std::string> roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) roots.push_back(volume.rootPath().toStdString());
  }
  if (roots.empty()) {
    m_lastError = kNoDrivesText;
    return false;
  }
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  for (const std::string& root : roots) {
    QTreeWidgetItem* item = InsertPathItem(nullptr, root, true);
    // An empty child gives the volume its expand mark; opening it reads the volume.
    if (item != nullptr && HasChildren(root)) new QTreeWidgetItem(item);
  }
  return true;
}

void CZQDirTreeCtrl::FillFolder(QTreeWidgetItem* parent, const std::string& path) {
  ++m_folderReads;
  const QString folder = DirTreeWithSlash(QString::fromStdString(path));
  CFolderNameArray folders;
  CFolderNameArray files;
  for (QDirIterator it = DirTreeFolderEntries(folder); it.hasNext();) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir()) {
      folders.Add(info.filePath().toStdString());
    } else if (m_showFiles != 0 && IsDirTreeShortcutName(info.fileName())) {
      files.Add(info.filePath().toStdString());
    }
  }
  folders.Sort();
  const TreeRefill refill(*this);
  for (const std::string& sub : folders) {
    QTreeWidgetItem* item = InsertPathItem(parent, sub, true);
    if (item != nullptr && HasChildren(sub)) new QTreeWidgetItem(item);
  }
  if (m_showFiles == 0) return;
  files.Sort();
  for (const std::string& file : files) InsertPathItem(parent, file, false);
}

std::string CZQDirTreeCtrl::PathLastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

QTreeWidgetItem* CZQDirTreeCtrl::InsertPathItem(QTreeWidgetItem* parent, const std::string& path, bool folder) {
  QString full = QString::fromStdString(path);
  while (full.size() > 1 && full.endsWith(u'/')) full.chop(1);
  const QFileInfo info(full);
  if (!info.exists() || !m_images) {
    m_lastError = kNoFileInfoText;
    return nullptr;
  }
  QString text;
  QString extension;
  if (parent == nullptr && m_rootPath.empty()) {
    // A volume shows its whole path.
    text = full;
  } else {
    text = QString::fromStdString(PathLastPart(full.toStdString()));
    if (!folder) {
      extension = text.right(kShortcutExtensionCharacters);
      text.chop(kShortcutExtensionCharacters);
    }
  }
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setIcon(0, m_images->icon(info));
  item->setData(0, kKindRole, folder ? 1 : 0);
  if (!folder) item->setData(0, kExtensionRole, extension);
  return item;
}

bool CZQDirTreeCtrl::HasChildren(const std::string& path) const {
  for (QDirIterator it = DirTreeFolderEntries(DirTreeWithSlash(QString::fromStdString(path))); it.hasNext();) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir()) return true;
    if (m_showFiles != 0 && !info.isHidden()) return true;
  }
  return false;
}

void CZQDirTreeCtrl::OnItemExpanded(QTreeWidgetItem* item) {
  if (item == nullptr || m_mode == dir_tree_mode::kHistory || item->data(0, kKindRole).toInt() != 1) return;
  // Read from disk at every opening: what was added, changed or removed shows.
  qDeleteAll(item->takeChildren());
  FillFolder(item, GetItemPath(item));
}

std::string CZQDirTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
  if (item == nullptr) return {};
  std::vector<QString> parts;
  for (const QTreeWidgetItem* at = item; at != nullptr; at = at->parent()) parts.push_back(at->text(0));
  QString path = QString::fromStdString(m_rootPath);
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) path = DirTreeWithSlash(path + *part);
  if (item->data(0, kKindRole).toInt() == 0 && item->data(0, kExtensionRole).isValid()) {
    path.chop(1);
    return (path + item->data(0, kExtensionRole).toString()).toStdString();
  }
  if (path.size() > 1) path.chop(1);
  return path.toStdString();
}

QTreeWidgetItem* CZQDirTreeCtrl::FindChildByText(QTreeWidgetItem* parent, const QString& text) const {
  const int count = parent != nullptr ? parent->childCount() : topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = parent != nullptr ? parent->child(i) : topLevelItem(i);
    if (child->text(0).toUpper() == text) return child;
  }
  return nullptr;
}

bool CZQDirTreeCtrl::IsKnownPath(const std::string& path) const {
  const QString upper = QString::fromStdString(path).toUpper();
  bool below = false;
  for (int i = 0; i < topLevelItemCount() && !below; ++i) {
    const QString top = topLevelItem(i)->text(0).toUpper();
    below = !top.isEmpty() && upper.startsWith(top);
  }
  return below && QFileInfo::exists(QString::fromStdString(path));
}

bool CZQDirTreeCtrl::SelectPath(const std::string& path) {
  if (!IsKnownPath(path)) return false;
  const QString upper = DirTreeWithSlash(QString::fromStdString(path).toUpper());
  // The top item is the one whose text is the longest start of the path at a folder boundary (a
  // volume's text is a whole path).
  QTreeWidgetItem* found = nullptr;
  qsizetype consumed = 0;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QString top = DirTreeWithSlash(topLevelItem(i)->text(0).toUpper());
    if (upper.startsWith(top) && top.size() > consumed) {
      found = topLevelItem(i);
      consumed = top.size();
    }
  }
  if (found == nullptr) return false;
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  const QStringList components = upper.mid(consumed).split(u'/', Qt::SkipEmptyParts);
  QTreeWidgetItem* current = found;
  for (const QString& component : components) {
    // The folder is read afresh before its children are looked at.
    if (current->isExpanded()) collapseItem(current);
    expandItem(current);
    QTreeWidgetItem* child = FindChildByText(current, component);
    if (child == nullptr) break;
    current = child;
  }
  setCurrentItem(current);
  setUpdatesEnabled(updates);
  return true;
}

const HistoryEntry* CZQDirTreeCtrl::EntryOf(const QTreeWidgetItem* item) const {
  if (item == nullptr || m_mode != dir_tree_mode::kHistory) return nullptr;
  return reinterpret_cast<const HistoryEntry*>(item->data(0, kEntryRole).value<quintptr>());
}

QTreeWidgetItem* CZQDirTreeCtrl::InsertHistoryItem(QTreeWidgetItem* parent, const std::string& title,
                                                   const std::string& address, const HistoryEntry* entry) {
  auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, QString::fromStdString(title.empty() ? address : title));
  if (m_images) item->setIcon(0, m_images->icon(QAbstractFileIconProvider::File));
  item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
  return item;
}

bool CZQDirTreeCtrl::ShowHistory() {
  ClearTree();
  if (!AttachSystemImages()) return false;
  m_history.clear();
  for (HistoryEntry& entry : ReadHistoryEntries()) m_history.push_back(std::make_unique<HistoryEntry>(std::move(entry)));
  // The newest update first; entries of the same time keep the store's order.
  std::stable_sort(m_history.begin(), m_history.end(),
                   [](const auto& a, const auto& b) { return a->lastUpdated > b->lastUpdated; });
  for (const auto& entry : m_history) InsertHistoryItem(nullptr, entry->title, entry->address, entry.get());
  return true;
}

}  // namespace html
