#pragma once
// The formula library's trading-system windows: 系统测试 (request 0x0950) tests the chosen
// trading system on one instrument over a range of day bars, 交易系统优选 (0x0960) tests every
// trading system there and ranks them by net profit. The system's lines come from the program's
// single-instrument line calculation (host command 66 of "Compile Data"): a bar where ENTERLONG
// (ENTERSHORT) holds opens a position at its close, one where EXITLONG (EXITSHORT) holds closes it;
// the program's back-test engine pairs them into round trips, sizes and charges them and writes the
// report, whose rows and statistics the window shows. The engine of the test shown stays
// registered, so the K-line page of the instrument marks its trades.

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/tools/TradeBackTest.h"
#include "platform/Window.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace formula {
class CFormulaNameMap;
}

namespace teskel {

inline constexpr std::int32_t kSystemTestRequest = 0x0950;
inline constexpr std::int32_t kSystemRankingRequest = 0x0960;

// The signals of a trading system on one instrument: the lists of each kind and side, newest first
// (the back test walks them from the oldest), and the last close.
struct SystemSignals {
  dialogs::TradePointLists longOpens;
  dialogs::TradePointLists longCloses;
  dialogs::TradePointLists shortOpens;
  dialogs::TradePointLists shortCloses;
  double lastClose = 0.0;
  // The host's answer for the long lines (0 delivered; 100 no bars, 101 a bad request, 103 no line).
  std::int32_t result = 0;
};

// Asks the owner window for the system's lines on the instrument between the dates (yyyymmdd) and
// turns them into signals.
SystemSignals ComputeSystemSignals(std::uint32_t owner, const std::string& system, const foundation::CStockRecord& stock,
                                   std::int32_t startDate, std::int32_t endDate);

// One test's outcome: the engine (its rows and statistics), or why there is none.
struct SystemTestOutcome {
  std::unique_ptr<dialogs::CTradeBackTest> engine;
  int result = dialogs::kBackTestOk;
  std::string error;
};
SystemTestOutcome RunSystemTest(std::uint32_t owner, const std::string& system, const foundation::CStockRecord& stock,
                                std::int32_t startDate, std::int32_t endDate, float capital, float lots);

class CSystemTestDlg : public platform::Window {
 public:
  // ranking: the window of 交易系统优选.
  CSystemTestDlg(std::uint32_t owner, formula::CFormulaNameMap* formulas, bool ranking);

  bool IsRanking() const { return m_ranking; }
  // Tests the chosen system on the instrument of the code box; false (with a word in the status
  // line) when no test could run.
  bool RunTest();
  // Tests every trading system and lists them by net profit.
  int RankSystems();
  bool SetInstrument(const std::string& code);
  bool SetSystem(const std::string& name);

  QTreeWidget* Rows() const { return m_rows; }
  QTreeWidget* Statistics() const { return m_statistics; }
  QTreeWidget* Ranking() const { return m_rankingList; }
  QLabel* StatusLabel() const { return m_status; }
  QPushButton* DefaultButton() const { return m_default; }
  const dialogs::CTradeBackTest* Engine() const { return m_engine.get(); }

 private:
  const foundation::CStockRecord* Instrument();
  void ShowOutcome(const dialogs::CTradeBackTest& engine);

  std::uint32_t m_owner = 0;
  formula::CFormulaNameMap* m_formulas = nullptr;
  bool m_ranking = false;
  std::unique_ptr<dialogs::CTradeBackTest> m_engine;
  QComboBox* m_system = nullptr;
  QLineEdit* m_code = nullptr;
  QDateEdit* m_start = nullptr;
  QDateEdit* m_end = nullptr;
  QLineEdit* m_capital = nullptr;
  QLineEdit* m_lots = nullptr;
  QPushButton* m_default = nullptr;
  QLabel* m_title = nullptr;
  QTabWidget* m_results = nullptr;
  QTreeWidget* m_rows = nullptr;
  QTreeWidget* m_statistics = nullptr;
  QTreeWidget* m_rankingList = nullptr;
  QLabel* m_status = nullptr;
};

// The window of the request (0x0950 or 0x0960), made on first use and shown; null without formulas.
CSystemTestDlg* ShowSystemTestWindow(std::uint32_t owner, formula::CFormulaNameMap* formulas, std::int32_t code);
void CloseSystemTestWindows();

}  // namespace teskel
