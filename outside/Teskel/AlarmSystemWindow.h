#pragma once
// The formula library's alarm window ("预警系统", request 0x0E00): the conditions the user keeps
// for watching (an indicator line compared with a number or another line), each ticked to be
// watched over the A shares; 开始预警 hands the ticked ones to the program's condition watch
// (host command 25, the window named the alarm window with 28), 停止预警 stops it (26), and every
// hit the watch finds arrives here as "Compile Data" 0 and is listed with its time.

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/OutsideRecords.h"
#include "platform/Window.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace formula {
class CalcRequest;
class CFormulaNameMap;
}  // namespace formula

namespace teskel {

class CAlarmSystemDlg : public platform::Window {
 public:
  CAlarmSystemDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas);
  ~CAlarmSystemDlg() override;

  // Keeps the picked condition in the list (ticked); false without a formula or line.
  bool AddCondition();
  // Selects the indicator, its line, the comparison and the value (tests, start-up).
  bool SetCondition(const std::string& formula, const std::string& line, int op, const std::string& value);
  // The watch over the ticked conditions; false when none is ticked or the watch did not start.
  bool StartWatch();
  // Stops the watch; the program answers once its thread has ended.
  void StopWatch();
  bool IsWatching() const { return m_watching; }

  QListWidget* Conditions() const { return m_conditions; }
  QTreeWidget* Hits() const { return m_hits; }
  QLabel* StatusLabel() const { return m_status; }
  QPushButton* StartButton() const { return m_start; }
  QPushButton* StopButton() const { return m_stop; }
  QSpinBox* IntervalBox() const { return m_interval; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnClose() override;

 private:
  void FillLines();
  void SetWatching(bool watching);

  std::uint32_t m_owner = 0;
  formula::CFormulaNameMap* m_formulas = nullptr;
  std::vector<foundation::CStockRecord> m_range;
  std::vector<const foundation::CStockRecord*> m_stocks;
  // The kept conditions, one request each, in list order.
  std::vector<std::unique_ptr<formula::CalcRequest>> m_requests;
  // What the running watch reads; kept until it has stopped.
  std::vector<std::unique_ptr<WatchEntry>> m_entries;
  std::vector<WatchEntry*> m_entryList;
  bool m_watching = false;
  QComboBox* m_formula = nullptr;
  QComboBox* m_line = nullptr;
  QComboBox* m_operator = nullptr;
  QComboBox* m_value = nullptr;
  QSpinBox* m_interval = nullptr;
  QListWidget* m_conditions = nullptr;
  QTreeWidget* m_hits = nullptr;
  QPushButton* m_start = nullptr;
  QPushButton* m_stop = nullptr;
  QLabel* m_status = nullptr;
};

// The one alarm window, made on first use and shown; null without formulas.
CAlarmSystemDlg* ShowAlarmSystemWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas);
// Stops its watch and closes it (the library closes).
void CloseAlarmSystemWindow();

}  // namespace teskel
