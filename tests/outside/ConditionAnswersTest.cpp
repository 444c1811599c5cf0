#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MarketType.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {
namespace {

std::vector<std::byte> ConditionRequest(const std::string& name, std::uint32_t key) {
  std::vector<std::byte> request(64);
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(kConditionType);
  writer.WriteU8(9);
  writer.Seek(4);
  writer.WriteU32LE(key);
  writer.Seek(16);
  writer.WriteU16LE(64);
  writer.Seek(24);
  writer.WriteGbkText(name, 32);
  return request;
}

// The condition answer echoes the request's head and lists sample stocks (no index) by the name.
TEST(ConditionAnswersTest, AStockSelectionConditionIsAnsweredWithSampleStocks) {
  QuoteAnswers answers;
  std::vector<foundation::StockCode> watch;
  std::vector<std::vector<foundation::StockCode>> lists;
  for (const char* name : {"均线多头", "低市盈率"}) {
    const std::vector<std::string> sent = answers.Answer(ConditionRequest(name, 0x0A0B0C0D), watch);
    ASSERT_EQ(sent.size(), 1u) << name;
    platform::ByteReader reader(sent[0]);
    std::uint16_t type = 0;
    std::uint8_t tag = 0;
    std::uint32_t key = 0;
    std::int32_t length = 0;
    reader.ReadU16LE(type);
    reader.ReadU8(tag);
    reader.Seek(4);
    reader.ReadU32LE(key);
    reader.Seek(48);
    reader.ReadI32LE(length);
    EXPECT_EQ(type, kConditionType);
    EXPECT_EQ(tag, 9);
    EXPECT_EQ(key, 0x0A0B0C0Du);
    ASSERT_GE(length, 12) << "at least one stock";
    ASSERT_EQ(sent[0].size(), 56u + static_cast<std::size_t>(length - 4));
    lists.emplace_back();
    reader.Seek(56);
    for (int i = 0; i < (length - 4) / 8; ++i) {
      foundation::StockCode code;
      foundation::ReadStockCode(reader, code);
      EXPECT_EQ(foundation::GetMarketClass(code.marketType), foundation::kMarketClassStock);
      EXPECT_FALSE(foundation::IsIndexOrOtherStock(code.marketType));
      lists.back().push_back(code);
    }
  }
  ASSERT_EQ(lists.size(), 2u);
}

}  // namespace
}  // namespace quoteserver
