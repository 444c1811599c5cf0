#include "pages/CWorkMan.h"

#include <QtGui/QCursor>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include <utility>

#include "childframe/PageHooks.h"
#include "controls/OrvMenu.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "pages/CPageConfigStore.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/PageStoreCommands.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"

namespace pages {
namespace {

using controls::DialogItem;
using controls::ItemKind;
namespace is = controls::item_style;

constexpr std::uint32_t kImageMask = 0x00C0C0C0;  // RGB 192, 192, 192
constexpr int kSpaceImage = 0;
constexpr int kPageImage = 1;
constexpr const char* kDeleteSpaceQuestion = "确定删除工作区 [%s] 吗？";
constexpr const char* kRemovePageQuestion = "确定从工作区里删除页面 [%s] 吗？";
constexpr const char* kBadSpaceNameText = "工作区名称不能为空，也不能包含“]”或换行符。";

bool AskYesNo(QWidget* parent, const std::string& text) {
  const platform::MessageBoxStyle question{platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2};
  return platform::MessageBox(parent, text, question) == platform::MessageBoxAnswer::Yes;
}

// The label editor's end: the text goes to the list's owner instead of into the row.
class LabelDelegate : public QStyledItemDelegate {
 public:
  explicit LabelDelegate(CWorkList& list) : QStyledItemDelegate(&list), m_list(list) {}
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit != nullptr) m_list.EndLabelEdit(index.row(), edit->text().toStdString());
  }

 private:
  CWorkList& m_list;
};

}  // namespace

bool IsValidWorkSpaceName(const std::string& name) {
  return !name.empty() && name.find_first_of("]\r\n") == std::string::npos && name.find_first_not_of(' ') != std::string::npos;
}

CWorkList::CWorkList(QWidget* parent) : controls::CListCtrl(parent) {
  setItemDelegate(new LabelDelegate(*this));
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHeaderHidden(true);
  setRootIsDecorated(false);
}

bool CWorkList::EditLabel(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return false;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  setFocus();
  editItem(item, 0);
  return true;
}

void CWorkList::SelectRow(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  SetItemState(row, controls::lvis::kSelected | controls::lvis::kFocused, controls::lvis::kSelected | controls::lvis::kFocused);
  scrollToItem(item);
}

int CWorkList::SelectedRow() const {
  const int row = GetSelectionMark();
  return row >= 0 && (GetItemState(row, controls::lvis::kSelected) & controls::lvis::kSelected) != 0 ? row : -1;
}

void CWorkList::EndLabelEdit(int row, const std::string& text) {
  if (m_labelEdited && row >= 0 && row < GetItemCount()) m_labelEdited(row, text);
}

void CWorkList::OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState) {
  constexpr std::uint32_t kBoth = controls::lvis::kSelected | controls::lvis::kFocused;
  if ((newState & kBoth) == kBoth && (oldState & controls::lvis::kSelected) == 0 && m_selectionGained) {
    m_selectionGained(row);
  }
}

void EnsureWorkManTemplate() {
  if (controls::FindDialogTemplate(kWorkManTemplate) != nullptr) return;
  controls::DialogTemplate work;
  work.id = kWorkManTemplate;
  work.caption = "设置/打开工作区...";
  work.size = {335, 201};
  work.items = {
      {-1, ItemKind::Static, "所有工作区：", {8, 5, 120, 8}},
      {kWorkSpaceList, ItemKind::ListView, "", {8, 15, 128, 150}},
      {kWorkAddSpace, ItemKind::PushButton, "添加工作区", {8, 168, 52, 14}},
      {kWorkDeleteSpace, ItemKind::PushButton, "删除", {63, 168, 35, 14}},
      {kWorkRenameSpace, ItemKind::PushButton, "改名", {101, 168, 35, 14}},
      {-1, ItemKind::Static, "所在工作区的所有页面：", {146, 5, 132, 8}},
      {kWorkPageList, ItemKind::ListView, "", {146, 15, 132, 150}},
      {kWorkAddPage, ItemKind::PushButton, "添加分析页面", {146, 168, 62, 14}},
      {kWorkRemovePage, ItemKind::PushButton, "删除", {211, 168, 32, 14}},
      {kWorkRenamePage, ItemKind::PushButton, "改名", {246, 168, 32, 14}, is::kHidden},
      {kWorkMoveUp, ItemKind::PushButton, "上移", {284, 15, 44, 14}},
      {kWorkMoveDown, ItemKind::PushButton, "下移", {284, 33, 44, 14}},
      {kWorkShowAtStart, ItemKind::CheckBox, "启动时显示", {8, 187, 80, 10}, is::kHidden},
      {controls::kIdOk, ItemKind::PushButton, "打开", {230, 184, 46, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {282, 184, 46, 14}},
  };
  controls::RegisterDialogTemplate(std::move(work));
}

CWorkMan::CWorkMan(QWidget* parent)
    : controls::COrvBaseDialog((EnsureWorkManTemplate(), kWorkManTemplate), parent), m_path(GetWindowTabIniPath()) {
  m_spaces.SetLabelEdited([this](int row, const std::string& text) { OnSpaceLabelEdited(row, text); });
  m_pages.SetLabelEdited([this](int row, const std::string& text) { OnPageLabelEdited(row, text); });
  m_spaces.SetSelectionGained([this](int row) { ListPages(m_spaces.GetItemText(row, 0, 4096)); });
}

void CWorkMan::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kWorkSpaceList, m_spaces);
  controls::DDX_ControlEx(exchange, kWorkPageList, m_pages);
}

