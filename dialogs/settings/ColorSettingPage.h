#pragma once
// CDlgColorSetting: the colour page "风格设置" (kind 9: colours and display options) and the font
// page "字体设置" (kind 2: fonts) of the system settings sheet. The page lists the items of its
// kind in a settings list, where a click changes an item at once, and keeps the items as named
// schemes: a scheme chosen in the combo box is applied (the edits go into the scheme shown before),
// saved, saved under a new name or deleted. OK saves the shown scheme; Cancel applies the current
// scheme again (the sheet then puts back everything as it was when it opened).

#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "dialogs/settings/SettingListBox.h"
#include "settings/SchemeFiles.h"

class QComboBox;

namespace dialogs {

inline constexpr int kColourPageTemplate = 130;
inline constexpr int kFontPageTemplate = 30853;
inline constexpr int kColourPageKind = 9;
inline constexpr int kFontPageKind = 2;
// The scheme that OK makes when there is none yet.
inline constexpr const char* kFirstSchemeName = "我的方案";

// Controls of the two pages.
namespace colour_page {
inline constexpr int kList = 1005;
inline constexpr int kSchemeCombo = 1219;
inline constexpr int kSaveButton = 1294;
inline constexpr int kDeleteButton = 1218;
inline constexpr int kSaveAsButton = 10071;
inline constexpr int kRestoreButton = 1221;
}  // namespace colour_page

class CDlgColorSetting : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  CDlgColorSetting(int templateId, QWidget* parent, int kind);
  ~CDlgColorSetting() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  int Kind() const { return m_kind; }
  // The scheme found current when the page opened, or the one last chosen.
  const std::string& CurrentName() const { return m_currentName; }
  CSettingListBox& List() { return m_list; }
  QComboBox* SchemeCombo() const;

  // With a name, applies that scheme first (and, with `refresh`, redraws the windows); then
  // refills the list from the configuration.
  void FillSettingList(const std::string& name, bool refresh);
  // The rows of the list as the scheme files see them.
  std::vector<settings::SchemeEntry> ListEntries() const;

  void OnSchemeChanged();
  void OnSaveScheme();
  void OnSaveSchemeAs();
  void OnDeleteScheme();
  void OnRestoreDefaults();

  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void SaveListAs(const std::string& name);
  void RecordCurrent(const std::string& name);
  void SelectQuietly(int index);

  CSettingListBox m_list;
  int m_kind;
  std::string m_currentName;
  // The scheme the combo box shows and the list holds; empty after it was deleted.
  std::string m_shownName;
  bool m_quiet = false;
};

// Enters templates 130 and 30853.
void RegisterColourPageTemplates();
// Whether a typed scheme name can be kept as a section of a scheme file.
bool IsUsableSchemeName(const std::string& name);

}  // namespace dialogs
