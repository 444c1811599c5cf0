#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pages/rightpanels/RightPanelTexts.h"
#include "platform/ByteWriter.h"

namespace {

using namespace pages::rightpanels;

// An ex-rights event shows its date and each item that is not 0, trimmed, after one blank.
TEST(RightPanelTexts, RightsIssueLines) {
  struct Case {
    std::int32_t date;
    float bonus, rights, price, dividend;
    const char* text;
  };
  const Case cases[] = {
      {20060518, 0.3f, 0, 0, 0.15f, "06/05/18 10送3 10派1.5元"},
      {20101231, 0, 0, 0, 0, "10/12/31"},
      {19990105, 0.25f, 0.3f, 8.5f, 0, "99/01/05 10送2.5 10配3 配价8.5元"},
  };
  for (const Case& c : cases) {
    const marketdata::ExRightsItem item = marketdata::ExRightsItem::Make(c.date, c.bonus, c.rights, c.price, c.dividend);
    EXPECT_EQ(PlacingText(item), c.text) << c.date;
  }
}

// Share counts (万) and amounts (thousands) change to 亿 at their limits, values are cut and not
// rounded to two decimals, small per-cent values keep their digits, a negative value gets a blank.
TEST(RightPanelTexts, FinanceValuesWithTheirUnits) {
  struct Case {
    int field;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {11151, 123456, "12.34亿"}, {11151, 8000, "8000万"},  {11172, 50, "5万"},
      {11172, 1234567, "12.34亿"}, {11199, 12.5, "12.5％"}, {11199, 0.004, "0.004％"},
      {11176, -32, " -3.2万"},     {11195, 0.456, "0.45元"}, {11195, 0, ""},
      {11180, 2.0, "2元"},
  };
  for (const Case& c : cases) EXPECT_EQ(FinanceValueText(c.field, c.value), c.text) << c.field << " " << c.value;
  EXPECT_EQ(FinanceRowFields().size(), 37u);
  EXPECT_EQ(FinanceRowFields().front(), 11151);
  EXPECT_EQ(FinanceRowFields().back(), 11198);
  EXPECT_EQ(FinanceCaption(11151), "总股本");
}

// Without trades the per-trade rows and the price rows show 0; the statistics rows follow the
// answer's fields; the turnover and the tradable capital use the capital's one unit on both sides
// of their limits.
TEST(RightPanelTexts, DayStatisticsRows) {
  DayStatistics none;
  ValueContext context;
  context.priceUnit = 100;
  context.decimals = 2;
  std::vector<ValueRow> rows = ValueRows(none, context);
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[5].caption, "每笔均量");
  EXPECT_EQ(rows[5].text, "0手");
  EXPECT_EQ(rows[6].text, "0万");
  for (std::size_t i = 9; i < 16; ++i) EXPECT_EQ(rows[i].text, "0") << rows[i].caption;

  DayStatistics day;
  day.minutes = 59;
  day.volume = 1200000;
  day.amount = 12000000.0f;
  day.price = 1050;
  day.trades = 100;
  day.average10 = 1000;
  day.monthHigh = 1100;
  context.earnings = 0.5;
  context.capital = 2000000;  // 2亿 shares in hundreds
  rows = ValueRows(day, context);
  EXPECT_EQ(rows[0].text, " 21.00");
  EXPECT_EQ(rows[1].text, " 0.60%");
  EXPECT_EQ(rows[2].text, " 2.00亿");
  EXPECT_EQ(rows[3].text, "1200.00万");
  EXPECT_EQ(rows[4].text, "100笔");
  EXPECT_EQ(rows[5].text, "120手");
  EXPECT_EQ(rows[6].text, "12.00万");
  EXPECT_EQ(rows[7].text, "200手");
  EXPECT_EQ(rows[8].text, "20.00万");
  EXPECT_EQ(rows[9].text, "-10.00");
  EXPECT_EQ(rows[12].text, "+11.00");
  // A small capital: the same per cent and the capital in 万.
  context.capital = 8000;  // 80万 shares
  day.volume = 8000;
  rows = ValueRows(day, context);
  EXPECT_EQ(rows[1].text, " 1.00%");
  EXPECT_EQ(rows[2].text, " 80.00万");
}

// Fault pinned: a real-time record without a new trade counted as one; an older record (smaller
// total volume) changes nothing.
TEST(RightPanelTexts, PushesCountOnlyNewTrades) {
  DayStatistics day;
  day.volume = 1000;
  day.trades = 7;
  EXPECT_TRUE(TakePushIntoStatistics(day, 1000, 5.0f, 990, 12));
  EXPECT_EQ(day.trades, 7);
  EXPECT_EQ(day.price, 990);
  EXPECT_TRUE(TakePushIntoStatistics(day, 1500, 6.0f, 995, 13));
  EXPECT_EQ(day.trades, 8);
  EXPECT_FALSE(TakePushIntoStatistics(day, 900, 1.0f, 1, 14));
  EXPECT_EQ(day.volume, 1500u);
  EXPECT_EQ(day.trades, 8);
}

