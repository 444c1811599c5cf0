// The bounded queue of code-table packets in front of the data-initialisation worker.

#include <gtest/gtest.h>

#include "marketdata/CodeTablePacket.h"
#include "marketdata/CodeTableQueue.h"

namespace {

using marketdata::CodeTableQueue;
using marketdata::CodeTableQueueItem;
using PushResult = CodeTableQueue::PushResult;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A packet of one empty record per market type, padded with zeros to `size` bytes when asked; the
// owner token carries the test's id of the packet.
CodeTableQueueItem Packet(int id, std::vector<foundation::MarketType> markets, std::size_t size = 0) {
  std::vector<marketdata::CodeTableMarket> records;
  for (foundation::MarketType type : markets) {
    marketdata::CodeTableMarket market;
    market.name = "M";
    market.marketType = type;
    records.push_back(market);
  }
  const std::string bytes = marketdata::WriteCodeTablePacket(records);
  CodeTableQueueItem item;
  const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
  item.answer.assign(data, data + bytes.size());
  if (item.answer.size() < size) item.answer.resize(size);
  item.ownerToken = static_cast<std::uint32_t>(id);
  return item;
}

// Junk that holds no readable market record.
CodeTableQueueItem Junk(int id, std::size_t size = 200) {
  CodeTableQueueItem item;
  item.answer.assign(size, std::byte{0xEE});
  item.ownerToken = static_cast<std::uint32_t>(id);
  return item;
}

std::vector<int> Ids(CodeTableQueue& queue) {
  std::vector<int> ids;
  CodeTableQueueItem item;
  while (queue.Take(item)) ids.push_back(static_cast<int>(item.ownerToken));
  return ids;
}

TEST(CodeTableQueue, NewerTablesReplaceOlderOnesAndTheBoundsDropTheOldest) {
  struct Case {
    const char* name;
    std::vector<CodeTableQueueItem> pushes;
    std::vector<int> left;  // ids in the order the worker takes them
    std::size_t dropped;
  };
  std::vector<CodeTableQueueItem> tenMarkets, fiveLarge;
  for (int i = 1; i <= 10; ++i) tenMarkets.push_back(Packet(i, {static_cast<foundation::MarketType>(0x1100 + i)}));
  for (int i = 1; i <= 5; ++i) fiveLarge.push_back(Packet(i, {static_cast<foundation::MarketType>(0x2100 + i)}, 7 * kMiB));
  std::vector<Case> cases;
  cases.push_back({"a newer table of a market takes the queued one's place",
                   {Packet(1, {0x1100}), Packet(2, {0x1200}), Packet(3, {0x1100})}, {3, 2}, 0});
  cases.push_back({"a table of both markets replaces both",
                   {Packet(1, {0x1100}), Packet(2, {0x1200}), Packet(3, {0x1200, 0x1100})}, {3}, 0});
  cases.push_back({"a table of one market leaves a table of two",
                   {Packet(1, {0x1100, 0x1200}), Packet(2, {0x1100})}, {1, 2}, 0});
  cases.push_back({"unreadable packets replace nothing", {Junk(1), Junk(2)}, {1, 2}, 0});
  cases.push_back({"the count bound drops the oldest", std::move(tenMarkets), {3, 4, 5, 6, 7, 8, 9, 10}, 2});
  cases.push_back({"the byte bound drops the oldest", std::move(fiveLarge), {2, 3, 4, 5}, 1});
  cases.push_back({"a packet larger than the whole bound is refused",
                   {Packet(1, {0x1100}), Junk(2, CodeTableQueue::kMaxBytes + 1)}, {1}, 0});
  for (Case& row : cases) {
    CodeTableQueue queue;
    for (CodeTableQueueItem& item : row.pushes) {
      queue.Push(std::move(item));
      EXPECT_LE(queue.Count(), CodeTableQueue::kMaxPackets) << row.name;
      EXPECT_LE(queue.Bytes(), CodeTableQueue::kMaxBytes) << row.name;
    }
    EXPECT_EQ(queue.DroppedCount(), row.dropped) << row.name;
    EXPECT_EQ(Ids(queue), row.left) << row.name;
    EXPECT_EQ(queue.Bytes(), 0u) << row.name;
  }
}

TEST(CodeTableQueue, ReportsWhatBecameOfEachPacket) {
  CodeTableQueue queue;
  EXPECT_EQ(queue.Push(Packet(1, {0x1100})), PushResult::kQueued);
  EXPECT_EQ(queue.Push(Packet(2, {0x1100})), PushResult::kReplaced);
  EXPECT_EQ(queue.Push(Junk(3, CodeTableQueue::kMaxBytes + 1)), PushResult::kRefused);
  EXPECT_EQ(queue.Count(), 1u);
  EXPECT_EQ(CodeTableQueue::MarketsOf(Packet(0, {0x1100, 0x1200, 0x2100}).answer),
            (std::vector<foundation::MarketType>{0x1100, 0x1200, 0x2100}));
  EXPECT_TRUE(CodeTableQueue::MarketsOf(Junk(0).answer).empty());
}

TEST(CodeTableQueue, NamesTheTablesItDrops) {
  CodeTableQueue queue;
  for (int i = 1; i <= static_cast<int>(CodeTableQueue::kMaxPackets); ++i) {
    queue.Push(Packet(i, {static_cast<foundation::MarketType>(0x1100 + i)}));
  }
  EXPECT_TRUE(queue.TakeDropped().empty()) << "nothing dropped while the queue has room";
  queue.Push(Packet(20, {0x2100, 0x2200}));
  queue.Push(Junk(21, CodeTableQueue::kMaxBytes + 1));
  EXPECT_EQ(queue.TakeDropped(), (std::vector<std::string>{"M(1101)", "?"}));
  EXPECT_TRUE(queue.TakeDropped().empty()) << "each drop is named once";
  EXPECT_EQ(CodeTableQueue::DescribePacket(Packet(0, {0x1100, 0x1A0F}).answer), "M(1100)、M(1A0F)");
}

}  // namespace
