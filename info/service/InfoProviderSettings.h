#pragma once
// 资讯配置 (template 10118): which information providers of "infopath.ini" the user reads (a
// sorted check list) and the one read by default (a sorted drop-down list). The ticks are kept in
// the profile section "资讯商配置", one integer key per provider (a provider without a key counts
// as ticked); the default provider is stored for the current quote site.

#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

class QListWidget;
class QComboBox;

namespace info {

inline constexpr int kProviderSettingsTemplate = 10118;
inline constexpr int kProviderCheckList = 10281;
inline constexpr int kProviderDropDown = 10282;
inline constexpr const char* kProviderSection = "资讯商配置";

class CZQDlgZiXunSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CZQDlgZiXunSetting(QWidget* parent);
  ~CZQDlgZiXunSetting() override;

  bool OnInitDialog() override;
  void OnOK() override;

  QListWidget* CheckList() const;
  QComboBox* DropDown() const;
};

// Runs the dialog modally: 1 when it closed with "确定", else 0.
int ShowInfoProviderSettings(QWidget* parent);

}  // namespace info
