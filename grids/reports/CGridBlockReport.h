#pragma once
// CGridBlockReport: the hot-sector report "[热门板块分析报表]" (分析 → 热门板块分析, page kind 144).
// One row per sector of the chosen group ("全部系统板块" or a category of the sector definitions);
// a row is the sector's record in the sector-index table, with ten statistics that the calculation
// engine computes over the members' current quotes. Opening the report loads the sectors on a
// worker, then shows the report saved within the hour ("BlockReport.dat") or asks the server for
// the members' quotes (0x0202) and has the engine compute; a finished report is saved.
// The store's entries point at the value maps this report keeps per row, which live until the
// results are cleared (the store is cleared first). User-interface thread only.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "grids/reports/CBlockReportStore.h"
#include "grids/reports/CGridReportAnalysisBase.h"
#include "grids/reports/HotSectorLoader.h"
#include "grids/reports/HotSectorRows.h"
#include "platform/LiveTokens.h"

namespace grids {

inline constexpr const char* kHotSectorTitle = "[热门板块分析报表]";
inline constexpr const char* kNoSectorFilesText = "对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！";
inline constexpr const char* kSectorLoadFailedText = "启动更新板块线程失败...";
inline constexpr const char* kSectorLoadTitle = "板块分析提示";
inline constexpr const char* kOnlineOnlyText = "对不起，只有在线的情况下才能运行此功能！";
inline constexpr const char* kReportTitle = "报表分析提示";
inline constexpr const char* kQuotesTimeoutText = "对不起，网络等待超时。请检查网络连接状态！";
inline constexpr const char* kQuotesDisconnectedText = "对不起，与服务器的连接断开。请连接成功后再使用本功能！";
// The quote answer's time-out, from the request or from the last part of the answer.
inline constexpr int kNowDataTimeoutMs = 30000;

class CGridBlockReport : public CGridReportAnalysisBase, private CBlockReportStore::Owner {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridBlockReport();
  ~CGridBlockReport() override;

  // ---- The report ----
  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam) override;
  void GetAnalysisColumns() override;
  void AddResult(const foundation::CalcResultItem* result) override;
  // "股票:" and the group's name.
  std::string GetRangeText() const override;
  // The title strip's range, the columns, then StartReport.
  void ReinitTable() override;
  void ChooseSectorCategory() override;
  // The request's interval fields carry the quotes here: there is no interval to show.
  void ShowPeriodText() override {}
  void ClearResults(bool clearRows, int mode) override;
  void SortRows(int fieldId) override;
  int OnReportCommand(int command) override;
  void SetupColumnKinds() override;
  std::int32_t GetColumnFlags(const std::string& caption) const override;
  std::int32_t GetColumnColorItem(const std::string& caption) const override;
  std::vector<std::pair<int, std::string>> ReportMenuItems() const override;

  // ---- The table ----
  // "序" and "名称" ahead of the column set.
  void SetColumnSet(std::string_view name) override;
  // With the column step: the columns. Otherwise the rows of the current group.
  int InitTable(CTableInitParam* param) override;
  bool CanSortByColumn(int, int col) const override { return col > 0; }
  std::string GetPrintTitle() const override { return kHotSectorTitle; }
  void OnCommData(const CommEvent& event) override;
  void OnTimer(platform::TimerId id) override;
  // F1, F2, F5, F10 and Ctrl+P do nothing here.
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  // Ctrl+P is the table's own key (else the main window's print accelerator takes it).
  bool event(QEvent* event) override;
  // The items of the page's table menu, which replace the page's stock items (a row is a sector).
  static std::vector<std::pair<std::uint32_t, std::string>> PageMenuItems();

  // ---- Stages ----
  // Loads the sectors on the worker (nothing when a load runs); its end reinitialises the table.
  void StartSectorLoad();
  // Shows the saved report or the rows there are, or asks for the quotes (1 then).
  int StartReport();
  // The rows of the current group in the sector-index table (a group not loaded: none).
  int ShowGroupRows();
  // The quotes answer (whole or a part); true when it was the report's.
  bool TakeNowDataEvent(const CommEvent& event);

  // ---- State ----
  const std::string& CurrentGroup() const { return m_groupName; }
  void SetCurrentGroup(std::string name) { m_groupName = std::move(name); }
  const std::vector<std::string>& Groups() const { return m_groups; }
  CBlockReportStore& Store() { return m_store; }
  bool IsReportPresent() const { return m_present; }
  bool IsAwaitingQuotes() const { return m_awaitingQuotes; }
  bool IsLoading() const { return m_loader && m_loader->IsRunning(); }
  // The saved file: empty path for "BlockReport.dat" in the settings folder. 1 when done.
  int SaveAs(const std::string& path);
  int OpenFrom(const std::string& path);
  // The cells the store keeps of a row (null when the row has none).
  const hotsector::SectorValueMap* SavedCells(const foundation::CStockRecord* record) const;

  // ---- What tests replace ----
  // The category dialog: true and the chosen name on OK.
  std::function<bool(std::string& chosen)> categoryDialog;
  // Where the loader reads the sectors (the configuration's sector files when empty).
  std::function<SectorLoadSources()> loadSources;
  // Whether the quote server is there (the active page frame and a connected server when empty).
  std::function<bool()> onlineTest;
  // Where the quotes request goes (the active page frame when empty); the timer starts either way.
  std::function<void(std::span<const std::byte> packet)> requestSender;
  // The saved file's path (the settings folder's "BlockReport.dat" when empty).
  std::string reportPath;

 private:
  // CBlockReportStore::Owner
  hotsector::SectorValueMap* ValueMapFor(const marketdata::CBlockReportEntry& record) override;
  void ClearRowResults() override;

  bool IsOnline() const;
  void OnLoadEnded(SectorLoadOutcome outcome);
  void NotifyEnd();
  int FindCurrentGroup();
  void RequestNowData(const std::vector<foundation::StockCode>& codes);
  int OnNowDataComplete(std::span<const std::byte> answer);
  void OpenLeader(int fieldId);
  // The base's cells of the rows from the cells the store read.
  void TakeSavedCells();
  std::string SavedPath() const;

  struct Group {
    std::string name;
    std::unique_ptr<std::vector<unsigned>> members;  // built when first shown
  };
  std::vector<Group> m_groupList;
  std::vector<std::string> m_groups;
  std::string m_groupName = kAllSystemSectors;
  bool m_awaitingQuotes = false;
  bool m_present = false;
  // A missing group asks for one reload of the sectors; a second miss shows all sectors.
  bool m_reloadAsked = false;
  // The group whose rows the row list holds; empty when the rows are to be made anew (a load,
  // new results), so that a refresh of the table keeps the rows' order.
  std::string m_rowsGroup;
  CBlockReportStore m_store;
  std::unordered_map<const foundation::CStockRecord*, std::unique_ptr<hotsector::SectorValueMap>> m_savedCells;
  std::unique_ptr<CHotSectorLoader> m_loader;
  // The quote answer's time-out timer.
  platform::LiveToken m_timeoutToken = 0;
  bool m_timeoutRunning = false;
};

}  // namespace grids
