#pragma once
// The formula library's selection window ("条件选股"): the user picks an indicator, one of its
// lines, a comparison with a number or another line, the period, the stock range (through the
// program's range dialog) and the dates; 执行 has the program's result table take the request over
// and hands the table's request to the owner window (host command 29864 of "Compile Data"), and
// the hits arrive as the engine reports them, with the run's progress; 停止 ends the run (host
// command 9). The window receives the engine's reports itself, lists the hits with their signals
// and passes the reports on to the result table, which the owner makes in the window's "结果表"
// tab (host command 37) and which lists the hits with their quotes; 加入到板块... adds the table's
// hits to a sector (host command 8); 条件列表... opens the condition list over a sector group.

#include <QtCore/QPointer>
#include <QtWidgets/QPushButton>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QString;
class QTabWidget;
class QTreeWidget;

namespace formula {
class CalcRequest;
class CFormulaCondition;
class CFormulaNameMap;
}

namespace teskel {

// Shows the library's one window of a kind: made on first use (it deletes itself when closed),
// then shown, raised and made active, its default button taking the focus when it is enabled.
template <typename Dialog, typename Make>
Dialog* ShowOneWindow(QPointer<Dialog>& slot, Make make, QPushButton* (Dialog::*button)() const) {
  if (slot.isNull()) {
    Dialog* made = make();
    made->setAttribute(Qt::WA_DeleteOnClose);
    slot = made;
  }
  Dialog* window = slot.data();
  window->show();
  window->raise();
  window->activateWindow();
  if (QPushButton* focus = (window->*button)(); focus != nullptr && focus->isEnabled()) focus->setFocus();
  return window;
}

class CSelectStockDlg : public platform::Window {
 public:
  // The window of the owner (the page frame) over the published formulas.
  CSelectStockDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas);

  // The buttons' work.
  void Execute();
  // 智能选股: the condition tested on the last day of every instrument, the hits kept in
  // "IntelligentSelect.ini" and listed when the run ends.
  void ExecuteIntelligent();
  void StopRun();
  // 结果表...: the result table's tab (the table made first when there is none).
  void ShowResultTable();
  // 加入到板块...: the add-to-sector dialog over the result table's hits.
  void AddHitsToSector();
  // 研报检索: the page frame searches the research reports of the hits.
  void SearchReportsOfHits();
  void ChooseRange();
  // The instruments the run is for (the range dialog's choice, at first the A shares).
  void SetRange(std::vector<foundation::CStockRecord> range);
  // Selects the indicator and its line, the comparison and the first value (tests, start-up).
  bool SetCondition(const std::string& formula, const std::string& line, int op, const std::string& value1);
  bool IsRunning() const { return m_running; }

  QComboBox* FormulaBox() const { return m_formula; }
  QComboBox* LineBox() const { return m_line; }
  QComboBox* OperatorBox() const { return m_operator; }
  QTreeWidget* Hits() const { return m_hits; }
  QLabel* StatusLabel() const { return m_status; }
  QProgressBar* Progress() const { return m_progress; }
  QPushButton* ExecuteButton() const { return m_execute; }
  QPushButton* StopButton() const { return m_stop; }
  QPushButton* IntelligentButton() const { return m_intelligent; }
  // The result table the owner made in the window (0 before it is made).
  platform::WindowHandle ResultTable() const;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  // A run still going is stopped: its reports would find no window.
  void OnClose() override;

 private:
  void FillFormulas();
  // Asks the owner for the result table when the window has none; false when there is none.
  bool MakeResultTable();
  void FillLines();
  void ShowRange();
  void SetRunning(bool running);
  std::unique_ptr<formula::CFormulaCondition> MakeCondition() const;
  // Hands the request with the window's range to the owner under the command and shows the
  // answer; with `toTable` the result table takes the request over first and the owner gets the
  // table's request.
  void Send(formula::CalcRequest& request, const QString& runningText, std::int32_t command, bool toTable);
  void ShowIntelligentHits();

  std::uint32_t m_owner = 0;
  formula::CFormulaNameMap* m_formulas = nullptr;
  std::vector<foundation::CStockRecord> m_range;
  bool m_running = false;
  bool m_intelligentRun = false;
  // The result table takes part in the run going on.
  bool m_tableRun = false;
  platform::WindowHandle m_table = 0;
  std::string m_intelligentSection;
  std::int32_t m_found = 0;
  QComboBox* m_formula = nullptr;
  QComboBox* m_line = nullptr;
  QComboBox* m_operator = nullptr;
  QComboBox* m_value1 = nullptr;
  QComboBox* m_value2 = nullptr;
  QComboBox* m_period = nullptr;
  QLabel* m_rangeText = nullptr;
  QDateEdit* m_start = nullptr;
  QDateEdit* m_end = nullptr;
  QCheckBox* m_everyBar = nullptr;
  QPushButton* m_execute = nullptr;
  QPushButton* m_stop = nullptr;
  QPushButton* m_intelligent = nullptr;
  QProgressBar* m_progress = nullptr;
  QTreeWidget* m_hits = nullptr;
  QTabWidget* m_results = nullptr;
  platform::Window* m_tablePage = nullptr;
  QLabel* m_status = nullptr;
};

// "Compile Data", the message between the library's windows and the program.
platform::MessageId CompileData();
// The top-level window of the owner (the page frame), the parent of the library's windows.
QWidget* OwnerTopLevel(std::uint32_t owner);

// The technical formulas of the map in the combo (text "name - description", data the name).
void FillTechnicalFormulas(QComboBox* combo, formula::CFormulaNameMap* formulas);
// The variables of the named formula, in each combo given.
void FillFormulaLines(formula::CFormulaNameMap* formulas, const std::string& name,
                      std::initializer_list<QComboBox*> combos);
// Shows a condition in a window's editing boxes: the formula chosen (`fillLines` then fills its
// lines), the line, the comparison and the value. false when the formula is not listed (nothing
// changes) or the line is not one of its lines.
bool ShowConditionInBoxes(QComboBox* formula, QComboBox* line, QComboBox* op, QComboBox* value,
                          const std::function<void()>& fillLines, const std::string& formulaName,
                          const std::string& lineName, int comparison, const std::string& valueText);

// The one selection window, made on first use and shown; null without formulas.
CSelectStockDlg* ShowSelectStockWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas);
// Stops its run and closes it (the library closes).
void CloseSelectStockWindow();

}  // namespace teskel
