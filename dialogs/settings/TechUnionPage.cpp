#include "dialogs/settings/TechUnionPage.h"

#include "dialogs/settings/DragListBox.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/CommonTechPage.h"
#include "dialogs/settings/SmallInputs.h"
#include "frame/CombinationStore.h"
#include "pages/LabelSettingDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ProfileDocument.h"
#include "settings/FormulaHostTable.h"

namespace dialogs {

const platform::CRuntimeClass CTechUnionDlg::kRuntimeClass{
    "CTechUnionDlg", sizeof(CTechUnionDlg), 0, &controls::CZQPropertyPageBase::kRuntimeClass, nullptr};

namespace {

using controls::ItemKind;
namespace up = union_page;

constexpr std::uint8_t kIndicatorKind = 1;
constexpr const char* kSaveAsCaption = "指标组合另存为...";
constexpr const char* kNamePrompt = "指标组合名称：";
constexpr const char* kAddNameCaption = "请输入指标组名称...";

std::string NameOf(const void* expression) {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  return expression != nullptr && hooks.nameOf ? hooks.nameOf(expression) : std::string();
}

std::string RowText(const void* expression) {
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  return IndicatorRowText(NameOf(expression), hooks.descriptionOf ? hooks.descriptionOf(expression) : std::string());
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

platform::MessageBoxStyle Style(platform::MessageBoxButtons buttons, platform::MessageBoxIcon icon) {
  platform::MessageBoxStyle style;
  style.buttons = buttons;
  style.icon = icon;
  return style;
}

}  // namespace

bool IsDefaultCombination(const std::string& name) {
  return QString::fromStdString(name).compare(QString::fromUtf8(kDefaultCombination), Qt::CaseInsensitive) == 0;
}

void EnsureDefaultCombination() {
  std::vector<std::string> names;
  frame::ListCombinationNames(names);
  for (const std::string& name : names) {
    if (IsDefaultCombination(name)) return;
  }
  const std::string text = kDefaultCombinationText;
  frame::WriteCombinationText(kDefaultCombination, &text);
}

void RegisterIndicatorCombinationTemplate() {
  if (controls::FindDialogTemplate(kIndicatorCombinationPageTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kIndicatorCombinationPageTemplate;
  t.caption = "指标组合设置";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::Static, "指标组合名称：", {8, 8, 60, 10}},
      {up::kCombo, ItemKind::ComboBox, "", {70, 6, 120, 100}},
      {up::kSave, ItemKind::PushButton, "保存(&S)", {8, 26, 50, 14}},
      {up::kDelete, ItemKind::PushButton, "删除(&D)", {64, 26, 50, 14}},
      {up::kSaveAs, ItemKind::PushButton, "另存为(&V)...", {120, 26, 60, 14}},
      {up::kListLabel, ItemKind::Static, "请添加显示指标：", {8, 48, 120, 10}},
      {up::kList, ItemKind::ListBox, "", {8, 60, 210, 128}},
      {up::kAdd, ItemKind::PushButton, "添加(&A)", {228, 60, 64, 14}},
      {up::kRemove, ItemKind::PushButton, "删除(&R)", {228, 80, 64, 14}},
      {up::kUp, ItemKind::PushButton, "上移(&U)", {228, 100, 64, 14}},
      {up::kDown, ItemKind::PushButton, "下移(&D)", {228, 120, 64, 14}},
      {up::kRemoveAll, ItemKind::PushButton, "全部删除(&S)", {228, 140, 64, 14}, controls::item_style::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

CTechUnionDlg::CTechUnionDlg(QWidget* parent) : controls::CZQPropertyPageBase(kIndicatorCombinationPageTemplate, parent) {
  RegisterIndicatorCombinationTemplate();
}

CTechUnionDlg::~CTechUnionDlg() = default;

QComboBox* CTechUnionDlg::Combo() const { return qobject_cast<QComboBox*>(GetDlgItem(up::kCombo)); }
QListWidget* CTechUnionDlg::List() const { return qobject_cast<QListWidget*>(GetDlgItem(up::kList)); }

CTechUnionDlg::Entry* CTechUnionDlg::EntryAt(int row) const {
  QListWidget* list = List();
  const QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
  return item != nullptr ? reinterpret_cast<Entry*>(item->data(Qt::UserRole).toULongLong()) : nullptr;
}

bool CTechUnionDlg::IsFixed() const {
  QComboBox* combo = Combo();
  return combo != nullptr && IsDefaultCombination(combo->currentText().toStdString());
}

std::vector<std::string> CTechUnionDlg::ComboNames() const {
  std::vector<std::string> names;
  if (QComboBox* combo = Combo()) {
    for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
  }
  return names;
}

void CTechUnionDlg::SelectQuietly(int index) {
  QComboBox* combo = Combo();
  if (combo == nullptr) return;
  m_quiet = true;
  combo->setCurrentIndex(index);
  m_quiet = false;
}

bool CTechUnionDlg::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  UpdateButtons();
  EnsureDefaultCombination();
  if (QComboBox* combo = Combo()) {
    m_quiet = true;
    frame::FillCombinationCombo(*combo);
    m_quiet = false;
    SelectQuietly(combo->count() > 0 ? 0 : -1);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      if (!m_quiet) LoadCombination();
    });
  }
  if (QListWidget* list = List()) connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  LoadCombination();
  return true;
}

bool CTechUnionDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case up::kSave: SaveCombination(); return true;
    case up::kDelete: OnDeleteCombination(); return true;
    case up::kSaveAs: OnSaveAs(); return true;
    case up::kAdd: OnAddIndicator(); return true;
    case up::kRemove: OnRemoveIndicator(); return true;
    case up::kRemoveAll: OnRemoveAll(); return true;
    case up::kUp: MoveIndicator(-1); return true;
    case up::kDown: MoveIndicator(1); return true;
    default: return controls::CZQPropertyPageBase::OnCommand(id);
  }
}

