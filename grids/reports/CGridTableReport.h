#pragma once
// CGridTableReport: the quote report table, the table of the quote-list and ranking pages. It
// lists the instruments of a market, of a list of markets or of a sector in paged rows that the
// quote server orders, re-orders them by a clicked column title, ranks them by a ranking field on
// ranking pages (page kind 272) and from the ranking menu, stepping through the rankings with
// "/" and "*", shows per-market column captions from "TableColMap.cfg", and falls back to a
// built-in column set. The report-table window creates it by its class name.
//
// Names of the grid's hooks that this table fills: OnTitleClick sorts after a click on a title
// (direction -1 toggles), ClearCellTexts resets the sort, RebuildRows rebuilds the rows from the
// row list, OnRowsScrolled requests the rows that became visible, OnColumnsChanged saves the
// column layout, GetPrintTitle titles printouts, SkipCellText draws the icon of the "序" title.
// User-interface thread only.

#include <optional>
#include <array>
#include <string>
#include <string_view>

#include "charts/model/CNamedObject.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/Rankings.h"

namespace settings {
class CMainHost;
}

namespace grids {

// The page kind of ranking pages.
inline constexpr std::int32_t kRankingPageKind = 272;
// The display option that holds the table's grid-line style ("报价分析表格线").
inline constexpr int kReportGridLineOption = 26188;
// The object name of the table.
inline constexpr const char* kReportTitleTag = "[报价分析报表]";
// The built-in column set ("缺省"): 雷, 代码, 名称 and the quick buttons fixed at the left.
inline constexpr std::array<int, 19> kReportDefaultColumns = {10075, 10058, 10047, 10076, 10048, 10049, 10050,
                                                              10051, 10052, 10053, 10054, 10055, 10056, 10057,
                                                              10067, 10122, 10070, 10059, 10060};
// Key codes of the ranking keys: the multiply and divide keys, and the "/?" key.
inline constexpr std::uint32_t kVkMultiply = 0x6A;
inline constexpr std::uint32_t kVkDivide = 0x6F;
inline constexpr std::uint32_t kVkSlash = 0xBF;
// The icon of the "序" title cell: image 9 of the 16-pixel icon strip.
inline constexpr int kSerialTitleIcon = 9;

class CGridTableReport : public CZQGridTable, public charts::CNamedObject {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridTableReport();
  ~CGridTableReport() override;

  // ---- Rows ----
  // Loads the rows of a page record: 3 when the record is the one shown (not a sector) and rows
  // are shown, else 1 (also without a frame, when only the record is stored).
  int LoadMarket(const settings::CodeRecord& record) override;
  // Takes the record as LoadMarket does (the list is not used): 0 without a record.
  int SetMarket(const settings::CodeRecord* record, const std::vector<const foundation::CStockRecord*>* list) override;
  // Rebuilds the caption map from "TableColMap.cfg" for the record.
  virtual void LoadCaptionOverrides(const settings::CodeRecord& record);
  void RebuildRows() override;

  // ---- Columns ----
  // The columns of a named set of "TableColGroup.cfg" ("缺省", an unknown or empty set: the
  // built-in columns), with the ranking column as the first scrolling column.
  void SetColumnSet(std::string_view name) override;
  // Writes the current columns as the table's column set, when that set exists; false when
  // nothing was written.
  bool SaveColumnLayout();
  // The table's column-set name: its own choice, else the tab's or the market's, else "缺省".
  std::string CurrentColumnSetName() const;

  // ---- Sorting and rankings ----
  void ClearCellTexts() override;
  void OnTitleClick(const CGridCellId& cell, int direction) override;
  void OnRankingCommand(int commandId) override;
  // The ranking after (next) or before the current one; -1 when there is none.
  int StepRankingField(bool next) const;
  // The ranking keys; false for any other key or while the table ranks by nothing.
  bool OnRankingKey(std::uint32_t key, std::uint32_t flags);
  int GetRankingField() const { return GetExtraSortField(); }

  // ---- Requests ----
  void RequestData() override;
  void OnRowsScrolled(int, int) override;
  // Whether the page the table lies in is a pane of a split or tab page.
  bool IsInSubViewPage() const;

  // ---- Look ----
  std::string GetPrintTitle() const override;
  int GetGridLineOptionId() const override { return kReportGridLineOption; }
  bool SkipCellText(charts::CChartDC& dc, int row, int col, const GridRect& rect, const CGridItem& item,
                    CGridColumn* column) override;
  // No bars of its own; in a report-table window it drives the window's bars.
  bool ShowVertScrollBar() const override { return GetHostScrollBar(true) != nullptr; }
  bool ShowHorzScrollBar() const override { return GetHostScrollBar(false) != nullptr; }

  void OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnColumnsChanged() override { SaveColumnLayout(); }

 protected:
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  // Where the table finds the instruments of a record: the page frame the table sits in, else the
  // active one; null without one.
  virtual settings::CMainHost* GetRecordHost() const;
  // Appends the instruments of one market type to the row list; their number.
  int AppendMarketType(foundation::MarketType type);
  // Loads the record; with reload also when it is the record shown.
  int LoadMarketRecord(const settings::CodeRecord& record, bool reload);
  bool HoldsRowsOf(const settings::CodeRecord& record) const override;

 private:
  // Rebuilds the columns around a new ranking field and asks for its sorted page.
  void ShowRankingField(int fieldId);

  // While set, the column step of InitTable keeps the sort and the ranking field.
  bool m_keepSort = false;
  // The record whose rows the table holds. A tab sets the table's market before it loads, so the
  // market alone does not tell that its rows are there.
  std::optional<settings::CodeRecord> m_loadedMarket;
};

}  // namespace grids
