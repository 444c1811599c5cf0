// The hidden auxiliary connections: the registry, the restart and flush timers, the marker that
// closes each batch, the watchdog, the commands handed over with "ORV Comm Data", hostile
// answers, and a monitor's request sent beside the test quote server on loopback with its
// answers relayed to the main window.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <zlib.h>

#include "childframe/HostCommandState.h"
#include "datamaint/AuxConnections.h"
#include "datamaint/DataDownloadThread.h"
#include "foundation/CommManager.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/sampledata/SampleData.h"

namespace datamaint {
namespace {

using Timer = CDataDownloadTempl::AuxTimer;

std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

// Stands in for the main window: takes the events of the global connection through the global
// manager and records the answers that reach it from elsewhere (the auxiliary connections).
class MainWindowStandIn : public platform::Window, public foundation::CCommSink {
 public:
  MainWindowStandIn() { m_message = platform::RegisterMessage(kCommDataMessage); }
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == m_message) return foundation::GetCommManager().OnCommMessage(this, wParam, lParam);
    return platform::Window::OnMessage(message, wParam, lParam);
  }
  platform::LResult OnQuoteEvent(platform::WParam, const CommEvent* event) override {
    if (event->code == comm_event::kConnected) ++connected;
    foundation::CCommChannel* global = foundation::GetCommManager().FindByKind(1);
    if (event->code != comm_event::kAnswer || (global != nullptr && event->handle == global->Handle())) return 0;
    relayed.push_back(event->answer == nullptr || event->totalLength <= 0
                          ? std::string()
                          : std::string(reinterpret_cast<const char*>(event->answer), static_cast<std::size_t>(event->totalLength)));
    return 0;
  }
  std::vector<std::string> relayed;
  int connected = 0;

 private:
  platform::MessageId m_message = 0;
};

// A compressed answer (0x8001) of the bytes, as the servers send long answers.
std::vector<std::byte> Compressed(std::string_view plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::vector<Bytef> stream(size);
  compress(stream.data(), &size, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()));
  platform::ByteWriter w;
  w.WriteU16LE(0x8001);
  w.WriteZeros(2);
  w.WriteI32LE(static_cast<std::int32_t>(size));
  w.WriteI32LE(static_cast<std::int32_t>(plain.size()));
  for (uLongf i = 0; i < size; ++i) w.WriteU8(stream[i]);
  w.WriteU8(0);
  return w.TakeBytes();
}

class AuxConnectionsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so",
                               std::filesystem::copy_options::overwrite_existing);
    main = std::make_unique<MainWindowStandIn>();
    CDataDownloadTempl::SetAnswerWindowForTests(main->Handle());
  }
  void TearDown() override {
    DestroyDownloadTempls();
    foundation::GetCommManager().CloseAll();
    CDataDownloadTempl::SetAnswerWindowForTests(0);
    main.reset();
    testpump::PumpFor(50);
    server.reset();
  }

  // The test quote server as the site of the quote kind, and the global quote connection to it.
  void StartServerAndMainConnection() {
    sampledata::SampleOptions options;
    options.years = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    marketdata::CreateBuiltInTables();
    marketdata::LoadStockFiles("");
    quoteserver::ServerOptions serverOptions;
    serverOptions.pushIntervalMs = 0;
    server = std::make_unique<quoteserver::QuoteServer>(serverOptions);
    ASSERT_TRUE(server->Start());
    CommParams site;
    site.siteName = "行情测试站";
    site.address = "127.0.0.1";
    site.port = server->Port();
    foundation::CSiteSettings sites;
    ASSERT_EQ(sites.WriteSite(site.siteName, site), 1);
    foundation::SitePublicBlock block;
    sites.LoadPublic(block);
    block.SetSiteName(1, site.siteName);
    ASSERT_EQ(sites.SavePublic(block), 1);
    foundation::CCommManager& global = foundation::GetCommManager();
    global.SetAutoStart(false);
    global.AddConnection(1, main->Handle(), 258, -1, nullptr, 0);
    global.FindConnection(1)->SetReconnectTimer(false);
    global.SwitchSite(1, true, nullptr, 0);
    ASSERT_TRUE(testpump::PumpUntil([this] { return main->connected > 0; }));
  }

  // The requests of a type the server received, in order.
  std::vector<std::string> Received(std::uint16_t type) const {
    std::vector<std::string> out;
    for (const std::string& r : server->ReceivedRequests()) {
      if (r.size() >= 2 && static_cast<unsigned char>(r[0]) == (type & 0xFF) && static_cast<unsigned char>(r[1]) == type >> 8) {
        out.push_back(r);
      }
    }
    return out;
  }

  platform::LResult Send(CDataDownloadTempl* dialog, platform::WParam wParam, const void* record) {
    return platform::SendMessage(dialog->Handle(), frame::CommDataMessage(), wParam, reinterpret_cast<platform::LParam>(record));
  }

  std::unique_ptr<MainWindowStandIn> main;
  std::unique_ptr<quoteserver::QuoteServer> server;
};