void CTechUnionDlg::AppendEntry(void* expression) {
  QListWidget* list = List();
  if (list == nullptr || expression == nullptr) return;
  auto entry = std::make_unique<Entry>();
  entry->expression = expression;
  auto* item = new QListWidgetItem(QString::fromStdString(RowText(expression)));
  item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(entry.get())));
  m_entries.push_back(std::move(entry));
  list->addItem(item);
}

void CTechUnionDlg::OnRemoveAll() {
  QListWidget* list = List();
  if (list == nullptr) return;
  list->clear();
  m_entries.clear();
  UpdateButtons();
}

void CTechUnionDlg::LoadCombination() {
  OnRemoveAll();
  const bool fixed = IsFixed();
  for (const int id : {up::kSave, up::kDelete, up::kAdd}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(!fixed);
  }
  for (const int id : {up::kUp, up::kDown, up::kRemove}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(false);
  }
  QComboBox* combo = Combo();
  if (combo == nullptr || combo->currentIndex() < 0) return;
  std::vector<frame::CombinationEntry> entries;
  frame::LoadCombination(combo->currentText().toStdString(), entries);
  for (const frame::CombinationEntry& entry : entries) {
    if (void* expression = settings::FindFormula(entry.name, kIndicatorKind)) AppendEntry(expression);
  }
}

void CTechUnionDlg::UpdateButtons() {
  QListWidget* list = List();
  const int selected = list != nullptr ? list->currentRow() : -1;
  const int count = list != nullptr ? list->count() : 0;
  const bool fixed = IsFixed();
  auto enable = [this](int id, bool on) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(on);
  };
  enable(up::kDown, selected != -1 && selected < count - 1 && !fixed);
  enable(up::kUp, selected >= 1 && !fixed);
  enable(up::kRemove, selected != -1 && !fixed);
  enable(up::kRemoveAll, count >= 1 && !fixed);
}

bool CTechUnionDlg::AddName(const std::string& name) {
  QComboBox* combo = Combo();
  if (combo == nullptr || name.empty()) return false;
  // The name becomes a key of the profile.
  if (!platform::IsValidProfileKey(name) || name.front() == '[' || name.front() == ';') {
    platform::MessageBox(this, "名称“" + name + "”含有不能保存的字符，请换一个名称。");
    return false;
  }
  m_quiet = true;
  combo->addItem(QString::fromStdString(name));
  m_quiet = false;
  const int index = combo->findText(QString::fromStdString(name), Qt::MatchStartsWith);
  if (index < 0) return false;
  SelectQuietly(index);
  return true;
}

