#pragma once
// The volume-at-price chart of the bottom panel (分价图): the day's trades of one instrument summed
// by price, buy volume (trades at or nearer the best ask) to the left of the centre line in the
// rise colour, sell volume (at or nearer the best bid) to the right in the fall colour, over a
// price axis centred on the previous close. A horizontal cursor, moved by the mouse, keys and
// wheel, picks one price whose volumes the strip above the grid shows. It asks for the day's
// ticks itself and adds the live ones that reach it; it saves nothing with the page.

#include <QtCore/QMargins>
#include <cstdint>
#include <span>
#include <vector>

#include "charts/draw/CZQDrawObj.h"
#include "foundation/CStockRecord.h"

namespace charts {

inline constexpr std::uint16_t kStockPriceTicks = 0x0601;
inline constexpr std::uint16_t kStockPriceHistoryTicks = 0x0604;
inline constexpr const char* kStockPriceSection = "[个股-右小图价]";
// Display forms in the style word.
inline constexpr std::uint32_t kPriceFormMask = 0xF000;
inline constexpr std::uint32_t kPriceFormBoxed = 0x1000;
inline constexpr std::uint32_t kPriceFormCompact = 0x2000;

// One trade as the chart takes it.
struct PriceTick {
  std::int32_t price = 0;
  // The cumulative day volume (a Hong Kong trade's own volume).
  std::uint32_t volume = 0;
  std::int32_t bid = 0;
  std::int32_t ask = 0;
};

class CDrawRStockPrice : public CZQDrawObj {
 public:
  struct Entry {
    std::int32_t price = 0;
    std::int64_t sell = 0;
    std::int64_t buy = 0;
  };

  CDrawRStockPrice(const QRect& rect, const QMargins& margins);
  ~CDrawRStockPrice() override;

  // Copies the instrument and takes its price unit, decimals and volume unit. 0.
  int SetStock(const foundation::CStockRecord* stock, int count, views::CZQView* view);
  const foundation::CStockRecord* GetStockRecord() const override { return &m_stock; }
  // New code tables were built: the copy takes the instrument's new previous close.
  void OnCodeTablesBuilt() override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // The day's ticks: 0x0601 (28 bytes) on a live page, 0x0604 (44 bytes) with the page's day on a
  // history page.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view);
  bool Serialize(platform::Archive& archive) override { return true; }

  // Books the ticks (a complete list replaces the entries); `reference` is the centre price, 0
  // for the previous close.
  void AddTicks(std::span<const PriceTick> ticks, bool complete, views::CZQView* view, std::int32_t reference);
  void ClearEntries(views::CZQView* view);
  // The index of the price among the entries (descending), or where it would go.
  bool FindPriceEntry(std::int32_t price, std::size_t& index) const;

  const std::vector<Entry>& Entries() const { return m_entries; }
  std::int32_t CentrePrice() const { return m_centre; }
  std::int32_t HalfRange() const { return m_halfRange; }
  bool CursorShown() const { return m_cursorShown; }
  int CursorEntry() const { return m_cursor; }
  const QRect& GridRect() const { return m_grid; }
  int RowCount() const { return m_rows; }
  int ColumnCount() const { return m_columns; }
  std::int32_t TopPrice() const { return m_topPrice; }
  std::int32_t BottomPrice() const { return m_bottomPrice; }
  // The label of a price: integer part, point and the instrument's decimals.
  std::string PriceText(std::int32_t price) const;

 private:
  bool IsHistory() const;
  bool IsHongKong() const;
  void DeriveGrid();
  void RecalcGrid();
  void MakeEvenGrid();
  void ApplyMinimumSize();
  // The y of a price on the grid; false when it lies outside the labelled rows.
  bool PriceToY(std::int32_t price, int& y) const;
  void SetCursor(int index, views::CZQView* view);
  void TakeTickList(std::span<const std::byte> answer, std::size_t countAt, std::size_t ticksAt, bool complete,
                    views::CZQView* view, std::int32_t reference);
  void DrawGrid(CChartDC& dc);
  void DrawBars(CChartDC& dc);
  void DrawInfo(CChartDC& dc);

  foundation::CStockRecord m_stock;
  QMargins m_margins;
  QRect m_grid;
  std::int32_t m_topPrice = 0;
  std::int32_t m_bottomPrice = 0;
  std::int64_t m_maxVolume = 0;
  std::int64_t m_minVolume = 0;
  std::int32_t m_centre = 0;
  std::int32_t m_halfRange = static_cast<std::int32_t>(0x8FFFFFFF);
  int m_rowHeight = 18;
  int m_rows = 0;
  int m_columnWidth = 36;
  int m_columns = 0;
  int m_thickness = 1;
  bool m_rowsFixed = false;
  bool m_columnsFixed = false;
  std::vector<int> m_rowY;
  std::vector<int> m_columnX;
  std::vector<std::int32_t> m_rowPrices;
  int m_lineWidth = 1;
  int m_priceUnit = 1000;
  int m_decimals = 2;
  std::uint32_t m_lastVolume = 0;
  int m_volumeUnit = 100;
  double m_step = 0.0;
  std::vector<Entry> m_entries;
  // The middle y of each entry's bar as last drawn (-1 when not drawn).
  std::vector<int> m_entryY;
  bool m_cursorShown = false;
  int m_cursor = 0;
};

}  // namespace charts