TEST_F(AuxConnectionsTest, RegistryKeepsTheFirstDialogOfAKeyAndTheSchedulerMakesElevenHiddenOnes) {
  CDataDownloadTempl* first = GetDownloadTemplDlg(1, 4, 0);
  ASSERT_NE(first, nullptr);
  // A later call with a watchdog returns the first dialog, which keeps none.
  EXPECT_EQ(GetDownloadTemplDlg(1, 4, 300000), first);
  EXPECT_EQ(first->WatchdogMs(), 0);
  // The key keeps kind and index apart.
  CDataDownloadTempl* swapped = GetDownloadTemplDlg(4, 1, 0);
  EXPECT_NE(swapped, first);
  EXPECT_EQ(swapped->Kind(), 4);
  EXPECT_EQ(swapped->Index(), 1);

  DestroyDownloadTempls();
  CDataDownloadScheduler(-1);
  const std::vector<CDataDownloadTempl*> dialogs = RegisteredDownloadTempls();
  std::vector<std::tuple<int, int, int>> made;
  for (CDataDownloadTempl* dialog : dialogs) {
    made.emplace_back(dialog->Kind(), dialog->Index(), dialog->WatchdogMs());
    EXPECT_TRUE(platform::IsWindowAlive(dialog->Handle()));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(dialog->GetDlgItem(kAuxStatusEdit), nullptr);
    // Each has its one connection of its kind, idle until requests wait.
    ASSERT_EQ(dialog->Manager().Connections().size(), 1u);
    EXPECT_EQ(dialog->Manager().Connections().front()->Kind(), dialog->Kind());
    EXPECT_FALSE(dialog->Manager().FindByKind(dialog->Kind())->HasHandle());
  }
  std::sort(made.begin(), made.end());
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 300000}, {1, 5, 300000}, {1, 6, 300000},
      {2, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  EXPECT_EQ(made, expected);

  // Mode 1 shows them all; Cancel hides one again and its connection stays.
  CDataDownloadScheduler(1);
  for (CDataDownloadTempl* dialog : dialogs) EXPECT_TRUE(dialog->isVisible());
  platform::SendMessage(dialogs.front()->Handle(), platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_FALSE(dialogs.front()->isVisible());
  EXPECT_TRUE(platform::IsWindowAlive(dialogs.front()->Handle()));
  CDataDownloadScheduler(7);  // any other mode does nothing
  EXPECT_EQ(RegisteredDownloadTempls().size(), dialogs.size());

  EXPECT_EQ(CDataDownloadTempl::GetKindName(1), "行情");
  EXPECT_EQ(CDataDownloadTempl::GetKindName(6), "外盘");
  EXPECT_EQ(CDataDownloadTempl::GetKindName(3), "");
}

TEST_F(AuxConnectionsTest, RestartWithoutStandingRequestsDropsTheLinkAndStartsNoFlush) {
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 1, 0);
  dialog->Start(1);
  EXPECT_TRUE(dialog->IsTimerRunning(Timer::kRestart));
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kFlush));
  testpump::PumpFor(kRestartDelayMs + 200);
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kRestart));
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kFlush));
  EXPECT_EQ(dialog->QueueCount(), 0u);

  // With standing requests a restart queues a copy of each (once, while the queue is empty).
  EXPECT_EQ(dialog->AddStandingRequest(Bytes("AAAA")), 1);
  EXPECT_EQ(dialog->AddStandingRequest(Bytes("BBBB")), 2);
  dialog->Start(1);
  EXPECT_TRUE(dialog->IsTimerRunning(Timer::kRestart));
  EXPECT_TRUE(dialog->IsTimerRunning(Timer::kFlush));
  EXPECT_EQ(dialog->QueueCount(), 2u);
  dialog->Start(1);
  EXPECT_EQ(dialog->QueueCount(), 2u);

  // Reset drops both lists and the flush, whichever way it is asked.
  Send(dialog, static_cast<platform::WParam>(frame::CommDataMessage()), nullptr);
  EXPECT_EQ(dialog->QueueCount(), 0u);
  EXPECT_EQ(dialog->StandingCount(), 0u);
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kFlush));
}

