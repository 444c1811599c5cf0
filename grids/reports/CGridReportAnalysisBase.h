#pragma once
// CGridReportAnalysisBase: the report table from which the analysis reports derive (the strength,
// interval and indicator-ranking reports and the screening result). A report computes nothing
// itself: it keeps a stock range, a calculation request with its analysis columns and indicators,
// and one row of computed cells per instrument that the calculation engine reported. The engine
// talks to it only through "Compile Data" (columns 30, results 4, end of the run 5), queued to the
// user-interface thread; the report copies what it keeps and never points into an engine record.
// While a run lasts (running flag) the report refuses to change its settings, and closing it
// stops the run first. User-interface thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "childframe/RequestBatch.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "foundation/CalcResults.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/AnalysisCells.h"
#include "settings/ObjectPair.h"

namespace grids {

// The analysis reports' grid-line option ("报表分析表格线").
inline constexpr int kAnalysisGridLineOption = 26189;
// The message of the analysis page's title-strip and chooser commands (wParam: the command).
inline constexpr platform::MessageId kMsgAnalysisCommand = platform::kMsgUser + 10;
// The first field id of computed columns.
inline constexpr int kFirstAnalysisField = 11364;
inline constexpr const char* kRunningRefusalText = "对不起，只有在停止当前运行的计算才可更改设置！";
inline constexpr const char* kRunningRefusalTitle = "报表分析提示";

// "Compile Data" codes a report answers.
namespace analysis_code {
inline constexpr platform::WParam kNewRange = 1;
inline constexpr platform::WParam kSaveAsSector = 2;
inline constexpr platform::WParam kGetRange = 3;
inline constexpr platform::WParam kResult = 4;
inline constexpr platform::WParam kRunEnded = 5;
inline constexpr platform::WParam kReinit = 12;
inline constexpr platform::WParam kColumns = 30;
// To the page frame: stop the running calculation without a question.
inline constexpr platform::WParam kCancelCalc = 72;
}  // namespace analysis_code

// The interval dialog as the reports reach it (the settings dialogs install it): edits the
// request's flags and dates and the range; true on OK.
struct PeriodChoice {
  std::uint16_t flags = 0;
  std::int32_t endDate = 0;
  std::int32_t startDate = 0;
  std::vector<settings::ObjectPair> range;
};
using PeriodChooser = std::function<bool(QWidget* parent, PeriodChoice& choice)>;
PeriodChooser InstallPeriodChooser(PeriodChooser chooser);

// The end date a report starts with: the weekday before the trading date of the market table 0x1100
// (Monday and Sunday step back to the Friday before); -1 for a date that is no date; 0 without a
// table or without a date.
std::int32_t DefaultAnalysisEndDate();
// The weekday before a yyyymmdd date (as above); -1 for a date that is no date.
std::int32_t WeekdayBefore(std::int32_t date);
// yyyymmdd minus a number of calendar days; 0 for a date that is no date.
std::int32_t DaysBefore(std::int32_t date, int days);

class CGridReportAnalysisBase : public CZQGridTable {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridReportAnalysisBase();
  ~CGridReportAnalysisBase() override;

  // Creates the grid window and the analysis columns; 0 when the window was not made. A report in
  // a window that places no bars of its own beside it asks for its own bars in `style`
  // (kWsHScroll, kWsVScroll).
  int CreateReport(const QRect& rect, QWidget* parent, int id, std::uint32_t style = 0);

  // ---- The report's own operations, in their order ----
  virtual platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam);
  virtual void OnCalcFinished();
  virtual void GetAnalysisColumns();
  virtual void AddResult(const foundation::CalcResultItem* result);
  // columns: the engine's announcement; null lays out the report's own analysis columns.
  virtual void ApplyAnalysisColumns(const foundation::CalcResultHolder* columns);
  virtual std::string GetRangeText() const;
  virtual void ReinitTable();
  virtual int IsAnalysisReport() const { return 1; }
  virtual void ChooseStockRange();
  virtual void ChoosePeriod();
  virtual void ChooseIndicator(int command);
  virtual void OnCommand10229() {}
  virtual void OpenConditionSelection();
  // Opens the formula library's window of the request code (a chooser with its prompt, or the
  // selection window), owned by the active page frame, which takes its answer.
  void OpenLibraryWindow(std::int32_t code, char* prompt);
  virtual void ChooseSectorCategory() {}
  virtual int OnUserCommand(int command, platform::LParam data);
  virtual void SetTitleText(int id, const std::string& text);
  virtual void SetStockRange(const std::vector<settings::ObjectPair>* items, bool copy);
  virtual void ShowPeriodText();
  virtual void ShowResultLine();
  virtual void ClearResults(bool clearRows, int mode);
  virtual void FillRowValues(const foundation::CStockRecord* stock, int row);
  virtual void SortRows(int fieldId);
  virtual double GetCellValue(const AnalysisValueMap* row, int fieldId) const;
  virtual std::string GetCellText(const AnalysisValueMap* row, int fieldId) const;
  virtual void SortByLastColumn(int mode);
  virtual int OnReportCommand(int command);
  virtual int FieldIdFromCaption(const std::string& caption) const;
  virtual AnalysisKind GetColumnKind(int fieldId) const;
  virtual void SetupColumnKinds();
  virtual std::int32_t GetColumnFlags(const std::string& caption) const;
  virtual std::int32_t GetColumnColorItem(const std::string& caption) const;

