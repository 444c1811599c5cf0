#include <gtest/gtest.h>

#include "foundation/LoginAnswer.h"
#include "platform/Threads.h"
#include "tests/outside/CommHarness.h"
#include "tests/outside/LoopbackServer.h"

namespace {

using commharness::RecordingSink;
using looptest::LoopbackServer;
using looptest::Peer;

std::string LoginAnswerBytes(std::int16_t serverId = 3, std::int32_t flags = 0x01) {
  foundation::LoginAnswer answer;
  answer.serverId = serverId;
  answer.loginFlags = flags;
  return foundation::BuildLoginAnswer(258, answer);
}

// Answers every packet with itself.
void EchoPackets(Peer& peer) {
  palomi::Frame frame;
  while (peer.Receive(frame)) {
    if (frame.kind == palomi::FrameKind::kPacket) {
      peer.Send(palomi::EncodeFrame(palomi::FrameKind::kPacket, frame.payload));
    } else if (frame.kind == palomi::FrameKind::kKeepAlive) {
      peer.Send(palomi::EncodeFrame(palomi::FrameKind::kKeepAliveAnswer, std::string_view()));
    }
  }
}

class CommLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
    foundation::SetKindLoginFlags(-1, 0);
    commharness::InstallLibrary();
  }
  void TearDown() override { manager.CloseAll(); }

  // The quote connection on a loopback site, without its timer.
  foundation::CCommChannel* Open(int port) {
    commharness::WriteLoopbackSite("行情本机", port, 1);
    manager.SetAutoStart(false);
    EXPECT_EQ(manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0), 1);
    foundation::CCommChannel* channel = manager.FindByKind(1);
    EXPECT_NE(channel, nullptr);
    return channel;
  }
  // Until the link is up and its connected event has been handled.
  bool WaitConnected(foundation::CCommChannel* channel) {
    const int before = sink.Count(comm_event::kConnected);
    return commharness::WaitFor([&] {
      return channel->IsConnected() != 0 && sink.Count(comm_event::kConnected) > before;
    });
  }

  foundation::CCommManager manager{true};
  RecordingSink sink{manager};
  commharness::CommWindow window{manager, sink};
};

TEST_F(CommLibraryTest, ConnectsSignsInAndDeliversAnswersInTwoStates) {
  palomi::LoginRequest login;
  LoopbackServer server([&](Peer& peer, int) {
    if (peer.AcceptLogin(LoginAnswerBytes(12, 0x03), &login)) EchoPackets(peer);
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Params().siteText1 = "张三";
  ASSERT_EQ(channel->Connect(), 1);
  ASSERT_NE(channel->Handle(), 0);  // stored before any event
  ASSERT_TRUE(WaitConnected(channel));
  EXPECT_EQ(login.serverType, 258);
  EXPECT_EQ(login.user, "张三");
  EXPECT_EQ(sink.events.front().code, comm_event::kConnecting);
  EXPECT_EQ(sink.Count(comm_event::kConnected), 1);
  EXPECT_EQ(foundation::GetKindStatus(1), 1);
  EXPECT_EQ(manager.FindConnection(1)->m_loginFlags, 0x03);
  EXPECT_EQ(channel->Params().serverId, 12);

  const std::string request = commharness::Request(0x0201, "abcd");
  ASSERT_EQ(channel->SendData(request.data(), static_cast<int>(request.size())), 1);
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
  EXPECT_EQ(sink.answers[0], request);
  std::vector<int> states;
  for (const auto& e : sink.events) {
    if (e.code == comm_event::kAnswer) {
      states.push_back(e.state);
      EXPECT_EQ(e.handle, channel->Handle());
      EXPECT_EQ(e.total, static_cast<int>(request.size()));
    }
  }
  EXPECT_EQ(states, (std::vector<int>{1, 4}));
  EXPECT_EQ(channel->SendData(nullptr, -1), 1);  // keep-alive on a live link
  EXPECT_EQ(channel->SendData(nullptr, 0), 0);
}

TEST_F(CommLibraryTest, NoticesReachTheOwnerWindowWithTheirNumber) {
  const std::string notice = "alarm notice bytes";
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes())) return;
    // A notice without its number is dropped; one with it reaches the owner, and the link stays.
    peer.Send(palomi::EncodeFrame(palomi::FrameKind::kNotice, std::string_view("\x08\x04")));
    peer.Send(palomi::EncodeFrame(palomi::FrameKind::kNotice, std::string("\x08\x04\0\0", 4) + notice));
    EchoPackets(peer);
  });
  foundation::CCommChannel* channel = Open(server.Port());
  ASSERT_EQ(channel->Connect(), 1);
  ASSERT_TRUE(WaitConnected(channel));
  ASSERT_TRUE(commharness::WaitFor([&] { return window.notices.size() == 1; }));
  EXPECT_EQ(window.notices[0], notice);
  // The page frame's sink sees no event of it.
  for (const auto& e : sink.events) EXPECT_NE(e.code, comm_event::kAnswer);
  const std::string request = commharness::Request(0x0201, "abcd");
  ASSERT_EQ(channel->SendData(request.data(), static_cast<int>(request.size())), 1);
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
}

