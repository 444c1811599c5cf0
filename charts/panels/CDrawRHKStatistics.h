#pragma once
// The statistics table of a Hong Kong instrument (variant 1 shares, 0 warrants: trading unit,
// spreads, amplitude, volatilities and ratios, turnover and trade counts, per-minute and per-trade
// averages, 10-, 20- and 50-day averages and monthly and 52-week extremes) and the smaller
// average-price table (the seven averages and extremes). Each asks for its own statistics answer
// (0x0609, 0x060A); the Hong Kong table also fills what it can from the real-time answers. Both
// scroll by whole cells with the cursor keys and the wheel: cell F is drawn first.

#include <span>
#include <string>
#include <vector>

#include "charts/tables/CDrawRTable.h"

namespace charts {

// What both tables share: the value of every row, drawn from row F on, and the scrolling.
class CDrawRScrolledTable : public CDrawRTable {
 public:
  explicit CDrawRScrolledTable(const QRect& rect);

  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // One Up per forward notch, one Down per backward notch, inside the table: 1; outside: 0.
  int OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view);
  int FirstCell() const { return m_first; }
  // The value of a row, whichever cell shows it.
  const std::string& Value(int row) const;

 protected:
  int InitRows(std::vector<TableLineDesc> rows, int groups, views::CZQView* view);
  void Put(int row, const std::string& text);
  // Shows the values and captions from row F on.
  void ShowRows();

 private:
  std::vector<TableLineDesc> m_allRows;
  std::vector<std::string> m_values;
  int m_first = 0;
};

class CDrawRHKStatistics : public CDrawRScrolledTable {
 public:
  static constexpr int kRowCount = 21;

  explicit CDrawRHKStatistics(const QRect& rect);

  int BuildLayout(views::CZQView* view, int variant);
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade);
  void FillStatistics(std::span<const std::byte> answer);
  // A new instrument has no trade count until its statistics answer.
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  int Variant() const { return m_variant; }

 private:
  int m_variant = 1;
  // The day's trade count of the last statistics answer; 0 before one came.
  std::int32_t m_trades = 0;
};

class CDrawRAveragePrice : public CDrawRScrolledTable {
 public:
  static constexpr int kRowCount = 7;

  explicit CDrawRAveragePrice(const QRect& rect);

  int BuildLayout(views::CZQView* view);
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void FillStatistics(std::span<const std::byte> answer);
};

}  // namespace charts
