#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/LoginAnswer.h"
#include "tests/foundation/CommTestSupport.h"

namespace {

using foundation::CCommChannel;
using foundation::CCommConnection;
using foundation::CCommManager;

class RecordingSink : public foundation::CCommSink {
 public:
  std::vector<std::string> calls;
  platform::LResult OnQuoteEvent(platform::WParam, const CommEvent* event) override {
    calls.push_back("quote " + std::to_string(event->code));
    return 11;
  }
  platform::LResult OnInfoEvent(platform::WParam, const CommEvent* event) override {
    calls.push_back("info " + std::to_string(event->code));
    return 22;
  }
};

class CommManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { commtest::ResetCommState(); }
  void TearDown() override {
    manager.CloseAll();
    commtest::ResetCommState();
  }

  // Every kind, no timer running, each channel connected through the library to get a handle.
  void AddAll() {
    manager.SetAutoStart(false);
    ASSERT_EQ(manager.ConnectAll({.window = window.Handle(), .quotes = 1, .info = 1, .futures = 1,
                                  .forex = 1, .hongKong = 1, .foreign = 1}),
              6);
    for (const auto& c : manager.Connections()) ASSERT_EQ(c->Channel()->Connect(), 1);
  }
  CCommConnection& Connection(int kind) {
    CCommConnection* c = manager.FindConnection(kind);
    EXPECT_NE(c, nullptr) << kind;
    return *c;
  }
  void SetUp(int kind, bool connected, std::int32_t flags) {
    fake.SetConnected(Connection(kind).Channel()->Handle(), connected ? 1 : 0);
    Connection(kind).m_loginFlags = flags;
  }
  std::vector<int> Kinds() const {
    std::vector<int> kinds;
    for (const auto& c : manager.Connections()) kinds.push_back(c->Kind());
    return kinds;
  }
  // One site of kind 1 in the settings, named as the current one.
  void OneQuoteSite(const std::string& address = "127.0.0.1", int port = 7709) {
    commtest::WriteSite("行情1", address, port);
    commtest::SetCurrentSite(1, "行情1");
  }

  commtest::MissingLibraryRecorder missing;
  commtest::FakeComm fake;
  platform::Window window;
  CCommManager manager{true};
};

TEST_F(CommManagerTest, ConnectAllFollowsSettingsAndSwitches) {
  const std::string app = CCommManager::AppIniPath();
  struct Row {
    int quotes, info, futures, forex, hk, foreign;
    int switchValue;  // every switch of the profile section; -1: no profile
    std::vector<int> kinds;
  };
  const std::vector<Row> rows = {
      {1, 1, 1, 1, 1, 1, -1, {6, 5, 4, 2, 3, 1}},
      {1, 1, 1, 1, 1, 1, 0, {1}},
      {1, 2, 2, 0, 1, 2, 0, {6, 2, 1}},  // 2 skips the switch, except for information
      {0, 1, 0, 0, 0, 0, 1, {3}},
      {0, 0, 0, 0, 0, 0, 1, {}},
  };
  for (const Row& row : rows) {
    manager.CloseAll();
    std::remove(app.c_str());
    if (row.switchValue >= 0) {
      for (const char* key : {"资讯", "期货", "外汇", "港股", "外盘"}) {
        foundation::WriteIniInt(foundation::kMarketSwitchSection, key, row.switchValue, app);
      }
    }
    manager.SetAutoStart(false);
    EXPECT_EQ(manager.ConnectAll({.window = window.Handle(), .quotes = row.quotes, .info = row.info,
                                  .futures = row.futures, .forex = row.forex, .hongKong = row.hk,
                                  .foreign = row.foreign}),
              static_cast<int>(row.kinds.size()));
    EXPECT_EQ(Kinds(), row.kinds);
  }
  manager.CloseAll();
  std::remove(app.c_str());
  manager.SetAutoStart(false);
  manager.ConnectAll({.window = window.Handle(), .quotes = 1, .info = 2});
  EXPECT_EQ(Connection(3).ServerType(), 258);
  EXPECT_EQ(Connection(1).ServerType(), 258);
  EXPECT_EQ(manager.AddConnection(1, window.Handle(), 264, -1, nullptr, 0), 1);
  EXPECT_EQ(Connection(1).ServerType(), 258);  // the existing connection stays
  EXPECT_EQ(manager.AddConnection(2, 0, 264, -1, nullptr, 0), 0);
}

