// The forwarding window beside the test quote server as a target on loopback: pushed answers leave
// as 0x0406 packets with the target's password and come back as repair progress, a process table
// file and a notice; the typed passwords, the duplicate and source checks, the site-file walk,
// the site test's choice by load, and the download dialog that stops when nothing takes its data.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <cstring>
#include <filesystem>

#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataToSrv.h"
#include "dialogs/settings/SmallInputs.h"
#include "foundation/CommManager.h"
#include "foundation/IniFile.h"
#include "foundation/SiteSettings.h"
#include "platform/ByteWriter.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/dialogs/settings/SettingsTestSupport.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/QuoteServer.h"

namespace datamaint {
namespace {

namespace pids = push_ids;
using settingstest::WhenWindowShows;

// A site record of a quote site (its name begins with its kind's word) in a site file.
void WriteQuoteSite(const std::string& name, const std::string& address, int port, const std::string& file = {}) {
  CommParams site;
  site.siteName = name;
  site.address = address;
  site.port = static_cast<std::uint16_t>(port);
  foundation::CSiteSettings sites;
  ASSERT_EQ(sites.WriteSite(site.siteName, site, file), 1);
}

void MakeCurrentSite(const std::string& name, const std::string& file = {}) {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, file);
  block.SetSiteName(1, name);
  ASSERT_EQ(sites.SavePublic(block, file), 1);
}

std::string CurrentSite(const std::string& file) {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, file);
  return block.SiteName(1);
}

std::string MaintainAnswer(std::int16_t subCode, std::size_t extra) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0403);
  writer.WriteZeros(6);
  writer.WriteBytes(std::string_view("\x01\x11" "600000", 8));
  writer.WriteI16LE(subCode);
  for (std::size_t i = 0; i < extra; ++i) writer.WriteU8(static_cast<std::uint8_t>(0x41 + i % 26));
  return writer.ToString();
}

CommEvent AnswerEvent(const std::string& answer) {
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.answer = reinterpret_cast<const std::byte*>(answer.data());
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  return event;
}

std::vector<std::string> PushesOf(const quoteserver::QuoteServer& server) {
  std::vector<std::string> pushes;
  for (const std::string& r : server.ReceivedRequests()) {
    if (r.size() >= 2 && static_cast<unsigned char>(r[0]) == 0x06 && static_cast<unsigned char>(r[1]) == 0x04) pushes.push_back(r);
  }
  return pushes;
}

CTargetNotice* OpenNotice() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* notice = qobject_cast<CTargetNotice*>(top); notice != nullptr && notice->isVisible()) return notice;
  }
  return nullptr;
}

class DataToSrvTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so",
                               std::filesystem::copy_options::overwrite_existing);
    quoteserver::ServerOptions options;
    options.pushIntervalMs = 0;
    server = std::make_unique<quoteserver::QuoteServer>(options);
    ASSERT_TRUE(server->Start());
  }
  void TearDown() override {
    for (QPointer<CDataToSrv>& window : windows) {
      if (window != nullptr) window->DestroyWindow();
    }
    if (download != nullptr) download->DestroyWindow();
    while (CTargetNotice* notice = OpenNotice()) notice->DestroyWindow();
    testpump::PumpFor(50);
    server.reset();
  }

  CDataToSrv* Open(int templateId = kPushTemplate) {
    auto* window = new CDataToSrv(nullptr, nullptr, templateId);
    windows.emplace_back(window);
    return window;
  }
  ServerSiteRecord ServerSite() const {
    ServerSiteRecord site;
    site.address = "127.0.0.1";
    site.port = server->Port();
    return site;
  }
  static void Click(CDataToSrv& window, int id) { settingstest::Click(window, id); }
  static std::string Cell(CDataToSrv& window, int row, int column) { return window.List().GetItemText(row, column); }

  std::unique_ptr<quoteserver::QuoteServer> server;
  std::vector<QPointer<CDataToSrv>> windows;
  QPointer<CDataDownload> download;
};

