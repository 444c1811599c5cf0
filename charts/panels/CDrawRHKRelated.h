#pragma once
// The related securities of a Hong Kong instrument "[港股-相关股票页]": its related shares, call
// warrants and put warrants from its static record, one page at a time under the title "相关证券",
// with the record's group name word-wrapped under the list. A click on a code shows that instrument
// on the page.

#include <span>
#include <optional>
#include <string>
#include <vector>

#include "charts/panels/CDrawRListTable.h"

namespace charts {

class CDrawRHKRelated : public CDrawRListTable {
 public:
  explicit CDrawRHKRelated(const QRect& rect);

  // `listRows` rows of four codes, the title row above and two rows for the group name below.
  int BuildLayout(views::CZQView* view, int listRows);
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  // From the static record's bytes; empty bytes: no record.
  void RebuildList(std::span<const std::byte> record);
  static std::string GetGroupName(std::span<const std::byte> record);
  void OnDraw(CChartDC& dc, const QRect& clip) override;
  // The arrows turn the page; a press on a code names its instrument to the main window
  // ("Compile Drag Data" with a code record), which shows it on the page.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The related instrument listed at a point on the page shown; none for a group line or an
  // empty place.
  std::optional<foundation::StockCode> CodeAt(QPoint point) const;
  const std::string& GroupName() const { return m_groupName; }

 private:
  // The code of each list position that lists one (the list's own order).
  std::vector<std::optional<foundation::StockCode>> m_codes;
  int m_listRows = 3;
  std::string m_groupName;
};

}  // namespace charts
