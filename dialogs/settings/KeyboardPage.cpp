#include "dialogs/settings/KeyboardPage.h"

#include <QtGui/QIcon>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <filesystem>
#include <span>

#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/SmallInputs.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "platform/GlobalHotKey.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"

namespace dialogs {

const platform::CRuntimeClass CKeyboardSet::kRuntimeClass{
    "CKeyboardSet", sizeof(CKeyboardSet), 0, &controls::CZQPropertyPageBase::kRuntimeClass, nullptr};

namespace {

using controls::ItemKind;
namespace kp = keyboard_page;

constexpr const char* kNameCaption = "请输入名称...";
constexpr const char* kNamePrompt = "键盘名称：";

// Where the current scheme's name is kept when no page style is loaded (the style's own section
// keeps it otherwise): the settings profile's section "system", as the colour and font schemes.
constexpr const char* kSchemeNameSection = "system";
constexpr const char* kSchemeNameKey = "快键模板";

std::string CurrentSchemeName() {
  std::string colour;
  std::string font;
  std::string shortcut;
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->ReadTemplateNames(colour, font, shortcut);
  if (!shortcut.empty()) return shortcut;
  return platform::ReadProfileString(settings::GetProfileFilePath(), kSchemeNameSection, kSchemeNameKey, "");
}

void RememberSchemeName(const std::string& name) {
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->SaveTemplateNames({}, {}, name);
  if (!name.empty()) platform::WriteProfileString(settings::GetProfileFilePath(), kSchemeNameSection, kSchemeNameKey, name);
}

std::vector<std::string> ComboNames(const QComboBox* combo) {
  std::vector<std::string> names;
  if (combo == nullptr) return names;
  for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
  return names;
}

// The digit of a key that Shift turned into its sign on the common keyboard.
int UnshiftedDigit(int qtKey) {
  static constexpr std::pair<int, int> kSigns[] = {
      {Qt::Key_Exclam, Qt::Key_1},     {Qt::Key_At, Qt::Key_2},        {Qt::Key_NumberSign, Qt::Key_3},
      {Qt::Key_Dollar, Qt::Key_4},     {Qt::Key_Percent, Qt::Key_5},   {Qt::Key_AsciiCircum, Qt::Key_6},
      {Qt::Key_Ampersand, Qt::Key_7},  {Qt::Key_Asterisk, Qt::Key_8},  {Qt::Key_ParenLeft, Qt::Key_9},
      {Qt::Key_ParenRight, Qt::Key_0},
  };
  for (const auto& [sign, digit] : kSigns) {
    if (qtKey == sign) return digit;
  }
  return qtKey;
}

}  // namespace

void RegisterKeyboardTemplates() {
  if (controls::FindDialogTemplate(kKeyboardPageTemplate) == nullptr) {
    controls::DialogTemplate t;
    t.id = kKeyboardPageTemplate;
    t.caption = "键盘设置";
    t.size = {300, 196};
    t.style = controls::dialog_style::kChild;
    t.items = {
        {-1, ItemKind::Static, "键盘方案：", {8, 8, 44, 10}},
        {kp::kSchemeCombo, ItemKind::ComboBox, "", {54, 6, 120, 100}},
        {kp::kList, ItemKind::ListView, "", {8, 26, 210, 162}},
        {kp::kSave, ItemKind::PushButton, "保存方案(&S)", {228, 26, 64, 14}},
        {kp::kNew, ItemKind::PushButton, "新建方案(&N)", {228, 46, 64, 14}},
        {kp::kDelete, ItemKind::PushButton, "删除方案(&D)", {228, 66, 64, 14}},
        {kp::kEdit, ItemKind::PushButton, "修改(&M)...", {228, 96, 64, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kKeySetTemplate) == nullptr) {
    controls::DialogTemplate t;
    t.id = kKeySetTemplate;
    t.caption = "快键设置";
    t.size = {200, 90};
    t.items = {
        {-1, ItemKind::Static, "页面名称：", {8, 10, 50, 10}},
        {kp::kPageName, ItemKind::Static, "", {60, 10, 132, 10}},
        {-1, ItemKind::Static, "快键：", {8, 28, 50, 10}},
        {kp::kShortcutEdit, ItemKind::Edit, "", {60, 26, 132, 13}},
        {-1, ItemKind::Static, "键盘精灵：", {8, 46, 50, 10}},
        {kp::kWizardEdit, ItemKind::Edit, "", {60, 44, 132, 13}},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {82, 68, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {142, 68, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

// ---- scheme files ----

std::vector<std::string> ListKeyboardSchemes() {
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path folder(foundation::GetPathByKind(foundation::path_kind::kKeyboard));
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kind;
    if (!file.is_regular_file(kind)) continue;
    names.push_back(file.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool LoadKeyboardScheme(const std::string& name) {
  const std::string path = settings::ShortcutSchemePath(name);
  if (path.empty()) return false;
  // The table as it is, put back when the file cannot be read whole.
  platform::Archive kept;
  settings::SerializeShortcutTables(kept);
  const std::span<const std::byte> bytes = kept.Bytes();
  if (settings::LoadSaveShortcutScheme(path, 1) == 1) return true;
  settings::ResetShortcutTables();
  platform::Archive back(std::vector<std::byte>(bytes.begin(), bytes.end()));
  settings::SerializeShortcutTables(back);
  return false;
}

void LoadCurrentKeyboardScheme() {
  const std::string name = CurrentSchemeName();
  if (!name.empty()) LoadKeyboardScheme(name);
}

// ---- ShortcutList ----

int ShortcutList::AppendRow(std::string_view text, int image, settings::CShortcutEntry* entry) {
  const int row = InsertItem(GetItemCount(), std::string(text), image);
  SetItemData(row, reinterpret_cast<std::intptr_t>(entry));
  return row;
}

void ShortcutList::SetCellText(int row, int column, std::string_view text) { SetItemText(row, column, std::string(text)); }

settings::CShortcutEntry* ShortcutList::EntryAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<settings::CShortcutEntry*>(GetItemData(row));
}

// ---- CKeyboardSet ----

CKeyboardSet::CKeyboardSet(QWidget* parent) : controls::CZQPropertyPageBase(kKeyboardPageTemplate, parent) {
  RegisterKeyboardTemplates();
}

CKeyboardSet::~CKeyboardSet() = default;

QComboBox* CKeyboardSet::SchemeCombo() const { return qobject_cast<QComboBox*>(GetDlgItem(kp::kSchemeCombo)); }

void CKeyboardSet::DoDataExchange(controls::CDataExchange& exchange) {
  controls::CZQPropertyPageBase::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kp::kList, m_list);
}

bool CKeyboardSet::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  if (m_list.GetColumnCount() == 0) {
    // The list's own width: its viewport is not laid out before the page is shown.
    const int width = std::max(0, m_list.width() - 2 * m_list.frameWidth() - 20);
    m_list.InsertColumn(0, "页面名称", width * 40 / 100);
    m_list.InsertColumn(1, "快键", width * 30 / 100);
    m_list.InsertColumn(2, "键盘精灵", width * 30 / 100);
  }
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  m_nameAtOpen = CurrentSchemeName();
  {
    platform::Archive kept;
    settings::SerializeShortcutTables(kept);
    const std::span<const std::byte> bytes = kept.Bytes();
    m_tableAtOpen.assign(bytes.begin(), bytes.end());
  }
  settings::FillShortcutList(&m_list);
  m_list.SetImageList({QIcon::fromTheme(QStringLiteral("input-keyboard")).pixmap(16, 16)});
  connect(&m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditEntry(); });
  if (QComboBox* combo = SchemeCombo()) {
    m_quiet = true;
    combo->setEditable(true);
    combo->clear();
    const std::string current = CurrentSchemeName();
    for (const std::string& name : ListKeyboardSchemes()) combo->addItem(QString::fromStdString(name));
    const int found = combo->findText(QString::fromStdString(current), Qt::MatchFixedString);
    combo->setCurrentIndex(current.empty() ? -1 : found);
    if (found < 0) combo->setEditText(QString());
    m_quiet = false;
    connect(combo, &QComboBox::activated, this, [this] { OnSelectScheme(); });
  }
  return true;
}

bool CKeyboardSet::OnCommand(std::uint32_t id) {
  switch (id) {
    case kp::kSave: OnSaveScheme(); return true;
    case kp::kNew: OnNewScheme(); return true;
    case kp::kDelete: OnDeleteScheme(); return true;
    case kp::kEdit: OnEditEntry(); return true;
    default: return controls::CZQPropertyPageBase::OnCommand(id);
  }
}

void CKeyboardSet::Refill() {
  m_list.DeleteAllItems();
  settings::FillShortcutList(&m_list);
}

void CKeyboardSet::OnSelectScheme() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr || m_quiet) return;
  const std::string name = combo->currentText().toStdString();
  if (name.empty()) return;
  RememberSchemeName(name);
  LoadKeyboardScheme(name);
  Refill();
}

std::string CKeyboardSet::AskSchemeName() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr) return {};
  const std::vector<std::string> names = ComboNames(combo);
  const std::string name = RunPublicInputDialog(kNameCaption, kNamePrompt, "", &names, 0, this);
  // A scheme is a file of "Keyboard/": its name must be a plain file name.
  if (name.empty() || settings::ShortcutSchemePath(name).empty()) return {};
  m_quiet = true;
  combo->addItem(QString::fromStdString(name));
  combo->setCurrentIndex(combo->count() - 1);
  m_quiet = false;
  return name;
}

bool CKeyboardSet::SaveUnder(const std::string& name) {
  const std::string path = settings::ShortcutSchemePath(name);
  if (path.empty()) return false;
  RememberSchemeName(name);
  settings::ApplyShortcutList(&m_list);
  std::error_code ignored;
  std::filesystem::create_directories(foundation::GetPathByKind(foundation::path_kind::kKeyboard), ignored);
  const bool saved = settings::LoadSaveShortcutScheme(path, 0) == 1;
  m_saved = m_saved || saved;
  return saved;
}

bool CKeyboardSet::OnSaveScheme() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr) return false;
  std::string name = combo->currentText().toStdString();
  if (name.empty()) {
    name = AskSchemeName();
    if (name.empty()) return false;
  } else if (combo->findText(QString::fromStdString(name), Qt::MatchFixedString) < 0) {
    // A name typed into the box becomes an entry of its own.
    if (settings::ShortcutSchemePath(name).empty()) return false;
    m_quiet = true;
    combo->addItem(QString::fromStdString(name));
    combo->setCurrentIndex(combo->count() - 1);
    m_quiet = false;
  }
  return SaveUnder(name);
}

