#include "dialogs/settings/ColorSettingPage.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/skin/DrawGuards.h"
#include "dialogs/settings/SmallInputs.h"
#include "dialogs/settings/SystemSetPage.h"
#include "dialogs/settings/SystemSettingsSheet.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CSysConfig.h"

namespace dialogs {

const platform::CRuntimeClass CDlgColorSetting::kRuntimeClass{
    "CDlgColorSetting", sizeof(CDlgColorSetting), 0, &controls::CZQPropertyPageBase::kRuntimeClass, nullptr};

namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace item_style = controls::item_style;

void RegisterSchemePage(int id, const char* caption) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {colour_page::kList, ItemKind::Custom, "", {8, 8, 200, 180}},
      {-1, ItemKind::GroupBox, "风格方案", {214, 4, 80, 132}},
      {colour_page::kSchemeCombo, ItemKind::ComboBox, "", {220, 18, 68, 100}},
      {colour_page::kSaveButton, ItemKind::PushButton, "保存方案(&S)", {220, 40, 68, 14}},
      {colour_page::kDeleteButton, ItemKind::PushButton, "删除方案(&D)", {220, 60, 68, 14}},
      {colour_page::kSaveAsButton, ItemKind::PushButton, "另存为(&A)...", {220, 80, 68, 14}},
      {colour_page::kRestoreButton, ItemKind::PushButton, "恢复缺省(&R)", {220, 100, 68, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void RefreshWindows() { ApplyDisplaySettingsNow(); }

settings::CSysConfig& SchemeConfig() { return *settings::GetSysConfig(); }

std::string Format(const char* pattern, const std::string& a) {
  std::string text(pattern);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, a);
  return text;
}

}  // namespace

void RegisterColourPageTemplates() {
  if (controls::FindDialogTemplate(kColourPageTemplate) == nullptr) RegisterSchemePage(kColourPageTemplate, "风格设置");
  if (controls::FindDialogTemplate(kFontPageTemplate) == nullptr) RegisterSchemePage(kFontPageTemplate, "字体设置");
}

bool IsUsableSchemeName(const std::string& name) {
  return platform::IsValidProfileSection(name) && name.front() != ' ' && name.back() != ' ';
}

CDlgColorSetting::CDlgColorSetting(int templateId, QWidget* parent, int kind)
    : controls::CZQPropertyPageBase(templateId, parent), m_kind(kind) {
  RegisterColourPageTemplates();
}

CDlgColorSetting::~CDlgColorSetting() = default;

QComboBox* CDlgColorSetting::SchemeCombo() const { return qobject_cast<QComboBox*>(GetDlgItem(colour_page::kSchemeCombo)); }

void CDlgColorSetting::DoDataExchange(controls::CDataExchange& exchange) {
  controls::CZQPropertyPageBase::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, colour_page::kList, m_list);
}

void CDlgColorSetting::SelectQuietly(int index) {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr) return;
  m_quiet = true;
  combo->setCurrentIndex(index);
  m_quiet = false;
}

bool CDlgColorSetting::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  if (QWidget* restore = GetDlgItem(colour_page::kRestoreButton)) restore->hide();
  std::string colour;
  std::string font;
  std::string shortcut;
  SchemeConfig().ReadTemplateNames(colour, font, shortcut);
  m_currentName = (m_kind & kFontPageKind) != 0 && (m_kind & 1) == 0 ? font : colour;
  // Without a page style the profile's record of the current scheme names it.
  if (m_currentName.empty()) {
    m_currentName = platform::ReadProfileString(settings::GetProfileFilePath(), "system", settings::GetTemplateFileName(m_kind), "");
  }
  QComboBox* combo = SchemeCombo();
  std::vector<std::string> names;
  settings::GetTemplateNames(names, settings::TemplateKindOf(m_kind));
  if (combo != nullptr) {
    m_quiet = true;
    combo->clear();
    for (const std::string& name : names) combo->addItem(QString::fromStdString(name));
    m_quiet = false;
    if (!names.empty()) {
      if (m_currentName.empty()) {
        SelectQuietly(0);
        m_currentName = names.front();
      } else {
        // The first entry that begins with the current name, searched from the second entry on and
        // round to the first.
        const QString current = QString::fromStdString(m_currentName);
        const int count = combo->count();
        int found = -1;
        for (int step = 1; step <= count && found < 0; ++step) {
          const int index = step % count;
          if (combo->itemText(index).startsWith(current, Qt::CaseInsensitive)) found = index;
        }
        SelectQuietly(found);
      }
    } else {
      m_currentName.clear();
    }
    m_shownName = combo->currentText().toStdString();
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int) {
      if (!m_quiet) OnSchemeChanged();
    });
  }
  FillSettingList(m_currentName, false);
  return true;
}