TEST_F(CommManagerTest, FindServingTakesOwnLinkThenGrantingSubstitutesInWalkOrder) {
  AddAll();
  struct Link {
    int kind;
    bool connected;
    std::int32_t flags;
  };
  struct Row {
    const char* what;
    int kind;
    std::vector<Link> links;  // every other connection: has a handle, down, no flags
    int expected;             // kind of the returned channel, 0 for none
  };
  const std::vector<Row> rows = {
      {"own link up", 1, {{1, true, 0}}, 1},
      {"quote down, HK grants only 0x02", 1, {{5, true, 0x02}}, 0},
      {"quote down, HK grants 0x01 too", 1, {{5, true, 0x03}}, 5},
      {"HK down, quote grants 0x02", 5, {{1, true, 0x02}}, 1},
      {"substitutes in order 6, 5, 4, 2, 3, 1", 1,
       {{6, true, 0x01}, {5, true, 0x01}, {4, true, 0x01}}, 6},
      {"a substitute need not be connected", 1, {{2, false, 0x01}, {3, false, 0x01}}, 2},
      {"kind 3 is never served by another", 3, {{1, true, 0xFF}, {6, true, 0xFF}}, 0},
      {"futures by its bit 0x08", 2, {{4, true, 0x10}, {1, true, 0x08}}, 1},
      {"forex by its bit 0x10", 4, {{2, true, 0x08}, {3, true, 0x10}}, 3},
  };
  for (const Row& row : rows) {
    for (int kind : {1, 2, 3, 4, 5, 6}) SetUp(kind, false, 0);
    for (const Link& link : row.links) SetUp(link.kind, link.connected, link.flags);
    CCommConnection* out = &Connection(3);  // a wrong value that must be replaced
    CCommChannel* channel = manager.FindServing(row.kind, &out);
    if (row.expected == 0) {
      EXPECT_EQ(channel, nullptr) << row.what;
      EXPECT_EQ(out, nullptr) << row.what;
    } else {
      EXPECT_EQ(channel, Connection(row.expected).Channel()) << row.what;
      EXPECT_EQ(out, &Connection(row.expected)) << row.what;
    }
  }
  // Without a handle a granting connection is no substitute.
  for (int kind : {1, 2, 3, 4, 5, 6}) SetUp(kind, false, 0);
  SetUp(6, true, 0x01);
  Connection(6).Channel()->Disconnect();
  SetUp(4, true, 0x01);
  EXPECT_EQ(manager.FindServing(1), Connection(4).Channel());
  // FindServingKind asks for a live link of the substitute; otherwise the kind itself.
  EXPECT_EQ(manager.FindServingKind(1), 4);
  SetUp(4, false, 0x01);
  EXPECT_EQ(manager.FindServingKind(1), 1);
  foundation::StockCode hk(0x2001, "00700");
  SetUp(1, true, 0x02);
  EXPECT_EQ(manager.GetServingKindOfStock(&hk), 1);
  EXPECT_EQ(manager.GetServingKindOfStock(nullptr), -1);
}

