#pragma once
// CGridSelStockResult: the hits of a screening run (29864 to 29868) with live quote columns. The
// selection window that hosts it hands it a calculation request to take over: the table keeps
// copies of the request's range, condition, condition list and result-sector name, and answers with
// its own request, whose results then come as rows. At the end of a run the rows' quotes are asked
// for, the hits are saved once as the named sector, and the result line gives the hits and the
// hit rate. While a run lasts the table refuses its settings and closing it stops the run.
// User-interface thread only.

#include <memory>
#include <string>

#include "formula/bridges/ConditionList.h"
#include "grids/reports/CGridReportAnalysisBase.h"

namespace grids {

class CGridSelStockResult : public CGridReportAnalysisBase {
  Q_OBJECT

 public:
  // The table takes every answer: it lives in the selection window, outside the pages that hand
  // answers on to their tables.
  CGridSelStockResult();
  ~CGridSelStockResult() override;

  void SetColumnSet(std::string_view name) override;
  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam) override;
  void OnCalcFinished() override;
  void ReinitTable() override;
  void ShowResultLine() override;
  // The rows that came into view (scrolled, paged or laid out anew) ask for their quotes, a page
  // sorted by the server when the rows are sorted by a quote column.
  void OnRowsScrolled(int, int) override;
  // The title click and the menu's sorts ask the server for a page sorted by the column.
  void OnTitleClick(const CGridCellId& cell, int direction) override;
  bool CanSortByColumn(int row, int col) const override { return CZQGridTable::CanSortByColumn(row, col); }
  // Hits are whole quote rows: nothing computed to sort on the client.
  void SortByLastColumn(int) override {}
  // The table lives in the selection window, outside the page frames: its frame is the active one,
  // to which the window's commands go, and its rows are laid out again whenever it is resized.
  childframe::CZQChildFrame* GetParentChildFrame() const override;
  // The add-to-sector dialog over the hits.
  void AddHitsToSector();

  const std::string& ResultSectorName() const { return m_sectorName; }
  const formula::CFormulaCondition& Condition() const { return m_condition; }
  // The result line for a command, hits and instruments tested (empty for another command).
  static std::string ResultLineOf(std::int32_t command, int hits, int tested);

 private:
  std::string m_sectorName;
  formula::CFormulaCondition m_condition;
  std::string m_listName;
  std::unique_ptr<formula::ConditionList> m_list;
};

// The default columns of the screening result ("缺省").
inline constexpr int kScreeningDefaultFields[] = {10073, 10075, 10058, 10047, 10048, 10049, 10050,
                                                  10051, 10052, 10053, 10054, 10055, 10056, 10057,
                                                  10067, 10122, 10070, 10059, 10060};

}  // namespace grids