void CDlgColorSetting::FillSettingList(const std::string& name, bool refresh) {
  if (!IsCreated() || m_list.IsDestroyed()) return;
  settings::CSysConfig& config = SchemeConfig();
  if (!name.empty()) {
    settings::ApplyTemplate(config, name, m_kind);
    if (refresh) RefreshWindows();
  }
  m_list.ResetContent();
  m_list.FreeItems();
  int row = 0;
  char text[512];
  if ((m_kind & 1) != 0) {
    for (const settings::CColorItem* item : config.GetColorList().items) {
      std::snprintf(text, sizeof text, " %s ", item->name.c_str());
      m_list.AddItem(row++, {setting_kind::kColour, 0, item->id, static_cast<std::int32_t>(item->colour), text});
    }
  }
  if ((m_kind & kFontPageKind) != 0) {
    settings::ColorRef background = 0;
    for (const settings::CColorItem* item : config.GetColorList().items) {
      if (item->name == "背景") {
        background = item->colour;
        break;
      }
    }
    for (const settings::CFontItem* item : config.GetFontList().items) {
      const settings::CItemFont* font = item->GetItemFont();
      if (font == nullptr) continue;
      const settings::LogFont& logical = font->Logical();
      std::snprintf(text, sizeof text, " %s ( %s,%i. ) ", item->name.c_str(), logical.faceName.c_str(), logical.height);
      m_list.AddItem(row++, {setting_kind::kFont, 0, item->id, static_cast<std::int32_t>(background), text});
    }
  }
  if ((m_kind & 8) != 0) {
    for (const std::unique_ptr<settings::CSysOptionItem>& option : config.GetOptionList().items) {
      if (option->kind == settings::OptionKind::kValue) continue;
      std::snprintf(text, sizeof text, " %s ", option->name.c_str());
      const bool on = option->kind == settings::OptionKind::kFlag && config.TestFlags(option->key, 0);
      m_list.AddItem(row++, {setting_kind::kOption, static_cast<std::uint8_t>(option->kind), option->id,
                             on ? static_cast<std::int32_t>(option->key) : 0, text});
    }
  }
  if (m_list.GetCount() > 0) m_list.SetCurSel(0);
}

std::vector<settings::SchemeEntry> CDlgColorSetting::ListEntries() const {
  std::vector<settings::SchemeEntry> entries;
  for (int row = 0; row < m_list.GetCount(); ++row) {
    if (const CSettingListItem* item = m_list.ItemRecord(row)) entries.push_back({item->kind, item->id});
  }
  return entries;
}

void CDlgColorSetting::SaveListAs(const std::string& name) {
  if (name.empty()) return;
  const std::vector<settings::SchemeEntry> entries = ListEntries();
  if (!settings::SaveTemplate(SchemeConfig(), name, entries, m_kind)) {
    platform::MessageBox(this, Format("方案“%s”没有保存：设置目录中的方案文件不能写入。", name),
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
  }
}

void CDlgColorSetting::RecordCurrent(const std::string& name) {
  if (name.empty()) return;
  if ((m_kind & 1) != 0) {
    SchemeConfig().SaveTemplateNames(name, {}, {});
  } else {
    SchemeConfig().SaveTemplateNames({}, name, {});
  }
}

void CDlgColorSetting::OnSchemeChanged() {
  QComboBox* combo = SchemeCombo();
  if (!IsCreated() || m_list.IsDestroyed() || combo == nullptr || combo->currentIndex() < 0) return;
  const std::string previous = m_shownName;
  const std::string next = combo->currentText().toStdString();
  // The edits made to the scheme shown so far stay in it.
  if (previous != next) SaveListAs(previous);
  m_shownName = next;
  if (next.empty()) return;
  for (int id : {colour_page::kRestoreButton, colour_page::kSaveButton, colour_page::kDeleteButton}) {
    if (QWidget* button = GetDlgItem(id)) button->setEnabled(true);
  }
  settings::ApplyTemplate(SchemeConfig(), next, m_kind);
  RefreshWindows();
  m_currentName = next;
  RecordCurrent(next);
  FillSettingList({}, true);
}

void CDlgColorSetting::OnSaveScheme() {
  QComboBox* combo = SchemeCombo();
  const std::string name = combo != nullptr ? combo->currentText().toStdString() : std::string();
  if (name.empty() || m_shownName.empty()) {
    OnSaveSchemeAs();
    return;
  }
  SaveListAs(name);
}

void CDlgColorSetting::OnSaveSchemeAs() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr) return;
  const std::string prompt = (m_kind & 1) != 0 ? "色彩方案名称：" : "字体方案名称：";
  for (;;) {
    const std::string name = RunPublicInputDialog("方案另存为", prompt, {}, nullptr, 0, this);
    if (name.empty()) return;
    if (!IsUsableSchemeName(name)) {
      // The name becomes a section of the scheme file: a "]" or a line break would break the file.
      platform::MessageBox(this, "方案名称不能含有“]”或换行，首尾也不能是空格，请重新输入。",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
      continue;
    }
    // Scheme names are section names, which the file does not tell apart by letter case: a name
    // that differs from a scheme's only so would be written over that scheme.
    bool exists = false;
    for (int i = 0; i < combo->count() && !exists; ++i) {
      exists = platform::FoldProfileName(combo->itemText(i).toStdString()) == platform::FoldProfileName(name);
    }
    if (exists) {
      const platform::MessageBoxAnswer again =
          platform::MessageBox(this, Format("命名为：\"%s\"的摸板已经存在，重新输入新的名字吗？", name),
                               {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Information}, "提示");
      if (again == platform::MessageBoxAnswer::Yes) continue;
      return;
    }
    combo->addItem(QString::fromStdString(name));
    SelectQuietly(combo->count() - 1);
    m_shownName = name;
    SaveListAs(name);
    return;
  }
}

