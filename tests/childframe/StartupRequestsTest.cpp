// The start-up request set: its layouts, its order (also as the test quote server receives it on
// loopback after a login), and the server's copy of the site list.

#include <gtest/gtest.h>

#include <filesystem>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "childframe/ServerFiles.h"
#include "childframe/ServerSiteConfig.h"
#include "childframe/StartupRequests.h"
#include "foundation/CommManager.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "frame/CMainFrame.h"
#include "tests/childframe/FrameAnswerSupport.h"
#include "tests/outside/CommHarness.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipArchive.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

namespace fs = std::filesystem;

std::uint16_t TypeOf(std::span<const std::byte> packet) {
  platform::ByteReader r(packet);
  std::uint16_t type = 0;
  r.ReadU16LE(type);
  return type;
}

std::string TextAt(std::span<const std::byte> packet, std::size_t offset, std::size_t width) {
  platform::ByteReader r(packet);
  std::string text;
  r.Seek(offset);
  r.ReadGbkText(width, text);
  return text;
}

// A request as "type name": the file of file and archive requests, the formula file's name.
std::string Describe(std::span<const std::byte> packet) {
  char type[8];
  std::snprintf(type, sizeof type, "%04X", TypeOf(packet));
  switch (TypeOf(packet)) {
    case 0x0505: return std::string(type) + " " + TextAt(packet, 228, 192);
    case 0x0808: return std::string(type) + " " + TextAt(packet, 24, 256);
    case 0x0708: return std::string(type) + " " + TextAt(packet, 36, 256);
    default: return type;
  }
}

std::vector<std::string> Describe(const childframe::RequestList& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(Describe(r));
  return out;
}

const std::vector<std::string> kConfigFiles = {
    "0505 dynnews.ini", "0505 welcome.htm", "0505 clientversion.ini", "0505 sjsxxn.ini", "0505 condition.ini",
    "0505 SelectStockTree.ini", "0505 StockToBlock.ini"};
const std::vector<std::string> kArchives = {
    "0808 selfBlock.zip",         "0808 _selfSetting.zip",      "0808 _selfSelfDir.zip",
    "0808 _selfFace.zip",         "0808 _selfSplitDir.zip",     "0808 _selfSplitRestoreDir.zip",
    "0808 _selfSplitSetting.zip", "0808 _selfExternDll.zip",    "0808 _selfSplitStockPoolDir.zip",
    "0808 _selfIpAddr.zip"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class StartupRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { answertest::BuildSampleTables(); }
  void TearDown() override {
    settings::GetSysConfig()->OutsideFunctionFiles().clear();
    marketdata::DestroyAllTables();
  }
  answertest::RecordingWindows windows;
};

TEST_F(StartupRequestsTest, MarketInitialisationCarriesTheDatesOfTheServersClass) {
  marketdata::CodeTableMarket hongKong;
  hongKong.name = "香港";
  hongKong.marketType = 0x2100;
  hongKong.date = 20240101;
  hongKong.entries = {marketdata::MakeTypeEntry("港股", 0x2101)};
  hongKong.instruments = {{foundation::StockCode(0x2101, "00700"), "腾讯控股", 30000, 0}};
  hongKong.FillEntryRanges();
  const std::string record = marketdata::WriteMarketRecord(hongKong);
  ASSERT_EQ(marketdata::BuildMarketTables(roadtest::Bytes(record)), 1);

  const struct {
    const char* name;
    int mode;
    std::int32_t serverType;
    std::uint16_t entries, marketClass;
  } cases[] = {
      {"quotes after login", childframe::kStartupAfterLogin, 258, 2, 0x1000},
      {"Hong Kong after login", childframe::kStartupAfterLogin, 263, 1, 0x2000},
      {"re-initialisation", childframe::kStartupReinitialise, 258, 0, 0x1000},
  };
  for (const auto& c : cases) {
    const childframe::RequestBuffer request = childframe::BuildMarketInitRequest(5, c.mode, c.serverType, 77);
    platform::ByteReader r(request);
    std::uint16_t units = 0, entries = 0, marketClass = 0, first = 0;
    std::uint32_t key = 0;
    std::int32_t date = 0;
    r.Seek(4);
    r.ReadU32LE(key);
    r.Seek(16);
    r.ReadU16LE(units);
    r.Seek(20);
    r.ReadU16LE(entries);
    r.ReadU16LE(marketClass);
    r.ReadU16LE(first);
    r.Seek(28);
    r.ReadI32LE(date);
    // Three local markets: (8 x 3 + 12) / 8 rounded up.
    EXPECT_EQ(request.size(), 60u) << c.name;
    EXPECT_EQ(units, 5) << c.name;
    EXPECT_EQ(key, 77u) << c.name;
    EXPECT_EQ(entries, c.entries) << c.name;
    EXPECT_EQ(marketClass, c.marketClass) << c.name;
    if (c.entries == 0) {
      EXPECT_TRUE(std::all_of(request.begin() + 24, request.end(), [](std::byte b) { return b == std::byte{0}; }))
          << c.name;
    } else {
      EXPECT_EQ(first, c.marketClass == 0x1000 ? 0x1100 : 0x2100) << c.name;
      EXPECT_EQ(date, c.marketClass == 0x1000 ? answertest::kSampleDate : 20240101) << c.name;
    }
  }
}

