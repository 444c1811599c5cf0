#pragma once
// The formula library's window "新版预警系统" (requests 0x0990 and 0x09B0) over the program's
// monitor engines: its page "指标预警" keeps the conditions of the indicator alarms (condition files
// ".Indicate"), its page "条件选股监控" those of the screening monitor (".SelectStock"), each an
// indicator line compared with a number or another line over the A shares. 启动 starts the page's
// engine on its worker (host command 29903 of "Compile Data"), 停止 stops it; every signal the
// engine raises comes back through the library's alarm and screening rows (operations 2464 and 2496)
// and is listed on the page, as in the program's 预 and 选股 panels. Start mode 3 (the automatic
// start) starts the engine without showing the window; closing the window leaves the engines
// running, the library's close (0x09D0) stops them.

#include <QtCore/QPointer>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Window.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace childframe {
struct AlarmPanelRecord;
}

namespace formula {
class CFormulaNameMap;
}

namespace teskel {

inline constexpr std::int32_t kMonitorWindowAlarms = 0x0990;
inline constexpr std::int32_t kMonitorWindowSelection = 0x09B0;
inline constexpr std::int32_t kLibraryClose = 0x09D0;
inline constexpr std::int32_t kAutoStartMode = 3;
// The host command that starts and stops a monitor engine, and the one that asks whether it runs.
inline constexpr std::int32_t kHostMonitorStartStop = 29903;
inline constexpr std::int32_t kHostMonitorRunning = 101;

class CMonitorSystemDlg : public platform::Window {
 public:
  // The two pages, in tab order.
  static constexpr int kAlarmPage = 0;
  static constexpr int kSelectionPage = 1;

  CMonitorSystemDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas);
  ~CMonitorSystemDlg() override;

  void ShowPage(int page);
  // Selects the indicator, line, comparison and value of the page's editing boxes.
  bool SetCondition(int page, const std::string& formula, const std::string& line, int op, const std::string& value);
  // Keeps the condition of the editing boxes as a condition file of the page's engine, ticked;
  // false (with a word in the status line) without a formula and line or when it cannot be saved.
  bool AddCondition(int page);
  // Removes the selected condition's file.
  bool RemoveCondition(int page);
  // Starts the page's engine over its ticked conditions; false when none is ticked.
  bool StartEngine(int page);
  void StopEngine(int page);
  // Whether the page's engine runs, as the program says.
  bool EngineRunning(int page) const;
  // Stops both engines (the library closes).
  void StopAll();

  // The conditions kept for the page, as shown.
  QListWidget* Conditions(int page) const;
  QTreeWidget* Signals(int page) const;
  QPushButton* StartButton(int page) const;
  // The shown page's 启动.
  QPushButton* CurrentStartButton() const;
  QLabel* StatusLabel() const { return m_status; }
  QTabWidget* Pages() const { return m_pages; }

  // A row of the program's panels (operation 2464 alarms, 2496 screening) for the window.
  static int TakeRow(int operation, const childframe::AlarmPanelRecord* record);

 protected:
  void OnClose() override;

 private:
  struct Page {
    std::int32_t engineKind = 0;
    std::string suffix;
    QComboBox* formula = nullptr;
    QComboBox* line = nullptr;
    QComboBox* op = nullptr;
    QComboBox* value = nullptr;
    QListWidget* conditions = nullptr;
    QTreeWidget* signalList = nullptr;
    QPushButton* start = nullptr;
    QPushButton* stop = nullptr;
  };
  QWidget* MakePage(Page& page);
  void FillLines(Page& page);
  void ListConditions(Page& page);
  void UpdateButtons(Page& page);
  void AddSignalRow(Page& page, const childframe::AlarmPanelRecord& record);
  bool TellEngine(const Page& page, bool stop) const;

  std::uint32_t m_owner = 0;
  formula::CFormulaNameMap* m_formulas = nullptr;
  std::vector<foundation::CStockRecord> m_range;
  std::array<Page, 2> m_pageData;
  QTabWidget* m_pages = nullptr;
  QLabel* m_status = nullptr;
};

// The one window, made on first use; shown unless the start mode is 3, when the engine of the
// request's page starts instead. Null without formulas.
CMonitorSystemDlg* OpenMonitorSystemWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas, std::int32_t code,
                                           std::int32_t startMode);
// Stops the engines the window started and closes it.
void CloseMonitorSystemWindow();
// Asks the page frame to stop both monitor engines (it answers once their workers have ended).
void StopMonitorEngines(std::uint32_t frame);

}  // namespace teskel
