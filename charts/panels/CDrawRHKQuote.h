#pragma once
// The text quote of a Hong Kong instrument "[港股-文本报价]" (kind 1 shares, 0 warrants) and its
// static data page "[港股-静态数据页]": caption-and-value tables filled from the Hong Kong real-time
// answers; the static page also asks for the statistics answer (0x0609) for its averages and
// extremes and takes the day's trade count from it.

#include <span>

#include "charts/tables/CDrawRTable.h"

namespace charts {

class CDrawRHKQuote : public CDrawRTable {
 public:
  static constexpr int kRowCount = 18;

  CDrawRHKQuote(const QRect& rect, int kind);

  int BuildLayout(views::CZQView* view);
  // A new instrument shows its trading unit at once.
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade, std::int32_t previousClose);
  int Kind() const { return m_kind; }

 private:
  int m_kind = 1;
};

class CDrawRHKStatic : public CDrawRTable {
 public:
  static constexpr int kRowCount = 10;

  CDrawRHKStatic(const QRect& rect, int kind);

  int BuildLayout(views::CZQView* view);
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void FillQuote(std::span<const std::byte> now);
  void FillStatistics(std::span<const std::byte> answer);

 private:
  // The day's trade count from the last statistics answer; 1 until one came.
  std::int32_t m_trades = 1;
  double m_volume = 0;
  double m_amount = 0;
  void PutPerTrade();
};

}  // namespace charts