TEST_F(StartupRequestsTest, TheSetFollowsItsOrderAndTheMainKind) {
  testsupport::WriteFile("Setting/NegativeIndex.ini", "[SHOWVALUE]\r\nA=\r\nB=b.cfg\r\n");
  platform::ByteWriter head;
  head.WriteBytes(std::string_view("DllFile\0\0\0", 10));
  head.WriteZeros(20);
  head.WriteU32LE(42);
  head.WriteZeros(295 - 34);
  testsupport::WriteFile("ExternDll/mine.fun", head.ToString());
  settings::GetSysConfig()->OutsideFunctionFiles() = {"tool.dll:说明", "mine.fun"};
  testsupport::WriteFile("Setting/_selfFace.zip", "z");
  childframe::WriteLastUpdated("_selfFace.zip", 99);
  childframe::WriteLastUpdated("_selfSetting.zip", 98);  // no archive file: asked for with 0
  const foundation::StockCode index(0x1100, "000001");
  windows.pushCodes = {marketdata::FindStock(&index, false)};

  childframe::CZQChildFrame frame;
  childframe::StartupRequestGroups groups;
  frame.BuildStartupRequests(childframe::kStartupAfterLogin, 258, 3, false, groups);
  EXPECT_TRUE(groups.groupX.empty());
  EXPECT_EQ(Describe(groups.groupA),
            Join({{"0101", "0708 tool.dll", "0708 mine.fun"}, kConfigFiles,
                  {"0505 A.ini", "0505 b.cfg", "0505 AmberladList.ini", "0505 CodeListExtend.ini", "0103", "0806",
                   "0803", "0801"},
                  kArchives, {"0A02"}}));
  for (const auto& request : groups.groupA) {
    EXPECT_EQ(static_cast<int>(request[3]) >> 2, 1) << Describe(request);  // the quote connection's kind
  }
  const auto find = [&](const std::string& what) -> std::span<const std::byte> {
    for (const auto& r : groups.groupA) {
      if (Describe(r) == what) return r;
    }
    return {};
  };
  const auto u32 = [](std::span<const std::byte> packet, std::size_t offset) {
    platform::ByteReader r(packet);
    std::uint32_t v = 0;
    r.Seek(offset);
    r.ReadU32LE(v);
    return v;
  };
  EXPECT_EQ(u32(find("0708 mine.fun"), 24), 42u);
  EXPECT_EQ(u32(find("0708 tool.dll"), 24), 0u);  // a library name: version 0, no file read
  EXPECT_EQ(u32(find("0808 _selfFace.zip"), 20), 99u);
  EXPECT_EQ(u32(find("0808 _selfSetting.zip"), 20), 0u);
  EXPECT_EQ(u32(find("0808 _selfFace.zip"), 280), 28u);

  // The information server that is not the main kind: only the login reply and the push lists.
  childframe::StartupRequestGroups info;
  frame.BuildStartupRequests(childframe::kStartupAfterLogin, 267, 3, true, info);
  EXPECT_EQ(Describe(info.groupX), std::vector<std::string>{"0103"});
  EXPECT_EQ(Describe(info.groupA), std::vector<std::string>{"0A02"});
}

