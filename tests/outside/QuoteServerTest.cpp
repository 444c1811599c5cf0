#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "marketdata/CodeTablePacket.h"
#include "platform/ByteReader.h"
#include "tests/outside/CommHarness.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

using commharness::RecordingSink;
using quoteserver::QuoteServer;
using quoteserver::ServerOptions;

std::uint16_t TypeOf(const std::string& packet) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(packet[0]) |
                                    static_cast<unsigned char>(packet[1]) << 8);
}

// The unpacking every receiver does: the carrier holds exactly C + 13 bytes and the stream
// inflates to exactly U bytes.
bool Inflate(const std::string& carrier, std::string& out) {
  platform::ByteReader reader(carrier);
  std::int32_t compressed = 0, plain = 0;
  reader.Seek(4);
  reader.ReadI32LE(compressed);
  reader.ReadI32LE(plain);
  if (!reader.Ok() || compressed <= 0 || plain <= 0 ||
      static_cast<std::size_t>(compressed) + 13 != carrier.size()) {
    return false;
  }
  out.assign(static_cast<std::size_t>(plain), '\0');
  uLongf size = static_cast<uLongf>(plain);
  return uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                    reinterpret_cast<const Bytef*>(carrier.data() + 12),
                    static_cast<uLong>(compressed)) == Z_OK &&
         size == static_cast<uLongf>(plain);
}

// The parts of a combined packet; false when it does not hold together.
bool SplitCombined(const std::string& packet, std::vector<std::string>& parts) {
  platform::ByteReader reader(packet);
  std::int16_t count = 0;
  reader.Seek(16);
  reader.ReadI16LE(count);
  std::vector<std::int16_t> lengths(count > 0 ? count : 0);
  for (auto& l : lengths) reader.ReadI16LE(l);
  for (auto l : lengths) {
    std::string part;
    if (l < 0 || !reader.ReadBytes(static_cast<std::size_t>(l), part)) return false;
    parts.push_back(part);
  }
  return reader.Ok();
}

std::string CodeList(const std::vector<foundation::StockCode>& codes) {
  std::string body;
  for (const auto& code : codes) {
    const auto bytes = code.ToBytes();
    body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string request = commharness::Request(0x0A01, body);
  request[16] = static_cast<char>(codes.size());
  return request;
}

std::string Combined(const std::vector<std::string>& parts) {
  std::string p = commharness::Request(0x8FFE);
  p.resize(18);
  p[3] = static_cast<char>(1 << 2);
  p[16] = static_cast<char>(parts.size());
  for (const auto& part : parts) {
    p += static_cast<char>(part.size() & 0xFF);
    p += static_cast<char>(part.size() >> 8);
  }
  for (const auto& part : parts) p += part;
  return p;
}

class QuoteServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
    foundation::SetKindLoginFlags(-1, 0);
    commharness::InstallLibrary();
  }
  void TearDown() override { manager.CloseAll(); }

  foundation::CCommChannel* OpenKind(int kind, std::int32_t serverType, const std::string& site,
                                     int port) {
    commharness::WriteLoopbackSite(site, port, kind);
    manager.SetAutoStart(false);
    manager.AddConnection(kind, window.Handle(), serverType, -1, nullptr, 0);
    return manager.FindByKind(kind);
  }
  bool ConnectAndWait(foundation::CCommChannel* channel) {
    const int before = sink.Count(comm_event::kConnected);
    channel->Connect();
    return commharness::WaitFor([&] {
      return channel->IsConnected() && sink.Count(comm_event::kConnected) > before;
    });
  }
  void Send(foundation::CCommChannel* channel, const std::string& packet) {
    ASSERT_EQ(channel->SendData(packet.data(), static_cast<int>(packet.size())), 1);
  }

  foundation::CCommManager manager{true};
  RecordingSink sink{manager};
  commharness::CommWindow window{manager, sink};
};

