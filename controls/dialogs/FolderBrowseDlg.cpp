#include "controls/dialogs/FolderBrowseDlg.h"

#include <QtWidgets/QTreeWidget>

#include "controls/ShellFolderTree.h"

namespace controls {

void RegisterFolderBrowseTemplate() {
  DialogTemplate t;
  t.id = kFolderBrowseTemplate;
  t.caption = "浏览文件夹";
  t.size = {203, 197};
  t.style = dialog_style::kSysMenu | dialog_style::kCentre;
  t.items = {
      {kFolderTreeId, ItemKind::TreeView, "Tree1", {7, 7, 187, 138},
       item_style::kHasButtons | item_style::kHasLines | item_style::kLinesAtRoot},
      {-1, ItemKind::Static, "文件夹:", {7, 155, 29, 8}},
      {kFolderPathId, ItemKind::Edit, "", {40, 153, 154, 14}, item_style::kAutoHScroll | item_style::kDisabled},
      {kNewFolderId, ItemKind::PushButton, "新建文件夹(&N)", {8, 174, 65, 14}, item_style::kHidden | item_style::kDisabled},
      {kIdOk, ItemKind::DefPushButton, "确定", {91, 174, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {144, 174, 50, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

CFolderBrowseDlg::CFolderBrowseDlg(std::string* result, QWidget* parent)
    : CDialog(kFolderBrowseTemplate, parent), m_result(result) {
  if (FindDialogTemplate(kFolderBrowseTemplate) == nullptr) RegisterFolderBrowseTemplate();
}

CFolderBrowseDlg::~CFolderBrowseDlg() = default;

bool CFolderBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree = qobject_cast<QTreeWidget*>(GetDlgItem(kFolderTreeId));
  if (!m_tree) return true;
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnShellItemExpanding(m_tree, item); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (OnShellSelChanged(item, m_selectedPath)) SetDlgItemText(kFolderPathId, m_selectedPath);
  });
  connect(m_tree, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& point) { OnShellRightClick(m_tree, point); });
  SetShellImageList(m_tree);
  FillShellTree(m_tree);
  return true;
}

void CFolderBrowseDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_result != nullptr) *m_result = GetDlgItemText(kFolderPathId);
  EndDialog(kIdOk);
}

}  // namespace controls
