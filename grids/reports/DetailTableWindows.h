#pragma once
// The table windows of the detail pages and of the analysis pages. The detail window shows the
// detail table of its record's page kind (the tick detail, the price table, the bar detail, the
// index minute details and the bid/ask detail) under one tab whose right-button menu switches
// between them; the analysis window hosts the analysis reports. Both are made by class name
// ("CTableBaseWndDetail", "CTableBaseWndReportAnalysis") and keep the page's title bar in step.
// User-interface thread only.

#include <string>

#include "grids/reports/CTableBaseWnd.h"

namespace grids {

// The tab title of a detail page kind ("" for a kind without one).
std::string DetailTabTitle(int kind);
// The tab title of an analysis page kind; the interval report's by the command id in the record.
std::string AnalysisTabTitle(const settings::CodeRecord& record);
// The item of the detail tab's menu for a page kind and whether the instrument is an index: its
// text and key (F1 or F2); false for a kind without a menu.
bool DetailTabMenuItem(int kind, bool index, std::string& text, int& key);

// The analysis window's message that starts a report's calculation.
inline constexpr platform::MessageId kMsgStartAnalysis = platform::kMsgUser + 10;

class CTableBaseWndDetail : public CTableBaseWnd {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  int OnCreate() override;
  CZQGridTable* CreateTable(const std::string& title, const settings::CodeRecord* rec, ReportTabRecord* tab, int id,
                            int a, int b) override;
  void GetTabNames(std::string& tabName, const settings::CodeRecord* rec, std::string& title) const override;
  int OnActiveTabRButtonUp(platform::WParam index, CoolTabNotify* notify) override;
  using CTableBaseWnd::LoadReportTabs;
  // The detail window has no report tabs of its own: only the tab of the record it shows.
  int LoadReportTabs(const settings::CodeRecord*, int, const std::string&, const std::vector<std::string>*,
                     bool) override {
    return 0;
  }
  int OpenRecord(const settings::CodeRecord& record) override;
  // Removes every tab (the table stays), then selects the tab of the record, adding it.
  virtual int ShowSingleTab(const std::string& name, const settings::CodeRecord& record, int* index);

 protected:
  // Shows the one-item menu of the tab at the cursor; the item chosen (0 for none).
  virtual int TrackTabMenu(const std::string& text, int key);
  // The page's title bar: the caption and the instrument.
  void UpdateTitleStrip(const std::string& caption, const settings::CodeRecord& record);
};

class CTableBaseWndReportAnalysis : public CTableBaseWnd {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CTableBaseWndReportAnalysis();
  CZQGridTable* CreateTable(const std::string& title, const settings::CodeRecord* rec, ReportTabRecord* tab, int id,
                            int a, int b) override;
  void GetTabNames(std::string& tabName, const settings::CodeRecord* rec, std::string& title) const override;
  void OnMarketSet(const settings::CodeRecord* rec, int flag) override { OnRecordOpened(rec); }
  using CTableBaseWnd::LoadReportTabs;
  int LoadReportTabs(const settings::CodeRecord*, int, const std::string&, const std::vector<std::string>*,
                     bool) override {
    return 0;
  }
  int OpenRecord(const settings::CodeRecord& record) override;
  // An analysis record drops the standard tabs for good; the strip's standard tabs again.
  virtual void OnRecordOpened(const settings::CodeRecord* rec);
  virtual int ShowSingleTab(const std::string& name, const settings::CodeRecord& record, int* index);
  std::uint32_t StandardTabFlags() const { return m_flags; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  std::uint32_t m_flags = 0x61;
};

// Registers the two windows as page table windows.
void InstallDetailTableWindows();

}  // namespace grids
