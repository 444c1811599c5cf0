#include "pages/LabelSettingDialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>

#include <utility>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"
#include "foundation/ProgramPaths.h"

namespace pages {
namespace {

struct LabelDialogHooks {
  IndicatorChooserHook chooser;
  LabelAddHook labelAdd;
};

LabelDialogHooks& LabelHooks() {
  static LabelDialogHooks hooks;
  return hooks;
}

using controls::DialogItem;
using controls::ItemKind;

// The buttons both dialogs share, below the list.
std::vector<DialogItem> LabelButtons(bool withEdit) {
  std::vector<DialogItem> items = {
      {kLabelAdd, ItemKind::PushButton, "添加", {250, 24, 50, 14}},
      {kLabelDelete, ItemKind::PushButton, "删除", {250, 60, 50, 14}},
      {kLabelDeleteAll, ItemKind::PushButton, "全部删除", {250, 78, 50, 14}},
      {kLabelMoveUp, ItemKind::PushButton, "上移", {250, 100, 50, 14}},
      {kLabelMoveDown, ItemKind::PushButton, "下移", {250, 118, 50, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {250, 160, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {250, 178, 50, 14}},
  };
  if (withEdit) items.push_back({kLabelEdit, ItemKind::PushButton, "修改", {250, 42, 50, 14}});
  return items;
}

void EnsureLabelTemplates() {
  if (controls::FindDialogTemplate(kTechLabelSettingTemplate) != nullptr) return;
  controls::DialogTemplate tech;
  tech.id = kTechLabelSettingTemplate;
  tech.caption = "底部指标列表标签";
  tech.size = {308, 200};
  tech.items = {{kLabelSectionCombo, ItemKind::ComboBox, "", {7, 7, 236, 100}},
                {kLabelList, ItemKind::ListBox, "", {7, 24, 236, 168}}};
  for (DialogItem& item : LabelButtons(false)) tech.items.push_back(std::move(item));
  controls::RegisterDialogTemplate(std::move(tech));

  controls::DialogTemplate top;
  top.id = kLabelSettingTemplate;
  top.caption = "分时/日线顶部页签设置";
  top.size = {308, 200};
  top.items = {{kLabelSectionCombo, ItemKind::ComboBox, "", {7, 7, 236, 100}},
               {kLabelList, ItemKind::TreeView, "", {7, 24, 236, 168}}};
  for (DialogItem& item : LabelButtons(true)) top.items.push_back(std::move(item));
  controls::RegisterDialogTemplate(std::move(top));
}

}  // namespace

void InstallIndicatorChooser(IndicatorChooserHook hook) { LabelHooks().chooser = std::move(hook); }
const IndicatorChooserHook& IndicatorChooser() { return LabelHooks().chooser; }
void InstallLabelAddDialog(LabelAddHook hook) { LabelHooks().labelAdd = std::move(hook); }

CDlgTechLabelSetting::CDlgTechLabelSetting(std::uint16_t marketType, QWidget* parent)
    : controls::COrvBaseDialog((EnsureLabelTemplates(), kTechLabelSettingTemplate), parent),
      m_cfg(foundation::GetAdvanceFileCfgPath()),
      m_marketType(marketType) {}

bool CDlgTechLabelSetting::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_categories = LoadIndicatorCategories(m_cfg);
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kLabelSectionCombo))) {
    for (const IndicatorCategory& category : m_categories) combo->addItem(QString::fromStdString(category.caption));
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && index != m_category) SelectCategory(index);
    });
  }
  SelectCategory(MatchIndicatorCategory(m_categories, m_marketType));
  return true;
}

void CDlgTechLabelSetting::SelectCategory(int index) {
  if (index < 0 || index >= static_cast<int>(m_categories.size())) return;
  m_category = index;
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kLabelSectionCombo))) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  m_names = ReadIndicatorList(m_cfg, m_categories[static_cast<std::size_t>(index)].Key());
  ShowList(m_names.empty() ? -1 : 0);
}

int CDlgTechLabelSetting::SelectedRow() const {
  auto* list = qobject_cast<QListWidget*>(GetDlgItem(kLabelList));
  return list != nullptr ? list->currentRow() : -1;
}

void CDlgTechLabelSetting::ShowList(int selected) {
  auto* list = qobject_cast<QListWidget*>(GetDlgItem(kLabelList));
  if (list == nullptr) return;
  list->clear();
  for (const std::string& name : m_names) list->addItem(QString::fromStdString(name));
  list->setCurrentRow(selected);
}

void CDlgTechLabelSetting::Save() {
  if (m_categories.empty()) return;
  WriteIndicatorList(m_cfg, m_categories[static_cast<std::size_t>(m_category)].Key(), m_names);
}

