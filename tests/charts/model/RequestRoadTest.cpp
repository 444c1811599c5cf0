// The whole request road: chart objects in a view of a page frame inside the main frame ask for
// data through the request batching; the packets go to the test quote server on loopback (or, with
// none, to a stand-in local data provider), and the answers come back through "ORV Comm Data" to
// the main frame, which relays them to the page frame, which hands them to its view, whose objects
// take only what is current and theirs.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <memory>

#include "charts/model/CZQBase.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestBatch.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"
#include "marketdata/CDataInitThread.h"
#include "frame/CMainFrame.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/outside/CommHarness.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/quoteserver/QuoteServer.h"
#include "views/CZQBaseView.h"

namespace {

constexpr std::uint16_t kBarsRequest = 0x0402;  // a tagged request the server echoes
constexpr std::int32_t kLocalHandle = 0x7F00A001;

// A chart object that asks for bars and keeps every answer it takes.
class CAskingObject : public charts::CZQBase {
 public:
  explicit CAskingObject(std::uint16_t marker) : m_marker(marker) {}

  childframe::RequestBuffer Ask(std::int8_t tag) const {
    // The key is the object's live token; the count field carries a marker the answer echoes
    // nowhere, so the object is told by its key alone.
    const std::string packet = roadtest::Packet(kBarsRequest, tag, RequestKey(), m_marker, {},
                                                static_cast<std::uint8_t>(1 << 2));
    const auto bytes = roadtest::Bytes(packet);
    return {bytes.begin(), bytes.end()};
  }
  void OnCommData(const CommEvent* event, views::CZQView* view) override {
    ++offered;
    if (AcceptsAnswer(event)) {
      taken.emplace_back(reinterpret_cast<const char*>(event->answer),
                         static_cast<std::size_t>(event->totalLength));
    }
  }

  int offered = 0;
  std::vector<std::string> taken;

 private:
  std::uint16_t m_marker;
};

std::uint32_t KeyOf(const std::string& answer) {
  return foundation::PacketKeyOf(roadtest::Bytes(answer));
}

// The local data provider as a stand-in: answers with the server's own shapes, sent a moment later
// to the main window as events signed with the provider's handle.
class CLocalStandIn {
 public:
  explicit CLocalStandIn(platform::WindowHandle mainWindow) : m_mainWindow(mainWindow) {
    foundation::InstallLocalRequestAnswerer(
        [this](std::span<const std::byte> packet, bool answerAll) { return AnswerRequest(packet, answerAll); });
    childframe::SetLocalProviderHandle(kLocalHandle);
  }
  ~CLocalStandIn() {
    foundation::InstallLocalRequestAnswerer({});
    childframe::SetLocalProviderHandle(0);
  }
  int AnswerRequest(std::span<const std::byte> packet, bool answerAll) {
    ++requests;
    std::vector<foundation::StockCode> watch;
    for (std::string& answer : m_answers.Answer(packet, watch)) {
      auto bytes = std::make_shared<std::string>(std::move(answer));
      const platform::WindowHandle target = m_mainWindow;
      QTimer::singleShot(0, [bytes, target] {
        CommEvent event = roadtest::AnswerEvent(*bytes, kLocalHandle);
        platform::SendMessage(target, frame::CommDataMessage(), comm_message::kEvent,
                              reinterpret_cast<platform::LParam>(&event));
      });
    }
    return 1;
  }
  int requests = 0;

 private:
  platform::WindowHandle m_mainWindow;
  quoteserver::QuoteAnswers m_answers;
};

class RequestRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
    page = new childframe::CZQChildFrame;
    view = new views::CZQBaseView(page);
    page->AddView(view);
    page->SetActiveView(view);
    frame.AddPageFrame(page);
    for (CAskingObject* object : {&a, &b}) {
      object->SetView(view);
      view->AddObject(object);
    }
  }
  void TearDown() override {
    childframe::DiscardPendingBatches();
    foundation::GetCommManager().CloseAll();
    marketdata::CDataInitThread::Stop();
  }

  // Both objects ask, each as its own owner, with a new tag; the tag used.
  std::int8_t BothAsk() {
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    for (CAskingObject* object : {&a, &b}) {
      childframe::RequestList requests;
      requests.push_back(object->Ask(tag));
      childframe::SendRequestBatch(tag, requests, {}, childframe::kBatchNoListPackets, object);
    }
    return tag;
  }
  // The answers of the listed windows that came through the road, by window.
  std::vector<std::string> ListedOrder() const {
    std::vector<std::string> names;
    for (const roadtest::Received& r : log) {
      if (PacketTypeOf(r.bytes) == kBarsRequest) names.push_back(r.window);
    }
    return names;
  }
  static std::uint16_t PacketTypeOf(const std::string& bytes) {
    return foundation::PacketTypeOf(roadtest::Bytes(bytes));
  }

  CMainFrame frame;
  childframe::CZQChildFrame* page = nullptr;
  views::CZQBaseView* view = nullptr;
  CAskingObject a{1};
  CAskingObject b{2};
  std::vector<roadtest::Received> log;
};

