#pragma once
// The quote card of the small page: the instrument's code and name, a headline of two prices,
// the day's change in words and two rows of high/low and open/previous close. It asks for the
// instrument's real-time row and keeps the data part of the latest one; it paints itself and
// takes no clicks.

#include <QtGui/QFont>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/tables/CDrawRTable.h"

namespace charts {

// The texts of the card for the data words, the previous close and the price format.
struct SmallQuoteTexts {
  std::string first;          // the headline prices
  std::string second;
  std::string change;         // "Up … On The Day", "Down … On The Day" or "Unchanged … On The Day"
  settings::ColorRef changeColour = 0;
  std::array<std::string, 4> values;  // 最高, 最低, 开盘, 昨收
};
SmallQuoteTexts MakeSmallQuoteTexts(const std::array<std::int32_t, 6>& words, std::int32_t previousClose,
                                    std::int32_t unit, std::int16_t decimals);
// "CODE  name": the six code characters and at most the first 16 bytes of the name (as stored),
// never cut inside a character.
std::string SmallQuoteTitle(const foundation::CStockRecord& record);

// One text of the card as it is drawn: the font index, colour, box, alignment flags and text.
struct SmallQuotePiece {
  int font = 0;
  settings::ColorRef colour = 0;
  QRect box;
  int flags = 0;
  std::string text;
};
// The card's texts laid out in the rectangle with the six fonts: the title, the headline (first
// price, "/", second price), the change line and the two rows of label and value pairs. Each text
// is measured in the font it is drawn in, so none runs into the next; a line wider than the card
// starts at its left edge.
std::vector<SmallQuotePiece> LayoutSmallQuote(const QRect& rect, const std::array<QFont, 6>& fonts,
                                              const std::string& title, const SmallQuoteTexts& texts);

class CDrawRSmallViewQuote : public CDrawRTable {
 public:
  // The quote buffer: the data part of the latest row from byte 32.
  static constexpr std::size_t kQuoteBytes = 145;
  static constexpr std::size_t kDataOffset = 32;

  CDrawRSmallViewQuote();
  explicit CDrawRSmallViewQuote(const QRect& rect);
  ~CDrawRSmallViewQuote() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The drawable object's own: the card lays out nothing of the table's.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }

  const std::array<std::byte, kQuoteBytes>& QuoteBuffer() const { return m_quote; }
  // The six data words: open, high, low, latest and the two headline prices.
  std::array<std::int32_t, 6> DataWords() const;
  // The texts the card shows now.
  SmallQuoteTexts Texts() const;
  const QFont& Font(int index) const { return m_fonts[static_cast<std::size_t>(index)]; }
  const std::array<QFont, 6>& Fonts() const { return m_fonts; }
  // The tag of the card's own last request: its answer is taken even when other requests have
  // moved the current tag on since.
  void SetRequestTag(std::int8_t tag) { m_requestTag = tag; }

 private:
  // Copies the data part of a row (its code and common block first) into the buffer; false when
  // the row is too short for its own length.
  bool TakeRow(AnswerBytes row);
  void Redraw(views::CZQView* view);

  std::array<std::byte, kQuoteBytes> m_quote{};
  std::array<QFont, 6> m_fonts;
  std::optional<std::int8_t> m_requestTag;
};

}  // namespace charts
