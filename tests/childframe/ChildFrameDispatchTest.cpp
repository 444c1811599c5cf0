#include <gtest/gtest.h>
#include <zlib.h>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/RequestSender.h"
#include "foundation/CommManager.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/foundation/CommTestSupport.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

using childframe::AnswerWindow;
using roadtest::Packet;
using roadtest::Received;

std::string Compress(const std::string& plain) {
  return quoteserver::CompressAnswer(plain);
}

// A page frame with one recording view, the process-wide answer windows and a recording store.
class ChildFrameDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.AddView(&view);
    childframe::InstallLocalAnswerStore([this](std::span<const std::byte> answer, std::uint32_t) {
      stored.push_back(roadtest::Text(answer));
      return 1;
    });
    if (settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption) == nullptr) {
      settings::GetSysConfig()->LoadDefaults();
    }
    if (settings::CSysOptionItem* option =
            settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption)) {
      keptOption = option->value;
      option->value = "1";
    }
  }
  void TearDown() override {
    childframe::InstallLocalAnswerStore({});
    childframe::SetLocalProviderHandle(0);
    for (int i = 0; i < static_cast<int>(AnswerWindow::kCount); ++i) {
      childframe::SetAnswerWindow(static_cast<AnswerWindow>(i), 0);
    }
    if (settings::CSysOptionItem* option =
            settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption)) {
      option->value = keptOption;
    }
  }
  void Dispatch(const std::string& bytes) {
    const CommEvent event = roadtest::AnswerEvent(bytes);
    frame.DispatchAnswer(&event);
  }
  std::vector<std::string> ViewAnswers() const {
    std::vector<std::string> out;
    for (const Received& r : log) {
      if (r.window == "view") out.push_back(r.bytes);
    }
    return out;
  }

  std::vector<Received> log;
  std::vector<std::string> stored;
  std::string keptOption;
  childframe::CZQChildFrame frame;
  roadtest::RecordingWindow view{"view", log};
};

TEST_F(ChildFrameDispatchTest, RoutesEachAnswerByItsType) {
  const std::string plain = Packet(0x0201, 3, 9);
  const std::string second = Packet(0x0202, 3, 9, 0, "abc");
  std::string nest = Packet(0x0203);
  for (int i = 0; i < 12; ++i) nest = roadtest::Combined({nest});
  struct Case {
    const char* name;
    std::string answer;
    std::vector<std::string> forwarded;
    std::vector<std::string> stored;
  } cases[] = {
      {"plain answer", plain, {plain}, {plain}},
      {"quote login goes to the login handler only", Packet(0x0102), {}, {}},
      {"information login is an ordinary answer", Packet(0x010B), {Packet(0x010B)}, {Packet(0x010B)}},
      {"reconnect order of a known server type", Packet(0x0206, 0, 0, 263), {}, {}},
      {"reconnect order of another type", Packet(0x0206, 0, 0, 300), {Packet(0x0206, 0, 0, 300)},
       {Packet(0x0206, 0, 0, 300)}},
      {"server text is forwarded, not stored", Packet(0x0104), {Packet(0x0104)}, {}},
      {"pushed index quotes are never stored", Packet(0x0A02), {Packet(0x0A02)}, {}},
      {"type below the range", Packet(0x00FF), {}, {}},
      {"type above the range", Packet(0x9000), {}, {}},
      {"combined with no part", roadtest::Combined({}), {}, {}},
      {"combined parts each", roadtest::Combined({plain, second}), {plain, second}, {plain, second}},
      {"compressed combined", Compress(roadtest::Combined({plain, second})), {plain, second},
       {plain, second}},
      {"compressed with a wrong size", Compress(plain).substr(0, Compress(plain).size() - 1), {}, {}},
      {"nesting deeper than any server sends", nest, {}, {}},
  };
  for (const Case& row : cases) {
    log.clear();
    stored.clear();
    Dispatch(row.answer);
    EXPECT_EQ(ViewAnswers(), row.forwarded) << row.name;
    EXPECT_EQ(stored, row.stored) << row.name;
  }
}