TEST_F(RequestRoadTest, TwoObjectsOnLoopbackTakeOnlyTheirOwnCurrentAnswers) {
  commharness::InstallLibrary();
  quoteserver::ServerOptions options;
  options.pushIntervalMs = 0;
  options.compressAbove = 32;  // the combined answer comes back compressed
  quoteserver::QuoteServer server(options);
  ASSERT_TRUE(server.Start());
  commharness::WriteLoopbackSite("行情本机", server.Port(), 1);
  foundation::CCommManager& manager = foundation::GetCommManager();
  manager.SetAutoStart(false);
  ASSERT_EQ(manager.AddConnection(1, frame.MessageHandle(), 258, -1, nullptr, 0), 1);
  foundation::CCommChannel* channel = manager.FindByKind(1);
  ASSERT_NE(channel, nullptr);
  channel->Connect();
  // Signed in through the road: the page frame's login handling records it and asks the code
  // tables; wait until that has settled.
  ASSERT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() && server.RequestCount() >= 1; }));
  testpump::PumpFor(300);
  EXPECT_NE(frame.SourceText().indexOf(QStringLiteral("服务器")), -1) << frame.SourceText().toStdString();

  // Listed windows: the last entered receives first; a destroyed one receives nothing.
  roadtest::RecordingWindow first("first", log), gone("gone", log), last("last", log);
  childframe::AddCommDataWindow(&first);
  childframe::AddCommDataWindow(&gone);
  childframe::AddCommDataWindow(&last);
  gone.DestroyWindow();

  const int before = server.RequestCount();
  a.offered = 0;
  BothAsk();
  EXPECT_EQ(childframe::PendingBatchCount(), 2u);  // neither owner's batch displaced the other's
  ASSERT_TRUE(commharness::WaitFor([&] { return a.taken.size() + b.taken.size() >= 2; }));
  testpump::PumpFor(200);
  EXPECT_EQ(server.RequestCount(), before + 1);  // both batches left in one combined packet
  ASSERT_EQ(a.taken.size(), 1u);
  ASSERT_EQ(b.taken.size(), 1u);
  EXPECT_EQ(KeyOf(a.taken[0]), a.RequestKey());
  EXPECT_EQ(KeyOf(b.taken[0]), b.RequestKey());
  EXPECT_EQ(a.offered, 2);  // each object was offered both answers and took its own
  EXPECT_EQ(ListedOrder(), (std::vector<std::string>{"last", "first", "last", "first"}));

  // A newer refresh begins before the answers arrive: they are stale and nobody takes them.
  const std::int8_t stale = childframe::AdvanceRequestTag(1);
  for (CAskingObject* object : {&a, &b}) {
    childframe::RequestList requests;
    requests.push_back(object->Ask(stale));
    childframe::SendRequestBatch(stale, requests, {}, childframe::kBatchNoListPackets, object);
  }
  childframe::AdvanceRequestTag(1);
  const int offeredBefore = a.offered;
  ASSERT_TRUE(commharness::WaitFor([&] { return a.offered >= offeredBefore + 2; }));
  EXPECT_EQ(a.taken.size(), 1u);
  EXPECT_EQ(b.taken.size(), 1u);

  childframe::RemoveCommDataWindow(&first);
  childframe::RemoveCommDataWindow(&gone);
  childframe::RemoveCommDataWindow(&last);
}

TEST_F(RequestRoadTest, WithNoServerTheLocalProviderAnswersTheSameObjects) {
  CLocalStandIn local(frame.MessageHandle());
  page->UpdateSourceStatus();
  EXPECT_NE(frame.SourceText().indexOf(QStringLiteral("本地")), -1) << frame.SourceText().toStdString();

  BothAsk();
  ASSERT_TRUE(commharness::WaitFor([&] { return a.taken.size() + b.taken.size() >= 2; }));
  testpump::PumpFor(200);
  EXPECT_EQ(local.requests, 1);  // one combined packet
  ASSERT_EQ(a.taken.size(), 1u);
  ASSERT_EQ(b.taken.size(), 1u);
  EXPECT_EQ(KeyOf(a.taken[0]), a.RequestKey());
  EXPECT_EQ(KeyOf(b.taken[0]), b.RequestKey());
}

TEST_F(RequestRoadTest, AnObjectDeletedBeforeItsAnswerIsNotReached) {
  CLocalStandIn local(frame.MessageHandle());
  auto doomed = std::make_unique<CAskingObject>(3);
  doomed->SetView(view);
  view->AddObject(doomed.get());
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  requests.push_back(doomed->Ask(tag));
  requests.push_back(a.Ask(tag));
  childframe::SendRequestBatch(tag, requests, {}, childframe::kBatchSendNow | childframe::kBatchNoListPackets);
  // Its key is a live token: once the object is gone the key resolves to nothing, and the view
  // no longer lists it.
  const platform::LiveToken key = doomed->RequestKey();
  doomed.reset();
  EXPECT_EQ(platform::ResolveLiveToken<charts::CZQBase>(key), nullptr);
  ASSERT_TRUE(commharness::WaitFor([&] { return a.taken.size() >= 1; }));
  testpump::PumpFor(100);
  EXPECT_EQ(a.taken.size(), 1u);
  EXPECT_EQ(view->GetObjectList().size(), 2u);
}

}  // namespace
