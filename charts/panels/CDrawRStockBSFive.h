#pragma once
// The five-level book of a Hong Kong instrument beside its intraday chart: 委比 and 委差, five ask
// and five bid prices laddered from the best prices by the market's price step, the volume and
// number of orders at each level, and the day's trade figures with IEP and IEV, in two groups of
// 17 rows. Volumes are shown in shares.

#include <span>

#include "charts/tables/CDrawRStockQuote.h"

namespace charts {

class CDrawRStockBSFive : public CDrawRStockQuote {
 public:
  static constexpr int kRowCount = 34;
  static constexpr std::uint32_t kStyle = 0x9C00;

  explicit CDrawRStockBSFive(const QRect& rect);

  int SetupTable(views::CZQView* view) override { return BuildLayout(view); }
  int BuildLayout(views::CZQView* view);
  // One fill from the 108-byte now-data and its 24-byte trade block; `previousClose` ≤ 0 takes
  // the instrument's.
  void HandleMainStockBase(std::span<const std::byte> now, std::span<const std::byte> trade, std::int32_t previousClose);
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
};

}  // namespace charts