// With "自动从本地盘读取数据" off only the answers that the store always keeps are stored; the
// option was once looked up by the wrong number and never found, so everything was stored.
TEST_F(ChildFrameDispatchTest, StoringFollowsTheOption) {
  settings::CSysOptionItem* option = settings::GetSysConfig()->GetOptionItem(childframe::kAnswerLocallyOption);
  ASSERT_NE(option, nullptr);
  option->value = "0";
  for (const std::uint16_t type : {0x0201, 0x0A0F, 0x0501}) Dispatch(Packet(type, 3, 9));
  EXPECT_EQ(stored, (std::vector<std::string>{Packet(0x0A0F, 3, 9), Packet(0x0501, 3, 9)}));
}

TEST_F(ChildFrameDispatchTest, IncompleteEventsAreIgnored) {
  const std::string plain = Packet(0x0201);
  CommEvent event = roadtest::AnswerEvent(plain);
  event.state = comm_event::kAnswerPart;
  frame.DispatchAnswer(&event);
  frame.DispatchAnswer(nullptr);
  event.state = comm_event::kAnswerComplete;
  event.totalLength = 1;  // too short to hold a type
  frame.DispatchAnswer(&event);
  EXPECT_TRUE(log.empty());
}

TEST_F(ChildFrameDispatchTest, ForwardsInOrderAndListedWindowsLastEnteredFirst) {
  roadtest::RecordingWindow bar("bar", log), info("info", log), alarm("alarm", log),
      unite("unite", log), broker("broker", log), history("history", log), first("first", log),
      second("second", log);
  auto* gone = new roadtest::RecordingWindow("gone", log);
  frame.SetControlBar(childframe::kAnswerBarId, bar.Handle());
  childframe::SetAnswerWindow(AnswerWindow::kInfoBrowser, info.Handle());
  childframe::SetAnswerWindow(AnswerWindow::kAlarmList, alarm.Handle());
  childframe::SetAnswerWindow(AnswerWindow::kUniteAnalysis, unite.Handle());
  childframe::SetAnswerWindow(AnswerWindow::kBrokerList, broker.Handle());
  childframe::SetAnswerWindow(AnswerWindow::kHistoryWindow, history.Handle());
  unite.show();  // the broker list stays hidden
  alarm.monitoring = 1;
  childframe::AddCommDataWindow(&first);
  childframe::AddCommDataWindow(gone);
  childframe::AddCommDataWindow(&second);
  delete gone;  // destroyed without leaving the list
  Dispatch(Packet(0x0201));
  std::vector<std::string> order;
  for (const Received& r : log) order.push_back(r.window);
  EXPECT_EQ(order, (std::vector<std::string>{"view", "bar", "info", "alarm", "unite", "history",
                                             "second", "first"}));

  log.clear();
  alarm.monitoring = 0;  // monitoring stopped: the alarm list takes nothing
  Dispatch(Packet(0x0201));
  for (const Received& r : log) EXPECT_NE(r.window, "alarm");
  childframe::RemoveCommDataWindow(&first);
  childframe::RemoveCommDataWindow(&second);
  EXPECT_EQ(childframe::CommDataWindowCount(), 1u);  // the destroyed entry stays, unreached
}

TEST_F(ChildFrameDispatchTest, LocalAnswersAreNeitherStoredAgainNorShownAsTraffic) {
  childframe::SetLocalProviderHandle(77);
  const std::string plain = Packet(0x0201, 0, 0, 0, "0123456789");
  childframe::UpdateConnectionIndicator(0.5);
  CommEvent local = roadtest::AnswerEvent(plain, 77);
  frame.OnQuoteEvent(0, &local);
  EXPECT_EQ(ViewAnswers().size(), 1u);
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(childframe::LastConnectionIndicator(), 0.5);
  EXPECT_TRUE(frame.IsLocalSource(&local));

  CommEvent remote = roadtest::AnswerEvent(plain, 78);
  frame.OnQuoteEvent(0, &remote);
  EXPECT_EQ(ViewAnswers().size(), 2u);
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(childframe::LastConnectionIndicator(), 1.0);
  EXPECT_EQ(frame.OnQuoteEvent(1, &remote), 0);  // a wParam other than 0 is no event
  EXPECT_EQ(ViewAnswers().size(), 2u);
}

