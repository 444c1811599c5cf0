#pragma once
// CTableParamSetting ("参数设置"): the five interval lengths in days of the strength report, edited
// in five fields. "缺省" puts back 3, 5, 10, 20 and 60; "确定" checks each length against its
// range (a warning names the range, and the dialog stays) and hands the lengths to the caller only
// when they changed (unchanged, the dialog ends as cancelled).

#include <array>
#include <cstdint>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace grids {

inline constexpr int kParamSettingTemplate = 10101;
// The edit fields of the five lengths, in order.
inline constexpr std::array<int, 5> kIntervalEdits = {10038, 10039, 10037, 10040, 10041};
inline constexpr int kIdDefaults = 3;
// The upper bounds the checks accept, and those the warnings name.
inline constexpr std::array<int, 5> kIntervalLimits = {20, 40, 80, 180, 360};
inline constexpr std::array<int, 5> kIntervalWarnLimits = {20, 60, 120, 180, 360};

class CTableParamSetting : public controls::COrvBaseDialog {
  Q_OBJECT

 public:
  // lengths: the caller's list (may be null); the dialog works on a copy.
  CTableParamSetting(QWidget* parent, std::vector<std::int32_t>* lengths);

  const std::vector<std::int32_t>& WorkingCopy() const { return m_copy; }
  // OK: 0 the dialog stays (a length out of range), 1 the caller's list took the lengths, 2 nothing
  // changed (cancelled).
  int ApplyOk();
  bool OnCommand(std::uint32_t id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillFields();

  std::vector<std::int32_t> m_copy;
  std::vector<std::int32_t>* m_lengths = nullptr;
};

}  // namespace grids
