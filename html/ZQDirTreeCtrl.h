#pragma once
// The tree of the favourites and history window: a folder (or, for an empty path, the mounted
// volumes) with the desktop's icons, each folder read from disk whenever it is opened, its internet
// shortcuts (".url" in any case) listed after its sub-folders when asked; or the history of visited
// addresses, the newest update first. Errors of the steps are kept as text and never shown.
// User-interface thread only.

#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "html/ZQHistoryStore.h"

class QFileIconProvider;

namespace html {

// A list of names that sorts itself in ascending order without regard to case (equal names keep
// their order).
class CFolderNameArray {
 public:
  void Add(std::string name) { m_names.push_back(std::move(name)); }
  void Sort();
  std::size_t GetSize() const { return m_names.size(); }
  const std::string& operator[](std::size_t index) const { return m_names[index]; }
  auto begin() const { return m_names.begin(); }
  auto end() const { return m_names.end(); }

 private:
  std::vector<std::string> m_names;
};

// The modes of the tree.
namespace dir_tree_mode {
inline constexpr int kFavorites = 0;
inline constexpr int kHistory = 1;
inline constexpr int kRefilling = -1;
}  // namespace dir_tree_mode

// The texts the failing steps keep.
inline constexpr const char* kNoSystemImagesText = "Cannot retrieve the Handle of SystemImageList!";
inline constexpr const char* kNoDrivesText = "Error Getting Logical DriveStrings!";
inline constexpr const char* kNoFileInfoText = "Error Gettting SystemFileInfo!";

class CZQDirTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  // Item data roles: 1 a folder or volume, 0 a shortcut (folder mode); the shortcut file's own
  // extension; the history entry (history mode).
  static constexpr int kKindRole = Qt::UserRole;
  static constexpr int kExtensionRole = Qt::UserRole + 1;
  static constexpr int kEntryRole = Qt::UserRole + 2;

  explicit CZQDirTreeCtrl(QWidget* parent = nullptr);
  ~CZQDirTreeCtrl() override;

  // The folders (and, with `showFiles`, the shortcuts) of the root path, or the mounted volumes
  // when the path is empty; false when nothing could be listed.
  bool ShowFolder(const std::string& rootPath, bool showFiles);
  // The history of visited addresses, the newest update first; an entry without a title shows its
  // address.
  bool ShowHistory();
  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }

  // The file-system path of an item (a shortcut with its file's extension).
  std::string GetItemPath(const QTreeWidgetItem* item) const;
  // Opens the tree along the path (each folder read afresh) and selects the last item found;
  // false when the path is not below a top item or not on disk, or no item was found.
  bool SelectPath(const std::string& path);
  bool IsKnownPath(const std::string& path) const;
  // The history entry of an item (null outside history mode).
  const HistoryEntry* EntryOf(const QTreeWidgetItem* item) const;

  bool AttachSystemImages();
  bool ListDrives();
  void FillFolder(QTreeWidgetItem* parent, const std::string& path);
  QTreeWidgetItem* InsertPathItem(QTreeWidgetItem* parent, const std::string& path, bool folder);
  bool HasChildren(const std::string& path) const;
  QTreeWidgetItem* FindChildByText(QTreeWidgetItem* parent, const QString& text) const;
  QTreeWidgetItem* InsertHistoryItem(QTreeWidgetItem* parent, const std::string& title, const std::string& address,
                                     const HistoryEntry* entry);
  static std::string PathLastPart(const std::string& path);
  // An item was opened: its children are read from disk again.
  void OnItemExpanded(QTreeWidgetItem* item);

  const std::string& RootPath() const { return m_rootPath; }
  const std::string& LastError() const { return m_lastError; }
  bool ShowsFiles() const { return m_showFiles != 0; }
  // How many times a folder was read from disk (for the tests of reading afresh).
  int FolderReads() const { return m_folderReads; }

 private:
  void ClearTree();

  int m_showFiles = 0;
  std::string m_lastError;
  std::unique_ptr<QFileIconProvider> m_images;
  std::string m_rootPath;
  std::vector<std::unique_ptr<HistoryEntry>> m_history;
  int m_mode = dir_tree_mode::kFavorites;
  int m_folderReads = 0;
};

}  // namespace html