void CDlgColorSetting::OnDeleteScheme() {
  QComboBox* combo = SchemeCombo();
  if (combo == nullptr || combo->currentIndex() < 0) return;
  const int index = combo->currentIndex();
  const std::string name = combo->itemText(index).toStdString();
  if (name.empty()) return;
  const platform::MessageBoxAnswer answer =
      platform::MessageBox(this, "您确定删除命名为：\"" + name + "\"的摸板吗？",
                           {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question});
  if (answer != platform::MessageBoxAnswer::Yes) return;
  if (!settings::DeleteTemplate(name, m_kind)) {
    platform::MessageBox(this, Format("方案“%s”没有删除：设置目录中的方案文件不能写入。", name),
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    return;
  }
  m_quiet = true;
  combo->removeItem(index);
  m_quiet = false;
  SelectQuietly(combo->count() > 0 ? 0 : -1);
  // The list still holds the deleted scheme's settings: they are no longer any scheme's, so the
  // next change of scheme or OK does not write them over the entry now shown.
  m_shownName.clear();
}

void CDlgColorSetting::OnRestoreDefaults() {
  settings::CSysConfig& config = SchemeConfig();
  if ((m_kind & 1) != 0) {
    settings::RestoreDefaultColours(config);
    settings::RestoreDefaultOptions(config);
  }
  if ((m_kind & kFontPageKind) != 0) settings::RestoreDefaultFontsOfFontItems(config);
  FillSettingList({}, true);
  if (auto* sheet = dynamic_cast<CSystemSetProSheet*>(Sheet())) {
    for (int key : {kBasicParametersTemplate, kAdvancedParametersTemplate}) {
      controls::CPropertyPage* page = sheet->FindPage(key);
      if (page != nullptr && page->IsCreated()) {
        platform::PostMessage(page->Handle(), platform::kMsgCommand, kCommandReloadOptions, 0);
      }
    }
  }
  config.Flags() = settings::DefaultFlags();
  RefreshWindows();
}

void CDlgColorSetting::OnOK() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // With no scheme at all the settings become the first one, so that they are there at the next
  // start; otherwise they go into the scheme shown.
  QComboBox* combo = SchemeCombo();
  const bool noScheme = combo != nullptr && combo->count() == 0;
  SaveListAs(noScheme ? std::string(kFirstSchemeName) : m_shownName);
  platform::SendMessage(m_list.Handle(), kMsgSettingFreeItems, 0, 0);
  if (QWidget* main = controls::MainFrameWidget()) main->update();
  RefreshWindows();
  QGuiApplication::restoreOverrideCursor();
  controls::CZQPropertyPageBase::OnOK();
}

void CDlgColorSetting::OnCancel() {
  if (IsCreated() && !m_list.IsDestroyed()) {
    // Without a current scheme there is nothing to go back to here: the sheet puts back the
    // settings it found when it opened.
    if (!m_currentName.empty() && SchemeCombo() != nullptr) {
      if (settings::ApplyTemplate(SchemeConfig(), m_currentName, m_kind) != -1) RefreshWindows();
    }
    RecordCurrent(m_currentName);
  }
  controls::CZQPropertyPageBase::OnCancel();
}

bool CDlgColorSetting::OnCommand(std::uint32_t id) {
  switch (id) {
    case colour_page::kDeleteButton: OnDeleteScheme(); return true;
    case colour_page::kRestoreButton: OnRestoreDefaults(); return true;
    case colour_page::kSaveButton: OnSaveScheme(); return true;
    case colour_page::kSaveAsButton: OnSaveSchemeAs(); return true;
    default: return controls::CZQPropertyPageBase::OnCommand(id);
  }
}

platform::LResult CDlgColorSetting::OnMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  switch (message) {
    case kMsgSettingColour:
    case kMsgSettingColourToo:
      m_list.SetSelectedColor(static_cast<settings::ColorRef>(wParam));
      return 1;
    case kMsgSettingSelected: return 1;
    case 0x7EA:
    case kMsgSettingFreeItems: return 0;
    default: return controls::CZQPropertyPageBase::OnMessage(message, wParam, lParam);
  }
}

}  // namespace dialogs
