#pragma once
// The dialogs that edit the tab labels of chart pages in "AdvanceFile.cfg": the indicator lists
// below charts per market category, and the top tab buttons of the intraday-trend and
// technical-analysis pages. Every change is written at once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "pages/LabelSettings.h"

class QComboBox;
class QListWidget;

namespace pages {

// The frame commands that open the two dialogs.
inline constexpr std::uint32_t kCommandTopLabelSettings = 27192;
inline constexpr std::uint32_t kCommandIndicatorLabelSettings = 27193;
inline constexpr int kLabelSettingTemplate = 30891;
inline constexpr int kTechLabelSettingTemplate = 30892;
// Controls of both dialogs.
inline constexpr int kLabelSectionCombo = 10042;
inline constexpr int kLabelList = 1459;
inline constexpr int kLabelMoveUp = 10070;
inline constexpr int kLabelMoveDown = 10064;
inline constexpr int kLabelAdd = 5;
inline constexpr int kLabelEdit = 6;
inline constexpr int kLabelDelete = 3;
inline constexpr int kLabelDeleteAll = 4;

// The formula library's indicator chooser ("请选择显示指标..."): the chosen indicator's name, empty
// when none was chosen. Installed with the formula library's windows; until then 添加 adds nothing.
using IndicatorChooserHook = std::function<std::string(QWidget* parent)>;
void InstallIndicatorChooser(IndicatorChooserHook hook);
const IndicatorChooserHook& IndicatorChooser();
// The label-add dialog: edits a button record; false when cancelled. Installed with that dialog;
// until then 添加 and 修改 change nothing.
using LabelAddHook = std::function<bool(QWidget* parent, TopTabButton& button)>;
void InstallLabelAddDialog(LabelAddHook hook);

// Moves entry `index` one place up (-1) or down (+1); the new index, or -1 when it cannot move.
template <class T>
int MoveEntry(std::vector<T>& entries, int index, int step) {
  const int target = index + step;
  if (index < 0 || index >= static_cast<int>(entries.size()) || target < 0 || target >= static_cast<int>(entries.size())) {
    return -1;
  }
  std::swap(entries[static_cast<std::size_t>(index)], entries[static_cast<std::size_t>(target)]);
  return target;
}

// "底部指标列表标签": the indicators offered below charts, per market category.
class CDlgTechLabelSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `marketType`: the type of the active page's instrument, which picks the first category shown.
  CDlgTechLabelSetting(std::uint16_t marketType, QWidget* parent);
  const std::vector<std::string>& Names() const { return m_names; }
  int CategoryIndex() const { return m_category; }
  void SelectCategory(int index);
  int SelectedRow() const;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void ShowList(int selected);
  void Save();

  std::string m_cfg;
  std::uint16_t m_marketType;
  std::vector<IndicatorCategory> m_categories;
  std::vector<std::string> m_names;
  int m_category = 0;
};

// "分时-顶部标签按钮" and "技术-顶部标签按钮": the buttons of the top tab strips.
class CDlgLabelSetting : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `codeKind`: the kind of the active page's code record; 105 and 40 start on the technical strip.
  CDlgLabelSetting(std::int32_t codeKind, QWidget* parent);
  const std::vector<TopTabButton>& Buttons() const { return m_buttons; }
  const char* Section() const;
  void SelectSection(int index);
  int SelectedRow() const;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void ShowList(int selected);
  void Save();

  std::string m_cfg;
  int m_section = 0;
  std::vector<TopTabButton> m_buttons;
};

}  // namespace pages