TEST_F(DataToSrvTest, PushesAnswersWithThePasswordAndShowsWhatTheTargetAnswers) {
  CDataToSrv* window = Open();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(window->List().GetColumnCount(), 5);
  EXPECT_EQ(window->List().headerItem()->text(0).toStdString(), "发送密码");
  EXPECT_EQ(window->List().GetColumnWidth(0), 70);
  EXPECT_EQ(window->List().GetColumnWidth(3), 130);
  ASSERT_EQ(window->AddTargetFromSite(ServerSite(), nullptr), 1);
  EXPECT_EQ(Cell(*window, 0, 0), "0");
  EXPECT_EQ(Cell(*window, 0, 1), "127.0.0.1");
  EXPECT_EQ(Cell(*window, 0, 2), std::to_string(server->Port()));
  EXPECT_EQ(Cell(*window, 0, 3), "没有连接");
  EXPECT_EQ(window->AddTargetFromSite(ServerSite(), nullptr), 0);  // the same port and address
  window->Target(0)->password = 123;

  Click(*window, pids::kConnectAll);
  ASSERT_TRUE(testpump::PumpUntil([&] { return Cell(*window, 0, 3) == "连接成功!"; })) << Cell(*window, 0, 3);
  EXPECT_EQ(window->CountConnectedTargets(), 1);

  const std::string bars = MaintainAnswer(1, 41);
  CommEvent event = AnswerEvent(bars);
  const std::uint16_t operation = 1;
  EXPECT_EQ(window->PushAnswer(&event, &operation), 1);
  ASSERT_TRUE(testpump::PumpUntil([&] { return Cell(*window, 0, 3) == "正在补数据: 600000!"; })) << Cell(*window, 0, 3);
  const std::vector<std::string> pushes = PushesOf(*server);
  ASSERT_EQ(pushes.size(), 1u);
  const std::string& packet = pushes[0];
  ASSERT_EQ(packet.size(), bars.size() + 28);
  std::int32_t password = 0;
  std::memcpy(&password, packet.data() + 4, 4);
  EXPECT_EQ(password, 123);
  EXPECT_EQ(packet[18], 1);
  EXPECT_EQ(packet.substr(20, bars.size()), bars);
  EXPECT_EQ(packet.substr(20 + bars.size()), std::string(8, '\0'));

  // The market list comes back as a text (sub-code 4).
  const std::string list = MaintainAnswer(0x80, 30);
  event = AnswerEvent(list);
  EXPECT_EQ(window->PushAnswer(&event, &operation), 1);
  ASSERT_TRUE(testpump::PumpUntil([&] { return Cell(*window, 0, 3) == "正在补数据: 市场列表!"; })) << Cell(*window, 0, 3);

  // The closing answer: progress, the process table in its file, and a notice over the window.
  const std::string done = MaintainAnswer(0x1000, 10);
  event = AnswerEvent(done);
  EXPECT_EQ(window->PushAnswer(&event, &operation), 1);
  const std::string file = testsupport::ProgramFolder() + "Setting/0.127.0.0.1.srvProcessinfo";
  ASSERT_TRUE(testpump::PumpUntil([&] { return OpenNotice() != nullptr && testsupport::FileExists(file); }));
  EXPECT_EQ(Cell(*window, 0, 3), "正在补数据: 顺利完成!");
  EXPECT_EQ(testsupport::ReadFile(file), "1\tquoteserver\r\n2\tdatamaint\r\n");
  CTargetNotice* notice = OpenNotice();
  EXPECT_EQ(notice->Text(), "补数据完成");
  EXPECT_EQ(notice->windowTitle().toStdString(), "提示：");
  EXPECT_LE((notice->geometry().center() - window->geometry().center()).manhattanLength(), 8);

  // Stopped by hand: a push then finds no connection and takes nothing.
  window->List().SetSelectionMark(0);
  Click(*window, pids::kStopSelected);
  EXPECT_EQ(Cell(*window, 0, 3), "手动停止");
  EXPECT_EQ(window->PushAnswer(&event, &operation), 0);
  EXPECT_EQ(Cell(*window, 0, 3), "没有连接！");
  EXPECT_EQ(window->CountConnectedTargets(), 0);
}

TEST_F(DataToSrvTest, ADownloadWhoseAnswersNoTargetTakesStops) {
  CDataToSrv* window = Open();
  const std::string bars = MaintainAnswer(1, 10);
  CommEvent event = AnswerEvent(bars);
  const std::uint16_t operation = 1;
  EXPECT_EQ(window->PushAnswer(&event, &operation), 0);  // no target

  WriteQuoteSite("行情转发源", "127.0.0.1", server->Port());
  MakeCurrentSite("行情转发源");
  download = new CDataDownload(nullptr);
  ASSERT_TRUE(download->CreateModeless());
  auto* tree = qobject_cast<QTreeWidget*>(download->GetDlgItem(download_ids::kTree));
  ASSERT_TRUE(testpump::PumpUntil([&] { return tree->topLevelItemCount() == 1; }));
  QPointer<CDataToSrv> forward = download->OpenForwardWindow();
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(download->ForwardWindow(), forward.data());
  download->OnQuoteEvent(0, &event);
  const auto* message = qobject_cast<const QPlainTextEdit*>(download->GetDlgItem(download_ids::kMessage));
  EXPECT_EQ(message->toPlainText().toStdString(), "接收端网络断开,需要确定网络。");
  EXPECT_EQ(download->GetDlgItemText(download_ids::kStartStop), "开始(&B)");
  // Closing the forwarding window switches forwarding off.
  forward->DestroyWindow();
  EXPECT_EQ(download->ForwardWindow(), nullptr);
}

