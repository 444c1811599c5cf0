#include "dialogs/settings/SystemSettingsSheet.h"

#include <QtWidgets/QWidget>
#include <algorithm>
#include <map>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "commands/SystemSettings.h"
#include "controls/skin/DrawGuards.h"
#include "dialogs/settings/ColorSettingPage.h"
#include "dialogs/settings/CommonTechPage.h"
#include "dialogs/settings/ExternalProgramPage.h"
#include "dialogs/settings/KeyboardPage.h"
#include "dialogs/settings/SettingListBox.h"
#include "dialogs/settings/SystemSetPage.h"
#include "dialogs/settings/TechUnionPage.h"
#include "frame/AppProfile.h"
#include "frame/ExternalPrograms.h"
#include "foundation/ProgramPaths.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/CPageStyle.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"

namespace dialogs {
namespace {

constexpr const char* kSheetCaption = "系统设置";

std::map<int, SystemSettingsPageMaker>& Makers() {
  static std::map<int, SystemSettingsPageMaker> makers;
  return makers;
}

}  // namespace

// ---- CSystemSetProSheet ----

CSystemSetProSheet::CSystemSetProSheet(const std::string& caption, QWidget* parent, int selectPage)
    : controls::CZQPropertySheetBase(caption, parent, selectPage) {}

CSystemSetProSheet::~CSystemSetProSheet() {
  for (const PageRecord& record : m_records) {
    if ((record.flags & kPageNotOwned) == 0) delete record.page;
  }
}

void CSystemSetProSheet::AddPage(controls::CPropertyPage* page, int key, int flags) {
  if (page == nullptr) return;
  m_records.push_back({flags, page, key});
  controls::CZQPropertySheetBase::AddPage(page);
}

controls::CPropertyPage* CSystemSetProSheet::FindPage(int key) const {
  for (const PageRecord& record : m_records) {
    if (record.key == key) return record.page;
  }
  return nullptr;
}

int CSystemSetProSheet::KeyOf(int index) const {
  if (index < 0 || index >= static_cast<int>(m_records.size())) return 0;
  return m_records[static_cast<std::size_t>(index)].key;
}

bool CSystemSetProSheet::SetActivePage(int indexOrKey) {
  if (indexOrKey >= 0 && indexOrKey < GetPageCount()) return controls::CZQPropertySheetBase::SetActivePage(indexOrKey);
  for (int index = 0; index < static_cast<int>(m_records.size()); ++index) {
    if (m_records[static_cast<std::size_t>(index)].key == indexOrKey) {
      return controls::CZQPropertySheetBase::SetActivePage(index);
    }
  }
  return false;
}

bool CSystemSetProSheet::OnInitDialog() {
  const bool result = controls::CZQPropertySheetBase::OnInitDialog();
  // No Apply button: OK and Cancel take the places of Cancel and Apply.
  QWidget* ok = GetDlgItem(controls::kIdOk);
  QWidget* cancel = GetDlgItem(controls::kIdCancel);
  QWidget* apply = GetDlgItem(controls::kIdApplyNow);
  if (ok != nullptr && cancel != nullptr && apply != nullptr) {
    const QPoint applyAt = apply->pos();
    ok->move(cancel->pos());
    cancel->move(applyAt);
    apply->hide();
    apply->setEnabled(false);
  }
  return result;
}

// ---- the pages ----

void RegisterSystemSettingsPage(int key, SystemSettingsPageMaker maker) {
  if (maker) {
    Makers()[key] = std::move(maker);
  } else {
    Makers().erase(key);
  }
}

bool HasSystemSettingsPage(int key) { return Makers().contains(key); }

int ShowSystemSettings(childframe::CZQChildFrame* frame, int pageIndex) {
  QWidget* owner = frame != nullptr ? static_cast<QWidget*>(frame) : controls::MainFrameWidget();
  const int count = static_cast<int>(commands::kSystemSettingsPages.size());
  const int key = pageIndex >= 0 && pageIndex < count ? commands::kSystemSettingsPages[static_cast<std::size_t>(pageIndex)]
                                                      : commands::kSystemSettingsPages.front();
  const SettingsSnapshot before = SettingsSnapshot::Take();
  CSystemSetProSheet sheet(kSheetCaption, owner, 0);
  for (const int pageKey : commands::kSystemSettingsPages) {
    const auto found = Makers().find(pageKey);
    if (found == Makers().end() || !found->second) continue;
    if (std::unique_ptr<controls::CPropertyPage> page = found->second(&sheet)) sheet.AddPage(page.release(), pageKey, 0);
  }
  if (sheet.GetPageCount() == 0) {
    commands::SayNotAvailable(kSheetCaption);
    return 0;
  }
  sheet.SetActivePage(key);
  const int result = sheet.DoModal();
  if (result != controls::kIdOk) {
    before.Restore();
    ApplyDisplaySettingsNow();
  }
  return result;
}

void InstallSystemSettingsSheet() {
  RegisterSystemSettingsPage(kColourPageTemplate, [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
    return std::make_unique<CDlgColorSetting>(kColourPageTemplate, parent, kColourPageKind);
  });
  RegisterSystemSettingsPage(kFontPageTemplate, [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
    return std::make_unique<CDlgColorSetting>(kFontPageTemplate, parent, kFontPageKind);
  });
  for (const int key : {kBasicParametersTemplate, kAdvancedParametersTemplate}) {
    RegisterSystemSettingsPage(key, [key](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
      return std::make_unique<CSystemSetPage>(key, parent);
    });
  }
  RegisterSystemSettingsPage(kCommonIndicatorPageTemplate, [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
    return std::make_unique<CCommonTechSetDlg>(parent);
  });
  RegisterSystemSettingsPage(kIndicatorCombinationPageTemplate,
                             [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
                               return std::make_unique<CTechUnionDlg>(parent);
                             });
  RegisterSystemSettingsPage(kKeyboardPageTemplate, [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
    return std::make_unique<CKeyboardSet>(parent);
  });
  RegisterSystemSettingsPage(kExternalProgramPageTemplate, [](QWidget* parent) -> std::unique_ptr<controls::CPropertyPage> {
    return std::make_unique<CDlgAddExpPro>(parent);
  });
  commands::InstallSystemSettings(
      [](childframe::CZQChildFrame& frame, int pageIndex) { return ShowSystemSettings(&frame, pageIndex); });
  // 外部程序 opens the sheet on its page; the commands after it start the outside programs.
  commands::InstallCommandTarget(frame::kCommandExternalPrograms, [](childframe::CZQChildFrame& page, std::uint32_t) {
    return commands::ShowSystemSettings(page, kExternalProgramPageTemplate) != 0;
  });
  for (std::uint32_t command = frame::kCommandFirstExternalProgram; command <= frame::kCommandLastExternalProgram;
       ++command) {
    commands::InstallCommandTarget(command, [](childframe::CZQChildFrame& page, std::uint32_t id) {
      return frame::StartExternalProgram(id, &page);
    });
  }
}

void RemoveSystemSettingsSheet() {
  commands::InstallSystemSettings({});
  for (std::uint32_t command = frame::kCommandExternalPrograms; command <= frame::kCommandLastExternalProgram; ++command) {
    commands::InstallCommandTarget(command, {});
  }
  for (const int key : {kColourPageTemplate, kFontPageTemplate, kBasicParametersTemplate, kAdvancedParametersTemplate,
                        kCommonIndicatorPageTemplate, kIndicatorCombinationPageTemplate, kKeyboardPageTemplate,
                        kExternalProgramPageTemplate}) {
    RegisterSystemSettingsPage(key, {});
  }
}

// ---- SettingsSnapshot ----

std::vector<SettingsSnapshot::SchemeState> SettingsSnapshot::SchemeStates() {
  std::string colour;
  std::string font;
  std::string shortcut;
  settings::GetSysConfig()->ReadTemplateNames(colour, font, shortcut);
  std::vector<SchemeState> states;
  for (const auto& [kind, current] : {std::pair{settings::TemplateKind::kColor, colour},
                                      std::pair{settings::TemplateKind::kFont, font}}) {
    SchemeState state{current, {}};
    // Without a page style the profile's record of the current scheme names it.
    if (state.current.empty()) {
      state.current = platform::ReadProfileString(settings::GetProfileFilePath(), "system",
                                                  settings::GetTemplateFileName(kind == settings::TemplateKind::kColor
                                                                                    ? kColourPageKind
                                                                                    : kFontPageKind),
                                                  "");
    }
    platform::ReadWholeFile(settings::GetTemplateFilePath(kind), state.file);
    states.push_back(std::move(state));
  }
  return states;
}

SettingsSnapshot SettingsSnapshot::Take() {
  SettingsSnapshot snapshot;
  settings::CSysConfig& config = *settings::GetSysConfig();
  for (const settings::CColorItem* item : config.GetColorList().items) {
    snapshot.m_colours.push_back({item->id, item->colour, item->penStyle, item->penWidth});
  }
  for (const settings::CFontItem* item : config.GetFontList().items) {
    FontState state{item->id, std::nullopt, std::nullopt};
    if (const settings::CItemFont* font = item->GetItemFont()) {
      state.logical = font->Logical();
      state.schemeSize = font->GetSchemeSize();
    }
    snapshot.m_fonts.push_back(std::move(state));
  }
  for (const std::unique_ptr<settings::CSysOptionItem>& option : config.GetOptionList().items) {
    snapshot.m_optionValues.push_back(option->value);
  }
  snapshot.m_flags = config.Flags();
  snapshot.m_schemes = SchemeStates();
  return snapshot;
}

void SettingsSnapshot::Restore() const {
  settings::CSysConfig& config = *settings::GetSysConfig();
  auto& colours = config.GetColorList().items;
  for (std::size_t i = 0; i < colours.size() && i < m_colours.size(); ++i) {
    if (colours[i]->id != m_colours[i].id) continue;
    colours[i]->colour = m_colours[i].colour;
    colours[i]->penStyle = m_colours[i].penStyle;
    colours[i]->penWidth = m_colours[i].penWidth;
  }
  auto& fonts = config.GetFontList().items;
  for (std::size_t i = 0; i < fonts.size() && i < m_fonts.size(); ++i) {
    settings::CFontItem& item = *fonts[i];
    const FontState& state = m_fonts[i];
    if (item.id != state.id) continue;
    const settings::CItemFont* now = item.GetItemFont();
    const bool same = now == nullptr ? !state.logical
                                     : state.logical && now->Logical() == *state.logical &&
                                           now->GetSchemeSize().has_value() == state.schemeSize.has_value();
    if (same) continue;
    std::unique_ptr<settings::CItemFont> font = state.logical ? settings::CItemFont::Create(*state.logical) : nullptr;
    if (font && state.schemeSize) font->SetSchemeSize(*state.schemeSize);
    item.SetItemFont(std::move(font));
  }
  auto& options = config.GetOptionList().items;
  for (std::size_t i = 0; i < options.size() && i < m_optionValues.size(); ++i) options[i]->value = m_optionValues[i];
  config.Flags() = m_flags;
  // A current scheme saved or chosen while the sheet was open is what the program shows from now
  // on; one left alone leaves the settings as the sheet found them.
  const std::vector<SchemeState> now = SchemeStates();
  for (std::size_t i = 0; i < now.size() && i < m_schemes.size(); ++i) {
    if (now[i] == m_schemes[i] || now[i].current.empty()) continue;
    const settings::TemplateKind kind = i == 0 ? settings::TemplateKind::kColor : settings::TemplateKind::kFont;
    std::vector<std::string> names;
    settings::GetTemplateNames(names, kind);
    const auto present = [&names](const std::string& name) {
      return std::any_of(names.begin(), names.end(), [&name](const std::string& each) {
        return platform::FoldProfileName(each) == platform::FoldProfileName(name);
      });
    };
    std::string current = now[i].current;
    // A current scheme deleted meanwhile gives way to the one the sheet found, when that is left.
    if (!present(current)) {
      if (m_schemes[i].current.empty() || !present(m_schemes[i].current)) continue;
      current = m_schemes[i].current;
      config.SaveTemplateNames(i == 0 ? current : std::string(), i == 0 ? std::string() : current, {});
    }
    settings::ApplyTemplate(config, current, i == 0 ? kColourPageKind : kFontPageKind);
  }
}

}  // namespace dialogs