TEST_F(AuxConnectionsTest, CallsFromAnotherThreadQueueUnderTheLockAndStartTheTimerOnTheDialogsThread) {
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 2, 0);
  std::thread other([dialog] {
    for (int i = 0; i < 50; ++i) dialog->AddRequest(Bytes("REQ" + std::to_string(i)), kAuxOptionValue);
    dialog->AddStandingRequest(Bytes("STAND"));
    dialog->SetSiteFile("userCheckAddr.cfg");
    dialog->Start(0);
  });
  for (int i = 0; i < 50; ++i) dialog->AddRequest(Bytes("UI" + std::to_string(i)), kAuxOptionValue);
  other.join();
  EXPECT_EQ(dialog->QueueCount(), 100u);
  EXPECT_EQ(dialog->StandingCount(), 1u);
  EXPECT_EQ(dialog->OptionValue(), kAuxOptionValue);
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kFlush));  // handed over, not yet run
  ASSERT_TRUE(testpump::PumpUntil([dialog] { return dialog->IsTimerRunning(Timer::kFlush); }, 2000));
}

TEST_F(AuxConnectionsTest, ADialogWhoseMainConnectionIsDownDoesNotConnect) {
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 3, 0);
  dialog->AddRequest(Bytes("WAITING-REQUEST!"), kAuxOptionValue);
  const QString caption = dialog->windowTitle();
  // No main connection of the kind at all.
  EXPECT_EQ(dialog->ConnectToSite(kAuxOptionValue, 1), 0);
  EXPECT_EQ(dialog->windowTitle(), caption);
  // A main connection that is configured but down.
  foundation::CCommManager& global = foundation::GetCommManager();
  global.AddConnection(1, main->Handle(), 258, -1, nullptr, 0);
  global.FindConnection(1)->SetReconnectTimer(false);
  global.FindByKind(1)->Params().address = "127.0.0.1";
  global.FindByKind(1)->Params().port = 9;
  dialog->Start(0);
  testpump::PumpFor(kFlushDelayMs + 300);
  EXPECT_FALSE(dialog->Manager().FindByKind(1)->HasHandle());
  EXPECT_EQ(dialog->QueueCount(), 1u);  // the request still waits
  EXPECT_TRUE(dialog->windowTitle().startsWith(QStringLiteral("行情-3-")));
}

TEST_F(AuxConnectionsTest, AMonitorRequestGoesOutOnItsQuoteConnectionWithTheMarkerAndItsAnswersReachTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(StartServerAndMainConnection());
  childframe::MonitorRequest request;
  request.engineKind = childframe::kIndicatorAlarms;
  request.instruments = {foundation::StockCode(0x1101, "600000"), foundation::StockCode(0x1201, "000002")};
  std::vector<std::byte> packet = childframe::BuildMonitorListRequest(request);
  ASSERT_FALSE(packet.empty());
  // The alarm monitor's code-list request, as the page frame hands it over (download kind 1).
  QueueMonitorRequest(1, childframe::kIndicatorAlarms, packet, true);
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 1, 0);
  EXPECT_EQ(dialog->StandingCount(), 1u);
  EXPECT_EQ(dialog->QueueCount(), 1u);
  EXPECT_TRUE(dialog->IsTimerRunning(Timer::kFlush));
  EXPECT_EQ(dialog->OptionValue(), 4096);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !Received(0x0A10).empty() && !main->relayed.empty(); }, 10000));
  const std::vector<std::string> markers = Received(kSyncMarkerType);
  ASSERT_FALSE(markers.empty());
  EXPECT_EQ(markers.back(), std::string("\x05\x19\0\0", 4));
  EXPECT_EQ(Received(0x0A10).front(), std::string(reinterpret_cast<const char*>(packet.data()), packet.size()));
  EXPECT_TRUE(dialog->windowTitle().toStdString().starts_with("行情-1-行情测试站:" + std::to_string(server->Port())))
      << dialog->windowTitle().toStdString();
  ASSERT_TRUE(testpump::PumpUntil([&] { return std::count(main->relayed.begin(), main->relayed.end(), std::string("\x05\x19\0\0", 4)) > 0; }, 5000));
  // The monitor's answer (the list of its instruments) reaches the main window too.
  ASSERT_TRUE(testpump::PumpUntil([&] {
    return std::any_of(main->relayed.begin(), main->relayed.end(), [](const std::string& a) { return a.starts_with("\x10\x0A"); });
  }, 5000));
  EXPECT_EQ(dialog->QueueCount(), 0u);

  // A second quote login restarts connections 1 to 6: the standing request goes out again.
  const std::size_t before = Received(0x0A10).size();
  const int logins = server->LoginCount();
  StartNumberedQuoteConnections(258);
  ASSERT_TRUE(testpump::PumpUntil([&] { return Received(0x0A10).size() > before && server->LoginCount() > logins; }, 10000));
  StartNumberedQuoteConnections(264);  // another server type restarts nothing
}

