#pragma once
// The small quote box that floats over the intraday and K-line charts: while the cross cursor
// moves it shows the values of the minute or bar under it (date, time, prices, volume and the
// figures the kind of chart adds). Its cut creates it for a kind, places it and hands it the value
// texts; the box lays itself out for the kind (two lines per item, or one strip across the top of
// the chart), takes the texts and paints them. A process-wide option, kept in the application
// profile, switches the box off and on from the small picture in its top-right corner.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/tables/CDrawRTable.h"

namespace charts {

// The bits of a small-quote kind; the chart passes one value.
namespace small_quote {
inline constexpr std::uint32_t kNoDate = 0x1;         // index intraday charts
inline constexpr std::uint32_t kMinutes = 0x2;        // intraday chart of an instrument
inline constexpr std::uint32_t kBars = 0x4;           // bar chart
inline constexpr std::uint32_t kNetValue = 0x10;      // bar layout with a net value
inline constexpr std::uint32_t kInterestRate = 0x20;  // bar layout with an interest rate
inline constexpr std::uint32_t kNoVolume = 0x40;      // tick count instead of volume
inline constexpr std::uint32_t kMarketValue = 0x80;   // 市值, 净值, 成本, 利率
inline constexpr std::uint32_t kOpenInterest = 0x100; // open interest instead of amount
inline constexpr std::uint32_t kNoTurnover = 0x200;   // no turnover item
inline constexpr std::uint32_t kOneLine = 0x10000000; // one strip across the top
}  // namespace small_quote

// The profile key of the show option (section "system").
inline constexpr const char* kSmallQuoteShowKey = "是否显示分时/日线小报价";

// One item of the two-line layout: its caption, the flags of its value row and the colour item of
// its value (0: by the value's code character).
struct SmallQuoteItem {
  std::string caption;
  std::uint16_t valueFlags = 0x0A00;
  int colourId = 0;
};
// The items of the two-line layout of a kind, in order.
std::vector<SmallQuoteItem> SmallQuoteItems(std::uint32_t kind);

// One column of the one-line layout: its short caption, the sample text that sizes it, its flags
// and the colour item of its value (0: by code character).
struct SmallQuoteColumn {
  std::string caption;
  std::string sample;
  std::uint16_t flags = 0x0200;
  int colourId = 0;
};
std::vector<SmallQuoteColumn> SmallQuoteColumns(std::uint32_t kind);

class CDrawRSmallQuote : public CDrawRTable {
 public:
  explicit CDrawRSmallQuote(const QRect& rect = QRect());
  ~CDrawRSmallQuote() override;

  // Lays the box out for the kind and keeps its captions; the table's answer.
  int BuildLayout(views::CZQView* view, std::uint32_t kind);
  // Shows the value texts of the cursor position (each starting with its code character, in the
  // order of the captions) and draws the box at once into the painter given, else through the
  // view; in relay mode sends the pairs to the relay window instead. Nothing without a view.
  void FillValues(const std::vector<std::string>& values, views::CZQView* view, QPainter* painter);
  // The relay text of the pairs with a value: "|caption=value" each, up to the shorter list.
  std::string RelayText(const std::vector<std::string>& values) const;

  std::uint32_t Kind() const { return m_kind; }
  const std::vector<std::string>& Captions() const { return m_captions; }
  bool IsOneLine() const { return (m_kind & small_quote::kOneLine) != 0; }

  // The show option for the whole process.
  static bool IsShown();
  // Sets the option and writes it to the profile.
  static void SetShown(bool shown);
  // The 16 x 16 square of the toggle picture at the top-right corner.
  QRect ToggleRect() const;

  // --- Overrides ---
  // The two-line box is never taller than its rows: a cut may offer it more room.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The box is drawn in the view's second pass, after the panes' scale labels that it stands over.
  void Draw(QPainter&, const QRect&) override {}
  void DrawExtras(CChartDC& dc, const QRect& rect) override { OnDraw(dc, rect); }
  void DrawCellText(CChartDC& dc, const std::string& text, const QRect& rect, int format) override;
  // A press on the toggle picture switches the option: 1; otherwise 0.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnCursorKey(int, int, std::uint32_t, views::CZQView*) override { return 0; }
  // The box has no instrument and asks nothing.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord*, std::int8_t, int,
                                         childframe::StockItemList&) override {
    return {};
  }

 private:
  int BuildTwoLines(views::CZQView* view);
  int BuildOneLine(views::CZQView* view);

  std::uint32_t m_kind = 1;
  std::vector<std::string> m_captions;
};

}  // namespace charts
