#pragma once
// The selection window's condition list ("条件列表"): the last value of each chosen indicator (its
// last output line) for every instrument of a sector group, with the instrument's circulating
// capital. The window asks the owner page frame for the sector tree (host commands 22 and 10 of
// "Compile Data"), lets the user pick a group and the indicators, and runs the condition list over
// the group's sectors (host command 11); the frame keeps each instrument's row in the group and
// tells the window when the run has ended, and the window lists the rows and lets the frame's
// progress prompt go (host command 14 without a text). Closing it stops a run
// and lets the tree go (host commands 9 and 12).

#include <QtCore/QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "childframe/HostCommandState.h"
#include "platform/Window.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace formula {
class CFormulaNameMap;
}

namespace teskel {

class CConditionListDlg : public platform::Window {
 public:
  CConditionListDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas);
  ~CConditionListDlg() override;

  // Picks the group of the name; false when the tree has none.
  bool SetGroup(const std::string& name);
  // Ticks exactly the indicators named (the others are unticked); the number ticked.
  int SetIndicators(const std::vector<std::string>& names);
  // Runs the list over the group with the ticked indicators; false (with a word in the status
  // line) without a group, an indicator or instruments.
  bool Run();
  bool IsRunning() const { return m_running; }

  QTreeWidget* Rows() const { return m_rows; }
  QLabel* StatusLabel() const { return m_status; }
  QPushButton* RunButton() const { return m_run; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnClose() override;

 private:
  void FillGroups();
  void ShowRows(int group);
  std::vector<std::string> TickedIndicators() const;

  std::uint32_t m_owner = 0;
  childframe::SectorTree* m_tree = nullptr;
  bool m_running = false;
  int m_runGroup = -1;
  QComboBox* m_groups = nullptr;
  QListWidget* m_indicators = nullptr;
  QPushButton* m_run = nullptr;
  QTreeWidget* m_rows = nullptr;
  QLabel* m_status = nullptr;
};

// The one condition list, made on first use and shown.
CConditionListDlg* ShowConditionListWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas);
void CloseConditionListWindow();

}  // namespace teskel
