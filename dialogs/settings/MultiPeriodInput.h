#pragma once
// CInputMultiPeriod ("请输入分析周期"): the length of the multi-period K-line (period 9) before a
// chart switches to it: a number of days, or with "多分钟线" a number of minutes. OK stores the
// kind and the count in the profile section "多日线天数", which the K-line page reads; Cancel
// stores nothing.

#include <cstdint>

#include "controls/dialogs/OrvBaseDialog.h"

namespace childframe {
class CZQChildFrame;
}

namespace dialogs {

inline constexpr int kInputMultiPeriodTemplate = 7109;
inline constexpr int kMultiPeriodCountEdit = 10036;
inline constexpr int kMultiMinutesCheck = 10353;
inline constexpr int kMultiUnitLabel = 10354;
inline constexpr std::uint32_t kCommandMultiPeriod = 29852;
inline constexpr const char* kMultiPeriodSection = "多日线天数";

class CInputMultiPeriod : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CInputMultiPeriod(QWidget* parent = nullptr);

  std::int32_t m_count = 0;
  std::int32_t m_minutes = 0;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;

 private:
  // The stored count of the current kind, the unit shown with it.
  void LoadCount();
  void ShowValues();
  // Reads the check box and the count; false (the user was told) when the count is no whole
  // number above 0.
  bool ReadControls();
};

// The work of command 29852: the dialog over the frame; false (the command is dropped) on Cancel.
bool RunMultiPeriodPrompt(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