TEST_F(AuxConnectionsTest, AnEmptyFlushStillSendsTheMarkerAndOnlyAFourByteMarkerAnswerArmsTheWatchdog) {
  ASSERT_NO_FATAL_FAILURE(StartServerAndMainConnection());
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 5, kNumberedWatchdogMs);
  ASSERT_TRUE(testpump::PumpUntil([dialog] { return platform::IsWindowAlive(dialog->Handle()); }, 2000));
  dialog->Start(0);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !Received(kSyncMarkerType).empty(); }, 10000))
      << dialog->windowTitle().toStdString() << " / " << dialog->StatusText() << " / "
      << foundation::GetCommManager().FindByKind(1)->Params().address << ":" << foundation::GetCommManager().FindByKind(1)->Params().port;
  EXPECT_TRUE(Received(0x0A10).empty());
  // The server echoes the marker: a 4-byte 0x1905 answer arms the watchdog.
  ASSERT_TRUE(testpump::PumpUntil([dialog] { return dialog->IsTimerRunning(Timer::kWatchdog); }, 5000));
  EXPECT_EQ(dialog->StatusText(), "1905,300000,4 / 4");

  // Answers handed in directly: a 0x1905 whose total is not 4 is relayed and shown, and arms
  // nothing.
  dialog->Reset();
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kWatchdog));
  main->relayed.clear();
  const std::string longMarker("\x05\x19\0\0\0\0\0\0", 8);
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.answer = reinterpret_cast<const std::byte*>(longMarker.data());
  event.totalLength = event.receivedLength = 8;
  dialog->OnQuoteEvent(0, &event);
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kWatchdog));
  ASSERT_EQ(main->relayed.size(), 1u);
  EXPECT_EQ(main->relayed.front(), longMarker);
  EXPECT_EQ(dialog->StatusText(), "1905,300000,8 / 8");
  // A part of an answer is relayed but not shown or unpacked.
  event.state = comm_event::kAnswerPart;
  event.receivedLength = 4;
  dialog->OnQuoteEvent(0, &event);
  EXPECT_EQ(main->relayed.size(), 2u);
  EXPECT_EQ(dialog->StatusText(), "1905,300000,8 / 8");
  // A compressed answer reaches the main window inflated.
  const std::string plain = std::string("\x10\x0A", 2) + std::string(300, 'x');
  const std::vector<std::byte> packed = Compressed(plain);
  event.state = comm_event::kAnswerComplete;
  event.answer = packed.data();
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(packed.size());
  dialog->OnQuoteEvent(0, &event);
  ASSERT_EQ(main->relayed.size(), 3u);
  EXPECT_EQ(main->relayed.back(), plain);
  EXPECT_EQ(dialog->StatusText(), "a10,300000,302 / 302");
}