TEST_F(CommManagerTest, RequestKindOfPackets) {
  auto packet = [](std::size_t size, int byte3, std::uint16_t type, std::uint16_t market8,
                   std::uint16_t market20) {
    std::vector<std::byte> p(size);
    p[0] = std::byte(type & 0xFF);
    p[1] = std::byte(type >> 8);
    p[3] = std::byte(byte3);
    if (size >= 16) {
      p[8] = std::byte(market8 & 0xFF);
      p[9] = std::byte(market8 >> 8);
    }
    if (size >= 28) {
      p[20] = std::byte(market20 & 0xFF);
      p[21] = std::byte(market20 >> 8);
    }
    return p;
  };
  struct Row {
    const char* what;
    std::vector<std::byte> packet;
    int kind;
  };
  const std::vector<Row> rows = {
      {"15 bytes", packet(15, 5 << 2, 0x0201, 0, 0), -1},
      {"16 bytes with a kind", packet(16, 5 << 2, 0x0201, 0, 0), 5},
      {"kind bits beside flags", packet(16, (6 << 2) | 3, 0x0201, 0, 0), 6},
      {"20 bytes without a kind", packet(20, 0, 0x0201, 0x1001, 0), -1},
      {"combined without a kind", packet(40, 0, 0x8FFE, 0x1001, 0x1001), -1},
      {"code at 8", packet(28, 0, 0x0201, 0x4001, 0x1001), 2},
      {"code at 20", packet(28, 0, 0x0201, 0, 0x8001), 4},
      {"unknown class", packet(28, 0, 0x0201, 0x3001, 0), -1},
      {"no code", packet(28, 0, 0x0201, 0, 0), -1},
  };
  for (const Row& row : rows) EXPECT_EQ(manager.GetRequestKind(row.packet), row.kind) << row.what;

  std::vector<std::byte> p = packet(28, 0x03, 0x0201, 0, 0);
  struct TypeRow {
    std::int32_t serverType;
    int kind;
  };
  for (const TypeRow& r : std::vector<TypeRow>{{258, 1}, {264, 2}, {267, 3}, {265, 4}, {263, 5},
                                              {266, 6}, {999, 0}}) {
    CCommManager::SetRequestKind(p, r.serverType);
    EXPECT_EQ(std::to_integer<int>(p[3]), (r.kind << 2) | 0x03) << r.serverType;
  }
  std::vector<std::byte> shortPacket = packet(27, 0, 0x0201, 0, 0);
  CCommManager::SetRequestKind(shortPacket, 263);
  EXPECT_EQ(std::to_integer<int>(shortPacket[3]), 0);
}

TEST_F(CommManagerTest, KindStatusAndLoginFlagArrays) {
  EXPECT_EQ(foundation::SetKindStatus(3, 7), 7);
  EXPECT_EQ(foundation::GetKindStatus(3), 7);
  EXPECT_EQ(foundation::SetKindStatus(8, 1), 0);
  EXPECT_EQ(foundation::GetKindStatus(8), 0);
  EXPECT_EQ(foundation::SetKindStatus(-2, 1), 0);
  foundation::SetKindStatus(1, 1);
  EXPECT_EQ(foundation::SetKindStatus(-1, 5), 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(foundation::GetKindStatus(k), 0) << k;
  foundation::SetKindLoginFlags(5, 0x02);
  EXPECT_TRUE(foundation::IsKindServedByOwnLogin(5));
  foundation::SetKindLoginFlags(1, 0x02);
  EXPECT_FALSE(foundation::IsKindServedByOwnLogin(1));
  foundation::SetKindStatus(2, 1);
  foundation::SetKindLoginFlags(-1, 0);
  EXPECT_FALSE(foundation::IsKindServedByOwnLogin(5));
  EXPECT_EQ(foundation::GetKindStatus(2), 0);  // -1 clears both arrays
}

TEST_F(CommManagerTest, KeepAliveEveryElevenTicksAndNeverDuringAnAttempt) {
  OneQuoteSite();
  manager.SetAutoStart(false);
  ASSERT_EQ(manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0), 1);
  CCommConnection& c = Connection(1);
  ASSERT_EQ(c.Channel()->Params().port, 7709);
  c.Channel()->Connect();
  fake.SetConnected(c.Channel()->Handle(), 1);
  c.OnTimer();
  EXPECT_EQ(fake.KeepAliveCalls(), 1);
  EXPECT_EQ(foundation::GetKindStatus(1), 1);
  for (int tick = 0; tick < 10; ++tick) c.OnTimer();
  EXPECT_EQ(fake.KeepAliveCalls(), 1);
  c.OnTimer();
  EXPECT_EQ(fake.KeepAliveCalls(), 2);
  // With countdown 0 an attempt in progress changes nothing.
  for (int status : {1, 2}) {
    c.m_countdown = 0;
    fake.SetLinkStatus(c.Channel()->Handle(), status);
    const int connects = fake.ConnectCalls();
    c.OnTimer();
    EXPECT_EQ(fake.KeepAliveCalls(), 2);
    EXPECT_EQ(fake.ConnectCalls(), connects);
    EXPECT_EQ(c.m_countdown, 0);
  }
}

