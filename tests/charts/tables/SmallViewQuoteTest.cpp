// The quote card of the small page: its request, its answers from the test quote server and from
// hand-made answers (the matching record among several, none, every cut prefix), its texts and
// pictures before and after an answer.

#include "charts/tables/CDrawRSmallViewQuote.h"

#include <QtGui/QFontMetrics>
#include <array>
#include <vector>

#include "charts/tables/TableClasses.h"
#include "platform/RuntimeClass.h"
#include "tests/charts/tables/TableFixture.h"

namespace {

using namespace tabletest;

class SmallViewQuoteTest : public TableFixture {
 protected:
  void Offer(charts::CDrawRSmallViewQuote& card, const std::string& answer) {
    const CommEvent event = Event(answer);
    card.OnCommData(&event, nullptr);
  }
  // A real-time row of the code: its code, 24 bytes of common block and the data words.
  static std::string Row(const foundation::StockCode& code, std::size_t typeBytes, std::int32_t first) {
    std::string row = CodeBody(code) + std::string(24, '\0');
    std::string data(typeBytes, '\0');
    for (int i = 0; i < 6; ++i) PutI32(data, 4 * static_cast<std::size_t>(i), first + i);
    return row + data;
  }
  static std::string RealTimeAnswer(const charts::CDrawRSmallViewQuote& card, const std::vector<std::string>& rows) {
    std::string body;
    for (const std::string& row : rows) body += row;
    std::string answer = Answer(0x0201, card.RequestKey(), kShare, body);
    PutI32(answer, 16, static_cast<std::int32_t>(rows.size()));
    return answer;
  }
};

TEST_F(SmallViewQuoteTest, RequestAndQuoteServerAnswer) {
  charts::CDrawRSmallViewQuote card(QRect(0, 0, 360, 260));
  EXPECT_TRUE(card.HasStyle(charts::kStyleHiddenByShow));
  EXPECT_EQ(card.GetStyle() & charts::table_style::kFrameAny, 0u);
  childframe::StockItemList items;
  EXPECT_TRUE(card.BuildRequest(nullptr, 1, 0, items).empty()) << "no instrument, no request";

  const foundation::CStockRecord share = Record(kShare);
  card.SetTableStock({share}, nullptr);
  const std::string request = AsString(card.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items));
  ASSERT_EQ(request.size(), 28u);
  EXPECT_EQ(static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8, 0x0201);
  std::uint32_t key = 0;
  std::memcpy(&key, request.data() + 4, 4);
  EXPECT_EQ(key, card.RequestKey());
  EXPECT_NE(key, 0u);
  EXPECT_EQ(request.substr(8, 8), CodeBody(kShare));
  EXPECT_EQ(request[16], 1);
  EXPECT_EQ(request.substr(20, 8), CodeBody(kShare));

  // The card paints on the small page's white background.
  const QImage before = Paint(card, "small-quote-before.png", Qt::white);
  EXPECT_EQ(card.Texts().values[0], "－") << "no answer yet: the zero text";
  for (const std::string& answer : Ask(request)) Offer(card, answer);
  const std::array<std::int32_t, 6> words = card.DataWords();
  EXPECT_GT(words[3], 0) << "the latest price";
  EXPECT_GE(words[1], words[2]) << "high over low";
  const QImage after = Paint(card, "small-quote-after.png", Qt::white);
  EXPECT_NE(before, after);
  ASSERT_TRUE(charts::RegisterTableClasses());
  EXPECT_NE(platform::FindRuntimeClass("CDrawRSmallViewQuote"), nullptr);
}

// The answer to the card's own request is taken though other requests moved the current tag on
// before it came; an answer of another old tag is not.
TEST_F(SmallViewQuoteTest, TheAnswerToItsOwnRequestIsTakenAfterLaterRequests) {
  const foundation::CStockRecord share = Record(kShare);
  for (const bool ownTag : {true, false}) {
    charts::CDrawRSmallViewQuote card(QRect(0, 0, 360, 260));
    card.SetTableStock({share}, nullptr);
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    childframe::StockItemList items;
    const std::string request = AsString(card.BuildRequest(nullptr, tag, 0, items));
    if (ownTag) card.SetRequestTag(tag);
    const std::vector<std::string> answers = Ask(request);
    ASSERT_FALSE(answers.empty());
    // Another page asks next: the current tag is no longer the card's.
    childframe::AdvanceRequestTag(1);
    for (const std::string& answer : answers) {
      ASSERT_EQ(static_cast<std::int8_t>(answer[2]), tag);
      Offer(card, answer);
    }
    EXPECT_EQ(card.DataWords()[3] > 0, ownTag) << ownTag;
  }
}

