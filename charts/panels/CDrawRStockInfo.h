#pragma once
// The stock information table of panel kind 19: the day's trade figures of a domestic stock in
// two groups of 13 rows (last, change, volume, amount, limit prices, average, turnover, open, high,
// low, volume ratio, inner and outer volume) with the Level-2 totals (trade count, volume per
// trade, total bid and ask volume and their average prices) and two bars that compare the totals.

#include "charts/panels/CDrawRStockRouted.h"

namespace charts {

class CDrawRStockInfo : public CDrawRStockRouted {
 public:
  CDrawRStockInfo(const QRect& rect, int mode);

  int BuildLayout(views::CZQView* view);
  void OnDraw(CChartDC& dc, const QRect& rect) override;

  // The 112-byte now-data and its trade block; `reference` 0 for the previous close.
  void FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade, std::int32_t reference);
  // The table's record among the Level-2 records of an answer.
  void FillLevel2(std::span<const std::byte> answer);
  // The Level-2 quote request (0x020A) of the table's instrument: its record carries the totals
  // and the trade count (empty without an instrument).
  childframe::RequestBuffer Level2Request(std::int8_t tag) const;

  // The widths, in per cent of their cells, of the bid and ask bars (both 0 without totals).
  std::pair<int, int> BarShares() const;
  // The limit prices of a reference price: ±10 % rounded to the nearest price step.
  static std::pair<std::int32_t, std::int32_t> LimitPrices(std::int32_t reference);

 protected:
  void TakeQuote(std::span<const std::byte> now, std::span<const std::byte> trade, std::int32_t reference) override {
    FillQuote(now, trade, reference);
  }
  void TakeLevel2(std::span<const std::byte> answer) override { FillLevel2(answer); }

 private:
  int m_mode = 0;
  float m_totalBid = 0.0f;
  float m_totalAsk = 0.0f;
  std::uint32_t m_dayVolume = 0;
  std::uint32_t m_tradeCount = 0;
};

}  // namespace charts