TEST_F(QuoteServerTest, SignInCodeListPushesAndCompressedAnswers) {
  ServerOptions options;
  options.serverId = 21;
  options.loginFlags = 0x03;
  options.pushIntervalMs = 50;
  options.compressAbove = 256;
  QuoteServer server(options);
  ASSERT_TRUE(server.Start());
  foundation::CCommChannel* channel = OpenKind(1, 258, "行情本机", server.Port());
  ASSERT_TRUE(ConnectAndWait(channel));
  EXPECT_EQ(TypeOf(sink.events.back().bytes), 0x0102);  // the quote login answer
  EXPECT_EQ(channel->Params().serverId, 21);
  EXPECT_EQ(foundation::GetKindLoginFlags(1), 0x03);

  const std::vector<foundation::StockCode> codes = {foundation::StockCode(0x1101, "600000"),
                                                    foundation::StockCode(0x1201, "000002")};
  Send(channel, CodeList(codes));
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() >= 3; }));
  // The code list is answered first (its rows are long enough to go compressed) ...
  ASSERT_EQ(TypeOf(sink.answers[0]), quoteserver::kCompressedType);
  std::string rows;
  ASSERT_TRUE(Inflate(sink.answers[0], rows));
  ASSERT_EQ(TypeOf(rows), 0x0A01);
  EXPECT_EQ(rows.substr(4, 4), std::string("\x07\0\0\0", 4));  // the request's key echoed
  platform::ByteReader reader(rows);
  std::int32_t count = 0;
  reader.Seek(16);
  reader.ReadI32LE(count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rows.size(), 20 + 2 * quoteserver::RealTimeRowBytes(0x1101));
  // ... then each interval a data list of the listed codes with moved prices, and the pushes.
  std::string moved = sink.answers[1];
  if (TypeOf(moved) == quoteserver::kCompressedType) ASSERT_TRUE(Inflate(sink.answers[1], moved));
  ASSERT_EQ(TypeOf(moved), 0x0A01);
  EXPECT_EQ(moved.size(), rows.size());
  // Each row's day volume (byte 48 of the row) only grows: a data list never takes the day's
  // volume back to a step's own count.
  for (std::size_t row = 0; row < 2; ++row) {
    const std::size_t at = 20 + row * quoteserver::RealTimeRowBytes(0x1101) + 48;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::memcpy(&before, rows.data() + at, sizeof before);
    std::memcpy(&after, moved.data() + at, sizeof after);
    EXPECT_GE(after, before) << row;
  }
  EXPECT_EQ(TypeOf(sink.answers[2]), quoteserver::kPushType);
  platform::ByteReader push(sink.answers[2]);
  std::int32_t pushed = 0;
  push.Seek(32);
  push.ReadI32LE(pushed);
  EXPECT_EQ(pushed, 2);
  EXPECT_EQ(sink.answers[2].size(), 36u + 2 * 20);

  // A compressed answer whose length is off is not inflated.
  std::string tampered = sink.answers[0];
  tampered.push_back('\0');
  std::string ignored;
  EXPECT_FALSE(Inflate(tampered, ignored));
  EXPECT_FALSE(Inflate(sink.answers[0].substr(0, 12), ignored));

  // The code tables of the server's markets, in the code-table packet's layout.
  sink.answers.clear();
  Send(channel, commharness::Request(0x0101, "", 9));
  // The server pushes quotes and books of the watched codes meanwhile, compressed as well: the
  // table is the answer of its own type, as sent or once inflated.
  const auto asTable = [](const std::string& a) {
    std::string plain = a;
    if (TypeOf(plain) == quoteserver::kCompressedType && !Inflate(std::string(a), plain)) return std::string();
    return TypeOf(plain) == 0x0101 ? plain : std::string();
  };
  std::string table;
  ASSERT_TRUE(commharness::WaitFor([&] {
    for (const auto& a : sink.answers) {
      if (std::string found = asTable(a); !found.empty()) table = found;
    }
    return !table.empty();
  }));
  ASSERT_EQ(TypeOf(table), 0x0101);
  EXPECT_EQ(table[4], 9);
  std::vector<marketdata::MarketRecordView> markets;
  ASSERT_TRUE(marketdata::SplitCodeTablePacket(std::as_bytes(std::span(table)), markets));
  ASSERT_EQ(markets.size(), 2u);
  EXPECT_EQ(markets[0].instrumentCount, 4);
  EXPECT_EQ(markets[1].instrumentCount, 3);
}