TEST_F(CommManagerTest, RefusedKeepAliveDisconnectsAndReconnectsInTheSameTick) {
  OneQuoteSite();
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  CCommConnection& c = Connection(1);
  c.Channel()->Connect();
  const int handle = c.Channel()->Handle();
  fake.SetConnected(handle, 1);
  fake.SetSendResult(0);
  const int connects = fake.ConnectCalls();
  c.OnTimer();
  EXPECT_EQ(fake.KeepAliveCalls(), 1);
  EXPECT_EQ(fake.ConnectCalls(), connects + 1);
  EXPECT_NE(c.Channel()->Handle(), handle);
  EXPECT_EQ(foundation::GetKindStatus(1), 0);
  EXPECT_EQ(c.m_countdown, 10);
}

// While the link stays down the attempts come 11 ticks apart three times, then ever further
// apart up to a minute; a link seen up starts the count over.
TEST_F(CommManagerTest, AttemptsBackOffWhileTheLinkStaysDown) {
  OneQuoteSite();
  manager.SetAutoStart(false);
  ASSERT_EQ(manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0), 1);
  CCommConnection& c = Connection(1);
  const auto attemptTicks = [&](int ticks) {
    std::vector<int> at;
    for (int tick = 0; tick < ticks; ++tick) {
      const int before = fake.ConnectCalls();
      c.OnTimer();
      if (fake.ConnectCalls() != before) at.push_back(tick);
    }
    return at;
  };
  EXPECT_EQ(attemptTicks(300), (std::vector<int>{0, 11, 22, 33, 55, 99, 159, 219, 279}));
  // Up at last: probed, and the count starts over once it drops again.
  fake.SetConnected(c.Channel()->Handle(), 1);
  c.m_countdown = 0;
  c.OnTimer();
  EXPECT_EQ(c.m_failedAttempts, 0);
  fake.SetConnected(c.Channel()->Handle(), 0);
  c.m_countdown = 0;
  EXPECT_EQ(attemptTicks(40), (std::vector<int>{0, 11, 22, 33}));
}

TEST_F(CommManagerTest, DownLinkRotatesThroughTheKindsSites) {
  commtest::WriteSite("行情1", "h1", 1);
  commtest::WriteSite("行情2", "h2", 2);
  commtest::WriteSite("期货1", "f1", 3);
  commtest::SetCurrentSite(1, "行情1", /*autoConnect=*/true);
  foundation::CSiteSettings().LoadPublic(foundation::GetSitePublicBlock());
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  CCommConnection& c = Connection(1);
  EXPECT_TRUE(manager.IsInitialAttempt(1));
  // The first tick makes the start-site choice: the current site, countdown 3.
  c.OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 1);
  EXPECT_EQ(fake.LastAddress(), "h1");
  EXPECT_TRUE(manager.IsInitialAttempt(1));
  for (int tick = 0; tick < 3; ++tick) c.OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 1);
  // The fourth tick looks again and rotates to the next site.
  c.OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 2);
  EXPECT_EQ(fake.LastAddress(), "h2");
  EXPECT_EQ(fake.LastPort(), 2);
  EXPECT_FALSE(manager.IsInitialAttempt(1));
  EXPECT_EQ(foundation::GetSitePublicBlock().SiteName(1), "行情2");
  foundation::SitePublicBlock saved;
  foundation::CSiteSettings().LoadPublic(saved);
  EXPECT_EQ(saved.SiteName(1), "行情2");
  // At most one attempt every 11 ticks; after the last site comes the first.
  for (int tick = 0; tick < 10; ++tick) c.OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 2);
  c.OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 3);
  EXPECT_EQ(fake.LastAddress(), "h1");
}

