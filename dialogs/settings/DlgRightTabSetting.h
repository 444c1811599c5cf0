#pragma once
// CDlgRightTabSetting ("右侧页签设置"): per tab group (the intraday page or the other pages, of one
// market class) the ordered panel kinds of the right-hand tab strip, kept in "RightTabFile.cfg",
// section "个股", one key a group ("%i-%hx": flag, market class), the rows joined as "row;". Every
// change is written at once; OK and Cancel only close the dialog, and the right-hand strips of the
// open pages then show the tabs as laid out (pages::ConfiguredRightTabs).

#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace controls {
class CListCtrl;
}  // namespace controls

namespace dialogs {

inline constexpr int kRightTabTemplate = 30893;
inline constexpr std::uint32_t kCommandRightTabSettings = 27194;
inline constexpr const char* kRightTabSection = "个股";

namespace right_tab {
inline constexpr int kGroups = 10042;
inline constexpr int kList = 1459;
inline constexpr int kAdd = 5;
inline constexpr int kDelete = 3;
inline constexpr int kDeleteAll = 4;
inline constexpr int kMoveUp = 10070;
inline constexpr int kMoveDown = 10064;
// The image of a row in the shared small images.
inline constexpr int kRowImage = 7;
// The page kind of the intraday trend page, whose groups have flag 1.
inline constexpr std::int32_t kTrendPageKind = 96;
}  // namespace right_tab

struct RightTabGroup {
  std::int32_t flag = 0;  // 1: the intraday trend page's strip; 0: the other pages'
  std::int32_t marketClass = 0;
  std::string name;
  // "%i-%hx": "1-1000" for the intraday page of the stock class.
  std::string Key() const;
};

// The configurable groups: the intraday page and the other pages, each for the stock, Hong Kong,
// futures, foreign-market and foreign-exchange classes.
std::vector<RightTabGroup> RightTabGroups();

// The rows of a stored value: its non-empty parts between ";", in order.
std::vector<std::string> SplitRightTabRows(const std::string& value);
// The stored value of rows: each non-empty row followed by ";".
std::string JoinRightTabRows(const std::vector<std::string>& rows);

class CDlgRightTabSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `trend` and `marketClass` say which group the current page uses; it is chosen first.
  CDlgRightTabSetting(QWidget* parent, bool trend, std::int32_t marketClass);

  const std::vector<RightTabGroup>& Groups() const { return m_groups; }
  int CurrentGroup() const { return m_current; }
  void SelectGroup(int index);
  std::vector<std::string> Rows() const;
  controls::CListCtrl* List() const;

  void OnAdd();
  void OnDelete();
  void OnDeleteAll();
  // Moves the focused row one place up (-1) or down (+1).
  void OnMove(int step);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void LoadGroup();
  void SaveGroup();
  void AppendRow(const std::string& text);

  std::string m_path;
  std::vector<RightTabGroup> m_groups;
  bool m_trend;
  std::int32_t m_marketClass;
  int m_current = -1;
};

// 27194: the dialog for the group of the frame's page.
bool RunRightTabSettings(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