TEST_F(DataToSrvTest, AddingATargetAsksItsPasswordAndRefusesTheSourceAndDuplicates) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  CDataToSrv* window = Open();
  Click(*window, pids::kAdd);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"原始数据服务器为空..."});
  EXPECT_EQ(window->TargetCount(), 0);

  const ServerSiteRecord source = ServerSite();
  window->SetSourceSite(&source);
  WriteQuoteSite("行情目标一", "127.0.0.1", server->Port());
  MakeCurrentSite("行情目标一");
  Click(*window, pids::kAdd);  // the source itself
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[1], "使用了和源相同地址,请重新设置...");
  EXPECT_EQ(window->TargetCount(), 0);

  WriteQuoteSite("行情目标二", "localhost", 17001);
  MakeCurrentSite("行情目标二");
  bool masked = false;
  std::string caption;
  WhenWindowShows<dialogs::CDlgPublicInput>([&](dialogs::CDlgPublicInput& input) {
    caption = input.windowTitle().toStdString();
    EXPECT_EQ(input.GetDlgItemText(dialogs::kPublicInputPrompt), "请输入密码（数字）");
    auto* edit = qobject_cast<QLineEdit*>(input.GetDlgItem(dialogs::kPublicInputEdit));
    masked = edit != nullptr && edit->echoMode() == QLineEdit::Password;
    settingstest::Type(input, dialogs::kPublicInputEdit, "123;45");
    settingstest::Click(input, controls::kIdOk);
  });
  Click(*window, pids::kAdd);
  ASSERT_EQ(window->TargetCount(), 1);
  EXPECT_EQ(caption, "输入localhost:17001密码");
  EXPECT_TRUE(masked);
  EXPECT_EQ(window->Target(0)->password, 123);
  EXPECT_EQ(window->Target(0)->option, 45);
  EXPECT_EQ(Cell(*window, 0, 0), "******");
  EXPECT_EQ(Cell(*window, 0, 1), "localhost");
  EXPECT_EQ(Cell(*window, 0, 2), "17001");
  Click(*window, pids::kAdd);  // the same site again: dropped without a question
  EXPECT_EQ(window->TargetCount(), 1);
  EXPECT_EQ(boxes.Texts().size(), 2u);

  // Changing the password: Cancel keeps it, a text without digits gives 0, digits replace it.
  window->List().SetSelectionMark(0);
  struct ChangeCase {
    const char* typed;  // null: Cancel
    std::int32_t password;
    const char* shown;
  };
  for (const ChangeCase& row : {ChangeCase{nullptr, 123, "******"}, ChangeCase{"77;9", 77, "******"}, ChangeCase{"abc", 0, "0"}}) {
    WhenWindowShows<dialogs::CDlgPublicInput>([&](dialogs::CDlgPublicInput& input) {
      caption = input.windowTitle().toStdString();
      if (row.typed != nullptr) settingstest::Type(input, dialogs::kPublicInputEdit, row.typed);
      settingstest::Click(input, row.typed != nullptr ? controls::kIdOk : controls::kIdCancel);
    });
    Click(*window, pids::kPassword);
    EXPECT_EQ(caption, "更新localhost:17001密码");
    EXPECT_EQ(window->Target(0)->password, row.password) << (row.typed ? row.typed : "cancel");
    EXPECT_EQ(window->Target(0)->option, 45);
    EXPECT_EQ(Cell(*window, 0, 0), row.shown);
  }

  // A new target whose question is cancelled keeps the password 0.
  WriteQuoteSite("行情目标三", "localhost", 17002);
  MakeCurrentSite("行情目标三");
  WhenWindowShows<dialogs::CDlgPublicInput>([](dialogs::CDlgPublicInput& input) { settingstest::Click(input, controls::kIdCancel); });
  Click(*window, pids::kAdd);
  ASSERT_EQ(window->TargetCount(), 2);
  EXPECT_EQ(window->Target(1)->password, 0);
  EXPECT_EQ(Cell(*window, 1, 0), "0");

  Click(*window, pids::kSave);
  EXPECT_EQ(boxes.Texts().back(), "暂不支持保存");
  window->List().SetSelectionMark(0);
  Click(*window, pids::kRemoveSelected);
  ASSERT_EQ(window->TargetCount(), 1);
  EXPECT_EQ(Cell(*window, 0, 2), "17002");
  Click(*window, pids::kRemoveAll);
  EXPECT_EQ(window->TargetCount(), 0);
  EXPECT_EQ(window->List().GetItemCount(), 0);
}

