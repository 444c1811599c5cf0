// A quote server on loopback that does not play fair, against the whole answer road (the
// communication library, the manager, the page frame and its workers): a drip of bytes that never
// completes a frame, a flood of large code tables, and a compressed answer whose stated size is a
// lie. The terminal must drop the first, keep the second within its bound, and refuse the third
// without allocating what it states while the user-interface thread stays responsive.

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "childframe/CZQChildFrame.h"
#include "foundation/PacketTypes.h"
#include "foundation/AnswerUnpack.h"
#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"
#include "foundation/LoginAnswer.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteWriter.h"
#include "platform/Threads.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/outside/CommHarness.h"
#include "tests/outside/LoopbackServer.h"

namespace {

using looptest::LoopbackServer;
using looptest::Peer;
using Clock = std::chrono::steady_clock;

std::string LoginAnswerBytes() {
  foundation::LoginAnswer answer;
  answer.serverId = 3;
  answer.loginFlags = 0x01;
  return foundation::BuildLoginAnswer(258, answer);
}

std::string PacketFrame(const std::string& payload) {
  return palomi::EncodeFrame(palomi::FrameKind::kPacket, payload);
}

// Waits for the client's first request, the signal that it is ready for what follows.
bool WaitForRequest(Peer& peer) {
  palomi::Frame frame;
  while (peer.Receive(frame, 10000)) {
    if (frame.kind == palomi::FrameKind::kPacket) return true;
  }
  return false;
}

// A kilobyte count from /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// Starts the peak resident size over from the current size.
bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// A view that keeps the type and size of each answer it is sent, and the largest code-table queue
// it has seen at those moments.
class CountingView : public platform::Window {
 public:
  std::vector<std::pair<std::uint16_t, std::size_t>> answers;
  std::size_t mostQueuedBytes = 0;
  std::size_t mostQueuedPackets = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message != frame::CommDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    const auto size = static_cast<std::size_t>(event->totalLength);
    answers.emplace_back(foundation::PacketTypeOf({event->answer, size}), size);
    mostQueuedBytes = std::max(mostQueuedBytes, marketdata::CDataInitThread::QueuedBytes());
    mostQueuedPackets = std::max(mostQueuedPackets, marketdata::CDataInitThread::QueuedCount());
    return 1;
  }
};

// The page frame as the sink of the connection's events. After each event it notes how many
// answers wait in the frame for a worker's inflate: an answer inflated on the user-interface
// thread is routed before its event returns and never waits.
class WaitingSink : public foundation::CCommSink {
 public:
  explicit WaitingSink(childframe::CZQChildFrame& page) : m_page(page) {}
  platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) override {
    const platform::LResult result = m_page.OnQuoteEvent(wParam, event);
    mostWaiting = std::max(mostWaiting, m_page.WaitingAnswerCount());
    return result;
  }
  platform::LResult OnInfoEvent(platform::WParam wParam, const CommEvent* event) override {
    return m_page.OnInfoEvent(wParam, event);
  }
  std::size_t mostWaiting = 0;

 private:
  childframe::CZQChildFrame& m_page;
};

class HostileServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
    foundation::SetKindLoginFlags(-1, 0);
    commharness::InstallLibrary();
    page.AddView(&view);
  }
  void TearDown() override {
    manager.CloseAll();
    marketdata::CDataInitThread::Stop();
    marketdata::DestroyAllTables();
  }

  // The quote connection to the port, signed in; the link gives up after `timeoutSeconds`
  // without a whole frame (0: its default).
  foundation::CCommChannel* Connect(int port, int timeoutSeconds = 0) {
    commharness::WriteLoopbackSite("行情本机", port, 1);
    manager.SetAutoStart(false);
    EXPECT_EQ(manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0), 1);
    foundation::CCommChannel* channel = manager.FindByKind(1);
    if (channel == nullptr) return nullptr;
    channel->Params().linkTimeoutSeconds = timeoutSeconds;
    channel->Connect();
    EXPECT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() != 0; }));
    return channel;
  }
  void SendSignal(foundation::CCommChannel* channel) {
    const std::string request = commharness::Request(0x0201);
    ASSERT_EQ(channel->SendData(request.data(), static_cast<int>(request.size())), 1);
  }

  childframe::CZQChildFrame page;
  CountingView view;
  foundation::CCommManager manager{true};
  WaitingSink sink{page};
  commharness::CommWindow window{manager, sink};
};

TEST_F(HostileServerTest, ADripThatNeverCompletesAFrameIsDroppedAtTheKeepAlive) {
  // Fixed fault: every byte counted as life, so one byte a second kept the link up for ever.
  std::atomic<int> dripped{0};
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes())) return;
    // The head of a 1000-byte answer, then its bytes one at a time.
    const std::string frame = PacketFrame(commharness::Request(0x0201, std::string(980, 'd')));
    if (!peer.Send(frame.substr(0, palomi::kFrameHeadBytes))) return;
    for (std::size_t i = palomi::kFrameHeadBytes; i + 1 < frame.size(); ++i) {
      if (!peer.Send(frame.substr(i, 1))) return;
      ++dripped;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  constexpr int kTimeoutSeconds = 1;
  foundation::CCommChannel* channel = Connect(server.Port(), kTimeoutSeconds);
  ASSERT_NE(channel, nullptr);
  // The connection's keep-alive, probed a few times a second as its timer would. The drip lasts
  // 50 s; the link must give up long before its frame could complete, whatever the machine's pace.
  auto lastProbe = Clock::time_point();
  bool refused = false;
  ASSERT_TRUE(commharness::WaitFor(
      [&] {
        if (Clock::now() - lastProbe >= std::chrono::milliseconds(100)) {
          lastProbe = Clock::now();
          refused = channel->SendData(nullptr, -1) == 0;
        }
        return refused;
      },
      40000));
  EXPECT_GT(dripped.load(), 0) << "bytes kept coming, and still the link was given up";
  ASSERT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() == 0; }));
  EXPECT_TRUE(view.answers.empty());
}

