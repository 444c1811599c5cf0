#pragma once
// The holdings table of a futures or foreign-market instrument in the right-hand panel (多空统计表):
// total and current volume, open interest with its change since the last answer and since the
// previous day, the current settlement price, opening and closing volumes by side, outer and inner
// volume. It takes the quote answers of the futures information table, without the book.

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRFuturesHold : public CDrawRTable {
 public:
  explicit CDrawRFuturesHold(const QRect& rect);

  int BuildLayout(views::CZQView* view);
  // A new instrument starts without a previous open interest.
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;

  // The 96-byte now-data and its 24-byte trade block.
  void FillHoldings(std::span<const std::byte> now, std::span<const std::byte> trade);
  std::int32_t PreviousInterest() const { return m_previousInterest; }

 private:
  std::int32_t m_previousInterest = 0;
};

}  // namespace charts
