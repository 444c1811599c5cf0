#include "info/newsbar/NewsBarFeeds.h"

#include <gtest/gtest.h>

#include "tests/info/newsbar/NewsBarTestSupport.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/ValueFormat.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace newsbartest;
using newsbar::NoticeRecord;

NoticeRecord Notice(const std::string& title, std::uint32_t time) {
  NoticeRecord record{};
  const foundation::InfoRecord item = InfoItem(20241217, time, title);
  std::copy(item.begin(), item.end(), record.begin());
  return record;
}

std::string RecordsFile(const std::vector<NoticeRecord>& records) {
  std::string bytes;
  for (const NoticeRecord& r : records) bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  return bytes;
}

TEST(NewsBarFeeds, NewsLinesNeedTwoValuesAndTakeAThirdAsCommand) {
  const std::string path = testsupport::WriteFile(
      "Setting/dynnews.ini", platform::Utf8ToGbk(
      "[b]\r\nt=09:30\r\nx=开盘\r\n[a]\r\nonly=one\r\n[c]\r\n1=来源\r\n2=消息\r\n3=http://example.test/n\r\n[]\r\n"));
  platform::ClearProfileCache();
  const std::vector<newsbar::NewsLine> lines = newsbar::ReadNewsLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "09:30 开盘");
  EXPECT_EQ(lines[0].command, "");
  EXPECT_EQ(lines[1].text, "来源 消息");
  EXPECT_EQ(lines[1].command, "http://example.test/n");
  EXPECT_TRUE(newsbar::ReadNewsLines(testsupport::ProgramFolder() + "none.ini").empty());
  // Junk reads within bounds.
  const std::string junk = testsupport::WriteFile("Setting/junk.ini", std::string("[\x01\xff]\n=\n==\n[x\n\xfe\xfe=\xff\n", 19));
  platform::ClearProfileCache();
  EXPECT_NO_FATAL_FAILURE(newsbar::ReadNewsLines(junk));
}

TEST(NewsBarFeeds, NoticeFileGivesItsLast20TitledRecords) {
  std::vector<NoticeRecord> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(Notice("公告" + std::to_string(i), static_cast<std::uint32_t>(i)));
  const std::string path = testsupport::WriteFile("fav/当前实时公告.fav", RecordsFile(thirty));
  std::vector<NoticeRecord> read = newsbar::ReadNoticeFile(path, 20);
  ASSERT_EQ(read.size(), 20u);
  EXPECT_EQ(newsbar::NoticeTitle(read.front()), "公告10");
  EXPECT_EQ(newsbar::NoticeTitle(read.back()), "公告29");

  std::vector<NoticeRecord> twelve(thirty.begin(), thirty.begin() + 12);
  twelve[3][newsbar::kNoticeTitleOffset] = std::byte{0};  // no title: not kept
  testsupport::WriteFile("fav/当前实时公告.fav", RecordsFile(twelve));
  EXPECT_EQ(newsbar::ReadNoticeFile(path, 20).size(), 11u);

  // Files of any length read within bounds.
  for (std::size_t length : {0u, 1u, 519u, 521u, 1040u, 1300u}) {
    testsupport::WriteFile("fav/当前实时公告.fav", RecordsFile(thirty).substr(0, length));
    EXPECT_EQ(newsbar::ReadNoticeFile(path, 20).size(), length % 520 == 0 ? length / 520 : 0u) << length;
  }
  // Written whole, read back the same.
  ASSERT_TRUE(newsbar::WriteNoticeFile(path, read));
  EXPECT_EQ(newsbar::ReadNoticeFile(path, 20), read);
}

