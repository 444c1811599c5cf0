#pragma once
// CSystemSetPage: a page of the system settings sheet that binds its controls to the value options
// of the configuration by control id and keeps no field of its own: edits 26165 to 26185, combo
// boxes 26186 to 26206, check boxes 26207 to 26227, hot keys 26228 to 26238. The sheet shows it
// twice, on templates 294 "基本参数设置" and 10102 "高级参数设置"; any template of the same ids
// works the same way. OK stores what the controls hold (four numbers checked against their
// ranges, silently put back to their defaults), Cancel changes no option.
//
// CHotKeyCtrl is the hot-key control of those pages: a key pressed with its modifiers is the key,
// Backspace or Delete alone clears it.

#include <QtWidgets/QLineEdit>
#include <cstdint>
#include <string>

#include "controls/dialogs/PropertyBases.h"

namespace settings {
class CSysOptionItem;
}

namespace dialogs {

inline constexpr int kBasicParametersTemplate = 294;
inline constexpr int kAdvancedParametersTemplate = 10102;
// The command that has a page load its controls again from the options.
inline constexpr int kCommandReloadOptions = 1221;

// Option ids with a meaning of their own on OK.
namespace option_id {
inline constexpr int kAutoPageSeconds = 26165;
inline constexpr int kMultiDayCount = 26170;
inline constexpr int kMultiMinuteCount = 26172;
inline constexpr int kTipMaxLines = 26175;
inline constexpr int kTipDelay = 26176;
inline constexpr int kServerTestSeconds = 26178;
inline constexpr int kKLineRightMargin = 26179;
inline constexpr int kQuickHideHotKey = 26228;
}  // namespace option_id

// Hot-key modifiers as a page stores them (above the key code, shifted left by 16).
namespace hot_key {
inline constexpr int kShift = 1;
inline constexpr int kControl = 2;
inline constexpr int kAlt = 4;
}  // namespace hot_key

class CHotKeyCtrl : public QLineEdit {
  Q_OBJECT
 public:
  explicit CHotKeyCtrl(QWidget* parent = nullptr);

  // modifiers: hot_key bits; key: the key code (platform::vk numbering), 0 for none.
  void SetHotKey(int key, int modifiers);
  int Key() const { return m_key; }
  int Modifiers() const { return m_modifiers; }
  // (modifiers << 16) | key, as the option's value.
  std::int32_t Value() const { return (m_modifiers << 16) | m_key; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ShowKey();
  int m_key = 0;
  int m_modifiers = 0;
};

class CSystemSetPage : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  explicit CSystemSetPage(int templateId = kBasicParametersTemplate, QWidget* parent = nullptr);
  ~CSystemSetPage() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The option whose control takes the focus after loading (none by default).
  void SetFocusItem(settings::CSysOptionItem* item) { m_focusItem = item; }
  // Fills every control from its option.
  void LoadControls();
  // Reads every control into its option (after the range checks) and saves the options.
  void StoreControls();

  void OnOK() override;
  void OnCancel() override;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void CheckRanges();
  settings::CSysOptionItem* m_focusItem = nullptr;
};

// The value of a hot key as the option stores it, and back (the low byte the key code).
std::int32_t HotKeyValue(int key, int modifiers);
void SplitHotKeyValue(std::int32_t value, int& key, int& modifiers);
// Whether an edit's text is a number within minimum..maximum (text that is no number counts as 0).
bool IsNumberInRange(const std::string& text, int minimum, int maximum);

// Enters templates 294 and 10102.
void RegisterSystemPageTemplates();

}  // namespace dialogs