// Fault pinned: a push from a market whose clock gave no minutes (0) set the day's 240 minutes
// back to 0, and 分钟均量 and 分钟均额 then showed the whole day's volume and amount.
TEST(RightPanelTexts, APushKeepsTheMinutesOfTheDay) {
  DayStatistics day;
  day.minutes = 240;
  day.volume = 2410000;
  day.amount = 24100000.0f;
  day.trades = 10;
  EXPECT_TRUE(TakePushIntoStatistics(day, 2410000, 24100000.0f, 1000, 0));
  EXPECT_EQ(day.minutes, 240);
  ValueContext context;
  context.priceUnit = 100;
  context.decimals = 2;
  const std::vector<ValueRow> rows = ValueRows(day, context);
  ASSERT_EQ(rows[7].caption, "分钟均量");
  EXPECT_EQ(rows[7].text, "100手");
  EXPECT_EQ(rows[8].text, "10.00万");
  // A later minute index is taken.
  EXPECT_TRUE(TakePushIntoStatistics(day, 2420000, 24200000.0f, 1000, 241));
  EXPECT_EQ(day.minutes, 241);
}

std::uint16_t U16(const std::vector<std::byte>& b, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<int>(b[at]) | std::to_integer<int>(b[at + 1]) << 8);
}
std::uint32_t U32(const std::vector<std::byte>& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(RightPanelTexts, RequestLayouts) {
  const foundation::StockCode code(0x1101, "600000");
  const std::vector<std::byte> ticks = BuildBidAskRequest(BidAskRequestType(0x1101), 7, 0xABCD, code, 9);
  ASSERT_EQ(ticks.size(), 36u);
  EXPECT_EQ(U16(ticks, 0), 0x0602);
  EXPECT_EQ(std::to_integer<int>(ticks[2]), 7);
  EXPECT_EQ(U32(ticks, 4), 0xABCDu);
  EXPECT_EQ(U16(ticks, 16), 2);
  EXPECT_EQ(std::memcmp(ticks.data() + 8, ticks.data() + 20, 8), 0);
  EXPECT_EQ(U16(ticks, 30), 9);
  const std::vector<std::byte> value = BuildValueRequest(kDayStatisticsRequest, 3, 5, code);
  ASSERT_EQ(value.size(), 28u);
  EXPECT_EQ(U16(value, 0), 0x0606);
  EXPECT_EQ(U16(value, 16), 1);
  EXPECT_EQ(std::memcmp(value.data() + 8, value.data() + 20, 8), 0);
  EXPECT_EQ(BidAskRequestType(0x2101), 0x0607);
  EXPECT_EQ(BidAskRequestType(0x4101), 0x0608);
  EXPECT_EQ(BidAskRequestType(0x5101), 0x0608);
  EXPECT_EQ(BidAskRequestType(0x8100), 0);
  EXPECT_EQ(BidAskRequestType(0x0101), 0);
}

// An answer of the given records after a 28-byte head with the count at byte 24.
std::vector<std::byte> TickAnswer(std::uint16_t type, std::int32_t count, const std::vector<std::vector<std::byte>>& records) {
  platform::ByteWriter w;
  w.WriteU16LE(type);
  w.WriteZeros(22);
  w.WriteI32LE(count);
  for (const auto& r : records) w.WriteBytes(r);
  return w.TakeBytes();
}

std::vector<std::byte> StockTick(std::int16_t minute, std::uint32_t volume, std::int32_t price, std::int32_t bestBid) {
  platform::ByteWriter w;
  w.WriteI16LE(minute);
  w.WriteI16LE(100);
  w.WriteU32LE(volume);
  w.WriteI32LE(price);
  w.WriteZeros(4);
  for (int k = 0; k < 5; ++k) {
    w.WriteI32LE(bestBid - k);
    w.WriteI32LE(1000 * (k + 1));
  }
  for (int k = 0; k < 5; ++k) {
    w.WriteI32LE(bestBid + 1 + k);
    w.WriteI32LE(2000 * (k + 1));
  }
  return w.TakeBytes();
}

// The stock rows: the trade's own volume (the first record, and one whose cumulative volume did
// not grow, show the cumulative volume), the side by the best bid, four-line level cells.
TEST(RightPanelTexts, StockTradeRows) {
  TickContext context;
  context.type = 0x1101;
  context.priceUnit = 100;
  context.decimals = 2;
  context.previousClose = 1000;
  context.lot = 100;
  const std::vector<std::byte> answer =
      TickAnswer(0x0602, 3, {StockTick(5, 10000, 1000, 1000), StockTick(6, 15000, 1001, 1000), StockTick(7, 12000, 999, 998)});
  const std::vector<Bytes> records = TickRecords(answer, 0x0602);
  ASSERT_EQ(records.size(), 3u);
  std::int32_t interest = 0;
  const std::vector<TickRow> rows = TickRowsOfAnswer(0x0602, records, context, interest);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cells[0], "00:05\r\n 10.00\r\n?100\r\n-卖");
  EXPECT_EQ(rows[1].cells[0], "00:06\r\n+10.01\r\n?50\r\n+买");
  EXPECT_EQ(rows[2].cells[0], "00:07\r\n-9.99\r\n?120\r\n+买");
  EXPECT_EQ(rows[0].cells[1], "+10.01\r\n?20\r\n 10.00\r\n?10");
}

