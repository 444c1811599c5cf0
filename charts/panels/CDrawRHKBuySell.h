#pragma once
// The bid/ask queue of a Hong Kong instrument "[港股-买卖盘报价]": the best bid and ask side by
// side, five queue levels of each side with shares and number of orders, and a bar whose split
// compares the queued bid volume with the queued ask volume. The cells keep the layout and the
// texts in step with the record; the panel paints its content itself from its copy of the last
// Hong Kong now-data it took.

#include <array>
#include <span>
#include <string>

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRHKBuySell : public CDrawRTable {
 public:
  explicit CDrawRHKBuySell(const QRect& rect);

  int BuildLayout(views::CZQView* view);
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  // No packet: the instrument joins the page's list, whose real-time answers the panel takes.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void FillQueue(std::span<const std::byte> now, std::int32_t previousClose);
  void OnDraw(CChartDC& dc, const QRect& clip) override;

  // " VOLUME (COUNT)": each above 10,000 in 万 and above 100,000,000 in 亿, a smaller count in three
  // digits; empty when the volume or the count is below 1.
  static std::string FormatLevelCell(std::int32_t volume, std::int32_t count);
  // The volume text (left) and the order-count text (right) that the panel paints for a level.
  static void FormatLevelTexts(std::int32_t volume, std::int32_t count, std::string& volumeText, std::string& countText);
  // Queued bid volume / (bid + ask); 0.5 when both are 0.
  double BidRatio() const;
  const std::string& BidText() const { return m_bidText; }
  const std::string& AskText() const { return m_askText; }
  std::span<const std::byte> Queue() const { return m_queue; }

 private:
  void PutCaptions();

  std::array<std::byte, 108> m_queue{};
  std::string m_bidText;
  std::string m_askText;
};

}  // namespace charts
