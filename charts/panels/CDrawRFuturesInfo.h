#pragma once
// The quote table of a futures or foreign-market instrument in the right-hand panel: change, last,
// low, high, previous settlement, volumes, open interest and its change, open, average price and
// the book ratio and difference, with the best bid and ask or, where the market publishes a book,
// its three or five levels on each side (asked for with a second request).

#include "charts/tables/CDrawRTable.h"

namespace charts {

inline constexpr std::uint16_t kFuturesDepthRequest = 0x0209;
inline constexpr std::uint16_t kFuturesDepthRefresh = 0x0A0A;
inline constexpr std::size_t kFuturesNowDataBytes = 96;
inline constexpr std::size_t kFuturesDepthRecordBytes = 88;

class CDrawRFuturesInfo : public CDrawRTable {
 public:
  // Levels of the book each side: 5 for market groups 0x4400 and 0x5900, 3 for 0x4900, else 0.
  static int BookLevels(foundation::MarketType type);

  explicit CDrawRFuturesInfo(const QRect& rect);

  // The shape of the instrument's market (plain without a record).
  int BuildLayout(views::CZQView* view, const foundation::CStockRecord* stock);
  int Levels() const { return m_levels; }
  // The 0x0209 book request of a market with a book; empty otherwise.
  childframe::RequestBuffer BuildDepthRequest(std::int8_t tag) const;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;

  // The 96-byte now-data and its 24-byte trade block.
  void FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade);
  // The book after the record's code: bid levels 1-5, then ask levels 1-5, (price, volume) each.
  void FillDepth(std::span<const std::byte> depth);

 private:
  bool IsFuturesClass() const;

  int m_levels = 0;
};

}  // namespace charts
