#pragma once
// CDateRangeDlg: "阶段排序", the request of a phase sort: a start and an end date, the sort kind, the
// range of instruments and the ex-rights option. OK hands the request to the active page frame
// ("Compile Data" 70), which runs the interval report; the range list lives while the dialog does.

#include <QtWidgets/QDateEdit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "formula/bridges/CFormulaCondition.h"
#include "settings/ObjectPair.h"

namespace dialogs {

inline constexpr int kDateRangeTemplate = 398;

namespace date_range {
inline constexpr int kStartDate = 1781;
inline constexpr int kEndDate = 1782;
inline constexpr int kRangeText = 1364;
inline constexpr int kUserIndicator = 10299;
inline constexpr int kExactExRights = 10300;
inline constexpr int kChooseRange = 1654;
// The sort kinds' radio buttons, by kind 0 to 5.
inline constexpr int kKindButtons[] = {1336, 1877, 1878, 1370, 1163, 1164};
inline constexpr int kUserKind = 5;
inline constexpr std::uint32_t kFormulaChooserKind = 0x801;
// wParam values of "Compile Data" between the dialog and the frame.
inline constexpr std::uintptr_t kRangeChosen = 1;
inline constexpr std::uintptr_t kChooseRangeAsk = 2;
inline constexpr std::uintptr_t kRangeWanted = 3;
inline constexpr std::uintptr_t kRunPhaseSort = 70;
}  // namespace date_range

inline constexpr char kPhaseSortEmptyRange[] = "目前空，请选择";
inline constexpr char kPhaseSortBadDates[] = "起始时间设置错误";

// The range of the phase sort: texts with their codes (-1: the text stands for itself, else a
// market type).
std::vector<settings::ObjectPair>& PhaseSortRange();
// The text the dialog shows for a range list.
std::string PhaseSortRangeText(const std::vector<settings::ObjectPair>& range);
// The sort command of a kind: 29913 kinds 0 and 4, 29916 kind 1, 29914 kind 2, 29915 kind 3,
// 29917 kind 5.
std::int32_t PhaseSortCommand(int kind);

class CDateRangeDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDateRangeDlg(QWidget* parent);
  ~CDateRangeDlg() override;

  // The dates the pickers start with (yyyymmdd; 0: today).
  void SetDates(int start, int end);
  int SortKind() const { return m_sortKind; }
  void OnSortKind(int kind);
  // "选择范围": the frame lets the user choose and answers with "Compile Data" 1.
  void OnChooseRange();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void ShowRange();
  bool ChooseUserIndicator();

  int m_start = 0;
  int m_end = 0;
  int m_sortKind = 0;
  int m_previousKind = 0;
  // The formula chosen for 用户自定义, as the condition the phase sort ranks by.
  std::unique_ptr<formula::CFormulaCondition> m_userIndicator;
  std::string m_userIndicatorText;
  QDateEdit m_startPicker;
  QDateEdit m_endPicker;
};

}  // namespace dialogs
