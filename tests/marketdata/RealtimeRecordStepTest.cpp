#include <gtest/gtest.h>

#include "marketdata/RealTimeRows.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

std::vector<std::byte> Record(foundation::MarketType type, std::size_t bytes) {
  platform::ByteWriter writer;
  foundation::WriteStockCode(writer, foundation::StockCode(type, "000001"));
  writer.WriteZeros(bytes - 8);
  return writer.TakeBytes();
}

TEST(RealtimeRecordStepTest, TheTailFollowsTheMarketClassAndTheStepAddsTheHead) {
  struct Case {
    foundation::MarketType type;
    std::size_t tail;
  };
  const Case cases[] = {{0x1101, 112}, {0x1100, 80}, {0x8000, 24}, {0x2101, 108}, {0x4101, 96}, {0x0101, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::vector<std::byte> bytes = Record(c.type, 200);
    EXPECT_EQ(RealtimeRecordTailSize(bytes), c.tail);
    EXPECT_EQ(RealtimeRecordTailSize(bytes, 4), c.tail == 0 ? 0 : c.tail + 4);
    std::size_t tail = 999;
    std::size_t total = 10;
    const std::size_t next = NextRealtimeRecord(bytes, 0, &tail, &total);
    if (c.tail == 0) {
      EXPECT_EQ(next, 0u);
      EXPECT_EQ(tail, 999u);
      EXPECT_EQ(total, 10u);
    } else {
      EXPECT_EQ(next, RealtimeRecordHeadSize() + c.tail);
      EXPECT_EQ(tail, c.tail);
      EXPECT_EQ(total, 10 + next);
    }
  }
  const std::vector<std::byte> stock = Record(0x1101, 200);
  EXPECT_EQ(NextRealtimeRecord(stock, 0, nullptr, nullptr, 24), 56u);  // a fixed tail wins
  EXPECT_EQ(NextRealtimeRecord(std::span(stock).first(7), 0), 0u);     // no whole code
  EXPECT_EQ(NextRealtimeRecord(stock, 500), 500u);
}

}  // namespace
}  // namespace marketdata