void CKeyboardSet::OnNewScheme() {
  const std::string name = AskSchemeName();
  if (!name.empty()) SaveUnder(name);
}

void CKeyboardSet::OnDeleteScheme() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr) return;
  const int index = combo->currentIndex();
  if (index < 0) return;
  const std::string name = combo->itemText(index).toStdString();
  if (name.empty()) return;
  m_quiet = true;
  combo->removeItem(index);
  m_quiet = false;
  const std::string path = settings::ShortcutSchemePath(name);
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void CKeyboardSet::OnEditEntry() {
  const int row = m_list.GetSelectionMark();
  settings::CShortcutEntry* entry = m_list.EntryAt(row);
  if (entry == nullptr) return;
  CKeySet dialog(entry, this);
  if (dialog.DoModal() != controls::kIdOk) return;
  m_list.SetItemText(row, 1, entry->hotKey.ToText());
  m_list.SetItemText(row, 2, entry->typedCode);
}

void CKeyboardSet::OnOK() {
  OnSaveScheme();
  controls::CZQPropertyPageBase::OnOK();
}

void CKeyboardSet::OnCancel() {
  if (IsCreated()) {
    if (!m_saved && !m_nameAtOpen.empty()) RememberSchemeName(m_nameAtOpen);
    const std::string name = CurrentSchemeName();
    std::error_code error;
    const std::string path = settings::ShortcutSchemePath(name);
    const bool fromFile = !path.empty() && std::filesystem::is_regular_file(path, error) && LoadKeyboardScheme(name);
    if (!fromFile) {
      settings::ResetShortcutTables();
      platform::Archive back(m_tableAtOpen);
      settings::SerializeShortcutTables(back);
    }
    Refill();
  }
  controls::CZQPropertyPageBase::OnCancel();
}

