#pragma once
// The keyboard page of the system settings sheet (CKeyboardSet) and its capture dialog (CKeySet).
// The page lists the shortcut table (页面名称, 快键, 键盘精灵), edits an entry through the capture
// dialog (修改 or a double click), and keeps named keyboard schemes: one file per scheme in
// "Keyboard/", its name a plain file name. Choosing a scheme loads its file; 保存 (and OK) writes
// the table into the scheme shown, asking for a name when there is none; 新建 always asks; 删除
// removes the chosen scheme's file. LoadCurrentKeyboardScheme loads the remembered scheme at
// start-up. A scheme file that cannot be read leaves the table as it was. Cancel leaves the keys
// that act as the files say.

#include <QtWidgets/QLineEdit>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "controls/dialogs/PropertyBases.h"
#include "settings/ShortcutTables.h"

class QComboBox;

namespace dialogs {

inline constexpr int kKeyboardPageTemplate = 30851;
inline constexpr int kKeySetTemplate = 30852;

namespace keyboard_page {
inline constexpr int kSchemeCombo = 10219;
inline constexpr int kList = 10158;
inline constexpr int kSave = 10060;
inline constexpr int kNew = 10213;
inline constexpr int kDelete = 10057;
inline constexpr int kEdit = 10070;
// CKeySet
inline constexpr int kPageName = 10186;
inline constexpr int kShortcutEdit = 10036;
inline constexpr int kWizardEdit = 10037;
}  // namespace keyboard_page

// The shortcut list of the page: a report list whose rows carry their entries.
class ShortcutList : public controls::CListCtrl, public settings::ShortcutListControl {
  Q_OBJECT
 public:
  explicit ShortcutList(QWidget* parent = nullptr) : controls::CListCtrl(parent) {}
  int RowCount() const override { return GetItemCount(); }
  int AppendRow(std::string_view text, int image, settings::CShortcutEntry* entry) override;
  void SetCellText(int row, int column, std::string_view text) override;
  settings::CShortcutEntry* EntryAt(int row) const override;
};

class CKeyboardSet : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  explicit CKeyboardSet(QWidget* parent = nullptr);
  ~CKeyboardSet() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void OnSelectScheme();
  // False when nothing was saved (no name, a name that cannot be a file).
  bool OnSaveScheme();
  void OnNewScheme();
  void OnDeleteScheme();
  void OnEditEntry();

  ShortcutList& List() { return m_list; }
  QComboBox* SchemeCombo() const;
  void OnOK() override;
  // Puts the shortcut table back to what the files hold: the remembered scheme as the page found
  // it (unless a scheme was saved here since), loaded from its file, or without a file the table
  // as the page found it. Scheme files saved or deleted by the buttons stay as they are.
  void OnCancel() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void Refill();
  // Asks for a new scheme name and adds it to the combo box selected; empty when none was added.
  std::string AskSchemeName();
  // Steps 2-4 of saving under a name.
  bool SaveUnder(const std::string& name);

  ShortcutList m_list;
  bool m_quiet = false;
  // The remembered scheme and the table as the page found them; whether a scheme was saved since.
  std::string m_nameAtOpen;
  std::vector<std::byte> m_tableAtOpen;
  bool m_saved = false;
};

// The capture dialog of one entry: the page name, the shortcut edit (filled by the keys pressed
// with Ctrl or Shift) and the keyboard-wizard edit.
class CKeySet : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CKeySet(settings::CShortcutEntry* entry, QWidget* parent = nullptr);
  ~CKeySet() override;

  std::string m_pageName;
  std::string m_shortcut;
  std::string m_wizard;

  // The text a key pressed in the shortcut edit makes: modifiers and the key's name, only while
  // Ctrl or Shift is down; empty when the key changes nothing.
  static std::string CaptureText(int qtKey, Qt::KeyboardModifiers modifiers);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;

 private:
  settings::CShortcutEntry* m_entry;
};

// Loads the remembered scheme at start-up (nothing without one).
void LoadCurrentKeyboardScheme();
// Loads a scheme file into the shortcut table, emptied first; a file that cannot be read or is
// damaged leaves the table as it was. False then.
bool LoadKeyboardScheme(const std::string& name);
// The scheme names: the files of "Keyboard/" in the order found.
std::vector<std::string> ListKeyboardSchemes();

void RegisterKeyboardTemplates();

}  // namespace dialogs
