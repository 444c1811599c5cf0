#include "charts/tables/CDrawRSmallViewQuote.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "charts/tables/TableTexts.h"
#include "foundation/FontByName.h"
#include "foundation/PacketTypes.h"
#include "marketdata/RealTimeRows.h"
#include "platform/Gbk.h"

namespace charts {

const platform::CRuntimeClass CDrawRSmallViewQuote::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRSmallViewQuote>("CDrawRSmallViewQuote", &CDrawRTable::kRuntimeClass);

namespace {

constexpr int kCardGap = 10;
constexpr settings::ColorRef kTitleGrey = 0x969696;
constexpr settings::ColorRef kLabelGrey = 0x646464;
constexpr settings::ColorRef kBlack = 0x000000;
constexpr settings::ColorRef kUpRed = 0x0000FF;
constexpr settings::ColorRef kDownGreen = 0x00FF00;

struct CardFont {
  const char* face;
  int height;
  int flags;
};
constexpr CardFont kCardFonts[6] = {{"楷体_GB2312", 24, foundation::kFontBold}, {"Arial Black", 22, 0},
                                    {"Arial Black", 24, 0}, {"Arial Black", 22, 0},
                                    {"楷体_GB2312", 20, foundation::kFontBold}, {"Arial Black", 18, 0}};

// The value text without its code character; a zero value shows the full-width minus.
std::string Shown(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals) {
  const std::string text = table_text::Signed(value, reference, unit, decimals);
  return text.empty() ? text : text.substr(1);
}

std::int32_t WordAt(const std::array<std::byte, CDrawRSmallViewQuote::kQuoteBytes>& buffer, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= std::to_integer<std::uint32_t>(buffer[at + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

SmallQuoteTexts MakeSmallQuoteTexts(const std::array<std::int32_t, 6>& words, std::int32_t previousClose,
                                    std::int32_t unit, std::int16_t decimals) {
  SmallQuoteTexts texts;
  texts.first = Shown(words[4], previousClose, unit, decimals);
  texts.second = Shown(words[5], previousClose, unit, decimals);
  const std::int32_t latest = words[3];
  const std::string number = latest < 1 ? Shown(0, 0, unit, decimals) : Shown(latest - previousClose, 0, unit, decimals);
  // No price yet, or the price of the previous close: neither up nor down.
  if (latest < 1 || latest == previousClose) {
    texts.change = "Unchanged " + number + " On The Day";
    texts.changeColour = kBlack;
  } else if (latest < previousClose) {
    texts.change = "Down " + number + " On The Day";
    texts.changeColour = kDownGreen;
  } else {
    texts.change = "Up " + number + " On The Day";
    texts.changeColour = kUpRed;
  }
  texts.values = {Shown(words[1], previousClose, unit, decimals), Shown(words[2], previousClose, unit, decimals),
                  Shown(words[0], previousClose, unit, decimals), Shown(previousClose, previousClose, unit, decimals)};
  return texts;
}

std::string SmallQuoteTitle(const foundation::CStockRecord& record) {
  const foundation::StockCode& code = record.Code();
  std::string title(code.code.data(), std::min<std::size_t>(6, code.code.size()));
  title.erase(std::find(title.begin(), title.end(), '\0'), title.end());
  const std::string gbk = platform::Utf8ToGbk(record.GetName());
  title += "  ";
  title += platform::GbkToUtf8(std::string_view(gbk).substr(0, platform::GbkPrefixLength(gbk, 16)));
  return title;
}

std::vector<SmallQuotePiece> LayoutSmallQuote(const QRect& rect, const std::array<QFont, 6>& fonts,
                                              const std::string& title, const SmallQuoteTexts& texts) {
  std::vector<SmallQuotePiece> pieces;
  QRect r = rect.adjusted(kCardGap, kCardGap, -kCardGap, -kCardGap);
  const auto width = [&](int font, const std::string& text) {
    return QFontMetrics(fonts[static_cast<std::size_t>(font)]).horizontalAdvance(QString::fromStdString(text));
  };
  const auto height = [&](int font) { return QFontMetrics(fonts[static_cast<std::size_t>(font)]).height(); };
  // From the point to the card's right and bottom edges.
  const auto from = [&](int x, int top) {
    return QRect(QPoint(x, top), QPoint(std::max(x, r.right()), std::max(top, r.bottom())));
  };
  const auto add = [&](int font, settings::ColorRef colour, const QRect& box, int flags, const std::string& value) {
    pieces.push_back({font, colour, box, flags | Qt::TextSingleLine, value});
  };

  // Title at the top right.
  const int titleHeight = height(0);
  add(0, kTitleGrey, r.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignTop, title);
  r.setTop(r.top() + titleHeight + titleHeight / 2 + kCardGap);

  // The headline: the first price, "/" two pixels after it and the second price after the "/",
  // at least the gap after the first. Each is measured in its own font: the prices are drawn in
  // fonts wider than the title's.
  const int wA = width(1, texts.first);
  const int wSlash = width(2, "/");
  const int wB = width(2, texts.second);
  const int toSecond = std::max(kCardGap, 2 + wSlash + 2);
  const int x = r.left() + std::max(0, (r.width() - wA - toSecond - wB) / 2);
  add(1, kBlack, from(x, r.top()), Qt::AlignLeft | Qt::AlignTop, texts.first);
  add(2, kBlack, from(x + wA + 2, r.top()), Qt::AlignLeft | Qt::AlignTop, "/");
  add(2, kBlack, from(x + wA + toSecond, r.top()), Qt::AlignLeft | Qt::AlignTop, texts.second);
  r.setTop(r.top() + std::max({titleHeight, height(1), height(2)}) + kCardGap);

  const int changeHeight = height(3);
  r.setTop(r.top() + changeHeight / 2);
  add(3, texts.changeColour, from(r.left(), r.top()), Qt::AlignHCenter | Qt::AlignTop, texts.change);
  r.setTop(r.top() + changeHeight / 2 + changeHeight + kCardGap);

  // Two rows of label and value pairs in units of an "A" of the change line's font; a value
  // longer than its share pushes the next label to the right.
  const int cw = width(3, "A");
  const int ch = changeHeight;
  const char* const labels[4] = {"最高", "最低", "开盘", "昨收"};
  for (int row = 0; row < 2; ++row) {
    int at = r.left() + std::max(0, (r.width() - (22 * cw - 10)) / 2);
    for (int pair = 0; pair < 2; ++pair) {
      const int index = row * 2 + pair;
      const std::string& value = texts.values[static_cast<std::size_t>(index)];
      add(4, kLabelGrey, from(at, r.top()), Qt::AlignLeft | Qt::AlignTop, labels[index]);
      const int valueAt = std::max(at + 4 * cw, at + width(4, labels[index]) + kCardGap / 2);
      add(5, kBlack, from(valueAt, r.top() - 3), Qt::AlignLeft | Qt::AlignTop, value);
      at = std::max(valueAt + 7 * cw - 10, valueAt + width(5, value) + kCardGap);
    }
    r.setTop(r.top() + ch + kCardGap);
  }
  return pieces;
}

CDrawRSmallViewQuote::CDrawRSmallViewQuote() : CDrawRSmallViewQuote(QRect()) {}

CDrawRSmallViewQuote::CDrawRSmallViewQuote(const QRect& rect) : CDrawRTable(rect) {
  AddStyle(kStyleHiddenByShow);
  RemoveStyle(table_style::kFrameAny);
  for (std::size_t i = 0; i < m_fonts.size(); ++i) {
    const std::unique_ptr<QFont> font = foundation::CreateFontByName(kCardFonts[i].face, kCardFonts[i].height, kCardFonts[i].flags);
    if (font != nullptr) m_fonts[i] = *font;
  }
}

CDrawRSmallViewQuote::~CDrawRSmallViewQuote() = default;

bool CDrawRSmallViewQuote::SetRectInView(const QRect& rect, views::CZQView* view) {
  return CZQDrawObj::SetRectInView(rect, view);
}

std::array<std::int32_t, 6> CDrawRSmallViewQuote::DataWords() const {
  std::array<std::int32_t, 6> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = WordAt(m_quote, kDataOffset + 4 * i);
  return words;
}

SmallQuoteTexts CDrawRSmallViewQuote::Texts() const {
  const foundation::CStockRecord* own = GetStockRecord();
  return MakeSmallQuoteTexts(DataWords(), own != nullptr ? own->PreviousClose() : 0, PriceUnit(), PriceDecimals());
}

bool CDrawRSmallViewQuote::TakeRow(AnswerBytes row) {
  // The row's length by its own market; a row cut short is refused whole.
  const std::size_t length = marketdata::RealTimeRowLength(row);
  if (length <= kDataOffset || length > row.size()) return false;
  const std::size_t data = std::min(length - kDataOffset, kQuoteBytes - kDataOffset);
  std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(kDataOffset), data, m_quote.begin() + kDataOffset);
  return true;
}

void CDrawRSmallViewQuote::Redraw(views::CZQView* view) { RedrawWhole(view); }

void CDrawRSmallViewQuote::OnCommData(const CommEvent* event, views::CZQView* view) {
  AnswerBytes answer = TakenAnswer(event);
  if (answer.empty() && m_requestTag.has_value() && event != nullptr && event->state == comm_event::kAnswerComplete &&
      event->answer != nullptr && event->totalLength > 0 &&
      (event->receivedLength <= 0 || event->receivedLength >= event->totalLength) && GetStockRecord() != nullptr) {
    // The answer to the card's own request, come after other requests moved the current tag on.
    const AnswerBytes own(event->answer, static_cast<std::size_t>(event->totalLength));
    if (own.size() > foundation::RequestHeader::kTagOffset && foundation::PacketTagOf(own) == *m_requestTag) answer = own;
  }
  if (answer.empty()) return;
  if (IsAnswerType(answer, 0)) {
    AnswerBytes row;
    if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0 || !TakeRow(row)) return;
    Redraw(view);
    return;
  }
  if (!IsAnswerForStock(answer, nullptr) || !IsAnswerType(answer, 0x0201) || answer.size() < 20 ||
      table_text::I16At(answer, 16) <= 0) {
    return;
  }
  // The first row of the instrument; rows past the bytes received are never read.
  AnswerBytes row;
  if (CollectInAnswer(answer, &row, nullptr, nullptr) >= 0) TakeRow(row);
  Redraw(view);
}

void CDrawRSmallViewQuote::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  const foundation::CStockRecord* own = GetStockRecord();
  if (painter == nullptr || own == nullptr) return;
  painter->save();
  for (const SmallQuotePiece& piece : LayoutSmallQuote(m_rect, m_fonts, SmallQuoteTitle(*own), Texts())) {
    painter->setFont(m_fonts[static_cast<std::size_t>(piece.font)]);
    painter->setPen(ColourOf(piece.colour));
    painter->drawText(piece.box, piece.flags, QString::fromStdString(piece.text));
  }
  painter->restore();
}

}  // namespace charts
