#include "childframe/RequestBatch.h"

#include <gtest/gtest.h>

#include <memory>

#include <QtWidgets/QApplication>

#include "foundation/PacketTypes.h"
#include "childframe/RequestTag.h"
#include "foundation/CommManager.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/platform/EventPump.h"

namespace {

using childframe::RequestList;
using roadtest::Bytes;
using roadtest::Packet;

// A request of `length` bytes for a connection kind, with an id in its key.
std::string Request(int kind, std::uint32_t id, std::size_t length = 28, std::uint8_t options = 0) {
  std::string p = Packet(0x0201, 0, id, 0, {}, static_cast<std::uint8_t>((kind << 2) | options));
  p.resize(length, '\0');
  return p;
}

RequestList List(const std::vector<std::string>& requests) {
  RequestList list;
  for (const std::string& r : requests) list.emplace_back(Bytes(r).begin(), Bytes(r).end());
  return list;
}

struct Combined {
  std::uint8_t optionBits = 0;
  std::vector<std::uint16_t> lengths;
  std::vector<std::string> parts;
};

Combined Parse(const std::string& packet) {
  Combined c;
  std::vector<std::span<const std::byte>> parts;
  EXPECT_TRUE(foundation::SplitCombinedPacket(Bytes(packet), parts));
  c.optionBits = static_cast<std::uint8_t>(packet[3]);
  platform::ByteReader reader(packet);
  std::uint16_t n = 0;
  reader.Seek(16);
  reader.ReadU16LE(n);
  for (int i = 0; i < n; ++i) {
    std::uint16_t length = 0;
    reader.ReadU16LE(length);
    c.lengths.push_back(length);
  }
  for (auto part : parts) c.parts.push_back(roadtest::Text(part));
  return c;
}

std::uint16_t TypeOf(const std::string& part) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(part[0]) |
                                    (static_cast<std::uint8_t>(part[1]) << 8));
}

// Packets leave through the local provider: no connection exists.
class RequestBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::GetCommManager().CloseAll();
    childframe::DiscardPendingBatches();
    childframe::SetSubHeaderSwitch(false);
  }
  void TearDown() override {
    childframe::DiscardPendingBatches();
    childframe::SetSubHeaderSwitch(false);
  }
  roadtest::RecordingAnswerer local;
};

TEST_F(RequestBatchTest, SentAtOnceOnePacketPerKindAfterTheEmptyCodeLists) {
  RequestList requests = List({Request(1, 1), Request(1, 2), Request(1, 3), Request(5, 4)});
  EXPECT_EQ(childframe::SendRequestBatch(4, requests, {}, 0x1001), 1);
  for (const auto& r : requests) EXPECT_TRUE(r.empty());  // every buffer was taken
  ASSERT_EQ(local.packets.size(), 3u);
  // The empty code lists: 18 + 4 + 2 x 28 bytes.
  EXPECT_EQ(local.packets[0].size(), 78u);
  const Combined empty = Parse(local.packets[0]);
  ASSERT_EQ(empty.parts.size(), 2u);
  EXPECT_EQ(TypeOf(empty.parts[0]), 0x0A01);
  EXPECT_EQ(TypeOf(empty.parts[1]), 0x0A0A);
  const Combined one = Parse(local.packets[1]);
  const Combined five = Parse(local.packets[2]);
  ASSERT_EQ(one.parts.size(), 5u);  // three requests, then the two code lists
  ASSERT_EQ(five.parts.size(), 3u);
  EXPECT_EQ(TypeOf(one.parts[3]), 0x0A01);
  EXPECT_EQ(static_cast<std::uint8_t>(five.parts[1][3]), 5 << 2);  // its code lists name kind 5
  EXPECT_EQ(static_cast<std::int8_t>(five.parts[1][2]), 4);       // under the batch's tag
  // A request keeps only its option bits in byte 3: the packet carries the kind.
  EXPECT_EQ(static_cast<std::uint8_t>(one.parts[0][3]), 0);
}