// Hong Kong levels lie one price step apart; a record count beyond the bytes, or a negative one,
// reads only what arrived.
TEST(RightPanelTexts, HongKongLevelsAndShortAnswers) {
  EXPECT_EQ(HKLevelStep(10000, 1000, 0x2101), 50);
  TickContext context;
  context.type = 0x2101;
  context.priceUnit = 1000;
  context.decimals = 3;
  context.previousClose = 10000;
  platform::ByteWriter w;
  w.WriteI16LE(3);
  w.WriteI16LE(0);
  w.WriteU32LE(500);
  w.WriteI32LE(10000);
  w.WriteZeros(4);
  w.WriteI32LE(10000);
  w.WriteI32LE(10050);
  for (int k = 0; k < 10; ++k) w.WriteI32LE(k + 1);
  w.WriteZeros(20);
  const std::vector<std::byte> record = w.TakeBytes();
  ASSERT_EQ(record.size(), 84u);
  std::vector<std::byte> answer = TickAnswer(0x0607, 0x7FFFFFFF, {record, record});
  answer.resize(answer.size() - 1);
  std::int32_t interest = 0;
  const std::vector<Bytes> records = TickRecords(answer, 0x0607);
  ASSERT_EQ(records.size(), 1u) << "the count is trusted only as far as whole records follow";
  const std::vector<TickRow> rows = TickRowsOfAnswer(0x0607, records, context, interest);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[2], "+10.100\r\n?7\r\n-9.950\r\n?2");
  EXPECT_TRUE(TickRecords(TickAnswer(0x0607, -5, {record}), 0x0607).empty());
  EXPECT_TRUE(TickRecords(TickAnswer(0x0607, 0, {record}), 0x0607).empty());
}

// A pushed record with a trade gives a row; one without a trade, or too short for its market's
// now part, gives none.
TEST(RightPanelTexts, PushedRows) {
  TickContext context;
  context.type = 0x1101;
  context.priceUnit = 100;
  context.decimals = 2;
  context.previousClose = 1000;
  context.lot = 100;
  platform::ByteWriter w;
  const auto code = foundation::StockCode(0x1101, "600000").ToBytes();
  w.WriteBytes(code);
  w.WriteU16LE(30);
  w.WriteZeros(2);
  w.WriteI32LE(300);  // the latest trade
  w.WriteZeros(16);
  w.WriteZeros(12);
  w.WriteI32LE(1002);  // price
  w.WriteU32LE(90000);
  w.WriteF32LE(1.0f);
  for (int k = 0; k < 5; ++k) {
    w.WriteI32LE(1002 - k);
    w.WriteI32LE(100);
  }
  for (int k = 0; k < 5; ++k) {
    w.WriteI32LE(1003 + k);
    w.WriteI32LE(200);
  }
  w.WriteI32LE(100);
  w.WriteZeros(4);
  std::vector<std::byte> record = w.TakeBytes();
  ASSERT_EQ(record.size(), 32u + 112u);
  std::int32_t interest = 0;
  TickRow row;
  ASSERT_TRUE(TickRowOfPush(record, context, interest, row));
  EXPECT_EQ(row.cells[0], "00:30\r\n+10.02\r\n?3\r\n-卖");
  std::vector<std::byte> shortRecord(record.begin(), record.end() - 1);
  EXPECT_FALSE(TickRowOfPush(shortRecord, context, interest, row));
  std::memset(record.data() + 12, 0, 4);
  EXPECT_FALSE(TickRowOfPush(record, context, interest, row));
}

}  // namespace