TEST(NewsBarFeeds, NoticeAnswersKeepThe20NewestTitledItems) {
  std::vector<foundation::InfoRecord> items;
  for (int i = 0; i < 25; ++i) {
    // Times out of order; item 10 (time 20, among the newest) has no title.
    const std::uint32_t time = static_cast<std::uint32_t>((i * 7) % 25);
    items.push_back(InfoItem(20241217, time, i == 10 ? std::string() : "通知" + std::to_string(time)));
  }
  const std::string answer = NoticeAnswer(items);
  const std::vector<NoticeRecord> notices = newsbar::ReadNoticeAnswer(Bytes(answer));
  // 20 newest are times 24 … 5; the one without a title among them is dropped.
  ASSERT_EQ(notices.size(), 19u);
  EXPECT_EQ(newsbar::NoticeTitle(notices.front()), "通知24");
  EXPECT_EQ(newsbar::NoticeTitle(notices.back()), "通知5");
  // The record carries the answer's code and its path entry.
  EXPECT_EQ(static_cast<char>(notices.front()[256 + 2]), '6');
  EXPECT_EQ(static_cast<char>(notices.front()[264]), '%');

  // Another key, another path, another type: nothing.
  EXPECT_TRUE(newsbar::ReadNoticeAnswer(Bytes(NoticeAnswer(items, 0x0501))).empty());
  EXPECT_TRUE(newsbar::ReadNoticeAnswer(Bytes(NoticeAnswer(items, 0x0502, "%sF10资讯路径;p;k"))).empty());
  // Every prefix of the answer reads within bounds; only the whole answer gives notices.
  for (std::size_t cut = 0; cut < answer.size(); cut += 97) {
    EXPECT_TRUE(newsbar::ReadNoticeAnswer(Bytes(answer.substr(0, cut))).empty()) << cut;
  }
  // A length field counting 2^31 is refused.
  std::string lying = answer;
  lying[416] = 0;
  lying[417] = 0;
  lying[418] = 0;
  lying[419] = static_cast<char>(0x80);
  EXPECT_TRUE(newsbar::ReadNoticeAnswer(Bytes(lying)).empty());
}

TEST(NewsBarFeeds, TheTwentySecondAlarmDropsTheOldest) {
  newsbar::AlarmLines lines;
  std::vector<foundation::CStockRecord> stocks(22);
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    stocks[i].SetName("股票" + std::to_string(i));
    newsbar::AddAlarmLineTo(lines, stocks[i], newsbar::FormatAlarmText("突破" + std::to_string(i), 9, 5, 7));
  }
  ASSERT_EQ(lines.stocks.size(), 21u);
  ASSERT_EQ(lines.texts.size(), 21u);
  EXPECT_EQ(lines.stocks.front().GetName(), "股票1");
  EXPECT_EQ(lines.texts.front(), "(预警 突破1 09:05:07)");
  EXPECT_EQ(lines.texts.back(), "(预警 突破21 09:05:07)");
}

TEST(NewsBarFeeds, QuoteListRequestLayout) {
  std::vector<foundation::CStockRecord> stocks(2);
  stocks[0].SetCode(StockA());
  stocks[1].SetCode(StockB());
  const std::vector<std::byte> request = newsbar::BuildQuoteListRequest(stocks, 0x37, 0x01020304);
  ASSERT_EQ(request.size(), 2u * 8 + 28);
  EXPECT_EQ(static_cast<int>(request[0]), 0x03);
  EXPECT_EQ(static_cast<int>(request[1]), 0x0A);
  EXPECT_EQ(static_cast<int>(request[2]), 0x37);
  EXPECT_EQ(static_cast<int>(request[4]), 0x04);
  EXPECT_EQ(static_cast<int>(request[7]), 0x01);
  EXPECT_EQ(static_cast<int>(request[16]), 2);
  EXPECT_EQ(static_cast<char>(request[22]), '6');
  EXPECT_EQ(static_cast<char>(request[35]), '1');
  for (std::size_t i = 36; i < request.size(); ++i) EXPECT_EQ(static_cast<int>(request[i]), 0);
}

