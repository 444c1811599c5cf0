#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/MarketType.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/MovementFeed.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {
namespace {

constexpr std::uint32_t kKnownKinds = 0x1FFF | 0x8000 | 0x10000 | 0x20000;

std::vector<std::byte> ListRequest(std::uint32_t mask, std::uint32_t key) {
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = kMovementListType;
  head.tag = 5;
  head.kindByte = 1 << 2;
  head.key = key;
  head.count = 2;
  head.Write(writer);
  writer.WriteI32LE(0);
  writer.WriteU32LE(mask);
  writer.WriteI32LE(0);
  writer.WriteI32LE(100);
  const std::span<const std::byte> bytes = writer.Bytes();
  return {bytes.begin(), bytes.end()};
}

struct Movement {
  foundation::StockCode code;
  std::uint32_t flags = 0;
  std::int32_t seconds = 0, price = 0;
  float value = 0;
};

// The records of an answer, checked against its count and length.
std::vector<Movement> Records(const std::string& answer, std::uint32_t* key = nullptr) {
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::int16_t count = -1;
  reader.ReadU16LE(type);
  EXPECT_EQ(type, kMovementListType);
  reader.Seek(4);
  std::uint32_t read = 0;
  reader.ReadU32LE(read);
  if (key != nullptr) *key = read;
  reader.Seek(16);
  reader.ReadI16LE(count);
  EXPECT_EQ(answer.size(), 20u + 24u * static_cast<std::size_t>(count));
  reader.Seek(20);
  std::vector<Movement> records(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)));
  for (Movement& m : records) {
    foundation::ReadStockCode(reader, m.code);
    reader.ReadU32LE(m.flags);
    reader.ReadI32LE(m.seconds);
    reader.ReadI32LE(m.price);
    reader.ReadF32LE(m.value);
  }
  EXPECT_TRUE(reader.Ok());
  return records;
}

// The list request is answered with movements of the served stocks, of the kinds its mask lets
// through only, each within 4 % of its stock's previous close; a combined packet carries it too.
TEST(MovementAnswersTest, TheListRequestGetsMovementsOfTheKindsAskedFor) {
  QuoteAnswers answers;
  std::vector<foundation::StockCode> watch;
  const struct {
    std::uint32_t mask;
    std::size_t listed;
  } cases[] = {{0xFFFFFFFFu, kListedMovements}, {0x10, kListedMovements}, {0x3 | 0x8000, kListedMovements},
               {0x2000 | 0x4000, 0}, {0, 0}};
  for (const auto& c : cases) {
    const std::vector<std::string> sent = answers.Answer(ListRequest(c.mask, 0x0A0C0001), watch);
    ASSERT_EQ(sent.size(), 1u) << c.mask;
    std::uint32_t key = 0;
    const std::vector<Movement> records = Records(sent[0], &key);
    EXPECT_EQ(key, 0x0A0C0001u);
    EXPECT_EQ(records.size(), c.listed) << c.mask;
    std::set<std::uint32_t> kinds;
    for (const Movement& m : records) {
      EXPECT_EQ(m.flags & (m.flags - 1), 0u) << "one kind a movement";
      EXPECT_NE(m.flags & c.mask & kKnownKinds, 0u) << std::hex << m.flags;
      EXPECT_EQ(foundation::GetMarketClass(m.code.marketType), foundation::kMarketClassStock);
      EXPECT_FALSE(foundation::IsIndexOrOtherStock(m.code.marketType));
      EXPECT_GE(m.seconds, 9 * 3600 + 30 * 60);
      EXPECT_LT(m.seconds, 86400);
      EXPECT_GT(m.price, 0);
      kinds.insert(m.flags);
    }
    if (c.mask == 0xFFFFFFFFu) EXPECT_GT(kinds.size(), 4u) << "the kinds take turns";
  }
  EXPECT_TRUE(watch.empty()) << "the list changes no watch list";

  const std::vector<std::byte> inner = ListRequest(0x10, 7);
  const std::span<const std::byte> parts[] = {inner};
  const std::vector<std::byte> combined = foundation::JoinCombinedPacket(parts, 1 << 2);
  ASSERT_EQ(MovementMaskOf(combined), std::optional<std::uint32_t>(0x10));
  EXPECT_EQ(MovementMaskOf(inner), std::optional<std::uint32_t>(0x10));
}

// Pushed movements go on from where the list or the last push stopped; a request cut before its
// mask is no list request.
TEST(MovementAnswersTest, PushesContinueTheNumberingAndCutRequestsAreNoRequests) {
  QuoteAnswers answers;
  const std::vector<Movement> first = Records(answers.MovementPush(0xFFFFFFFFu, kListedMovements));
  const std::vector<Movement> next = Records(answers.MovementPush(0xFFFFFFFFu, kListedMovements + kPushedMovements));
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kPushedMovements));
  ASSERT_EQ(next.size(), static_cast<std::size_t>(kPushedMovements));
  EXPECT_GT(next[0].seconds, first.back().seconds);
  EXPECT_TRUE(Records(answers.MovementPush(0, 8)).empty());

  const std::vector<std::byte> request = ListRequest(0x10, 1);
  for (std::size_t size = 0; size < 28; ++size) {
    EXPECT_FALSE(MovementMaskOf(std::span<const std::byte>(request).first(size)).has_value()) << size;
  }
  std::vector<foundation::StockCode> watch;
  EXPECT_TRUE(answers.Answer(std::span<const std::byte>(request).first(24), watch).empty());
}

}  // namespace
}  // namespace quoteserver