bool CDlgTechLabelSetting::OnCommand(std::uint32_t id) {
  const int row = SelectedRow();
  switch (id) {
    case kLabelMoveUp:
    case kLabelMoveDown: {
      const int moved = MoveEntry(m_names, row, id == kLabelMoveUp ? -1 : 1);
      if (moved < 0) return true;
      Save();
      ShowList(moved);
      return true;
    }
    case kLabelAdd: {
      const IndicatorChooserHook& chooser = LabelHooks().chooser;
      const std::string name = chooser ? chooser(this) : std::string();
      if (name.empty()) return true;
      const QString wanted = QString::fromStdString(name);
      for (const std::string& have : m_names) {
        if (QString::fromStdString(have).compare(wanted, Qt::CaseInsensitive) == 0) return true;
      }
      m_names.push_back(name);
      Save();
      ShowList(static_cast<int>(m_names.size()) - 1);
      return true;
    }
    case kLabelDelete:
      if (row < 0 || row >= static_cast<int>(m_names.size())) return true;
      m_names.erase(m_names.begin() + row);
      Save();
      ShowList(std::min(row, static_cast<int>(m_names.size()) - 1));
      return true;
    case kLabelDeleteAll:
      m_names.clear();
      Save();
      ShowList(-1);
      return true;
    default:
      return controls::COrvBaseDialog::OnCommand(id);
  }
}

CDlgLabelSetting::CDlgLabelSetting(std::int32_t codeKind, QWidget* parent)
    : controls::COrvBaseDialog((EnsureLabelTemplates(), kLabelSettingTemplate), parent),
      m_cfg(foundation::GetAdvanceFileCfgPath()),
      m_section(codeKind == 105 || codeKind == 40 ? 1 : 0) {}

const char* CDlgLabelSetting::Section() const { return m_section == 1 ? kTechButtonSection : kTrendButtonSection; }

bool CDlgLabelSetting::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kLabelSectionCombo))) {
    combo->addItem(QString::fromUtf8(kTrendButtonSection));
    combo->addItem(QString::fromUtf8(kTechButtonSection));
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && index != m_section) SelectSection(index);
    });
  }
  if (auto* tree = qobject_cast<QTreeWidget*>(GetDlgItem(kLabelList))) {
    tree->setHeaderLabels({QStringLiteral("功能"), QStringLiteral("图片名称"), QStringLiteral("提示信息")});
    tree->setRootIsDecorated(false);
    tree->setColumnWidth(0, 180);
    tree->setColumnWidth(1, 80);
    tree->setColumnWidth(2, 140);
  }
  SelectSection(m_section);
  return true;
}

void CDlgLabelSetting::SelectSection(int index) {
  if (index < 0 || index > 1) return;
  m_section = index;
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kLabelSectionCombo))) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  m_buttons = ReadTopTabButtons(m_cfg, Section());
  ShowList(m_buttons.empty() ? -1 : 0);
}

int CDlgLabelSetting::SelectedRow() const {
  auto* tree = qobject_cast<QTreeWidget*>(GetDlgItem(kLabelList));
  if (tree == nullptr || tree->currentItem() == nullptr) return -1;
  return tree->indexOfTopLevelItem(tree->currentItem());
}

void CDlgLabelSetting::ShowList(int selected) {
  auto* tree = qobject_cast<QTreeWidget*>(GetDlgItem(kLabelList));
  if (tree == nullptr) return;
  tree->clear();
  for (const TopTabButton& button : m_buttons) {
    tree->addTopLevelItem(new QTreeWidgetItem(
        {QString::fromStdString(button.caption), QString::fromStdString(button.picture), QString::fromStdString(button.tip)}));
  }
  if (selected >= 0 && selected < tree->topLevelItemCount()) tree->setCurrentItem(tree->topLevelItem(selected));
}

void CDlgLabelSetting::Save() { WriteTopTabButtons(m_cfg, Section(), m_buttons); }

bool CDlgLabelSetting::OnCommand(std::uint32_t id) {
  const int row = SelectedRow();
  switch (id) {
    case kLabelMoveUp:
    case kLabelMoveDown: {
      const int moved = MoveEntry(m_buttons, row, id == kLabelMoveUp ? -1 : 1);
      if (moved < 0) return true;
      Save();
      ShowList(moved);
      return true;
    }
    case kLabelAdd:
    case kLabelEdit: {
      const LabelAddHook& add = LabelHooks().labelAdd;
      if (!add) return true;
      if (id == kLabelEdit && (row < 0 || row >= static_cast<int>(m_buttons.size()))) return true;
      TopTabButton button = id == kLabelEdit ? m_buttons[static_cast<std::size_t>(row)] : TopTabButton{};
      if (!add(this, button)) return true;
      if (button.caption.empty()) button.caption = button.picture;
      if (id == kLabelEdit) {
        m_buttons[static_cast<std::size_t>(row)] = button;
      } else {
        m_buttons.push_back(button);
      }
      Save();
      ShowList(id == kLabelEdit ? row : static_cast<int>(m_buttons.size()) - 1);
      return true;
    }
    case kLabelDelete:
      if (row < 0 || row >= static_cast<int>(m_buttons.size())) return true;
      m_buttons.erase(m_buttons.begin() + row);
      Save();
      ShowList(std::min(row, static_cast<int>(m_buttons.size()) - 1));
      return true;
    case kLabelDeleteAll:
      m_buttons.clear();
      Save();
      ShowList(-1);
      return true;
    default:
      return controls::COrvBaseDialog::OnCommand(id);
  }
}

}  // namespace pages