TEST(NewsBarFeeds, QuoteAnswersAreWalkedRecordByRecordWithinBounds) {
  QuoteFields a;
  a.code = StockA();
  a.price = 1100;
  QuoteFields b;
  b.code = StockB();
  b.price = 1900;
  const std::string answer = QuoteAnswer(0x0A03, {a, b});
  std::vector<foundation::StockCode> seen;
  const auto walk = [&](const std::string& bytes) {
    seen.clear();
    return newsbar::ForEachQuoteRecord(Bytes(bytes), [&](const newsbar::QuoteRecord& r) {
      seen.push_back(newsbar::QuoteRecordCode(r));
    });
  };
  EXPECT_EQ(walk(answer), 2u);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], StockB());
  // Every prefix: only whole records.
  for (std::size_t cut = 0; cut <= answer.size(); ++cut) {
    const std::size_t whole = cut < 20 ? 0 : std::min<std::size_t>((cut - 20) / 144, 2);
    EXPECT_EQ(walk(answer.substr(0, cut)), whole) << cut;
  }
  // Counts of 2^31 - 1, 0 and below.
  EXPECT_EQ(walk(QuoteAnswer(0x0201, {a, b}, 0x7FFFFFFF)), 2u);
  EXPECT_EQ(walk(QuoteAnswer(0x0201, {a, b}, 0)), 0u);
  std::string negative = QuoteAnswer(0x0201, {a, b});
  negative[19] = static_cast<char>(0x80);
  EXPECT_EQ(walk(negative), 0u);
  // A market class without a body ends the walk.
  QuoteFields odd = a;
  odd.code = foundation::StockCode(0x3101, "000001");
  EXPECT_EQ(walk(QuoteAnswer(0x0201, {a, odd, b})), 1u);
}

std::string TextOf(const std::vector<std::pair<newsbar::FieldId, std::string>>& texts, newsbar::FieldId id) {
  for (const auto& [field, text] : texts) {
    if (field == id) return text;
  }
  return "missing";
}

TEST(NewsBarFeeds, QuoteTextsSignTheirValuesAgainstThePreviousClose) {
  newsbar::QuoteContext context;
  context.priceUnit = 100;
  context.priceDecimals = 2;
  context.previousClose = 1000;
  struct Case {
    std::int32_t price;
    const char* text;
    const char* change;
  } cases[] = {{1100, "+11.00", "+1.00"}, {1000, " 10.00", nullptr}, {950, "-9.50", "-0.50"}};
  for (const Case& c : cases) {
    QuoteFields q;
    q.code = StockA();
    q.price = c.price;
    newsbar::QuoteRecord record{};
    platform::ByteWriter writer;
    WriteQuoteRecord(writer, q);
    const std::string bytes = writer.ToString();
    std::memcpy(record.data(), bytes.data(), 144);
    const auto texts = newsbar::MakeQuoteTexts(record, context);
    EXPECT_EQ(texts.size(), 23u);
    EXPECT_EQ(TextOf(texts, 10049), c.text);
    if (c.change != nullptr) EXPECT_EQ(TextOf(texts, 10050), c.change);
  }
  // Equal bid and ask sums: 委比 is the empty text; no price unit: prices undivided.
  QuoteFields q;
  q.code = StockA();
  q.price = 1234;
  q.bid[0][1] = 300;
  q.ask[0][1] = 300;
  newsbar::QuoteRecord record{};
  platform::ByteWriter writer;
  WriteQuoteRecord(writer, q);
  std::memcpy(record.data(), writer.ToString().data(), 144);
  newsbar::QuoteContext none;
  const auto texts = newsbar::MakeQuoteTexts(record, none);
  char empty[settings::kValueTextSize];
  settings::FormatSignedValue(0, 0, 1, 2, empty, 0);
  EXPECT_EQ(TextOf(texts, 10071), std::string(empty));
  EXPECT_EQ(TextOf(texts, 10049), "+1234");
  EXPECT_EQ(TextOf(texts, 10062), "+3");  // 300 shares in lots of 100
}

TEST(NewsBarFeeds, HashCommandsRunOnlyRegisteredCallbacks) {
  std::vector<std::string> calls;
  newsbar::RegisterNewsCallback(7, [&](std::string_view argument) { calls.emplace_back(argument); });
  struct Case {
    const char* command;
    std::string argument;
    int number;
    bool runs;
  } cases[] = {
      {"#abc#7", "abc", 7, true},  {"#7", "", 7, true},       {"#word", "", 0, false},
      {"#x#8", "x", 8, false},     {"##0", "", 0, false},     {"#a#7tail", "a", 7, true},
  };
  for (const Case& c : cases) {
    const auto [argument, number] = newsbar::ParseHashCommand(c.command);
    EXPECT_EQ(argument, c.argument) << c.command;
    EXPECT_EQ(number, c.number) << c.command;
    EXPECT_EQ(newsbar::RunHashCommand(c.command), c.runs) << c.command;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"abc", "", "a"}));
  newsbar::RegisterNewsCallback(7, {});
  EXPECT_FALSE(newsbar::RunHashCommand("#abc#7"));
}

}  // namespace