TEST_F(QuoteServerTest, CombinedRequestIsAnsweredPartByPart) {
  ServerOptions options;
  options.compressAbove = 0;
  QuoteServer server(options);
  server.Answers().SetCodeTablePacket(commharness::Request(0x0101, std::string(40, 'm')));
  ASSERT_TRUE(server.Start());
  foundation::CCommChannel* channel = OpenKind(1, 258, "行情本机", server.Port());
  ASSERT_TRUE(ConnectAndWait(channel));
  const std::string a = commharness::Request(0x0201, "", 1);
  const std::string b = commharness::Request(0x0101, "", 2);
  const std::string inner = Combined({commharness::Request(0x0402, "", 3)});
  Send(channel, Combined({a, b, inner}));
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
  ASSERT_EQ(TypeOf(sink.answers[0]), quoteserver::kCombinedType);
  std::vector<std::string> parts;
  ASSERT_TRUE(SplitCombined(sink.answers[0], parts));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(TypeOf(parts[0]), 0x0201);
  EXPECT_EQ(parts[0][4], 1);  // each part echoes its own request's key
  EXPECT_EQ(TypeOf(parts[1]), 0x0101);
  EXPECT_EQ(parts[1][4], 2);
  EXPECT_EQ(parts[1].size(), 60u);
  EXPECT_EQ(TypeOf(parts[2]), quoteserver::kCombinedType);  // a combined part is split again
  std::vector<std::string> innerParts;
  ASSERT_TRUE(SplitCombined(parts[2], innerParts));
  ASSERT_EQ(innerParts.size(), 1u);
  EXPECT_EQ(innerParts[0][4], 3);
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(QuoteServerTest, CombinedRequestsThatDoNotHoldTogether) {
  quoteserver::QuoteAnswers answers;
  std::vector<foundation::StockCode> watch;
  const std::string part = commharness::Request(0x0201);
  std::string lengthBeyond = Combined({part});
  lengthBeyond[18] = 100;  // the part's length reaches past the packet
  std::string negative = Combined({part});
  negative[19] = static_cast<char>(0x80);
  std::string zero = Combined({});
  std::string deep = part;
  for (int i = 0; i < quoteserver::kMaxCombinedDepth + 1; ++i) deep = Combined({deep});
  struct Row {
    const char* what;
    std::string packet;
    std::size_t answers;
  };
  const std::vector<Row> rows = {
      {"part beyond the packet", lengthBeyond, 0},
      {"negative length", negative, 0},
      {"no parts", zero, 0},
      {"nested too deep", deep, 0},
      {"shorter than a head", part.substr(0, 15), 0},
      {"one good part", Combined({part}), 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(answers.Answer(std::as_bytes(std::span(row.packet)), watch).size(), row.answers)
        << row.what;
  }
}

TEST_F(QuoteServerTest, KilledServerRotatesToTheSecondSiteAndAnswersFlowAgain) {
  QuoteServer first;
  QuoteServer second;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  commharness::WriteLoopbackSite("行情甲", first.Port(), 1);
  commharness::WriteLoopbackSite("行情乙", second.Port(), 1, 0, /*makeCurrent=*/false);
  foundation::CSiteSettings().LoadPublic(foundation::GetSitePublicBlock());
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  foundation::CCommConnection* connection = manager.FindConnection(1);
  foundation::CCommChannel* channel = connection->Channel();
  ASSERT_TRUE(ConnectAndWait(channel));
  EXPECT_EQ(first.LoginCount(), 1);

  first.Stop();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kClosed) == 1; }));
  EXPECT_EQ(channel->IsConnected(), 0);
  // The next tick finds the link down and moves on to the next site at once.
  connection->OnTimer();
  ASSERT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() != 0; }));
  EXPECT_EQ(connection->m_siteName, "行情乙");
  EXPECT_EQ(second.LoginCount(), 1);
  EXPECT_EQ(foundation::GetSitePublicBlock().SiteName(1), "行情乙");
  // Ticks while the link is up only probe it.
  for (int tick = 0; tick < 11; ++tick) connection->OnTimer();
  EXPECT_EQ(second.LoginCount(), 1);
  Send(channel, commharness::Request(0x0201));
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == 1; }));
  EXPECT_EQ(TypeOf(sink.answers[0]), 0x0201);
}

TEST_F(QuoteServerTest, ServerFaultsDropTheLinkAndTheTimerReconnects) {
  struct Row {
    const char* what;
    std::function<void(QuoteServer&)> fault;
  };
  const std::vector<Row> rows = {
      {"drop", [](QuoteServer& s) { s.DropConnections(); }},
      {"garbage", [](QuoteServer& s) { s.SendRaw(std::string(32, '\x7f')); }},
      {"length beyond the bound",
       [](QuoteServer& s) {
         std::string head = palomi::EncodeFrame(palomi::FrameKind::kPacket, std::string_view());
         const std::uint32_t huge = 0x7FFFFFFF;
         std::memcpy(head.data() + 4, &huge, 4);
         s.SendRaw(head);
       }},
  };
  QuoteServer server;
  ASSERT_TRUE(server.Start());
  foundation::CCommChannel* channel = OpenKind(1, 258, "行情本机", server.Port());
  foundation::CCommConnection* connection = manager.FindConnection(1);
  ASSERT_TRUE(ConnectAndWait(channel));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int closed = sink.Count(comm_event::kClosed);
    row.fault(server);
    ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kClosed) > closed; }));
    EXPECT_EQ(channel->IsConnected(), 0);
    connection->m_countdown = 0;
    connection->OnTimer();  // one site only: the rotation comes back to it
    ASSERT_TRUE(commharness::WaitFor([&] { return channel->IsConnected() != 0; }));
    const std::size_t answers = sink.answers.size();
    Send(channel, commharness::Request(0x0201));
    ASSERT_TRUE(commharness::WaitFor([&] { return sink.answers.size() == answers + 1; }));
  }
}