bool CWorkMan::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  UpdateData(false);
  const std::vector<QPixmap> images = controls::LoadImageList(kWorkImages, 16, kImageMask);
  for (CWorkList* list : {&m_spaces, &m_pages}) {
    list->SetImageList(images);
    list->SetExtendedStyle(list->GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
    if (list->GetColumnCount() == 0) list->InsertColumn(0, "标题列表", list->viewport()->width());
  }
  const std::string current = platform::ReadProfileString(frame::AppProfilePath(), kGroupSection, kGroupKey, "");
  int selected = -1;
  for (const std::string& name : WorkSpaceNames()) {
    const int row = m_spaces.InsertItem(m_spaces.GetItemCount(), name, kSpaceImage);
    if (selected < 0 && !current.empty() && SamePageName(name, current)) selected = row;
  }
  if (selected >= 0) {
    m_spaces.SelectRow(selected);
  } else if (m_spaces.GetItemCount() > 0 && current.empty()) {
    ListPages(m_spaces.GetItemText(0, 0, 4096));
  }
  if (selected < 0 && !current.empty()) ListPages(current);
  return true;
}

std::string CWorkMan::SelectedWorkSpace() const {
  const int row = m_spaces.SelectedRow();
  return row >= 0 ? m_spaces.GetItemText(row, 0, 4096) : std::string();
}

void CWorkMan::ListPages(const std::string& space) {
  m_pages.DeleteAllItems();
  if (space.empty()) return;
  CPageConfigStore& store = GetPageConfigStore();
  bool found = false;
  for (const auto& [key, value] : platform::ReadProfileSection(m_path, space)) {
    if (key.empty() || value.empty()) continue;
    if (!found) {
      // Entries before the first page (the work space's own entry among them) name no page.
      settings::CPageInfo record;
      if (store.LoadPageRecord(value, &record) == 0) continue;
      found = true;
    }
    m_pages.InsertItem(m_pages.GetItemCount(), key, kPageImage);
  }
  if (m_pages.GetItemCount() > 0) m_pages.SelectRow(0);
}

