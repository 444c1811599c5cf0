#pragma once
// CMoveCostDlg ("成本分布设置"): the age groups of the cost distribution, "火焰山" (N days before)
// and "活跃度" (within N days), at most ten per tab, and the way one day's volume spreads. It edits
// the program's cost-distribution record in place: every change reloads the active chart at once,
// and every added or deleted group writes the record whole to the profile. Each day list keeps its
// valid entries first, ascending, with -1 after them.

#include <cstdint>
#include <string>

#include "charts/figures/CostDistribution.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/SettingListBox.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

inline constexpr int kMoveCostTemplate = 425;

namespace move_cost {
inline constexpr int kList = 1005;
inline constexpr int kTabs = 1100;
inline constexpr int kEven = 1166;
inline constexpr int kTriangle = 1167;
inline constexpr int kAdd = 1306;
inline constexpr int kDelete = 1016;
inline constexpr int kHiddenApply = 1936;
inline constexpr int kTriangleSpread = 1;
inline constexpr int kEvenSpread = 2;
}  // namespace move_cost

inline constexpr char kMoveCostFull[] = "现在最多只能设置10组数据";
inline constexpr char kMoveCostAddCaption[] = "添加成本分布";
inline constexpr char kMoveCostAddPrompt[] = "输入数值N，表示N天前（后）成本分布：";

// The text of a group's row: "20天前成本分布" (tab 0) or "20天内成本分布" (tab 1).
std::string MoveCostGroupText(int days, int tab);
// Adds N to a tab's day list: false (nothing changed) when N is not positive, the list holds ten
// groups already, or N is in it. The list is sorted and compacted and its count follows.
enum class AddGroupResult { kAdded, kNotPositive, kFull, kDuplicate };
AddGroupResult AddMoveCostGroup(charts::MoveCostData& data, int tab, std::int64_t days);
// Frees a slot of a tab's day list (0 to 9) and compacts it; false for another index.
bool DeleteMoveCostGroup(charts::MoveCostData& data, int tab, int slot);

class CMoveCostDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CMoveCostDlg(QWidget* parent = nullptr);

  CSettingListBox& List() { return m_list; }
  int CurrentTab() const;
  // Fills the list with the groups of a tab.
  void FillList(int tab);

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void OnAdd();
  void OnDelete();
  void SetSpread(int spread);
  // The active chart reloaded (and, after an add or delete, the record written).
  void Reload(bool save);

  CSettingListBox m_list;
};

// The command that opens the dialog (analysis menu "成本分布设置..."); the dialog does not open
// while the five-band mode (display option 0x800000) is on, whose bands have no groups to set.
bool RunMoveCostSettings(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