TEST_F(DataToSrvTest, ASiteFileWalkEndsAtARepeatedSiteAndACancelledChoiceReadsTheSettingsFile) {
  const std::string file = testsupport::ProgramFolder() + "sites/list.ini";
  std::filesystem::create_directories(testsupport::ProgramFolder() + "sites");
  WriteQuoteSite("行情一", "127.0.0.1", 17101, file);
  WriteQuoteSite("行情二", "127.0.0.2", 17102, file);
  WriteQuoteSite("行情三", "127.0.0.1", 17101, file);  // the first again
  WriteQuoteSite("行情四", "127.0.0.4", 17104, file);
  MakeCurrentSite("行情一", file);
  CDataToSrv* window = Open();
  EXPECT_EQ(window->LoadTargetsFromFile("", "", ""), -1);
  ASSERT_EQ(window->LoadTargetsFromFile(file, "", ""), 2);
  EXPECT_EQ(Cell(*window, 0, 1), "127.0.0.1");
  EXPECT_EQ(Cell(*window, 1, 1), "127.0.0.2");
  EXPECT_EQ(Cell(*window, 1, 0), "0");
  EXPECT_EQ(window->Target(1)->params.siteName, "行情二");

  WriteQuoteSite("行情本机", "127.0.0.9", 17109);
  WriteQuoteSite("行情本机二", "127.0.0.8", 17108);
  MakeCurrentSite("行情本机二");
  platform::FilePickRequest asked;
  const platform::FilePickAnswerer before = platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    asked = request;
    return platform::FilePickReply{};
  });
  Click(*window, pids::kLoadFile);
  platform::SetFilePickAnswerer(before);
  EXPECT_EQ(asked.fileName, "Communication.ini");
  ASSERT_EQ(window->TargetCount(), 2);
  EXPECT_EQ(Cell(*window, 0, 1), "127.0.0.8");
  EXPECT_EQ(Cell(*window, 1, 1), "127.0.0.9");
}

// A login answer with a status block of current and maximum connections.
std::string StatusLogin(std::int32_t current, std::int32_t maximum) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0102);
  writer.WriteZeros(8);
  writer.WriteU16LE(0x800);
  writer.WriteZeros(8);
  writer.WriteI32LE(0);  // no variable part
  for (const std::int32_t word : {current, maximum, 4, 0, 20, 7}) writer.WriteI32LE(word);
  return writer.ToString();
}

