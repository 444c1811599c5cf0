#pragma once
// The related securities of a Hong Kong instrument "[港股-相关股票页]": its related shares, call
// warrants and put warrants from its static record, one page at a time under the title "相关证券",
// with the record's group name word-wrapped under the list.

#include <span>
#include <string>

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
  const std::string& GroupName() const { return m_groupName; }

 private:
  int m_listRows = 3;
  std::string m_groupName;
};

}  // namespace charts
