#pragma once
// CFolderBrowseDlg: the folder chooser ("浏览文件夹"): a tree of the machine's folders, the chosen
// folder's path below it, OK and Cancel. OK copies the path into the caller's string (when one was
// given); a virtual entry leaves the path as it was, so OK gives the last real folder selected.

#include <QtCore/QPointer>
#include <string>

#include "controls/dialogs/Dialog.h"

class QTreeWidget;

namespace controls {

inline constexpr int kFolderBrowseTemplate = 26114;
inline constexpr int kFolderTreeId = 26115;
inline constexpr int kFolderPathId = 26116;
inline constexpr int kNewFolderId = 26117;

// Enters the chooser's template (26114) in the template table.
void RegisterFolderBrowseTemplate();

class CFolderBrowseDlg : public CDialog {
  Q_OBJECT
 public:
  explicit CFolderBrowseDlg(std::string* result, QWidget* parent = nullptr);
  ~CFolderBrowseDlg() override;

  const std::string& SelectedPath() const { return m_selectedPath; }
  QTreeWidget* Tree() const { return m_tree; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_selectedPath;
  QPointer<QTreeWidget> m_tree;
  std::string* m_result;
};

}  // namespace controls
