#pragma once
// The computing analysis reports: the strength report (29897), the interval report (29913 to
// 29917, one sub-kind per command) and the indicator ranking (29870 choose, 29871 add). Each
// builds its analysis columns and fills the base's request for the calculation engine's ranking
// worker; the page frame starts the run when the report posts "Compile Data" with its command.
// User-interface thread only.

#include <array>

#include "grids/reports/CGridReportAnalysisBase.h"

namespace grids {

inline constexpr std::int32_t kCommandStrength = 29897;
inline constexpr std::int32_t kCommandIntervalChange = 29913;
inline constexpr std::int32_t kCommandIntervalTurnover = 29914;
inline constexpr std::int32_t kCommandIntervalVolumeRatio = 29915;
inline constexpr std::int32_t kCommandIntervalSwing = 29916;
inline constexpr std::int32_t kCommandStageSort = 29917;
inline constexpr std::int32_t kCommandChooseIndicator = 29870;
inline constexpr std::int32_t kCommandAddIndicator = 29871;
// Commands of the analysis page's context menu.
inline constexpr int kCommandAddAnalysisIndicator = 29919;
inline constexpr int kCommandPeriodAndRange = 29920;
inline constexpr int kCommandReportParameters = 29921;

inline constexpr const char* kChooseIndicatorFirstText = "请先选择分析指标！";

// The record the page frame's host command 70 hands to the interval report.
struct IntervalParameters {
  std::int32_t endDate = -1;  // yyyymmdd; -1: the default end date
  std::int32_t startDate = 0;
  std::int32_t command = kCommandIntervalChange;
  std::int32_t exRights = 0;
  const std::vector<settings::ObjectPair>* range = nullptr;
  const formula::CFormulaCondition* indicator = nullptr;
};

class CGridIntensityReport : public CGridReportAnalysisBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridIntensityReport();

  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam) override;
  void GetAnalysisColumns() override;
  void ReinitTable() override;
  int OnReportCommand(int command) override;
  AnalysisKind GetColumnKind(int) const override { return AnalysisKind::kSignedPercent; }
  std::int32_t GetColumnFlags(const std::string& caption) const override;
  std::int32_t GetColumnColorItem(const std::string& caption) const override;
  bool CanSortByColumn(int, int col) const override { return col > 0; }
  void OnTitleClick(const CGridCellId& cell, int direction) override;
  bool SortTextItems(int col, bool ascending, int first = -1, int last = -1) override;
  std::string GetPrintTitle() const override { return "[强弱分析报表]"; }
  std::vector<std::pair<int, std::string>> ReportMenuItems() const override {
    return {{kCommandPeriodAndRange, "时间股票设置"}, {kCommandReportParameters, "设定强度参数"}};
  }

  std::array<std::int32_t, 5>& Periods() { return m_periods; }
  // The period at a position: a value below 1 is the position's default (5, 10, 20, 60; else 3).
  std::int32_t PeriodAt(std::size_t position) const;
  // The period dialog for 29921; a test replaces it (true: the periods changed).
  std::function<bool(std::array<std::int32_t, 5>& periods)> periodDialog;

 private:
  std::string SortText(const foundation::CStockRecord* stock, int fieldId) const;
  std::array<std::int32_t, 5> m_periods{3, 5, 10, 20, 60};
};

class CGridPhaseReport : public CGridReportAnalysisBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridPhaseReport();

  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam) override;
  void GetAnalysisColumns() override;
  void ReinitTable() override;
  void AddResult(const foundation::CalcResultItem* result) override;
  void SortRows(int fieldId) override;
  void SortByLastColumn(int mode) override;
  int OnReportCommand(int command) override;
  void SetupColumnKinds() override;
  std::int32_t GetColumnFlags(const std::string& caption) const override;
  std::int32_t GetColumnColorItem(const std::string& caption) const override;
  std::string GetPrintTitle() const override { return "[区间分析报表]"; }

  // Starts a run with the parameters of host command 70.
  void StartWithParameters(const IntervalParameters& parameters);
  // The field the current sub-kind sorts by and shows first; -1 when it has none.
  int GetSortField() const;

 private:
  int m_beginField = -1;
  int m_endField = -1;
};

class CGridTechSortResult : public CGridReportAnalysisBase {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam) override;
  void ReinitTable() override;
  void ShowResultLine() override;
  int OnReportCommand(int command) override;
  std::string GetPrintTitle() const override { return "[指标排列分析报表]"; }
  std::vector<std::pair<int, std::string>> ReportMenuItems() const override {
    return {{kCommandAddAnalysisIndicator, "添加分析指标"}, {kCommandPeriodAndRange, "时间股票设置"},
            {kCommandReportParameters, "更改分析指标"}};
  }
};

// Makes the report of an analysis page kind (134 indicator ranking, 135 strength, 136 interval,
// 144 hot sectors);
// null for another kind.
std::unique_ptr<CGridReportAnalysisBase> MakeAnalysisReport(int kind);

}  // namespace grids