TEST_F(RequestBatchTest, OptionBitsTwoAndThreeBecomeNegative) {
  RequestList requests = List({Request(1, 1, 28, 2)});
  childframe::SendRequestBatch(0, requests, {}, 0x1801);
  ASSERT_EQ(local.packets.size(), 1u);
  const Combined c = Parse(local.packets[0]);
  ASSERT_EQ(c.parts.size(), 1u);  // 0x0800: no code lists at all
  EXPECT_EQ(static_cast<std::uint8_t>(c.parts[0][3]), 0xFE);
  EXPECT_EQ(c.optionBits, 0xFE);
}

TEST_F(RequestBatchTest, EmptyBatchesSendOnlyCodeLists) {
  RequestList none;
  childframe::SendRequestBatch(0, none, {}, 1);
  ASSERT_EQ(local.packets.size(), 1u);
  EXPECT_EQ(local.packets[0].size(), 78u);
  EXPECT_EQ(childframe::PendingBatchCount(), 0u);

  local.packets.clear();
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  childframe::SendRequestBatch(0, none, {&stock}, 1);
  ASSERT_EQ(local.packets.size(), 5u);  // one per kind 1, 2, 4, 5, 6
  const int kinds[] = {1, 2, 4, 5, 6};
  for (std::size_t i = 0; i < 5; ++i) {
    const Combined c = Parse(local.packets[i]);
    ASSERT_EQ(c.parts.size(), 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(c.parts[0][3]), kinds[i] << 2);
  }
}

TEST_F(RequestBatchTest, UnknownKindsAreDropped) {
  RequestList requests = List({Packet(0x0201).substr(0, 15), Request(1, 9)});
  childframe::SendRequestBatch(0, requests, {}, 0x1801);
  ASSERT_EQ(local.packets.size(), 1u);
  EXPECT_EQ(Parse(local.packets[0]).parts.size(), 1u);
  for (const auto& r : requests) EXPECT_TRUE(r.empty());
}

TEST_F(RequestBatchTest, SubHeadersPrecedeEachRequest) {
  childframe::SetSubHeaderSwitch(true);
  RequestList requests = List({Request(1, 1, 40), Request(1, 2, 60)});
  childframe::RequestBuffer packet;
  ASSERT_EQ(childframe::BuildCombinedPacket(0, requests, {}, false, 0, 1, 1, &packet), 1);
  EXPECT_EQ(packet.size(), 154u);
  const Combined c = Parse(roadtest::Text(packet));
  EXPECT_EQ(c.lengths, (std::vector<std::uint16_t>{56, 76}));
  EXPECT_EQ(c.optionBits, 0);  // with sub-headers the head carries no option bits
  EXPECT_EQ(TypeOf(c.parts[0]), 0x0904);
  EXPECT_TRUE(requests.empty());
  RequestList none;
  EXPECT_EQ(childframe::BuildCombinedPacket(0, none, {}, false, 0, 1, 0, &packet), 0);
}

TEST_F(RequestBatchTest, NewerBatchOfTheSameOwnerReplacesThePendingOne) {
  int owner = 0;
  RequestList first = List({Request(1, 1)});
  RequestList second = List({Request(1, 2)});
  childframe::SendRequestBatch(1, first, {}, 0x0801, &owner);
  testpump::PumpFor(50);
  childframe::SendRequestBatch(1, second, {}, 0x0801, &owner);
  EXPECT_EQ(childframe::PendingBatchCount(), 1u);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !local.packets.empty(); }));
  testpump::PumpFor(200);
  ASSERT_EQ(local.packets.size(), 1u);
  const Combined c = Parse(local.packets[0]);
  ASSERT_EQ(c.parts.size(), 1u);
  EXPECT_EQ(c.parts[0].substr(4, 4), Request(1, 2).substr(4, 4));
}

TEST_F(RequestBatchTest, KeepPendingFlagDropsTheNewerBatchOfTheSameTag) {
  int owner = 0;
  RequestList first = List({Request(1, 1)});
  RequestList second = List({Request(1, 2)});
  childframe::SendRequestBatch(3, first, {}, 0x2801, &owner);
  childframe::SendRequestBatch(3, second, {}, 0x2801, &owner);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !local.packets.empty(); }));
  testpump::PumpFor(200);
  ASSERT_EQ(local.packets.size(), 1u);
  EXPECT_EQ(Parse(local.packets[0]).parts[0].substr(4, 4), Request(1, 1).substr(4, 4));
}

