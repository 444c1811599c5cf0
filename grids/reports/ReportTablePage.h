#pragma once
// What a report-table window asks of the page it lies in: the page record of its tabs, and the
// page's repaint window and current record.

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace settings {
struct CodeRecord;
}  // namespace settings

namespace grids {

// The page around a report-table window, as the window sees it. The page views implement it; a
// window in any other parent has no page record, shows no HTML page and repaints only itself.
class CReportTablePage {
 public:
  virtual ~CReportTablePage() = default;
  // The page record's tab lines and active tab; false when the page keeps no record.
  virtual bool GetReportTabRecord(std::vector<std::string>& lines, int& activeTab) const = 0;
  // Stores the tab lines and the active tab in the page record.
  virtual void StoreReportTabRecord(const std::vector<std::string>& lines, int activeTab) = 0;
  // The page option of HTML report pages (0x1000000).
  virtual bool IsHtmlReportPage() const { return false; }
  // The window that the page repaints after the window's layout; null for none.
  virtual QWidget* GetRepaintWindow() const { return nullptr; }
  // The page's current record; null for none.
  virtual const settings::CodeRecord* GetPageCodeRecord() const { return nullptr; }
  // Stores a market code in the page record ("设置Tab标签").
  virtual void StorePageMarket(std::string_view code) {}
};

}  // namespace grids