TEST_F(StartupRequestsTest, ALoginOnLoopbackSendsTheSetAndTheAnswersLand) {
  const std::string served = testsupport::ProgramFolder() + "served";
  fs::create_directories(served);
  testsupport::WriteZip(served + "/_selfSetting.zip", {{"mine.ini", "[x]\r\ny=1\r\n"}});
  testsupport::WriteZip(served + "/sysblock.zip", {{"block.def", "[板块]\r\n"}});
  testsupport::WriteFile("served/dynnews.ini", "[news]\r\n");
  windows.userName = "张三";

  CMainFrame main;
  auto* page = new childframe::CZQChildFrame;
  main.AddPageFrame(page);
  commharness::InstallLibrary();
  quoteserver::ServerOptions options;
  options.pushIntervalMs = 0;
  quoteserver::QuoteServer server(options);
  quoteserver::StartupFiles files;
  files.folder = served;
  files.loginDays = 10;
  server.Answers().SetStartupFiles(files);
  ASSERT_TRUE(server.Start());
  commharness::WriteLoopbackSite("行情本机", server.Port(), 1);
  foundation::CCommManager& manager = foundation::GetCommManager();
  manager.SetAutoStart(false);
  ASSERT_EQ(manager.AddConnection(1, main.MessageHandle(), 258, -1, nullptr, 0), 1);
  foundation::CCommChannel* channel = manager.FindByKind(1);
  ASSERT_NE(channel, nullptr);
  channel->Connect();
  const std::string mine = foundation::GetPathByKind(foundation::path_kind::kSetting) + "mine.ini";
  ASSERT_TRUE(commharness::WaitFor([&] {
    return fs::exists(mine) && answertest::LastUpdated("sysblock") != 0 &&
           !windows.calls.empty();
  }));

  std::vector<std::string> received;
  bool started = false;
  for (const std::string& request : server.ReceivedRequests()) {
    started = started || TypeOf(roadtest::Bytes(request)) == 0x0101;
    if (started) received.push_back(Describe(roadtest::Bytes(request)));
  }
  EXPECT_EQ(received, Join({{"0101"}, kConfigFiles,
                            {"0505 AmberladList.ini", "0505 CodeListExtend.ini", "0103", "0806", "0803", "0801"},
                            kArchives, {"0A01", "0A0A"}}));  // the batch's own (empty) code lists last
  EXPECT_EQ(answertest::LastUpdated("_selfSetting.zip"), 20240102);
  EXPECT_TRUE(fs::exists(foundation::GetPathByKind(foundation::path_kind::kBlock) + "block.def"));
  EXPECT_EQ(windows.calls.front(), "notice 张三您好,您的帐户还有 10 天将要到期，请关注，谢谢！");

  childframe::DiscardPendingBatches();
  manager.CloseAll();
  marketdata::CDataInitThread::Stop();
}

TEST_F(StartupRequestsTest, TheAccountReminderShowsAtMostOnceADay) {
  childframe::CZQChildFrame frame;
  const auto reply = [](std::int32_t days) {
    platform::ByteWriter w;
    w.WriteU16LE(0x0103);
    w.WriteZeros(18);
    w.WriteI32LE(days);
    return w.ToString();
  };
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  const struct {
    const char* name;
    std::int32_t days;
    std::int64_t storedAgo;  // -1: none stored
    bool shown;
  } cases[] = {
      {"30 days", 30, -1, true},   {"31 days", 31, -1, false},
      {"0 days", 0, -1, false},    {"again within a day", 5, 3600, false},
      {"a whole day later", 5, 86400, true},
  };
  for (const auto& c : cases) {
    childframe::WriteLastUpdated("账户到期提醒", c.storedAgo < 0 ? 0 : static_cast<std::uint32_t>(now - c.storedAgo));
    windows.calls.clear();
    const std::string answer = reply(c.days);
    CommEvent event = roadtest::AnswerEvent(answer);
    event.serverType = 258;
    frame.DispatchAnswer(&event);
    EXPECT_EQ(windows.calls.size(), c.shown ? 1u : 0u) << c.name;
  }

  // Fixed fault: the day's stamp was written before the notice, so a reminder that no window
  // showed was lost for the day. Without a notice window nothing is stamped; the next reply shows it.
  childframe::WriteLastUpdated("账户到期提醒", 0);
  childframe::FrameAnswerWindows withoutNotice = childframe::GetFrameAnswerWindows();
  withoutNotice.showAccountNotice = nullptr;
  childframe::FrameAnswerWindows kept = childframe::InstallFrameAnswerWindows(std::move(withoutNotice));
  const std::string answer = reply(5);
  CommEvent event = roadtest::AnswerEvent(answer);
  event.serverType = 258;
  frame.DispatchAnswer(&event);
  EXPECT_EQ(childframe::ReadLastUpdated("账户到期提醒"), 0);
  childframe::InstallFrameAnswerWindows(std::move(kept));
  windows.calls.clear();
  frame.DispatchAnswer(&event);
  EXPECT_EQ(windows.calls.size(), 1u);
  EXPECT_NE(childframe::ReadLastUpdated("账户到期提醒"), 0);
}