TEST_F(AuxConnectionsTest, HostileAnswersAndRecordsStayWithinBounds) {
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 6, kNumberedWatchdogMs);
  // Compressed answers cut at every prefix, and random ones: nothing read past the bytes; a
  // refused answer goes nowhere.
  const std::string plain = std::string("\x10\x0A", 2) + std::string(2000, 'y');
  const std::vector<std::byte> packed = Compressed(plain);
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    std::vector<std::byte> prefix(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
    event.answer = prefix.empty() ? nullptr : prefix.data();
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(cut);
    dialog->OnQuoteEvent(0, &event);
  }
  QRandomGenerator random(20240101);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::byte> noise(2 + random.bounded(64));
    for (std::byte& b : noise) b = static_cast<std::byte>(random.bounded(256));
    if (round % 2 == 0) noise[0] = std::byte{0x01}, noise[1] = std::byte{0x80};
    event.answer = noise.data();
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(noise.size());
    dialog->OnQuoteEvent(0, &event);
  }
  // No compressed answer with a whole head reaches the main window unpacked.
  for (const std::string& relayed : main->relayed) EXPECT_FALSE(relayed.size() > 12 && relayed[0] == '\x01' && relayed[1] == '\x80');
  EXPECT_EQ(Send(dialog, 0, nullptr), 0);  // an event without a record

  // Whole records queue and keep their bytes.
  {
    const std::string request = "QUEUED-REQUEST-16";
    const std::int32_t length = static_cast<std::int32_t>(request.size());
    ToolRequestRecord record;
    record.optionValue = 4096.9;
    record.first = request.data();
    record.second = &length;
    Send(dialog, kAuxAddRequest, &record);
    AuxRequestBlock block{reinterpret_cast<const std::byte*>(request.data()), length};
    record.first = &block;
    Send(dialog, kAuxAddStanding, &record);
    EXPECT_EQ(dialog->QueueCount(), 1u);
    EXPECT_EQ(dialog->StandingCount(), 1u);
    EXPECT_EQ(dialog->OptionValue(), 4096);
    dialog->Reset();
  }

  // Records with null pointers, and lengths 0 and -1: nothing is queued.
  const std::string bytes = "0123456789";
  for (const std::int32_t length : {0, -1}) {
    ToolRequestRecord record;
    record.first = bytes.data();
    record.second = &length;
    Send(dialog, kAuxAddRequest, &record);
    AuxRequestBlock block{reinterpret_cast<const std::byte*>(bytes.data()), length};
    record.first = &block;
    Send(dialog, kAuxAddStanding, &record);
  }
  ToolRequestRecord empty;
  for (const platform::WParam command : {kAuxAddRequest, kAuxAddStanding, kAuxAddCombined, platform::WParam{555}}) {
    EXPECT_EQ(Send(dialog, command, &empty), 0);
    EXPECT_EQ(Send(dialog, command, nullptr), 0);
  }
  const std::int32_t ten = 10;
  ToolRequestRecord halfEmpty;
  halfEmpty.second = &ten;
  Send(dialog, kAuxAddRequest, &halfEmpty);
  AuxRequestBlock nullBlock{nullptr, 10};
  halfEmpty.first = &nullBlock;
  Send(dialog, kAuxAddStanding, &halfEmpty);
  // A combined set without requests builds nothing.
  const childframe::RequestList none;
  ToolRequestRecord combined;
  combined.first = &none;
  Send(dialog, kAuxAddCombined, &combined);
  EXPECT_EQ(dialog->QueueCount(), 0u);
  EXPECT_EQ(dialog->StandingCount(), 0u);
  EXPECT_FALSE(dialog->IsTimerRunning(Timer::kFlush));
  // An option value beyond the integers counts as 0.
  ToolRequestRecord huge;
  huge.optionValue = 1e300;
  const childframe::RequestList one = {childframe::RequestBuffer(Bytes(std::string(20, 'r')))};
  huge.first = &one;
  Send(dialog, kAuxAddCombined, &huge);
  EXPECT_EQ(dialog->QueueCount(), 1u);
  EXPECT_EQ(dialog->OptionValue(), 0);
  EXPECT_TRUE(dialog->IsTimerRunning(Timer::kFlush));
}

TEST_F(AuxConnectionsTest, AnExhaustedSiteListKeepsTheQueuedRequests) {
  // Fault pinned: running out of listed sites used to drop the waiting requests.
  ASSERT_NO_FATAL_FAILURE(StartServerAndMainConnection());
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, 6, 0);
  dialog->SetSiteFile("userCheckAddr.cfg");  // no such file: no listed site
  dialog->AddRequest(Bytes("KEEP-ME-QUEUED!!"), kAuxOptionValue);
  EXPECT_EQ(dialog->ConnectToSite(kAuxOptionValue, 1), 0);
  EXPECT_EQ(dialog->QueueCount(), 1u);
  EXPECT_FALSE(dialog->Manager().FindByKind(1)->HasHandle());
  // A listed site is taken from the list, not from the main connection.
  const std::string list = foundation::GetPathByKind(foundation::path_kind::kSetting) + "userCheckAddr.cfg";
  platform::WriteProfileString(list, "TCP/IP", "Address1", "127.0.0.1");
  platform::WriteProfileString(list, "TCP/IP", "Port1", std::to_string(server->Port()));
  dialog->Start(0);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !Received(kSyncMarkerType).empty(); }, 10000));
  EXPECT_EQ(dialog->QueueCount(), 0u);
}

