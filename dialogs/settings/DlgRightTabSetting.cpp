#include "dialogs/settings/DlgRightTabSetting.h"

#include <QtWidgets/QComboBox>

#include <cstdio>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "controls/ListCtrl.h"
#include "controls/OrvListCtrlBase.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/DlgInputName.h"
#include "dialogs/settings/DlgLabelAdd.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewRight.h"
#include "pages/LabelSettings.h"
#include "pages/LayoutUnits.h"
#include "platform/Profile.h"

namespace dialogs {
namespace {

namespace rt = right_tab;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr int kRightTabImageWidth = 16;
constexpr std::uint32_t kRightTabImageMask = 0x808000;
constexpr int kRightTabColumnWidth = 405;
constexpr std::int32_t kRightTabClasses[] = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};

void RegisterRightTabTemplate() {
  if (controls::FindDialogTemplate(kRightTabTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kRightTabTemplate;
  t.caption = "右侧页签设置";
  t.size = {340, 186};
  t.items = {
      {rt::kGroups, ItemKind::ComboBox, "", {7, 7, 272, 120}},
      {rt::kList, ItemKind::ListView, "", {7, 25, 272, 154}},
      {rt::kAdd, ItemKind::PushButton, "添加", {284, 25, 50, 14}},
      {rt::kDelete, ItemKind::PushButton, "删除", {284, 43, 50, 14}},
      {rt::kDeleteAll, ItemKind::PushButton, "全部删除", {284, 61, 50, 14}},
      {rt::kMoveUp, ItemKind::PushButton, "上移", {284, 85, 50, 14}},
      {rt::kMoveDown, ItemKind::PushButton, "下移", {284, 103, 50, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {284, 147, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {284, 165, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

std::string RightTabGroup::Key() const {
  char key[32];
  std::snprintf(key, sizeof key, "%i-%hx", static_cast<int>(flag), static_cast<unsigned short>(marketClass));
  return key;
}

std::vector<RightTabGroup> RightTabGroups() {
  std::vector<RightTabGroup> groups;
  for (std::int32_t flag : {1, 0}) {
    for (std::int32_t marketClass : kRightTabClasses) {
      const char* page = flag == 1 ? "分时走势-" : "其他页面-";
      groups.push_back({flag, marketClass, page + TemplateClassName(static_cast<foundation::MarketType>(marketClass))});
    }
  }
  return groups;
}

std::vector<std::string> SplitRightTabRows(const std::string& value) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t end = value.find(';', start);
    const std::string part = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) rows.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

std::string JoinRightTabRows(const std::vector<std::string>& rows) {
  std::string value;
  for (const std::string& row : rows) {
    if (!row.empty()) value += row + ";";
  }
  return value;
}

CDlgRightTabSetting::CDlgRightTabSetting(QWidget* parent, bool trend, std::int32_t marketClass)
    : controls::COrvBaseDialog(kRightTabTemplate, parent),
      m_path(pages::GetRightTabCfgPath()),
      m_groups(RightTabGroups()),
      m_trend(trend),
      m_marketClass(marketClass) {
  RegisterRightTabTemplate();
}

controls::CListCtrl* CDlgRightTabSetting::List() const {
  return qobject_cast<controls::CListCtrl*>(GetDlgItem(rt::kList));
}

bool CDlgRightTabSetting::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (controls::CListCtrl* list = List()) {
    list->setRootIsDecorated(false);
    list->SetExtendedStyle(controls::lvs_ex::kFullRowSelect);
    list->InsertColumn(0, "名称", kRightTabColumnWidth);
    list->SetImageList(controls::LoadImageList(controls::kBitmapSmallIcons, kRightTabImageWidth, kRightTabImageMask));
  }
  int chosen = m_groups.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(m_groups.size()); ++i) {
    const RightTabGroup& group = m_groups[static_cast<std::size_t>(i)];
    if (group.marketClass == m_marketClass && group.flag == (m_trend ? 1 : 0)) {
      chosen = i;
      break;
    }
  }
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(rt::kGroups))) {
    for (const RightTabGroup& group : m_groups) combo->addItem(QString::fromStdString(group.name));
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index != m_current) SelectGroup(index);
    });
  }
  SelectGroup(chosen);
  return true;
}

void CDlgRightTabSetting::SelectGroup(int index) {
  if (index < 0 || index >= static_cast<int>(m_groups.size())) return;
  m_current = index;
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(rt::kGroups))) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
  }
  LoadGroup();
}