TEST_F(CommManagerTest, ConnectionWithoutASiteIsNeverAttempted) {
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  for (int tick = 0; tick < 30; ++tick) Connection(1).OnTimer();
  EXPECT_EQ(fake.ConnectCalls(), 0);
}

TEST_F(CommManagerTest, FailedLibraryInitLeavesNoChannel) {
  OneQuoteSite();
  fake.SetInitResult(0);
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  EXPECT_EQ(Connection(1).Channel(), nullptr);
  EXPECT_EQ(manager.FindServing(1), nullptr);
  EXPECT_EQ(manager.FindByKind(1), nullptr);
}

TEST_F(CommManagerTest, EventsReachTheSinkByTheKindOfTheirHandle) {
  AddAll();
  RecordingSink sink;
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.handle = 424242;
  EXPECT_EQ(manager.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event)), 0);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"quote 32", "info 32"}));
  sink.calls.clear();
  event.handle = Connection(3).Channel()->Handle();
  EXPECT_EQ(manager.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event)), 22);
  event.handle = Connection(5).Channel()->Handle();
  event.code = comm_event::kConnected;
  EXPECT_EQ(manager.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event)), 11);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"info 32", "quote 4"}));
  EXPECT_EQ(foundation::GetKindStatus(5), 1);
  // A final close forgets the handle; the connection stays configured.
  event.code = comm_event::kClosed;
  event.state = 1;
  manager.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_FALSE(Connection(5).Channel()->HasHandle());
  EXPECT_EQ(manager.OnCommMessage(&sink, 0, 0), 0);
  EXPECT_EQ(manager.OnCommMessage(nullptr, 0, reinterpret_cast<platform::LParam>(&event)), 0);
  // Requests on channels: only this manager's channels are acted on.
  fake.SetConnected(Connection(1).Channel()->Handle(), 1);
  EXPECT_EQ(manager.OnCommMessage(&sink, comm_message::kTestChannel,
                                  reinterpret_cast<platform::LParam>(Connection(1).Channel())),
            1);
  CCommChannel stranger;
  EXPECT_EQ(manager.OnCommMessage(&sink, comm_message::kConnectChannel,
                                  reinterpret_cast<platform::LParam>(&stranger)),
            0);
  EXPECT_FALSE(stranger.HasHandle());
}

TEST_F(CommManagerTest, RelayModeAdoptsTheHandleOfAConnectedEvent) {
  CCommManager relay;
  ASSERT_EQ(relay.ConnectAll({.window = window.Handle(), .quotes = 1, .relay = true}), 1);
  EXPECT_EQ(relay.FindConnection(1)->TimerId(), 0u);  // no timer in relay mode
  RecordingSink sink;
  CommEvent event;
  event.code = comm_event::kConnected;
  event.handle = 77;
  event.serverType = 1;  // the kind, in relay mode
  relay.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event));
  EXPECT_EQ(relay.FindByKind(1)->Handle(), 77);
  EXPECT_EQ(event.serverType, 258);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"quote 4"});
  event.serverType = 4;  // no such connection
  EXPECT_EQ(relay.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event)), 0);
  relay.FindByKind(1)->SetHandle(0);
}

