#include "childframe/RequestSender.h"

#include <gtest/gtest.h>

#include <thread>

#include "childframe/CZQChildFrame.h"
#include "foundation/CommManager.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/foundation/CommTestSupport.h"

namespace {

using childframe::send_flag::kAlsoLocal;
using childframe::send_flag::kLocalOnly;
using childframe::send_flag::kOwnKindOnly;
using roadtest::Bytes;

// The global manager with connections on the stand-in library, which tests connect at will.
class RequestSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    childframe::SetDispatchEnabled(true);
    childframe::SetRelayWindow(0);
    childframe::UpdateConnectionIndicator(1.0);
  }
  void TearDown() override {
    Reset();
    childframe::SetRelayWindow(0);
  }
  // No connection, no relay mode, no timers.
  void Reset() {
    commtest::ResetCommState();
    manager().ConnectAll({.window = window.Handle()});
    manager().SetAutoStart(false);
  }
  static foundation::CCommManager& manager() { return foundation::GetCommManager(); }
  // A connection of the kind whose link is up (or down) with the login flags.
  foundation::CCommConnection* Connect(int kind, std::int32_t serverType, bool up,
                                       std::int32_t loginFlags = 0) {
    EXPECT_EQ(manager().AddConnection(kind, window.Handle(), serverType, -1, nullptr, 0), 1);
    foundation::CCommConnection* c = manager().FindConnection(kind);
    c->Channel()->Connect();
    fake.SetConnected(c->Channel()->Handle(), up ? 1 : 0);
    c->m_loginFlags = loginFlags;
    return c;
  }

  commtest::FakeComm fake;
  platform::Window window;
  roadtest::RecordingAnswerer local;
  const std::string packet = roadtest::Packet(0x0201, 1, 5, 0, std::string(12, '\0'));
};

TEST_F(RequestSenderTest, PicksTheConnectionOrTheLocalProvider) {
  struct Case {
    const char* name;
    bool quoteUp;
    std::int32_t quoteFlags;
    int sendResult;
    std::uint32_t flags;
    int kind;
    int channelSends;
    int localAnswers;
  } cases[] = {
      {"own kind up", true, 0, 1, 0, 1, 1, 0},
      {"futures down, quote login grants it", true, 0x08, 1, 0, 2, 1, 0},
      {"the same with own kind only", true, 0x08, 1, kOwnKindOnly, 2, 0, 1},
      {"futures down, no grant", true, 0x01, 1, 0, 2, 0, 1},
      {"information is never carried by another", true, 0xFF, 1, 0, 3, 0, 1},
      {"local only", true, 0, 1, kLocalOnly, 1, 0, 1},
      {"also local", true, 0, 1, kAlsoLocal, 1, 1, 1},
      {"failed send falls back", true, 0, 0, 0, 1, 1, 1},
      {"quote link down", false, 0, 1, 0, 1, 0, 1},
  };
  for (const Case& row : cases) {
    Reset();
    fake.Reset();
    local.packets.clear();
    Connect(1, 258, row.quoteUp, row.quoteFlags);
    Connect(2, 264, false);
    fake.SetSendResult(row.sendResult);
    childframe::SendRequestPacket(Bytes(packet), row.flags, row.kind);
    EXPECT_EQ(fake.SendCalls(), row.channelSends) << row.name;
    ASSERT_EQ(static_cast<int>(local.packets.size()), row.localAnswers) << row.name;
    if (row.localAnswers == 1) EXPECT_EQ(local.packets[0], packet) << row.name;
  }
}

TEST_F(RequestSenderTest, AnswerLocallyFlagFollowsTheOptionAndTheMissingChannel) {
  Connect(1, 258, true);
  // The option is found by its key, the settings control 26209 (a look-up by item id found none).
  if (settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption) == nullptr) {
    settings::GetSysConfig()->LoadDefaults();
  }
  settings::CSysOptionItem* option =
      settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption);
  ASSERT_NE(option, nullptr);
  childframe::SendRequestPacket(Bytes(packet), kLocalOnly, 1);
  ASSERT_EQ(local.flags.size(), 1u);
  EXPECT_TRUE(local.flags[0]);  // nothing took the packet: the provider answers all
  {
    const std::string kept = option->value;
    option->value = "0";
    childframe::SendRequestPacket(Bytes(packet), kAlsoLocal, 1);
    ASSERT_EQ(local.flags.size(), 2u);
    EXPECT_FALSE(local.flags[1]);
    EXPECT_EQ(childframe::LastAnswerLocallyFlag(), 0);
    option->value = "1";
    childframe::SendRequestPacket(Bytes(packet), kAlsoLocal, 1);
    EXPECT_TRUE(local.flags.back());
    option->value = kept;
  }
}

TEST_F(RequestSenderTest, IndicatorShowsSendingOnlyForADirectSend) {
  Connect(1, 258, true);
  childframe::UpdateConnectionIndicator(1.0);
  childframe::SendRequestPacket(Bytes(packet), kLocalOnly, 1);
  EXPECT_EQ(childframe::LastConnectionIndicator(), 1.0);
  childframe::SendRequestPacket(Bytes(packet), 0, 1);
  EXPECT_EQ(childframe::LastConnectionIndicator(), 0.0);
}