TEST_F(DataToSrvTest, TheSiteTestWaitsForABetterSiteAndWritesTheChosenOne) {
  const std::string file = testsupport::ProgramFolder() + "Setting/Communication.ini";
  WriteQuoteSite("行情甲", "127.0.0.1", server->Port());
  WriteQuoteSite("行情乙", "localhost", server->Port());
  MakeCurrentSite("行情甲");
  CDataToSrv* test = Open(kSiteTestTemplate);
  EXPECT_FALSE(test->isVisible());
  EXPECT_EQ(test->windowTitle().toStdString(), "站点测试");
  EXPECT_EQ(test->GetDlgItemText(pids::kReconnectSelected), "开始测试");
  EXPECT_EQ(test->List().GetColumnCount(), 4);
  EXPECT_TRUE(test->List().isColumnHidden(0));  // no passwords in a site test
  EXPECT_EQ(test->StartSiteTest(10000), 0);  // no target yet
  ASSERT_EQ(test->LoadTargetsFromFile(file, "", ""), 2);
  ASSERT_EQ(test->StartSiteTest(10000), 1);
  EXPECT_TRUE(CDataToSrv::IsSiteTestRunning());
  EXPECT_TRUE(test->IsTestTimerRunning(0));
  CDataToSrv* second = Open(kSiteTestTemplate);
  ASSERT_EQ(second->LoadTargetsFromFile(file, "", ""), 2);
  EXPECT_EQ(second->StartSiteTest(10000), 0);  // one runs already
  EXPECT_EQ(second->TestState(), kSiteTestRunning);

  // Both sign in; the test server's login answers carry no status block.
  ASSERT_TRUE(testpump::PumpUntil([&] { return test->Target(0)->state == kTargetConnected && test->Target(1)->state == kTargetConnected; }));
  EXPECT_EQ(test->TestState(), kSiteTestRunning);
  EXPECT_EQ(test->Target(0)->statusFlag, 0);

  // The second site at 60 of 100 connections: chosen, and a better one is waited for 1200 ms.
  const int kind = CDataToSrv::ToolKind();
  const std::string busy = StatusLogin(60, 100);
  CommEvent connected;
  connected.code = comm_event::kConnected;
  connected.handle = test->Target(1)->connections.FindByKind(kind)->Handle();
  connected.loginAnswer = reinterpret_cast<const std::byte*>(busy.data());
  connected.loginLength = static_cast<std::int32_t>(busy.size());
  EXPECT_EQ(test->OnCommData(0, &connected), 1);
  EXPECT_EQ(test->TestState(), 1);
  EXPECT_EQ(test->Target(1)->statusFlag, kLoginStatusFlag);
  EXPECT_TRUE(test->IsTestTimerRunning(1));
  EXPECT_EQ(Cell(*test, 1, 3), "Cur:60 Max:100 Delay:4 Err:0 CPU:20 MEM:0");
  EXPECT_EQ(CurrentSite(file), "行情乙");
  EXPECT_EQ(test->BestSite().address, "localhost");

  // The first at 10 of an unknown maximum (6000): no wait, the test ends with it.
  const std::string idle = StatusLogin(10, 0);
  connected.handle = test->Target(0)->connections.FindByKind(kind)->Handle();
  connected.loginAnswer = reinterpret_cast<const std::byte*>(idle.data());
  connected.loginLength = static_cast<std::int32_t>(idle.size());
  test->OnCommData(0, &connected);
  EXPECT_EQ(test->TestState(), kSiteTestFinished);
  // The targets stop once the event has returned: the link that reported it waits for that.
  EXPECT_TRUE(testpump::PumpUntil([] { return !CDataToSrv::IsSiteTestRunning(); }, 5000));
  EXPECT_FALSE(test->IsTestTimerRunning(0));
  EXPECT_FALSE(test->IsTestTimerRunning(1));
  EXPECT_EQ(CurrentSite(file), "行情甲");
  EXPECT_EQ(test->BestSite().address, "127.0.0.1");
  EXPECT_EQ(test->TargetsDone(), 2);
  EXPECT_EQ(test->CountConnectedTargets(), 0);  // every target stopped

  // The next test may start; without any status it ends at its time-out.
  ASSERT_EQ(second->StartSiteTest(300), 1);
  ASSERT_TRUE(testpump::PumpUntil([&] { return !CDataToSrv::IsSiteTestRunning(); }, 5000));
  EXPECT_EQ(CurrentSite(file), "行情甲");
}

TEST_F(DataToSrvTest, HostileTargetAnswersStayWithinTheirBytes) {
  CDataToSrv* window = Open();
  ASSERT_EQ(window->AddTargetFromSite(ServerSite(), nullptr), 1);
  // A process table whose count runs past its rows writes the rows there are.
  platform::ByteWriter table;
  table.WriteU16LE(0x0C03);
  table.WriteU16LE(0);
  table.WriteI32LE(1000);
  table.WriteI32LE(0);
  table.WriteI32LE(6);
  table.WriteI32LE(0);
  table.WriteZeros(8);
  table.WriteI32LE(5);
  table.WriteBytes(std::string_view("abc\0\0\0", 6));
  const std::string bytes = table.ToString();
  window->OnTargetAnswer({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()}, 0, nullptr);
  EXPECT_EQ(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/0..srvProcessinfo"), "5\tabc\r\n");
  // A notice whose length runs past its text shows the text there is; an empty one shows nothing.
  platform::ByteWriter notice;
  notice.WriteU16LE(0x0104);
  notice.WriteZeros(14);
  notice.WriteI32LE(0x7FFFFFFF);
  notice.WriteBytes(std::string_view("hello"));
  const std::string text = notice.ToString();
  EXPECT_EQ(window->AnswerToAllTargets({reinterpret_cast<const std::byte*>(text.data()), text.size()}), 1);
  ASSERT_NE(OpenNotice(), nullptr);
  EXPECT_EQ(OpenNotice()->Text(), "hello");
  // Events of no target, or with a wParam, change nothing.
  CommEvent stray;
  stray.code = comm_event::kConnectFailed;
  stray.handle = 4242;
  EXPECT_EQ(window->OnCommData(0, &stray), 0);
  EXPECT_EQ(window->OnCommData(1, &stray), 0);
  EXPECT_EQ(window->OnCommData(0, nullptr), 0);
  EXPECT_EQ(Cell(*window, 0, 3), "没有连接");
}

}  // namespace
}  // namespace datamaint