TEST_F(QuoteServerTest, StalledServerIsDroppedOnceSilentForTooLong) {
  QuoteServer server;
  ASSERT_TRUE(server.Start());
  foundation::CCommChannel* channel = OpenKind(1, 258, "行情本机", server.Port());
  channel->Params().linkTimeoutSeconds = 1;
  ASSERT_TRUE(ConnectAndWait(channel));
  server.SetStalled(true);
  foundation::CCommConnection* connection = manager.FindConnection(1);
  connection->OnTimer();  // probes: still fine
  EXPECT_EQ(channel->IsConnected(), 1);
  testpump::PumpFor(1300);
  const int logins = server.LoginCount();
  connection->m_countdown = 0;
  connection->OnTimer();  // the probe is refused: disconnect and reconnect in this tick
  server.SetStalled(false);
  ASSERT_TRUE(commharness::WaitFor([&] { return server.LoginCount() == logins + 1; }));
}

TEST_F(QuoteServerTest, LoginFlagsLetAnotherConnectionServeAKind) {
  ServerOptions hkOptions;
  hkOptions.loginFlags = 0x03;  // Hong Kong, and quotes too
  QuoteServer hk(hkOptions);
  ASSERT_TRUE(hk.Start());
  commharness::WriteLoopbackSite("行情无", 1, 1);  // a quote site that nobody serves
  foundation::CCommChannel* hkChannel = OpenKind(5, 263, "港股本机", hk.Port());
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  ASSERT_TRUE(ConnectAndWait(hkChannel));
  EXPECT_EQ(TypeOf(sink.events.back().bytes), 0x0107);
  foundation::CCommConnection* out = nullptr;
  EXPECT_EQ(manager.FindServing(1, &out), hkChannel);
  EXPECT_EQ(out, manager.FindConnection(5));
  EXPECT_TRUE(foundation::IsKindServedByOwnLogin(5));
  EXPECT_EQ(manager.FindServing(3), nullptr);
}

TEST_F(QuoteServerTest, RunningTimerConnectsOnItsFirstTick) {
  QuoteServer server;
  ASSERT_TRUE(server.Start());
  commharness::WriteLoopbackSite("行情本机", server.Port(), 1);
  foundation::CSiteSettings().LoadPublic(foundation::GetSitePublicBlock());
  manager.SetAutoStart(true);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  foundation::CCommConnection* connection = manager.FindConnection(1);
  EXPECT_NE(connection->TimerId(), 0u);
  EXPECT_EQ(server.LoginCount(), 0);
  // The window timer ticks once a second; the first tick finds the link down and connects.
  ASSERT_TRUE(commharness::WaitFor([&] { return connection->Channel()->IsConnected() != 0; }, 5000));
  EXPECT_EQ(server.LoginCount(), 1);
  EXPECT_EQ(connection->m_countdown, 10);
  manager.SetKindTimer(false, -1, true);
  EXPECT_EQ(connection->TimerId(), 0u);
}

TEST_F(QuoteServerTest, UnknownUserIsRefused) {
  ServerOptions options;
  options.requiredUser = "demo";
  QuoteServer server(options);
  ASSERT_TRUE(server.Start());
  foundation::CCommChannel* channel = OpenKind(1, 258, "行情本机", server.Port());
  channel->Params().siteText1 = "guest";
  channel->Connect();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kConnectFailed) == 1; }));
  for (const auto& e : sink.events) {
    if (e.code == comm_event::kConnectFailed) {
      EXPECT_EQ(e.text, "用户名或密码错误");
      EXPECT_NE(e.state, 0);
    }
  }
  channel->Params().siteText1 = "demo";
  EXPECT_TRUE(ConnectAndWait(channel));
}

}  // namespace