TEST_F(StartupRequestsTest, TheServersSiteListIsMergedOrReplacedButNeverLost) {
  const std::string setting = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const std::string local =
      "[站点公共信息]\r\n当前版本号=1\r\n[行情主站]\r\na=1\r\nkeep=yes\r\n[本地]\r\nz=0\r\n";
  const auto answer = [](const std::string& path, const std::string& ini) {
    const std::string gbk = platform::Utf8ToGbk(ini);
    platform::ByteWriter w;
    w.WriteU16LE(0x0405);
    w.WriteZeros(18);
    w.WriteGbkText(path, 256, platform::ByteWriter::TextField::kTerminated);
    w.WriteU32LE(static_cast<std::uint32_t>(gbk.size()));
    w.WriteBytes(gbk);
    return w.ToString();
  };
  const std::string merge =
      "[站点公共信息]\r\n当前版本号=5\r\n强制使用服务器配置=0\r\n[行情主站]\r\na=2\r\nb=3\r\n[新站]\r\nc=4\r\n";
  const std::string replace = "[站点公共信息]\r\n当前版本号=6\r\n强制使用服务器配置=1\r\n";
  const auto read = [&](const char* section, const char* key) {
    return foundation::ReadIniStringValue(section, key, "-", setting + "Communication.ini");
  };

  testsupport::WriteFile("Setting/Communication.ini", platform::Utf8ToGbk(local));
  std::string bytes = answer("C:\\Program\\Setting\\Communication.ini", merge);
  EXPECT_EQ(childframe::ApplyServerSiteConfig(roadtest::Bytes(bytes)), 0);
  EXPECT_EQ(read("站点公共信息", "当前版本号"), "5");
  EXPECT_EQ(read("行情主站", "a"), "2");
  EXPECT_EQ(read("行情主站", "b"), "3");
  EXPECT_EQ(read("行情主站", "keep"), "yes");
  EXPECT_EQ(read("新站", "c"), "4");
  EXPECT_EQ(read("本地", "z"), "0");

  // Another file named by the server is never written.
  const std::string profile = testsupport::ReadFile(settings::GetProfileFilePath());
  bytes = answer("../Setting/FennoStar.ini", replace);
  EXPECT_EQ(childframe::ApplyServerSiteConfig(roadtest::Bytes(bytes)), 0);
  EXPECT_EQ(testsupport::ReadFile(settings::GetProfileFilePath()), profile);

  const std::string before = testsupport::ReadFile(setting + "Communication.ini");
  bytes = answer("Communication.ini", replace);
  EXPECT_EQ(childframe::ApplyServerSiteConfig(roadtest::Bytes(bytes)), 1);
  EXPECT_EQ(read("站点公共信息", "当前版本号"), "6");
  EXPECT_EQ(testsupport::ReadFile(setting + "Communication.iniBak"), before);

  // A replacement that cannot be written is not reported as done.
  fs::remove(setting + "Communication.ini");
  fs::create_directories(setting + "Communication.ini/blocked");
  EXPECT_EQ(childframe::ApplyServerSiteConfig(roadtest::Bytes(bytes)), 0);
}

}  // namespace