  // ---- Overrides of the table ----
  int GetGridLineOptionId() const override { return kAnalysisGridLineOption; }
  std::string GetPrintTitle() const override { return {}; }
  void SetColumnSet(std::string_view name) override;
  void SetCurrentMarket(const settings::CodeRecord& record) override;
  // A title click sorts only where CanSortByColumn allows it; the context menu's 27433 and 27434
  // always come here.
  void OnTitleClick(const CGridCellId& cell, int direction) override;
  bool CanSortByColumn(int, int) const override { return false; }
  // The rows are in the report's own order (SortRows over the computed values), never in one the
  // server gives: quotes arriving for the rows leave the order alone, and the table's request asks
  // for the rows' quotes without a sort. Only the name and the code are sorted by the base over
  // the row list, as it does for every table.
  bool IsServerSorted() const override { return false; }
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  int OnPageChanged(const PageEntry* page) override;
  virtual void ShowRows(const PageEntry* page);
  // Esc does nothing on a report.
  int OnTableKey(std::uint32_t key) override;
  // The title's menu: the sort of the column under the click (27433, 27434) and the report's own
  // commands (ReportMenuItems).
  QMenu* ShowHeaderMenu(QPoint point) override;
  // The report's commands on the title's menu: 29920 "时间股票设置" in every report.
  virtual std::vector<std::pair<int, std::string>> ReportMenuItems() const;
  // Runs a command of the title's menu: the sorts, else OnReportCommand.
  void RunHeaderMenuCommand(int command);

  // ---- Rows, range, indicators and state ----
  AnalysisValueMap* AddRowStock(const foundation::CStockRecord* stock);
  const AnalysisValueMap* FindRow(const foundation::CStockRecord* stock) const;
  void AddIndicator(const formula::CFormulaCondition& indicator);
  bool HasIndicator(const std::string& name) const;
  void ClearIndicators() { m_indicators.clear(); }
  const std::vector<formula::CFormulaCondition>& Indicators() const { return m_indicators; }
  // Start and end date (end -1: the default end date) and the markets of the range.
  void SetDefaults(std::int32_t start, std::int32_t end, const std::vector<foundation::MarketType>& markets);
  void MarkRunning() { m_running = true; }
  bool IsRunning() const { return m_running; }
  // Whether the report may go: a running report first asks the page frame to stop the run, and
  // stays (false) when the frame had no run to stop.
  bool CanClose();
  // A report whose window goes stops its run in any case.
  void StopOnClose();
  // Destroys the window unless a running calculation could not be stopped; false then.
  bool DestroyReport();

  std::vector<settings::ObjectPair>& Range() { return m_range; }
  const std::vector<settings::ObjectPair>& Range() const { return m_range; }
  formula::CalcRequest& Request() { return m_request; }
  std::vector<AnalysisColumn>& AnalysisColumns() { return m_analysisColumns; }
  const std::vector<AnalysisColumn>& AnalysisColumns() const { return m_analysisColumns; }
  std::int32_t GetCurrentCommand() const { return m_command; }
  void SetCurrentCommand(std::int32_t command) { m_command = command; }
  int ResultRowCount() const { return static_cast<int>(m_rows.size()); }
  // The instruments of the row list in order (without the fixed rows' places).
  std::vector<const foundation::CStockRecord*> RowStocks() const;
  // The title-strip texts as last written (items 10221, 10223, 10225).
  std::string TitleText(int id) const;
  // A report's own request for the run: range, columns and indicators, with the kind given.
  formula::CalcRequest* FillRequest(std::uint16_t kind, bool withIndicators);

  static constexpr int kFixedColumns = 4;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnDestroy() override;
  // The engine's progress record: the prompt's text and bar, then the result.
  void OnProgress(const foundation::CalcProgressEvent* event);
  void OnRunEnded();
  // Replaces the range by a market or sector record (the report itself as wParam).
  platform::LResult TakeRangeRecord(const settings::CodeRecord* record);
  // Lays one analysis column out at a grid column: caption, field, width, colour and flags.
  void LayOutColumn(int col, int fieldId, const std::string& caption);
  // A message box that tests can answer.
  void Warn(const std::string& text, const std::string& title);
  // Redraws the page frame and posts "Compile Data" (command, 0) to it: the frame asks this report
  // for its request and starts the run.
  void PostRunRequest(std::int32_t command);
  // The program-wide record of an instrument the code tables know, else a copy the report keeps.
  const foundation::CStockRecord* KeepStock(const foundation::CStockRecord& stock);
  // Clears the rows below the fixed rows and the results, and shows empty pages.
  void ClearForRun();

  std::vector<settings::ObjectPair> m_range;
  formula::CalcRequest m_request;
  std::vector<AnalysisColumn> m_analysisColumns;
  std::unordered_map<const foundation::CStockRecord*, AnalysisValueMap> m_rows;
  std::int32_t m_command = -1;
  std::unordered_map<int, AnalysisKind> m_columnKinds;
  std::vector<formula::CFormulaCondition> m_indicators;
  bool m_running = false;
  std::unordered_map<int, std::string> m_titles;
  std::deque<foundation::CStockRecord> m_ownStocks;
  // The copies above by market type and code text.
  std::unordered_map<std::uint64_t, const foundation::CStockRecord*> m_ownStockIndex;
  // The row AddResult wrote last (null when it wrote none), and the amount column's field.
  AnalysisValueMap* m_lastRow = nullptr;
  int m_amountField = -1;
};

}  // namespace grids