TEST_F(CommLibraryTest, LargeAnswerReportsAPartBeforeTheWhole) {
  // The second half leaves once the client has reported the first: the test waits on that event,
  // not on a pause that a busy machine may outlast.
  platform::Event partSeen(platform::EventReset::Manual);
  platform::Event serverDone(platform::EventReset::Manual);
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes())) return;
    palomi::Frame frame;
    if (!peer.Receive(frame)) return;
    std::string big = commharness::Request(0x0402, std::string(3 * 1024 * 1024, 'x'));
    const std::string bytes = palomi::EncodeFrame(palomi::FrameKind::kPacket, big);
    peer.Send(bytes.substr(0, bytes.size() / 2));
    if (!partSeen.Wait(120000)) return;
    peer.Send(bytes.substr(bytes.size() / 2));
    serverDone.Set();
    EchoPackets(peer);
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Connect();
  ASSERT_TRUE(WaitConnected(channel));
  const std::string request = commharness::Request(0x0402);
  channel->SendData(request.data(), static_cast<int>(request.size()));
  const bool part = commharness::WaitFor([&] {
    for (const auto& e : sink.events) {
      if (e.code == comm_event::kAnswer) return true;
    }
    return false;
  });
  partSeen.Set();
  ASSERT_TRUE(part);
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
  EXPECT_TRUE(serverDone.IsSet());
  EXPECT_EQ(sink.answers[0].size(), 20u + 3 * 1024 * 1024);
  std::vector<commharness::SeenEvent> parts;
  for (const auto& e : sink.events) {
    if (e.code == comm_event::kAnswer) parts.push_back(e);
  }
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].state, 1);
  EXPECT_LT(parts[0].received, parts[0].total);
  EXPECT_EQ(parts[1].state, 4);
  EXPECT_EQ(parts[1].received, parts[1].total);
}

TEST_F(CommLibraryTest, BrokenStreamsDropTheLinkAndAReconnectWorks) {
  struct Row {
    const char* what;
    std::function<void(Peer&)> fault;
  };
  const std::vector<Row> rows = {
      {"closed mid-answer",
       [](Peer& p) {
         const std::string f = palomi::EncodeFrame(palomi::FrameKind::kPacket,
                                                   commharness::Request(0x0201, "0123456789"));
         p.Send(f.substr(0, f.size() - 4));
       }},
      {"length beyond the bound",
       [](Peer& p) {
         std::string head = palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string_view());
         const std::uint32_t huge = palomi::kMaxFramePayload + 1;
         std::memcpy(head.data() + 4, &huge, 4);
         p.Send(head + std::string(64, 'z'));
         p.WaitForClose();
       }},
      {"garbage", [](Peer& p) {
         p.Send("GET / HTTP/1.0\r\n\r\n");
         p.WaitForClose();
       }},
      {"packet shorter than its head",
       [](Peer& p) {
         p.Send(palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string_view("abc")));
         p.WaitForClose();
       }},
      {"unknown frame kind",
       [](Peer& p) {
         std::string f = palomi::EncodeFrame(palomi::FrameKind::kPacket, commharness::Request(1));
         f[2] = 99;
         p.Send(f);
         p.WaitForClose();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoopbackServer server([&](Peer& peer, int index) {
      if (!peer.AcceptLogin(LoginAnswerBytes())) return;
      if (index == 0) {
        palomi::Frame frame;
        if (peer.Receive(frame)) row.fault(peer);
        return;
      }
      EchoPackets(peer);
    });
    manager.CloseAll();
    sink.events.clear();
    sink.answers.clear();
    foundation::CCommChannel* channel = Open(server.Port());
    channel->Connect();
    ASSERT_TRUE(WaitConnected(channel));
    const std::string request = commharness::Request(0x0201);
    channel->SendData(request.data(), static_cast<int>(request.size()));
    ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kClosed) == 1; }));
    EXPECT_TRUE(sink.answers.empty());
    EXPECT_EQ(channel->IsConnected(), 0);
    EXPECT_EQ(channel->SendData(request.data(), static_cast<int>(request.size())), 0);
    EXPECT_EQ(channel->SendData(nullptr, -1), 0);  // the keep-alive sees the broken link
    // The next attempt reaches a well-behaved server and answers flow again.
    channel->Connect();
    ASSERT_TRUE(WaitConnected(channel));
    channel->SendData(request.data(), static_cast<int>(request.size()));
    ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
    EXPECT_EQ(sink.answers[0], request);
    manager.CloseAll();
    server.Stop();
  }
}

