#include <gtest/gtest.h>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {
namespace {

// A 0x0201 answer with one stock row (new price 7.000) and one index row, as a store gives it.
std::string RealTimeAnswer(std::span<const std::byte> request) {
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(16));
  writer.Seek(0);
  writer.WriteU16LE(0x0201);
  writer.Seek(16);
  writer.WriteI16LE(2);
  writer.WriteZeros(2);
  const std::size_t stock = writer.Size();
  foundation::WriteStockCode(writer, foundation::StockCode(0x1101, "600000"));
  writer.WriteZeros(RealTimeRowBytes(0x1101) - 8);
  writer.Seek(stock + 44);
  writer.WriteI32LE(7000);
  writer.Seek(writer.Size());
  foundation::WriteStockCode(writer, foundation::StockCode(0x1100, "000001"));
  writer.WriteZeros(RealTimeRowBytes(0x1100) - 8);
  return writer.ToString();
}

std::int32_t NewPriceOfFirstRow(const std::string& answer) {
  platform::ByteReader reader(answer);
  std::int32_t price = 0;
  reader.Seek(20 + 44);
  reader.ReadI32LE(price);
  return price;
}

TEST(AlarmQuoteAnswersTest, AlarmQuotesAreTheRealTimeRowsWalkedAsThePushes) {
  QuoteAnswers answers;  // the sample markets: 600000 closed at 7.100
  std::vector<std::uint16_t> askedTypes;
  answers.SetAnswerer([&askedTypes](std::span<const std::byte> request) -> std::vector<std::string> {
    platform::ByteReader reader(request);
    std::uint16_t type = 0;
    reader.ReadU16LE(type);
    askedTypes.push_back(type);
    return {RealTimeAnswer(request)};
  });
  platform::ByteWriter request;
  request.WriteU16LE(kAlarmQuotesType);
  request.WriteZeros(14);
  request.WriteI16LE(2);
  request.WriteZeros(2);
  foundation::WriteStockCode(request, foundation::StockCode(0x1101, "600000"));
  foundation::WriteStockCode(request, foundation::StockCode(0x1100, "000001"));
  std::vector<foundation::StockCode> watch;
  // The stock's price walks from its row's price (7.000) as the pushed rows do, one step a
  // request, on the cent and within 2 %.
  for (const std::int32_t expected : {6910, 6960, 7010, 7060}) {
    const std::vector<std::string> result = answers.Answer(request.Bytes(), watch);
    ASSERT_EQ(result.size(), 1u);
    platform::ByteReader reader(result[0]);
    std::uint16_t type = 0;
    reader.ReadU16LE(type);
    EXPECT_EQ(type, kAlarmQuotesType);
    EXPECT_EQ(NewPriceOfFirstRow(result[0]), expected);
    // The index row is left as the store gave it.
    EXPECT_EQ(result[0].size(), 20 + RealTimeRowBytes(0x1101) + RealTimeRowBytes(0x1100));
  }
  EXPECT_EQ(askedTypes, (std::vector<std::uint16_t>{0x0201, 0x0201, 0x0201, 0x0201}));
  EXPECT_TRUE(watch.empty());
}

}  // namespace
}  // namespace quoteserver