TEST_F(ChildFrameDispatchTest, AnswersOfAnotherConnectionCarryFlagOne) {
  commtest::FakeComm fake;
  commtest::ResetCommState();
  const std::string plain = Packet(0x0201);
  CommEvent event = roadtest::AnswerEvent(plain, 4242);
  frame.DispatchAnswer(&event);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].flag, 0u);  // no quote channel at all
  foundation::GetCommManager().SetAutoStart(false);
  foundation::GetCommManager().AddConnection(1, frame.Handle(), 258, -1, nullptr, 0);
  foundation::GetCommManager().FindByKind(1)->Connect();
  frame.DispatchAnswer(&event);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].flag, 1u);
  event.handle = foundation::GetCommManager().FindByKind(1)->Handle();
  frame.DispatchAnswer(&event);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].flag, 0u);
  commtest::ResetCommState();
}

// The information connection's complete answers reach the views, and only those: an event of no
// channel (which the quote side dispatches) or of another channel, an incomplete one or a notice
// does not come through here.
TEST_F(ChildFrameDispatchTest, InformationAnswersGoToTheViewsOnly) {
  commtest::FakeComm fake;
  commtest::ResetCommState();
  foundation::GetCommManager().SetAutoStart(false);
  foundation::GetCommManager().AddConnection(3, frame.Handle(), 267, -1, nullptr, 0);
  foundation::GetCommManager().AddConnection(1, frame.Handle(), 258, -1, nullptr, 0);
  foundation::GetCommManager().FindByKind(3)->Connect();
  foundation::GetCommManager().FindByKind(1)->Connect();
  const std::int32_t information = foundation::GetCommManager().FindByKind(3)->Handle();
  log.clear();  // what the connections said on connecting
  const std::string plain = Packet(0x0103);
  CommEvent event = roadtest::AnswerEvent(plain, 4242);
  EXPECT_EQ(frame.OnInfoEvent(0, &event), 1);
  event.handle = foundation::GetCommManager().FindByKind(1)->Handle();
  EXPECT_EQ(frame.OnInfoEvent(0, &event), 1);
  event.handle = information;
  EXPECT_EQ(frame.OnInfoEvent(1, &event), 1);
  CommEvent partial = event;
  partial.state = 0;
  EXPECT_EQ(frame.OnInfoEvent(0, &partial), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(frame.OnInfoEvent(0, &event), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].window, "view");
  EXPECT_EQ(log[0].bytes, plain);
  EXPECT_EQ(log[0].flag, 1u);
  EXPECT_TRUE(stored.empty()) << "never stored";
  commtest::ResetCommState();
}

TEST_F(ChildFrameDispatchTest, CodeTablesGoToTheirWorker) {
  const std::string tables =
      marketdata::WriteCodeTablePacket(quoteserver::SampleMarkets(quoteserver::kSampleDate));
  marketdata::CDataInitThread::SetInterval(std::chrono::milliseconds(1));
  Dispatch(tables);
  ASSERT_TRUE(marketdata::CDataInitThread::WaitUntilIdle(std::chrono::seconds(10)));
  ASSERT_NE(marketdata::GetMarketTableMap().Find(0x1100), nullptr);
  EXPECT_EQ(childframe::GetCommonMarketDate(), static_cast<std::uint32_t>(quoteserver::kSampleDate));
  EXPECT_EQ(ViewAnswers().size(), 1u);  // and the views still see it
  marketdata::CDataInitThread::Stop();
  marketdata::DestroyAllTables();
  EXPECT_EQ(childframe::GetCommonMarketDate(), 0u);
}

TEST_F(ChildFrameDispatchTest, HostQueryAnswersTheFramesHost) {
  EXPECT_EQ(frame.DispatchMessage(frame::GetOrvMainMessage(), 0, 0),
            reinterpret_cast<platform::LResult>(static_cast<settings::CMainHost*>(&frame)));
}

}  // namespace