TEST_F(CommLibraryTest, RefusedLoginIsAFinalFailureWithTheServersText) {
  LoopbackServer server([&](Peer& peer, int) {
    palomi::Frame frame;
    if (peer.Receive(frame)) {
      peer.Send(palomi::EncodeFrame(palomi::FrameKind::kLoginRefused, std::string_view("no")));
    }
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Connect();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kConnectFailed) == 1; }));
  for (const auto& e : sink.events) {
    if (e.code == comm_event::kConnectFailed) {
      EXPECT_EQ(e.text, "no");
      EXPECT_NE(e.state, 0);
    }
  }
  EXPECT_EQ(channel->IsConnected(), 0);
}

// A megabyte of reason is cut to its bound (without splitting a character) before it is passed
// on: the owner shows the text.
TEST_F(CommLibraryTest, ARefusalsReasonIsPassedOnCutToItsBound) {
  std::string reason;
  while (reason.size() < (1u << 20)) reason += "拒绝登录";
  LoopbackServer server([&](Peer& peer, int) {
    palomi::Frame frame;
    if (peer.Receive(frame)) peer.Send(palomi::EncodeFrame(palomi::FrameKind::kLoginRefused, reason));
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Connect();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kConnectFailed) == 1; }));
  for (const auto& e : sink.events) {
    if (e.code != comm_event::kConnectFailed) continue;
    EXPECT_LE(e.text.size(), 1024u);
    EXPECT_GT(e.text.size(), 1000u);
    EXPECT_EQ(e.text.size() % 3, 0u) << "whole characters only";
    EXPECT_EQ(reason.compare(0, e.text.size(), e.text), 0);
  }
}

TEST_F(CommLibraryTest, NoServerGivesAFailedAttemptThatMayBeRetried) {
  int port = 0;
  {
    LoopbackServer gone([](Peer&, int) {});
    port = gone.Port();
  }
  foundation::CCommChannel* channel = Open(port);
  channel->Connect();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kConnectFailed) == 1; }));
  for (const auto& e : sink.events) {
    if (e.code == comm_event::kConnectFailed) {
      EXPECT_EQ(e.state, 0);
      EXPECT_FALSE(e.text.empty());
    }
  }
  EXPECT_EQ(channel->GetLinkStatus(0), 0);
}

TEST_F(CommLibraryTest, SilentServerIsDroppedAtTheKeepAlive) {
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes())) return;
    // Stalls: answers nothing until the client gives up on it.
    peer.WaitForClose();
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Params().linkTimeoutSeconds = 1;
  channel->Connect();
  ASSERT_TRUE(WaitConnected(channel));
  EXPECT_EQ(channel->SendData(nullptr, -1), 1);
  testpump::PumpFor(1300);
  EXPECT_EQ(channel->SendData(nullptr, -1), 0);
  ASSERT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() == 0; }));
}

TEST_F(CommLibraryTest, DisconnectWhileAnswersArriveEndsQuietly) {
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes())) return;
    const std::string f =
        palomi::EncodeFrame(palomi::FrameKind::kPacket, commharness::Request(0x0509, "push"));
    for (int i = 0; i < 2000 && peer.Send(f); ++i) {
    }
  });
  foundation::CCommChannel* channel = Open(server.Port());
  channel->Connect();
  ASSERT_TRUE(WaitConnected(channel));
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() >= 5; }));
  EXPECT_EQ(channel->Disconnect(), 1);
  const std::size_t seen = sink.events.size();
  testpump::PumpFor(100);
  EXPECT_EQ(sink.events.size(), seen);
  EXPECT_EQ(channel->IsConnected(), 0);
}

}  // namespace