bool CTechUnionDlg::SaveCombination() {
  QComboBox* combo = Combo();
  if (combo == nullptr) return false;
  std::string name = combo->currentText().toStdString();
  if (name.empty()) {
    const std::vector<std::string> names = ComboNames();
    name = RunPublicInputDialog(kSaveAsCaption, kNamePrompt, "", &names, 0, this);
    if (name.empty() || !AddName(name)) return false;
  }
  std::vector<frame::CombinationEntry> entries;
  QListWidget* list = List();
  for (int row = 0; list != nullptr && row < list->count(); ++row) {
    if (const Entry* entry = EntryAt(row)) entries.emplace_back(NameOf(entry->expression), entry->attached);
  }
  if (frame::SaveCombination(name, entries) == 0) return false;
  m_changed = true;
  // The formula tree's "我的收藏夹" lists the names once each.
  frame::FillCombinationList(nullptr);
  return true;
}

void CTechUnionDlg::OnAddIndicator() {
  QComboBox* combo = Combo();
  if (combo == nullptr) return;
  std::string name = Trimmed(combo->currentText().toStdString());
  if (name.empty()) {
    // The existing names are refused: a new name never overwrites a stored combination.
    const std::vector<std::string> names = ComboNames();
    name = RunPublicInputDialog(kAddNameCaption, kNamePrompt, "", &names, 0, this);
    if (IsDefaultCombination(name)) {
      platform::MessageBox(this, "不能使用:" + name + " 作为指标组合名！",
                           Style(platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::None), "提示");
      return;
    }
    if (name.empty() || !AddName(name)) return;
    SaveCombination();
  }
  QListWidget* list = List();
  const int before = list != nullptr ? list->currentRow() : -1;
  int added = -1;
  if (const pages::IndicatorChooserHook& chooser = pages::IndicatorChooser()) {
    const std::string chosen = chooser(this);
    if (!chosen.empty()) {
      if (void* expression = settings::FindFormula(chosen, kIndicatorKind)) {
        AppendEntry(expression);
        added = list->count() - 1;
      }
    }
  }
  SaveCombination();
  if (list != nullptr) {
    list->setFocus();
    list->setCurrentRow(added >= 0 ? added : before);
  }
  UpdateButtons();
}

void CTechUnionDlg::OnRemoveIndicator() {
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  if (row < 0) return;
  Entry* entry = EntryAt(row);
  delete list->takeItem(row);
  std::erase_if(m_entries, [entry](const auto& held) { return held.get() == entry; });
  list->setCurrentRow(row > 0 ? row - 1 : (list->count() > 0 ? 0 : -1));
  UpdateButtons();
}

void CTechUnionDlg::MoveIndicator(int step) {
  QListWidget* list = List();
  const int row = list != nullptr ? list->currentRow() : -1;
  const int other = row + step;
  if (row < 0 || other < 0 || other >= list->count()) return;
  SwapListItems(*list, row, other);
  list->setCurrentRow(other);
  UpdateButtons();
}

void CTechUnionDlg::OnDeleteCombination() {
  QComboBox* combo = Combo();
  const int index = combo != nullptr ? combo->currentIndex() : -1;
  if (index < 0) return;
  const std::string name = combo->itemText(index).toStdString();
  if (name.empty()) return;
  if (IsDefaultCombination(name)) {
    platform::MessageBox(this, "“缺省”组合图不能删除!",
                         Style(platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information), "提示");
    return;
  }
  if (platform::MessageBox(this, "你确定要删除命名为：“" + name + "”的指标组合图？",
                           Style(platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question),
                           "提示：") != platform::MessageBoxAnswer::Yes) {
    return;
  }
  frame::WriteCombinationText(name, nullptr);
  m_quiet = true;
  combo->removeItem(index);
  m_quiet = false;
  SelectQuietly(index > 0 ? index - 1 : (combo->count() > 0 ? 0 : -1));
  LoadCombination();
}

void CTechUnionDlg::OnSaveAs() {
  const std::vector<std::string> names = ComboNames();
  std::string name;
  while (true) {
    name = RunPublicInputDialog(kSaveAsCaption, kNamePrompt, "", &names, 0, this);
    if (!IsDefaultCombination(name)) break;
    if (platform::MessageBox(this, "不能使用:" + name + " 作为指标组合名!\n要重新输入吗？",
                             Style(platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::None),
                             "提示") != platform::MessageBoxAnswer::Yes) {
      return;
    }
  }
  if (name.empty() || !AddName(name)) return;
  SaveCombination();
  LoadCombination();
  UpdateButtons();
}

void CTechUnionDlg::OnOK() {
  QComboBox* combo = Combo();
  if (combo != nullptr && !combo->currentText().isEmpty()) SaveCombination();
  controls::CZQPropertyPageBase::OnOK();
}

}  // namespace dialogs
