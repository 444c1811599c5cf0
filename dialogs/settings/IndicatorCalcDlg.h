#pragma once
// CDlgIndicatorCalc ("指标计算器"): the technical indicators in a list sorted by text; the one
// chosen (OK, Enter or a double click) is calculated for every instrument of the quote list on the
// active page, each drawn line of it a column of the list with the instrument's latest value. The
// page frame's task window shows the progress and stops the run.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kIndicatorCalcTemplate = 31660;

namespace indicator_calc {
inline constexpr int kList = 10004;
inline constexpr int kPrompt = 10005;
}  // namespace indicator_calc

// What the item says on a page without a quote list.
inline constexpr const char* kIndicatorCalcNoTableText = "指标计算器用于行情报价列表：请先打开一个报价列表页面。";

class CDlgIndicatorCalc : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgIndicatorCalc(QWidget* parent);

  // The technical indicators listed: their names in the list's order.
  const std::vector<std::string>& Names() const { return m_names; }
  // After OK: the chosen indicator's name (empty when none was chosen).
  const std::string& Chosen() const { return m_chosen; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList();

  std::vector<std::string> m_names;
  std::string m_chosen;
};

// The work of 功能 → 指标计算器: the dialog over the active page's quote list, then the run.
bool RunIndicatorCalculator(childframe::CZQChildFrame& frame, std::uint32_t command);
void InstallIndicatorCalculator();
void RemoveIndicatorCalculator();

}  // namespace dialogs