TEST_F(SmallViewQuoteTest, FixtureAnswersTakeTheMatchingRecordWithinTheBytes) {
  const foundation::CStockRecord share = Record(kShare);
  charts::CDrawRSmallViewQuote card(QRect(0, 0, 360, 260));
  card.SetTableStock({share}, nullptr);
  const foundation::StockCode other{0x1101, "600004"};
  const foundation::StockCode third{0x1101, "600009"};

  // Three records, the second the card's: its words are taken.
  const std::string three = RealTimeAnswer(card, {Row(other, 112, 100), Row(kShare, 112, 7000), Row(third, 112, 200)});
  Offer(card, three);
  EXPECT_EQ(card.DataWords()[0], 7000);
  EXPECT_EQ(card.DataWords()[5], 7005);
  const auto held = card.QuoteBuffer();

  // None matches; every cut prefix of a matching answer; a count beyond the records; a code-list
  // push cut short: nothing held changes.
  Offer(card, RealTimeAnswer(card, {Row(other, 112, 1), Row(third, 112, 2)}));
  EXPECT_EQ(card.QuoteBuffer(), held);
  const std::string fresh = RealTimeAnswer(card, {Row(other, 112, 100), Row(kShare, 112, 9000)});
  std::string overCounted = fresh;
  PutI32(overCounted, 16, 50);
  overCounted.resize(overCounted.size() - 1);
  std::string push = Answer(0x0A01, 0, foundation::StockCode(), Row(kShare, 112, 5000));
  PutI32(push, 16, 1);
  for (const std::string* whole : {&fresh, static_cast<const std::string*>(&push)}) {
    for (std::size_t length = 0; length < whole->size(); ++length) {
      std::vector<char> cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(length));
      CommEvent event = Event(std::string());
      event.answer = reinterpret_cast<const std::byte*>(cut.data());
      event.totalLength = static_cast<std::int32_t>(length);
      event.receivedLength = event.totalLength;
      card.OnCommData(&event, nullptr);
      ASSERT_EQ(card.QuoteBuffer(), held) << "prefix of " << length << " bytes";
    }
  }
  Offer(card, overCounted);
  EXPECT_EQ(card.QuoteBuffer(), held);

  // Whole, both answers are taken.
  Offer(card, push);
  EXPECT_EQ(card.DataWords()[0], 5000);
  Offer(card, fresh);
  EXPECT_EQ(card.DataWords()[0], 9000);
}

// The card's texts at the sizes the small page gives it, with headlines as long as the test
// server's (volume and amount sized numbers) and as short as the zero text: each text lies whole in
// its box and in the card, and no two texts overlap.
TEST_F(SmallViewQuoteTest, TextsLieWholeAndApartAtTheCardsSizes) {
  const charts::CDrawRSmallViewQuote card(QRect(0, 0, 360, 260));
  const std::array<QFont, 6>& fonts = card.Fonts();
  const charts::SmallQuoteTexts longest =
      charts::MakeSmallQuoteTexts({12880, 13040, 12530, 12720, 23487400, 1301240730}, 12830, 1000, 2);
  ASSERT_EQ(longest.first, "23487.40");
  ASSERT_EQ(longest.second, "1301240.73");
  const charts::SmallQuoteTexts index =
      charts::MakeSmallQuoteTexts({3280240, 3312880, 3250110, 3301240, 3301240, 3290000}, 3280000, 1000, 2);
  const charts::SmallQuoteTexts empty = charts::MakeSmallQuoteTexts({0, 0, 0, 0, 0, 0}, 0, 1000, 2);
  const QRect sizes[] = {QRect(0, 0, 360, 260), QRect(0, 0, 640, 400), QRect(2, 30, 1276, 636)};
  for (const QRect& size : sizes) {
    for (const charts::SmallQuoteTexts* texts : {&longest, &index, &empty}) {
      const std::vector<charts::SmallQuotePiece> pieces =
          charts::LayoutSmallQuote(size, fonts, "600000  浦发银行", *texts);
      ASSERT_EQ(pieces.size(), 13u);
      std::vector<QRect> drawn;
      for (const charts::SmallQuotePiece& piece : pieces) {
        const QFontMetrics metrics(fonts[static_cast<std::size_t>(piece.font)]);
        const QRect ink = metrics.boundingRect(piece.box, piece.flags, QString::fromStdString(piece.text));
        EXPECT_TRUE(piece.box.contains(ink.left(), piece.box.top()) && piece.box.contains(ink.right(), piece.box.top()))
            << piece.text << " cut at " << size.width() << "x" << size.height();
        EXPECT_TRUE(size.contains(ink)) << piece.text << " outside the card " << size.width() << "x" << size.height();
        drawn.push_back(ink);
      }
      for (std::size_t a = 0; a < drawn.size(); ++a) {
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
          EXPECT_FALSE(drawn[a].intersects(drawn[b]))
              << pieces[a].text << " over " << pieces[b].text << " at " << size.width() << "x" << size.height();
        }
      }
    }
  }
}

TEST(SmallViewQuoteTexts, ChangeLineAndNumbers) {
  struct Case {
    std::int32_t latest;
    const char* change;
    settings::ColorRef colour;
  } cases[] = {
      {0, "Unchanged － On The Day", 0x000000},      // no price yet
      {10000, "Unchanged － On The Day", 0x000000},  // the previous close
      {10250, "Up 0.25 On The Day", 0x0000FF},
      {9750, "Down 0.25 On The Day", 0x00FF00},
  };
  for (const Case& row : cases) {
    const charts::SmallQuoteTexts texts =
        charts::MakeSmallQuoteTexts({9900, 10300, 9700, row.latest, 10100, 10200}, 10000, 1000, 2);
    EXPECT_EQ(texts.change, row.change) << row.latest;
    EXPECT_EQ(texts.changeColour, row.colour) << row.latest;
    EXPECT_EQ(texts.first, "10.10");
    EXPECT_EQ(texts.values[0], "10.30");
    EXPECT_EQ(texts.values[2], "9.90");
    EXPECT_EQ(texts.values[3], "10.00");
  }

  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode{0x1101, "600000"});
  record.SetName("浦发银行股份有限公司");  // 20 GBK bytes
  EXPECT_EQ(charts::SmallQuoteTitle(record), "600000  浦发银行股份有限");
  record.SetName("ABCDEFGHIJKLMNO中");  // 15 bytes, then a character that would be cut
  EXPECT_EQ(charts::SmallQuoteTitle(record), "600000  ABCDEFGHIJKLMNO");
}

}  // namespace