void CDlgRightTabSetting::AppendRow(const std::string& text) {
  if (controls::CListCtrl* list = List()) list->InsertItem(list->GetItemCount(), text, rt::kRowImage);
}

void CDlgRightTabSetting::LoadGroup() {
  controls::CListCtrl* list = List();
  if (list == nullptr || m_current < 0) return;
  list->DeleteAllItems();
  const std::string value = platform::ReadProfileString(
      m_path, kRightTabSection, m_groups[static_cast<std::size_t>(m_current)].Key(), "");
  for (const std::string& row : SplitRightTabRows(value)) AppendRow(row);
}

std::vector<std::string> CDlgRightTabSetting::Rows() const {
  std::vector<std::string> rows;
  if (const controls::CListCtrl* list = List()) {
    for (int row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row, 0, 1024));
  }
  return rows;
}

void CDlgRightTabSetting::SaveGroup() {
  if (m_current < 0 || m_current >= static_cast<int>(m_groups.size())) return;
  const std::string key = m_groups[static_cast<std::size_t>(m_current)].Key();
  // The key goes and comes back with the rows, so an emptied group keeps its key with no rows.
  platform::DeleteProfileKey(m_path, kRightTabSection, key);
  platform::WriteProfileString(m_path, kRightTabSection, key, JoinRightTabRows(Rows()));
}

void CDlgRightTabSetting::OnAdd() {
  pages::TopTabButton record;
  CDlgLabelAdd add(this, record, label_add::kModeRightPanel);
  add.SetUsedRows(List());
  if (add.DoModal() != controls::kIdOk) return;
  AppendRow(std::to_string(record.functionNumber) + "-" + record.caption);
  SaveGroup();
}

void CDlgRightTabSetting::OnDelete() {
  controls::CListCtrl* list = List();
  const int row = list != nullptr ? list->GetSelectionMark() : -1;
  if (row < 0 || row >= list->GetItemCount()) return;
  list->DeleteItem(row);
  SaveGroup();
}

void CDlgRightTabSetting::OnDeleteAll() {
  controls::CListCtrl* list = List();
  if (list == nullptr) return;
  list->DeleteAllItems();
  SaveGroup();
}

void CDlgRightTabSetting::OnMove(int step) {
  controls::CListCtrl* list = List();
  const int row = list != nullptr ? list->GetSelectionMark() : -1;
  const int other = row + step;
  if (row < 0 || row >= list->GetItemCount() || other < 0 || other >= list->GetItemCount()) return;
  const std::string text = list->GetItemText(row, 0, 1024);
  const std::string otherText = list->GetItemText(other, 0, 1024);
  constexpr std::uint32_t kStates = controls::lvis::kFocused | controls::lvis::kSelected;
  const std::uint32_t state = list->GetItemState(row, kStates);
  const std::uint32_t otherState = list->GetItemState(other, kStates);
  list->SetItemText(row, 0, otherText);
  list->SetItemText(other, 0, text);
  list->SetItemState(row, otherState, kStates);
  list->SetItemState(other, state, kStates);
  list->SetSelectionMark(other);
  SaveGroup();
}

bool CDlgRightTabSetting::OnCommand(std::uint32_t id) {
  switch (id) {
    case rt::kAdd: OnAdd(); return true;
    case rt::kDelete: OnDelete(); return true;
    case rt::kDeleteAll: OnDeleteAll(); return true;
    case rt::kMoveUp: OnMove(-1); return true;
    case rt::kMoveDown: OnMove(1); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

bool RunRightTabSettings(childframe::CZQChildFrame& frame, std::uint32_t) {
  const pages::CViewCutPage* page = pages::FramePageView(frame);
  const settings::CodeRecord* record = page != nullptr ? page->GetCodeRecord() : nullptr;
  const bool trend = record != nullptr && record->kind == right_tab::kTrendPageKind;
  const std::int32_t marketClass = record != nullptr ? (record->code.marketType & 0xF000) : 0;
  CDlgRightTabSetting dialog(&frame, trend, marketClass);
  dialog.DoModal();
  // The right-hand strips of the open pages take the tabs as the file now lays them out.
  for (pages::CViewRight* right : frame.findChildren<pages::CViewRight*>()) right->RebuildTabs();
  return true;
}

}  // namespace dialogs