TEST_F(CommManagerTest, LoginRecordsAndStatusText) {
  OneQuoteSite();
  commtest::WriteSite("港股1", "hk", 8);
  commtest::SetCurrentSite(5, "港股1");
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  manager.AddConnection(5, window.Handle(), 263, -1, nullptr, 0);
  manager.AddConnection(2, window.Handle(), 264, -1, nullptr, 0);  // no site: no line
  Connection(1).Channel()->Connect();
  fake.SetConnected(Connection(1).Channel()->Handle(), 1);
  EXPECT_TRUE(manager.RecordLogin(Connection(1).Channel()->Handle(), 12, 0x03));
  EXPECT_FALSE(manager.RecordLogin(0, 12, 0x03));
  EXPECT_EQ(Connection(1).m_loginFlags, 0x03);
  EXPECT_EQ(foundation::GetKindLoginFlags(1), 0x03);
  EXPECT_EQ(manager.GetStatusText(), "港股1：断开\r\n行情1：连接 12");
  Connection(5).m_errorText = "超时";
  EXPECT_EQ(manager.GetStatusText(), "港股1：超时\r\n行情1：连接 12");
  int configured = -1;
  foundation::SetKindStatus(1, 1);
  EXPECT_EQ(manager.CountConnected(&configured), 1);
  EXPECT_EQ(configured, 1);
}

TEST_F(CommManagerTest, SiteMenuColumnsChecksAndIds) {
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "行情%02d", i);
    commtest::WriteSite(name, "h", 1);
  }
  QMenu menu;
  EXPECT_EQ(manager.BuildSiteMenu(&menu, 1, "行情03", "断开"), 1);
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 60);
  std::vector<int> breaks;
  for (int i = 0; i < items.size(); ++i) {
    if (items[i]->property("columnBreak").toBool()) breaks.push_back(i + 1);
    EXPECT_EQ(items[i]->data().toInt(), 1 | (4096 + 16 * i));
    EXPECT_EQ(items[i]->isChecked(), i == 3);
  }
  EXPECT_EQ(breaks, (std::vector<int>{25, 50}));  // three columns
  EXPECT_EQ(items[3]->text().toStdString(), "断开行情03");
  QMenu single;
  EXPECT_EQ(manager.BuildSiteMenu(&single, 2, "", "连接"), 0);  // no futures sites
  EXPECT_TRUE(single.actions().isEmpty());
}

TEST_F(CommManagerTest, ConnectMenuAndToggleOfTheCurrentSite) {
  commtest::WriteSite("行情1", "h1", 1);
  commtest::WriteSite("行情2", "h2", 2);
  commtest::SetCurrentSite(1, "行情1");
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  CCommConnection& c = Connection(1);
  fake.SetConnectOnConnect(1);
  c.Channel()->Connect();
  QMenu menu;
  EXPECT_EQ(manager.BuildConnectMenu(&menu, true), 1);
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 4);  // site pop-up, separator, settings, reconnect (one link only)
  ASSERT_NE(items[0]->menu(), nullptr);
  EXPECT_EQ(items[0]->text().toStdString(), "行情1 已连接");
  EXPECT_EQ(items[2]->data().toInt(), foundation::kMenuCommSettings);
  EXPECT_EQ(items[3]->data().toInt(), foundation::kMenuReconnectAll);
  const std::string current = items[0]->menu()->actions()[0]->text().toStdString();
  EXPECT_EQ(current, "断开行情1");
  // The checked item disconnects a connected link, and connects it again.
  manager.ToggleConnection(1 | 4096, current);
  EXPECT_FALSE(c.Channel()->HasHandle());
  manager.ToggleConnection(1 | 4096, current);
  EXPECT_TRUE(c.Channel()->HasHandle());
  EXPECT_EQ(fake.LastAddress(), "h1");
  // Another site switches to it.
  manager.ToggleConnection(1 | 4112, "行情2");
  EXPECT_EQ(c.m_siteName, "行情2");
  EXPECT_EQ(fake.LastAddress(), "h2");
  foundation::SitePublicBlock saved;
  foundation::CSiteSettings().LoadPublic(saved);
  EXPECT_EQ(saved.SiteName(1), "行情2");
  EXPECT_EQ(manager.ToggleConnection(2, ""), 0);  // no such kind
}