TEST_F(RequestSenderTest, NothingLeavesWhileDispatchIsOffOrFromAnotherThread) {
  Connect(1, 258, true);
  childframe::SetDispatchEnabled(false);
  EXPECT_EQ(childframe::SendRequestPacket(Bytes(packet), kAlsoLocal, 1), 0);
  EXPECT_EQ(childframe::SendRequestAutoKind(Bytes(packet), kAlsoLocal, 1), 0);
  childframe::SetDispatchEnabled(true);
  int result = -5;
  std::thread worker([&] { result = childframe::SendRequestPacket(Bytes(packet), kAlsoLocal, 1); });
  worker.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(fake.SendCalls(), 0);
  EXPECT_TRUE(local.packets.empty());
}

TEST_F(RequestSenderTest, AutoKindReadsThePacketAndRefusesAShortOne) {
  Connect(1, 258, true);
  const std::string shortPacket = packet.substr(0, 15);
  EXPECT_EQ(childframe::SendRequestAutoKind(Bytes(shortPacket), 0, 0), -1);
  EXPECT_EQ(fake.SendCalls(), 0);
  EXPECT_TRUE(local.packets.empty());
  const std::string kindOne = roadtest::Packet(0x0201, 1, 5, 0, std::string(12, '\0'), 1 << 2);
  childframe::SendRequestAutoKind(Bytes(kindOne), 0, 0);
  EXPECT_EQ(fake.SendCalls(), 1);
}

TEST_F(RequestSenderTest, RelayModeHandsThePacketToTheRelayWindow) {
  ASSERT_EQ(manager().ConnectAll({.window = window.Handle(), .quotes = 1, .relay = true}), 1);
  foundation::CCommChannel* channel = manager().FindByKind(1);
  channel->SetHandle(55);
  fake.SetConnected(55, 1);
  // Without a relay window nothing leaves on the channel and the local provider answers.
  childframe::SendRequestPacket(Bytes(packet), 0, 1);
  EXPECT_EQ(fake.SendCalls(), 0);
  EXPECT_EQ(local.packets.size(), 1u);

  std::vector<roadtest::Received> log;
  struct Relay : platform::Window {
    int events = 0;
    std::string bytes;
    std::int32_t handle = 0;
    platform::LResult OnMessage(platform::MessageId m, platform::WParam w, platform::LParam l) override {
      if (m != frame::CommDataMessage()) return platform::Window::OnMessage(m, w, l);
      const auto* e = reinterpret_cast<const CommEvent*>(l);
      ++events;
      if (e->code == comm_event::kRelayRequest) {
        bytes.assign(reinterpret_cast<const char*>(e->answer), e->totalLength);
        handle = e->handle;
      }
      return 1;
    }
  } relay;
  childframe::SetRelayWindow(relay.Handle());
  EXPECT_EQ(childframe::SendRequestPacket(Bytes(packet), 0, 1), 1);
  EXPECT_EQ(relay.events, 1);
  EXPECT_EQ(relay.bytes, packet);
  EXPECT_EQ(relay.handle, 55);
  EXPECT_EQ(local.packets.size(), 1u);  // taken: no local answer
}

TEST_F(RequestSenderTest, WindowDataExchangeSendsTheNamedPacket) {
  Connect(1, 258, true);
  childframe::CZQChildFrame frame;
  const std::string kindOne = roadtest::Packet(0x0201, 1, 5, 0, std::string(12, '\0'), 1 << 2);
  struct Case {
    const char* name;
    std::int32_t code;
    bool withRecord;
    platform::LResult result;
    int sends;
  } cases[] = {
      {"no record", 0x10002, false, 0, 0},
      {"another group", 0x20002, true, 1, 0},
      {"unknown code of the group", 0x10003, true, 0, 0},
      {"send a packet", 0x10002, true, 0, 1},
  };
  for (const Case& row : cases) {
    fake.Reset();
    fake.SetConnected(manager().FindByKind(1)->Handle(), 1);
    childframe::WindowDataExchange record;
    record.code = row.code;
    record.kindOrAddress = reinterpret_cast<std::intptr_t>(kindOne.data());
    record.keyOrLength = static_cast<std::intptr_t>(kindOne.size());
    EXPECT_EQ(frame.OnWindowDataExchange(0, row.withRecord ? &record : nullptr), row.result)
        << row.name;
    EXPECT_EQ(fake.SendCalls(), row.sends) << row.name;
  }
}

TEST_F(RequestSenderTest, ServerNameAndAddressOfTheQuoteChannel) {
  EXPECT_EQ(childframe::GetCurrentServerName(nullptr), "");
  foundation::CCommConnection* c = Connect(1, 258, true);
  c->Channel()->Params().siteName = "行情主站";
  c->Channel()->Params().address = "127.0.0.1";
  EXPECT_EQ(childframe::GetCurrentServerName(nullptr), "行情主站");
  EXPECT_EQ(childframe::GetCurrentServerAddress(c->Channel()), "127.0.0.1");
}

}  // namespace