// Fault fixed: a deferred batch was dropped unsent when another requester deferred within 150 ms.
TEST_F(RequestBatchTest, BatchesOfTwoOwnersBothLeaveInOnePacket) {
  int a = 0, b = 0;
  RequestList first = List({Request(1, 1)});
  RequestList second = List({Request(1, 2)});
  childframe::SendRequestBatch(1, first, {}, 0x0801, &a);
  childframe::SendRequestBatch(1, second, {}, 0x0801, &b);
  EXPECT_EQ(childframe::PendingBatchCount(), 2u);
  EXPECT_TRUE(local.packets.empty());  // deferred
  ASSERT_TRUE(testpump::PumpUntil([&] { return !local.packets.empty(); }));
  testpump::PumpFor(200);
  ASSERT_EQ(local.packets.size(), 1u);
  const Combined c = Parse(local.packets[0]);
  ASSERT_EQ(c.parts.size(), 2u);
  EXPECT_EQ(c.parts[0].substr(4, 4), Request(1, 1).substr(4, 4));
  EXPECT_EQ(c.parts[1].substr(4, 4), Request(1, 2).substr(4, 4));
  EXPECT_EQ(childframe::PendingBatchCount(), 0u);
}

TEST_F(RequestBatchTest, DeferredBatchKeepsItsInstrumentsWhenTheRequesterIsGone) {
  // Fixed fault: a deferred batch pointed at the requester's own record, which a page's cut frees
  // when the page closes before the batch leaves.
  RequestList requests = List({Request(1, 1)});
  {
    auto stock = std::make_unique<foundation::CStockRecord>();
    stock->SetCode(foundation::StockCode(0x1101, "600000"));
    childframe::SendRequestBatch(1, requests, {stock.get()}, 1);
    stock->SetCode(foundation::StockCode(0x1101, "999999"));  // changed, then freed
  }
  local.packets.clear();  // the empty code lists sent at once
  ASSERT_TRUE(testpump::PumpUntil([&] { return !local.packets.empty(); }));
  const Combined c = Parse(local.packets[0]);
  ASSERT_EQ(c.parts.size(), 3u);  // the request and its two code lists
  EXPECT_NE(c.parts[1].find("600000"), std::string::npos);
  EXPECT_EQ(c.parts[1].find("999999"), std::string::npos);
}

TEST_F(RequestBatchTest, DeferredBatchWaitsItsTime) {
  // Fixed fault: the deferral timer could tick a little early and the batch left with it.
  RequestList requests = List({Request(1, 1)});
  QElapsedTimer clock;
  clock.start();
  childframe::SendRequestBatch(1, requests, {}, 0x0801);
  // A tick before the time sends nothing; the batch waits for the next one.
  platform::Window* timer = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("RequestTimerWindow")) {
      timer = static_cast<platform::Window*>(widget);
    }
  }
  ASSERT_NE(timer, nullptr);
  timer->DispatchMessage(platform::kMsgTimer, 1, 0);
  // On a machine slow enough for the time to have passed before the tick, the tick may send.
  if (clock.elapsed() < childframe::kBatchDeferralMs) {
    EXPECT_TRUE(local.packets.empty());
    EXPECT_EQ(childframe::PendingBatchCount(), 1u);
  }
  ASSERT_TRUE(testpump::PumpUntil([&] { return !local.packets.empty(); }));
  EXPECT_GE(clock.elapsed(), childframe::kBatchDeferralMs);
}

TEST(RequestTag, WrapsRoundAndTakesANewTagForMinusOne) {
  const std::int8_t start = childframe::AdvanceRequestTag(0);
  EXPECT_EQ(childframe::TakeRequestTag(-1), static_cast<std::int8_t>(start + 1));
  EXPECT_EQ(childframe::TakeRequestTag(5), 5);
  while (childframe::AdvanceRequestTag(0) != 127) childframe::AdvanceRequestTag(1);
  EXPECT_EQ(childframe::AdvanceRequestTag(1), -128);
  EXPECT_EQ(childframe::AdvanceRequestTag(0), -128);
}

}  // namespace
