#pragma once
// The base of the stock tables of the right-hand panel (the stock information and the ten-level
// book): their style, and the routing of the answers that carry their stock's quote (code-list
// rows, real-time and pushed quotes on a live page, the intraday-trend answers of the shown day on
// a history page) and its Level-2 records.

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRStockRouted : public CDrawRTable {
 public:
  explicit CDrawRStockRouted(const QRect& rect);
  void OnCommData(const CommEvent* event, views::CZQView* view) override;

 protected:
  // The 112-byte now-data with its trade block; `reference` 0 for the previous close.
  virtual void TakeQuote(std::span<const std::byte> now, std::span<const std::byte> trade, std::int32_t reference) = 0;
  // A Level-2 answer 0x020A or 0x0A0B (its records of other instruments are the table's to skip).
  virtual void TakeLevel2(std::span<const std::byte> answer) = 0;
};

}  // namespace charts