bool CWorkMan::OnCommand(std::uint32_t id) {
  switch (id) {
    case kWorkAddSpace: AddWorkSpace(); return true;
    case kWorkDeleteSpace: DeleteWorkSpace(); return true;
    case kWorkRenameSpace:
      if (m_spaces.SelectedRow() >= 0) m_spaces.EditLabel(m_spaces.SelectedRow());
      return true;
    case kWorkAddPage: AddPage(); return true;
    case kWorkRemovePage: RemovePage(); return true;
    case kWorkRenamePage:
      if (m_pages.SelectedRow() >= 0 && !SelectedWorkSpace().empty()) m_pages.EditLabel(m_pages.SelectedRow());
      return true;
    case kWorkMoveUp: MovePage(-1); return true;
    case kWorkMoveDown: MovePage(1); return true;
    case controls::kIdOk: OpenSelected(); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CWorkMan::AddWorkSpace() {
  childframe::PublicInputRequest request;
  request.caption = "请输入名称...";
  request.prompt = "工作区名称：";
  request.existing = WorkSpaceNames();
  if (!childframe::RunPublicInputDialog(this, request) || request.text.empty()) return;
  if (!IsValidWorkSpaceName(request.text)) {
    platform::MessageBox(this, kBadSpaceNameText);
    return;
  }
  // The section exists by an entry of its own name, which names no page.
  if (!platform::WriteProfileString(m_path, request.text, request.text, request.text)) return;
  const int row = m_spaces.InsertItem(m_spaces.GetItemCount(), request.text, kSpaceImage);
  m_spaces.SelectRow(row);
}

void CWorkMan::DeleteWorkSpace() {
  const int row = m_spaces.SelectedRow();
  if (row < 0) return;
  const std::string name = m_spaces.GetItemText(row, 0, 4096);
  if (!AskYesNo(this, FormatPageText(kDeleteSpaceQuestion, name))) return;
  platform::DeleteProfileSection(m_path, name);
  m_spaces.DeleteItem(row);
  m_pages.DeleteAllItems();
}

void CWorkMan::OnSpaceLabelEdited(int row, const std::string& text) {
  const std::string old = m_spaces.GetItemText(row, 0, 4096);
  if (SamePageName(old, text)) return;
  if (!IsValidWorkSpaceName(text)) {
    platform::MessageBox(this, kBadSpaceNameText);
    return;
  }
  m_spaces.SetItemText(row, 0, text);
  const auto entries = platform::ReadProfileSection(m_path, old);
  platform::DeleteProfileSection(m_path, old);
  // A name that another work space has merges the pages into it.
  for (const auto& entry : entries) platform::WriteProfileString(m_path, text, entry.first, entry.first);
  // The current work space keeps being the current one under its new name.
  const std::string profile = frame::AppProfilePath();
  if (SamePageName(platform::ReadProfileString(profile, kGroupSection, kGroupKey, ""), old)) {
    platform::WriteProfileString(profile, kGroupSection, kGroupKey, text);
  }
}

void CWorkMan::AddPage() {
  const std::string space = SelectedWorkSpace();
  if (space.empty()) return;
  CPageConfigStore& store = GetPageConfigStore();
  const std::vector<std::string> names = store.PageNames();
  if (names.empty()) return;
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  std::vector<std::string> listed;
  for (const std::string& name : names) {
    settings::CPageInfo record;
    if (store.LoadPageRecord(name, &record) == 0 || record.m_showInMainMenu == 0) continue;
    const int number = static_cast<int>(listed.size()) + 1;
    // Every so many pages the menu goes on in a new column.
    const std::uint32_t flags = number > 1 && (number - 1) % kWorkPagesPerColumn == 0 ? controls::mf::kMenuBarBreak : 0;
    menu.AppendMenu(flags, number, std::to_string(number) + "、" + name + "\t" + record.m_hotKey);
    listed.push_back(name);
  }
  if (listed.empty()) return;
  const QPoint at = QCursor::pos();
  const int chosen = menu.TrackPopupMenu(controls::tpm::kReturnCmd, at.x(), at.y(), this);
  if (chosen <= 0 || chosen > static_cast<int>(listed.size())) return;
  const std::string& page = listed[static_cast<std::size_t>(chosen - 1)];
  platform::WriteProfileString(m_path, space, page, page);
  const int row = m_pages.InsertItem(m_pages.GetItemCount(), page, kPageImage);
  m_pages.SelectRow(row);
}

void CWorkMan::RemovePage() {
  const std::string space = SelectedWorkSpace();
  const int row = m_pages.SelectedRow();
  if (space.empty() || row < 0) return;
  const std::string page = m_pages.GetItemText(row, 0, 4096);
  if (!AskYesNo(this, FormatPageText(kRemovePageQuestion, page))) return;
  m_pages.DeleteItem(row);
  platform::DeleteProfileKey(m_path, space, page);
  if (m_pages.GetItemCount() > 0) m_pages.SelectRow(std::min(row, m_pages.GetItemCount() - 1));
}

void CWorkMan::OnPageLabelEdited(int row, const std::string& text) {
  const std::string old = m_pages.GetItemText(row, 0, 4096);
  if (SelectedWorkSpace().empty() || SamePageName(old, text)) return;
  if (GetPageConfigStore().RenamePage(old, text, this) == 0) return;
  m_pages.SetItemText(row, 0, text);
  // Every work space that lists the page follows it, each entry in its place.
  RenamePageInWorkSpaces(old, text);
  if (CTabManagerWnd* bar = GetTabManagerWnd()) bar->RenamePageTab(old, text);
}

void CWorkMan::MovePage(int step) {
  const int row = m_pages.SelectedRow();
  const int target = row + step;
  if (row < 0 || target < 0 || target >= m_pages.GetItemCount()) return;
  const std::string moved = m_pages.GetItemText(row, 0, 4096);
  m_pages.SetItemText(row, 0, m_pages.GetItemText(target, 0, 4096));
  m_pages.SetItemText(target, 0, moved);
  m_pages.SelectRow(target);
  WritePageOrder();
}

void CWorkMan::WritePageOrder() {
  const std::string space = SelectedWorkSpace();
  if (space.empty()) return;
  platform::DeleteProfileSection(m_path, space);
  for (int row = 0; row < m_pages.GetItemCount(); ++row) {
    const std::string page = m_pages.GetItemText(row, 0, 4096);
    platform::WriteProfileString(m_path, space, page, page);
  }
}

void CWorkMan::OpenSelected() {
  const std::string space = SelectedWorkSpace();
  if (!space.empty()) m_opened = OpenWorkSpace(space);
  EndDialog(controls::kIdOk);
}

}  // namespace pages