// ---- CKeySet ----

CKeySet::CKeySet(settings::CShortcutEntry* entry, QWidget* parent)
    : controls::COrvBaseDialog(kKeySetTemplate, parent), m_entry(entry) {
  RegisterKeyboardTemplates();
  if (entry != nullptr) {
    m_pageName = entry->pageName;
    m_shortcut = entry->hotKey.ToText();
    m_wizard = entry->typedCode;
  }
}

CKeySet::~CKeySet() = default;

bool CKeySet::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  SetDlgItemText(kp::kPageName, m_pageName);
  SetDlgItemText(kp::kShortcutEdit, m_shortcut);
  SetDlgItemText(kp::kWizardEdit, m_wizard);
  if (QWidget* edit = GetDlgItem(kp::kShortcutEdit)) edit->setProperty(platform::GlobalHotKey::kCapturesChordsProperty, true);
  return true;
}

void CKeySet::OnOK() {
  auto* shortcut = qobject_cast<QLineEdit*>(GetDlgItem(kp::kShortcutEdit));
  auto* wizard = qobject_cast<QLineEdit*>(GetDlgItem(kp::kWizardEdit));
  if (shortcut == nullptr || wizard == nullptr) return;
  m_shortcut = shortcut->text().toStdString();
  m_wizard = wizard->text().toStdString();
  if (m_entry != nullptr) {
    m_entry->hotKey.FromText(m_shortcut);
    m_entry->typedCode = m_wizard;
  }
  controls::COrvBaseDialog::OnOK();
}

std::string CKeySet::CaptureText(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  if (!ctrl && !shift) return {};
  std::string text;
  if (ctrl) text += "Ctrl+";
  if (shift) text += "Shift+";
  if ((modifiers & Qt::AltModifier) != 0) text += "Alt+";
  int key = shift ? UnshiftedDigit(qtKey) : qtKey;
  const std::string name = settings::FormatKeyName(static_cast<std::uint16_t>(platform::VirtualKeyOf(key)));
  if (name.empty()) return {};
  return text + name;
}

bool CKeySet::PreTranslateMessage(const controls::KeyMessage& message) {
  QWidget* edit = GetDlgItem(kp::kShortcutEdit);
  if (edit != nullptr && edit->hasFocus() && message.message >= controls::key_msg::kFirstKeyMessage &&
      message.message <= controls::key_msg::kLastKeyMessage) {
    if (message.message == controls::key_msg::kKeyDown || message.message == controls::key_msg::kSysKeyDown) {
      const std::string text = CaptureText(message.key, message.modifiers);
      if (!text.empty()) {
        SetDlgItemText(kp::kShortcutEdit, text);
        return true;
      }
    }
    return false;
  }
  return controls::COrvBaseDialog::PreTranslateMessage(message);
}

}  // namespace dialogs
