#pragma once
// The price table of a foreign-exchange instrument in the right-hand panel: last price, change,
// change percent, range, bid, ask, previous close, open, high and low. It takes the stock quote
// table's requests and answers and fills its own ten rows from the 24-byte foreign-exchange
// now-data (open, high, low, last, bid, ask).

#include "charts/tables/CDrawRStockQuote.h"

namespace charts {

inline constexpr std::size_t kForexNowDataBytes = 24;

class CDrawRPriceInfo : public CDrawRStockQuote {
 public:
  explicit CDrawRPriceInfo(const QRect& rect);

  // Ten rows in one group (switch 0) or five groups of two rows.
  int BuildLayout(views::CZQView* view, int groupSwitch);
  int SetupTable(views::CZQView* view) override { return BuildLayout(view, m_groupSwitch); }
  // The foreign-exchange now-data; nothing before a whole quote (open, low, high, bid and ask
  // above 0) or without a main host.
  void FillStockValues(std::span<const std::byte> now, std::span<const std::byte> extension,
                       std::int32_t previousClose) override;

 private:
  int m_groupSwitch = 0;
};

}  // namespace charts