TEST_F(HostileServerTest, AFloodOfLargeCodeTablesStaysWithinTheQueueBound) {
  // Fixed fault: every code table was queued for the one-a-second worker without a bound.
  constexpr int kTables = 100;
  constexpr std::size_t kTableBytes = std::size_t{4} << 20;
  // One market record per table, each of another market, padded to 4 MiB.
  marketdata::CodeTableMarket market;
  market.name = "洪水";
  market.marketType = 0x1100;
  market.date = 20240105;
  std::string table = marketdata::WriteCodeTablePacket({market});
  table.resize(kTableBytes, '\0');
  constexpr std::size_t kMarketTypeAt = marketdata::kCodeTablePacketHeadBytes + 20;
  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes()) || !WaitForRequest(peer)) return;
    std::string bytes = table;
    for (int i = 0; i < kTables; ++i) {
      const auto type = static_cast<std::uint16_t>(0x3000 + i);
      bytes[kMarketTypeAt] = static_cast<char>(type & 0xFF);
      bytes[kMarketTypeAt + 1] = static_cast<char>(type >> 8);
      if (!peer.Send(PacketFrame(bytes))) return;
    }
    palomi::Frame frame;
    while (peer.Receive(frame)) {
    }
  });
  // The worker's own pace: one table a second.
  constexpr std::chrono::milliseconds kPace{1000};
  marketdata::CDataInitThread::SetInterval(kPace);
  foundation::CCommChannel* channel = Connect(server.Port());
  ASSERT_NE(channel, nullptr);
  SendSignal(channel);
  // Once the queue is full the tables come at the worker's pace, so the last one cannot come
  // before kTables paces; the wait ends with it, and gives up only far beyond that (a slow
  // sanitizer on a busy machine adds to every table).
  constexpr int kGiveUpMs = static_cast<int>(kTables * kPace.count() * 3);
  ASSERT_TRUE(commharness::WaitFor([&] { return view.answers.size() == kTables; }, kGiveUpMs));
  for (const auto& [type, size] : view.answers) {
    EXPECT_EQ(type, marketdata::kCodeTablePacketType);
    EXPECT_EQ(size, kTableBytes);
  }
  EXPECT_LE(view.mostQueuedBytes, marketdata::CodeTableQueue::kMaxBytes);
  EXPECT_LE(view.mostQueuedPackets, marketdata::CodeTableQueue::kMaxPackets);
  EXPECT_GT(view.mostQueuedPackets, 1u) << "the tables came faster than one a second";
}

TEST_F(HostileServerTest, ACompressedAnswerThatInflatesPastItsStatedSizeIsRefusedCheaply) {
  // Fixed faults: the stated size was allocated and zero-filled before the stream was checked,
  // and the inflating ran on the user-interface thread.
  const std::size_t stated = foundation::kMaxInflatedAnswer;
  const std::string plain(stated + 1, '\0');
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::string stream(length, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
                      reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()), 9),
            Z_OK);
  stream.resize(length);
  platform::ByteWriter w;
  w.WriteU16LE(foundation::kCompressedAnswerType);
  w.WriteZeros(2);
  w.WriteI32LE(static_cast<std::int32_t>(stream.size()));
  w.WriteI32LE(static_cast<std::int32_t>(stated));
  w.WriteBytes(stream);
  w.WriteU8(0);
  const std::string liar = w.ToString();
  std::size_t believed = 0;
  ASSERT_EQ(foundation::ReadCompressedHead(roadtest::Bytes(liar), believed), foundation::UnpackResult::kInflated)
      << "the head alone must look honest, or the stream is never tried";
  const std::string after = roadtest::Packet(0x0201, 0, 0, 0, "after");

  LoopbackServer server([&](Peer& peer, int) {
    if (!peer.AcceptLogin(LoginAnswerBytes()) || !WaitForRequest(peer)) return;
    peer.Send(PacketFrame(liar) + PacketFrame(after));
    palomi::Frame frame;
    while (peer.Receive(frame)) {
    }
  });
  foundation::CCommChannel* channel = Connect(server.Port());
  ASSERT_NE(channel, nullptr);
  ASSERT_TRUE(ResetPeakMemory());
  const long residentBefore = StatusKb("VmRSS");
  SendSignal(channel);
  ASSERT_TRUE(commharness::WaitFor([&] { return !view.answers.empty(); }, 120000));
  const long peakGrowthKb = StatusKb("VmHWM") - residentBefore;

  ASSERT_EQ(view.answers.size(), 1u);
  EXPECT_EQ(view.answers[0].first, 0x0201) << "only the answer after the lie reaches the view";
  EXPECT_EQ(page.WaitingAnswerCount(), 0u);
  EXPECT_LT(peakGrowthKb, 32 * 1024) << "the stated " << stated / (1 << 20) << " MiB were allocated";
  // The lie was inflated on a worker: it still waited when its event had been handled.
  EXPECT_GE(sink.mostWaiting, 1u) << "the user-interface thread inflated the answer itself";
}

}  // namespace