TEST(SmallServerWindows, TheUserListIsOnlyLookedUpAndTheNoticeSenderOnlyCloses) {
  // Flag 0 before any creation returns null and creates nothing.
  EXPECT_EQ(GetSrvUserListDlg(nullptr, 0), nullptr);
  EXPECT_EQ(GetSrvUserListDlg(nullptr, 0), nullptr);
  CSrvUserList* list = GetSrvUserListDlg(nullptr, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetSrvUserListDlg(nullptr, 0), list);
  EXPECT_FALSE(platform::IsWindowAlive(list->Handle()) && list->isVisible());
  EXPECT_EQ(list->m_list.m_first, 1);
  EXPECT_EQ(list->m_list.m_second, -1);

  CDlgSendNotice* slot = nullptr;
  QPointer<CDlgSendNotice> notice = new CDlgSendNotice(nullptr, &slot);
  slot = notice;
  ASSERT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->windowTitle().toStdString(), "信息发送");
  notice->SetDlgItemText(1002, "通知");
  for (const std::uint32_t button : {1001u, 1000u, 1u, 10240u, 10361u, 1003u}) {
    platform::SendMessage(notice->Handle(), platform::kMsgCommand, button, 0);
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->GetDlgItemText(1002), "通知");
  }
  const platform::WindowHandle handle = notice->Handle();
  platform::SendMessage(handle, platform::kMsgCommand, controls::kIdCancel, 0);
  EXPECT_FALSE(platform::IsWindowAlive(handle));
  EXPECT_EQ(slot, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(notice.isNull());
}

TEST(AutoStartMonitors, EachMonitorWhoseOptionIsSetIsAskedForInStartModeThree) {
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped(&config);
  const auto addOption = [&config](std::int16_t id, const char* name, std::uint32_t key, const char* value) {
    auto item = std::make_unique<settings::CSysOptionItem>();
    item->Set(id, name, key, settings::OptionKind::kValue, value);
    return config.GetOptionList().Add(std::move(item));
  };
  // The alarms' start-up option as the defaults make it; no option item names the screening
  // monitor.
  settings::CSysOptionItem* alarms = addOption(4043, "开机自动启动预警", 26210, "1");
  addOption(4044, "关闭系统时候显示提示", 26211, "1");
  std::vector<std::pair<std::int32_t, std::int32_t>> opened;
  const MonitorWindowOpener open = [&](FormulaEditorRequest& request) -> std::intptr_t {
    opened.emplace_back(request.code, request.startMode);
    return 0;
  };
  EXPECT_EQ(AutoStartMonitors(open), std::vector<std::int32_t>{kAlarmSystemWindow});
  EXPECT_EQ(opened, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kAlarmSystemWindow, kAutoStartMode}}));
  // Switched off: nothing is asked for.
  alarms->value = "0";
  opened.clear();
  EXPECT_TRUE(AutoStartMonitors(open).empty());
  EXPECT_TRUE(opened.empty());
  // Both set: the alarm system first, then the screening monitor; without an opener nothing fails.
  alarms->value = "1";
  addOption(0, "自动启动选股", 0, "1");
  EXPECT_EQ(AutoStartMonitors(open), (std::vector<std::int32_t>{kAlarmSystemWindow, kScreeningMonitorWindow}));
  EXPECT_EQ(opened.back(), std::make_pair(kScreeningMonitorWindow, kAutoStartMode));
  EXPECT_EQ(AutoStartMonitors({}).size(), 2u);
}

TEST(DownloadThread, AThreadWithoutADialogStillAnswersOneAndShowsNothing) {
  CDataDownloadThread* thread = StartDownloadThread(nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->m_started);
  EXPECT_EQ(thread->m_mainWindow, nullptr);
  EXPECT_EQ(thread->InitInstance(), 1);
}

}  // namespace
}  // namespace datamaint