// A server's redirect is written into the site record once the redirected link is up, so that
// the next start goes to the new address.
TEST_F(CommManagerTest, RedirectIsWrittenBackOnceTheLinkIsUp) {
  OneQuoteSite("h1", 1);
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  CCommChannel* channel = manager.FindByKind(1);
  foundation::CommSiteOverride redirect;
  redirect.address = "203.0.113.9";
  redirect.port = 9999;
  ASSERT_EQ(manager.ConnectWithSiteOverride(channel, redirect), 1);
  EXPECT_EQ(fake.LastAddress(), "203.0.113.9");
  EXPECT_TRUE(foundation::GetSitePublicBlock().OverrideFlag());
  CommParams stored;
  ASSERT_EQ(foundation::CSiteSettings().ReadSite("行情1", stored, 1), 1);
  EXPECT_EQ(stored.address, "h1") << "nothing is written before the link is up";
  RecordingSink sink;
  CommEvent event;
  event.code = comm_event::kConnected;
  event.handle = channel->Handle();
  manager.OnCommMessage(&sink, 0, reinterpret_cast<platform::LParam>(&event));
  ASSERT_EQ(foundation::CSiteSettings().ReadSite("行情1", stored, 1), 1);
  EXPECT_EQ(stored.address, "203.0.113.9");
  EXPECT_EQ(stored.port, 9999);
  EXPECT_EQ(channel->Params().saveMarker, 0) << "written once";
}

// A redirect whose address is not a host or whose port is no port changes nothing.
TEST_F(CommManagerTest, RedirectToSomethingThatIsNoHostIsRefused) {
  OneQuoteSite("h1", 1);
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  CCommChannel* channel = manager.FindByKind(1);
  struct Case {
    const char* address;
    std::int32_t port;
  };
  const Case refused[] = {
      {"host name", 80},      {"a/b", 80},           {"evil.example.com\r\n", 80},
      {"-lead.example", 80},  {"trail-.example", 80}, {"a..b", 80},
      {"192.168.0.300", 80},  {"quotes.example", 70000}, {"quotes.example", -1},
  };
  for (const Case& c : refused) {
    foundation::CommSiteOverride redirect;
    redirect.address = c.address;
    redirect.port = c.port;
    EXPECT_EQ(manager.ConnectWithSiteOverride(channel, redirect), 0) << c.address << ":" << c.port;
    EXPECT_EQ(channel->Params().address, "h1") << c.address;
    EXPECT_EQ(channel->Params().saveMarker, 0) << c.address;
  }
  const std::string tooLong(128, 'a');
  EXPECT_FALSE(foundation::IsValidHostAddress(tooLong));
  for (const char* host : {"quotes.example.com", "10.0.0.7", "::1", "q-1.example", "localhost"}) {
    EXPECT_TRUE(foundation::IsValidHostAddress(host)) << host;
  }
}

TEST_F(CommManagerTest, TimersAndPendingKinds) {
  OneQuoteSite();
  manager.SetAutoStart(true);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  EXPECT_NE(Connection(1).TimerId(), 0u);  // auto-start
  manager.SetKindTimer(false, -1, true);
  EXPECT_EQ(Connection(1).TimerId(), 0u);
  EXPECT_EQ(manager.TakePendingKind(), 1);
  EXPECT_EQ(manager.TakePendingKind(), -1);
  manager.SetKindTimer(true, 258, true);
  EXPECT_NE(Connection(1).TimerId(), 0u);
  manager.SetKindTimer(false, 1, false);
  EXPECT_EQ(Connection(1).TimerId(), 0u);
  manager.CloseAll();
  EXPECT_TRUE(manager.Connections().empty());
}

}  // namespace
