// The download dialog beside the test quote server on loopback: the operations it offers, the
// market list asked once per connection, a download of a ticked market and an added instrument
// into the local store, and the refusals before anything is sent.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <QtCore/QElapsedTimer>

#include "datamaint/DataDownloadDialog.h"
#include "html/DlgPrompt.h"
#include "dialogs/settings/UpdatePanHouData.h"
#include "foundation/SiteSettings.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/TradingSessions.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/sampledata/SampleData.h"

namespace datamaint {
namespace {

namespace ids = download_ids;

int CountOfType(const std::vector<std::string>& requests, std::uint16_t type) {
  return static_cast<int>(std::count_if(requests.begin(), requests.end(), [type](const std::string& r) {
    return r.size() >= 2 && static_cast<unsigned char>(r[0]) == (type & 0xFF) && static_cast<unsigned char>(r[1]) == type >> 8;
  }));
}

class DataDownloadDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    sampledata::SampleOptions options;
    options.years = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    marketdata::CreateBuiltInTables();
    marketdata::LoadStockFiles("");
    marketdata::ResetLocalDataPaths();
    std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so",
                               std::filesystem::copy_options::overwrite_existing);
    quoteserver::ServerOptions serverOptions;
    serverOptions.pushIntervalMs = 0;
    server = std::make_unique<quoteserver::QuoteServer>(serverOptions);
    ASSERT_TRUE(server->Start());
    CommParams site;
    site.siteName = "行情下载测试";  // a quote site's name starts with its kind's word
    site.address = "127.0.0.1";
    site.port = server->Port();
    foundation::CSiteSettings sites;
    ASSERT_EQ(sites.WriteSite(site.siteName, site), 1);
    foundation::SitePublicBlock block;
    sites.LoadPublic(block);
    block.SetSiteName(1, site.siteName);
    ASSERT_EQ(sites.SavePublic(block), 1);
  }
  void TearDown() override {
    if (dialog != nullptr) dialog->DestroyWindow();
    testpump::PumpUntil([] { return false; }, 50);
    server.reset();
  }

  void Open() {
    dialog = new CDataDownload(nullptr);
    ASSERT_TRUE(dialog->CreateModeless());
  }
  QTreeWidget* Tree() const { return qobject_cast<QTreeWidget*>(dialog->GetDlgItem(ids::kTree)); }
  std::string Message() const {
    const auto* edit = qobject_cast<const QPlainTextEdit*>(dialog->GetDlgItem(ids::kMessage));
    return edit != nullptr ? edit->toPlainText().toStdString() : std::string("-");
  }
  void Click(int id) const { qobject_cast<QAbstractButton*>(dialog->GetDlgItem(id))->click(); }
  bool WaitForList() const {
    return testpump::PumpUntil([this] { return Tree()->topLevelItemCount() == 1 && Tree()->topLevelItem(0)->childCount() > 0; });
  }
  QTreeWidgetItem* Market(const QString& name) const {
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
      if (root->child(i)->text(0) == name) return root->child(i);
    }
    return nullptr;
  }

  std::unique_ptr<quoteserver::QuoteServer> server;
  QPointer<CDataDownload> dialog;
};

TEST_F(DataDownloadDialogTest, OffersThreeDownloadsAndListsTheMarketsOnce) {
  Open();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "从 127.0.0.1:" + std::to_string(server->Port()) + " 下载");
  const auto* combo = qobject_cast<const QComboBox*>(dialog->GetDlgItem(ids::kOperation));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0).toStdString(), "1分钟数据");
  EXPECT_EQ(combo->itemText(1).toStdString(), "5分钟数据");
  EXPECT_EQ(combo->itemText(2).toStdString(), "日线");
  EXPECT_EQ(combo->currentText().toStdString(), "日线");
  EXPECT_TRUE(dialog->GetDlgItem(ids::kDataPath)->isHidden());

  ASSERT_TRUE(WaitForList());
  QTreeWidgetItem* root = Tree()->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "所有品种");
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0).toStdString(), "上海证券交易所");
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "深圳证券交易所");
  EXPECT_EQ(CountOfType(server->ReceivedRequests(), kDataMaintainType), 1);
  const std::string listRequest = [&] {
    for (const std::string& r : server->ReceivedRequests()) {
      if (CountOfType({r}, kDataMaintainType) == 1) return r;
    }
    return std::string();
  }();
  ASSERT_EQ(listRequest.size(), 62u);
  std::uint32_t key = 0;
  std::memcpy(&key, listRequest.data() + 4, 4);
  EXPECT_EQ(key, dialog->Token());  // a live token, not an address
  EXPECT_NE(key, 0u);

  // A second connected event with the list there asks nothing.
  CommEvent connected;
  connected.code = comm_event::kConnected;
  dialog->OnQuoteEvent(0, &connected);
  testpump::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(CountOfType(server->ReceivedRequests(), kDataMaintainType), 1);
  EXPECT_EQ(root->childCount(), 2);
}

TEST_F(DataDownloadDialogTest, DownloadsATickedMarketAndAnAddedInstrumentIntoTheStore) {
  // The server here serves the same store the dialog writes to: the download merges each file's
  // own bars back and loses none (the end-to-end tests show a server's other bars arriving).
  const foundation::StockCode pufa(0x1101, "600000");
  const std::string path = marketdata::GetDataFilePath(&pufa, marketdata::kKindDayBars);
  const std::string whole = testsupport::ReadFile(path);
  ASSERT_GT(whole.size(), 400u);
  Open();
  ASSERT_TRUE(WaitForList());
  QTreeWidgetItem* shanghai = Market(QStringLiteral("上海证券交易所"));
  ASSERT_NE(shanghai, nullptr);
  shanghai->setCheckState(0, Qt::Checked);
  // An instrument of the other market added as a search hands it.
  std::vector<std::byte> record(268);
  const foundation::StockCode vanke(0x1201, "000002");
  const auto code = vanke.ToBytes();
  std::copy(code.begin(), code.end(), record.begin() + 260);
  platform::SendMessage(dialog->Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(record.data()));
  platform::SendMessage(dialog->Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(record.data()));
  QTreeWidgetItem* root = Tree()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 3);  // the instrument once
  EXPECT_EQ(root->child(2)->checkState(0), Qt::Checked);

  const std::string vankePath = marketdata::GetDataFilePath(&vanke, marketdata::kKindDayBars);
  const std::string vankeWhole = testsupport::ReadFile(vankePath);
  ASSERT_GT(vankeWhole.size(), 400u);

  Click(ids::kSupplementAll);
  EXPECT_FALSE(dialog->GetDlgItem(ids::kStartPicker)->isEnabled());
  Click(ids::kStartStop);
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStartStop), "终止(&S)");
  EXPECT_FALSE(Tree()->isEnabled());
  const marketdata::CMarketTable* table = marketdata::FindMarketTable(0x1100);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(dialog->ExpectedAnswers(), table->GetStockCount() + 1);
  ASSERT_TRUE(testpump::PumpUntil([this] { return Message() == "顺利完成"; })) << Message();
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStartStop), "开始(&B)");
  EXPECT_TRUE(Tree()->isEnabled());

  // The request: two codes, 78 bytes, size word 7, the whole range, day bars.
  std::string download;
  for (const std::string& r : server->ReceivedRequests()) {
    if (CountOfType({r}, kDataMaintainType) == 1 && r.size() > 62) download = r;
  }
  ASSERT_EQ(download.size(), 78u);
  EXPECT_EQ(download[16], 7);
  EXPECT_EQ(std::memcmp(download.data() + 26, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), 0);
  EXPECT_EQ(download[22], 16);
  EXPECT_EQ(testsupport::ReadFile(vankePath), vankeWhole);
  EXPECT_EQ(testsupport::ReadFile(path), whole);
  const auto* progress = qobject_cast<const QProgressBar*>(dialog->GetDlgItem(ids::kProgress));
  EXPECT_EQ(progress->maximum(), dialog->ExpectedAnswers());
  EXPECT_EQ(progress->value(), dialog->ExpectedAnswers());
}

// A 0x0403 answer of the sub-code for the code, with `data` after its length word.
std::string DownloadAnswer(std::int16_t subCode, const foundation::StockCode& code, const std::string& data) {
  std::string p(26, '\0');
  p[0] = 0x03;
  p[1] = 0x04;
  const auto bytes = code.ToBytes();
  std::memcpy(p.data() + 8, bytes.data(), 8);
  std::memcpy(p.data() + 16, &subCode, 2);
  p[18] = 16;  // day bars
  const auto length = static_cast<std::uint32_t>(data.size());
  std::memcpy(p.data() + 22, &length, 4);
  return p + data;
}

TEST_F(DataDownloadDialogTest, AnswersReachTheirFilesWithinASecondAndTheEndIsShownLast) {
  const foundation::StockCode pufa(0x1101, "600000");
  const std::string path = marketdata::GetDataFilePath(&pufa, marketdata::kKindDayBars);
  const std::string whole = testsupport::ReadFile(path);
  ASSERT_GE(whole.size(), 40u);
  std::uint32_t last = 0;
  std::memcpy(&last, whole.data() + whole.size() - 40, 4);
  const auto bar = [](std::uint32_t date) {
    std::string b(40, '\0');
    std::memcpy(b.data(), &date, 4);
    return b;
  };
  Open();
  ASSERT_TRUE(WaitForList());
  const auto handle = [this](const std::string& answer) {
    dialog->HandleAnswer(std::as_bytes(std::span(answer.data(), answer.size())));
  };

  // An answer of new bars: in its file within a second, shown a moment later, while no end comes.
  handle(DownloadAnswer(kAnswerBars, pufa, bar(last + 1)));
  EXPECT_EQ(testsupport::ReadFile(path), whole);
  ASSERT_TRUE(testpump::PumpUntil([&] { return testsupport::ReadFile(path) == whole + bar(last + 1); }, 3000));
  ASSERT_TRUE(testpump::PumpUntil([&] { return Message() == path; }, 3000)) << Message();
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStatus), "600000");

  // An answer right before the end: its file is in place when the end is shown, and the end
  // stays shown.
  handle(DownloadAnswer(kAnswerBars, pufa, bar(last + 2)));
  handle(DownloadAnswer(kAnswerFinished, {}, ""));
  ASSERT_TRUE(testpump::PumpUntil([&] { return Message() == "顺利完成"; }, 3000)) << Message();
  EXPECT_EQ(testsupport::ReadFile(path), whole + bar(last + 1) + bar(last + 2));
  testpump::PumpFor(300);
  EXPECT_EQ(Message(), "顺利完成");
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStatus), "");
}

// 终止 during a download: the button answers at once, what the worker still holds of the operation
// is dropped, and every file written is whole.
TEST_F(DataDownloadDialogTest, StopDropsWhatWaitsAndLeavesEveryFileWhole) {
  Open();
  ASSERT_TRUE(WaitForList());
  Market(QStringLiteral("上海证券交易所"))->setCheckState(0, Qt::Checked);
  Click(ids::kSupplementAll);
  Click(ids::kStartStop);
  ASSERT_EQ(dialog->GetDlgItemText(ids::kStartStop), "终止(&S)");
  std::string bars(250 * 40, '\0');
  for (std::uint32_t i = 0; i < 250; ++i) {
    const std::uint32_t date = 20200101 + i;
    std::memcpy(bars.data() + i * 40, &date, 4);
  }
  constexpr int kAnswers = 4000;
  std::vector<std::string> paths;
  for (int i = 0; i < kAnswers; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "7%05d", i);
    const foundation::StockCode code(0x1101, text);
    paths.push_back(marketdata::GetDataFilePath(&code, marketdata::kKindDayBars));
    const std::string answer = DownloadAnswer(kAnswerBars, code, bars);
    dialog->HandleAnswer(std::as_bytes(std::span(answer.data(), answer.size())));
  }
  QElapsedTimer clock;
  clock.start();
  Click(ids::kStartStop);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStartStop), "开始(&B)");
  EXPECT_EQ(Message(), "用户终止");
  const auto written = [&paths] {
    return std::count_if(paths.begin(), paths.end(), [](const std::string& path) { return std::filesystem::exists(path); });
  };
  // What was stored before 终止 still goes in place, whole; nothing after it.
  auto count = written();
  for (int i = 0; i < 20; ++i) {
    testpump::PumpFor(1000);
    const auto now = written();
    if (now == count) break;
    count = now;
  }
  EXPECT_LT(count, kAnswers);
  for (const std::string& path : paths) {
    if (std::filesystem::exists(path)) EXPECT_EQ(testsupport::ReadFile(path), bars) << path;
  }
  // (The dialog then connects again and says so.)
  EXPECT_EQ(Message().find("未能存入"), std::string::npos);
}

// What the worker cannot store is reported with its instrument, and a server notice shows in a
// window of its own while the answers after it go on being handled.
TEST_F(DataDownloadDialogTest, AnUnmergeableBlockIsReportedAndANoticeLeavesTheDialogWorking) {
  const foundation::StockCode pufa(0x1101, "600000");
  const std::string path = marketdata::GetDataFilePath(&pufa, marketdata::kKindDayBars);
  const std::string whole = testsupport::ReadFile(path);
  ASSERT_GE(whole.size(), 40u);
  const auto bars = [](std::initializer_list<std::uint32_t> dates) {
    std::string b;
    for (const std::uint32_t date : dates) {
      std::string bar(40, '\0');
      std::memcpy(bar.data(), &date, 4);
      b += bar;
    }
    return b;
  };
  Open();
  ASSERT_TRUE(WaitForList());
  const auto handle = [this](const std::string& answer) {
    dialog->HandleAnswer(std::as_bytes(std::span(answer.data(), answer.size())));
  };
  // A notice (0x0104): the prompt window, not a box that holds up the answers after it.
  const std::string notice = "\xB7\xFE\xCE\xF1\xC6\xF7\xCD\xA8\xD6\xAA";  // "服务器通知" in GBK
  std::string noticeAnswer(20, '\0');
  noticeAnswer[0] = 0x04;
  noticeAnswer[1] = 0x01;
  noticeAnswer[16] = static_cast<char>(notice.size());
  handle(noticeAnswer + notice);
  // Bars that end before they start cannot merge into the stored ones: the file stays.
  handle(DownloadAnswer(kAnswerBars, pufa, bars({20991231, 20990101})));
  handle(DownloadAnswer(kAnswerFinished, {}, ""));
  ASSERT_TRUE(testpump::PumpUntil([&] { return Message().rfind("完成，", 0) == 0; }, 3000)) << Message();
  EXPECT_EQ(Message(), "完成，1 个品种的数据未能存入：600000");
  EXPECT_EQ(testsupport::ReadFile(path), whole);
  ASSERT_NE(dialog->NoticeWindow(), nullptr);
  EXPECT_TRUE(dialog->NoticeWindow()->isVisible());
  EXPECT_FALSE(dialog->NoticeWindow()->isModal());
  EXPECT_EQ(dialog->NoticeWindow()->PromptText(), "服务器通知");
  // A blank notice shows nothing new.
  dialog->NoticeWindow()->close();
  handle(noticeAnswer.substr(0, 16) + std::string(1, 3) + std::string(3, '\0') + "   ");
  testpump::PumpFor(200);
  EXPECT_TRUE(dialog->NoticeWindow() == nullptr || !dialog->NoticeWindow()->isVisible());
}

TEST_F(DataDownloadDialogTest, RefusesBeforeSending) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  Open();
  ASSERT_TRUE(WaitForList());
  const int before = CountOfType(server->ReceivedRequests(), kDataMaintainType);
  // Nothing ticked.
  Click(ids::kStartStop);
  EXPECT_EQ(Message(), "没有选中要下载的项!");
  // A range that ends before it starts.
  Market(QStringLiteral("上海证券交易所"))->setCheckState(0, Qt::Checked);
  auto* start = qobject_cast<QDateTimeEdit*>(dialog->GetDlgItem(ids::kStartPicker));
  auto* end = qobject_cast<QDateTimeEdit*>(dialog->GetDlgItem(ids::kEndPicker));
  ASSERT_NE(start, nullptr);
  start->setDate(QDate(2024, 5, 1));
  end->setDate(QDate(2024, 4, 1));
  Click(ids::kStartStop);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "起始终止日期不对");
  testpump::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(CountOfType(server->ReceivedRequests(), kDataMaintainType), before);
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStartStop), "开始(&B)");

  // 终止 while running: the button back and "用户终止".
  end->setDate(QDate(2024, 6, 1));
  Click(ids::kStartStop);
  ASSERT_EQ(dialog->GetDlgItemText(ids::kStartStop), "终止(&S)");
  // 通讯设置 waits until the download is over.
  EXPECT_FALSE(dialog->GetDlgItem(ids::kCommSettings)->isEnabled());
  Click(ids::kStartStop);
  EXPECT_EQ(Message(), "用户终止");
  EXPECT_EQ(dialog->GetDlgItemText(ids::kStartStop), "开始(&B)");
  EXPECT_TRUE(dialog->GetDlgItem(ids::kCommSettings)->isEnabled());
}

// The modification operations (offered with the administration switch on, here put into the combo
// as the switch would): each opens the bar editor of its period, and the editor's bar goes to the
// server only after the question is answered Yes.
TEST_F(DataDownloadDialogTest, ModificationOperationOpensTheBarEditorWhoseBarIsSentAfterTheQuestion) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  Open();
  ASSERT_TRUE(WaitForList());
  auto* combo = qobject_cast<QComboBox*>(dialog->GetDlgItem(ids::kOperation));
  ASSERT_NE(combo, nullptr);
  for (const int code : {121, 129}) combo->addItem(QString::fromUtf8(FindDownloadOperation(code)->text), code);
  EXPECT_EQ(dialog->BarEditor(), nullptr);

  combo->setCurrentIndex(combo->findData(121));
  QPointer<dialogs::CUpdatePanHouData> minute = dialog->BarEditor();
  ASSERT_NE(minute, nullptr);
  EXPECT_EQ(minute->windowTitle().toStdString(), "修改1分钟数据");
  EXPECT_FALSE(dialog->GetDlgItem(ids::kSupplementAll)->isEnabled());
  EXPECT_FALSE(dialog->GetDlgItem(ids::kStartPicker)->isEnabled());
  // Another period: its own editor, the first one gone.
  combo->setCurrentIndex(combo->findData(129));
  dialogs::CUpdatePanHouData* editor = dialog->BarEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle().toStdString(), "修改日线");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(minute.isNull());

  const foundation::StockCode pufa(0x1101, "600000");
  editor->TakeInstrument(pufa);
  editor->SetDlgItemText(dialogs::bar_editor::kDate, "20240105");
  editor->SetDlgItemText(dialogs::bar_editor::kOpen, "12.5");
  editor->SetDlgItemText(dialogs::bar_editor::kClose, "12.8");
  editor->SetDlgItemText(dialogs::bar_editor::kVolume, "5000");
  editor->SetDlgItemText(dialogs::bar_editor::kAmount, "123456");
  dialog->SetDlgItemText(ids::kPassword, "4321");
  const auto modify = [editor] { qobject_cast<QAbstractButton*>(editor->GetDlgItem(dialogs::bar_editor::kModify))->click(); };
  const auto modifications = [this] {
    std::vector<std::string> found;
    for (const std::string& r : server->ReceivedRequests()) {
      if (CountOfType({r}, kDataMaintainType) == 1 && r.size() >= 22 && r[20] == kOperationModify) found.push_back(r);
    }
    return found;
  };

  // Answered No: nothing goes out.
  modify();
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"您执行了修改服务器数据的操作，确认是否继续?"});
  testpump::PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(modifications().empty());

  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  modify();
  ASSERT_TRUE(testpump::PumpUntil([&] { return !modifications().empty(); }));
  const std::string sent = modifications().front();
  ASSERT_EQ(sent.size(), 325u + 40u);
  const auto word = [&sent](std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, sent.data() + at, 4);
    return value;
  };
  EXPECT_EQ(sent[16], static_cast<char>(298 & 0xFF));
  EXPECT_EQ(sent[17], static_cast<char>(298 >> 8));
  EXPECT_EQ(word(22), 16) << "day bars";
  EXPECT_EQ(word(34), 4321) << "the password typed";
  EXPECT_EQ(sent.substr(48, 6), "600000");
  EXPECT_EQ(word(304), 40);
  const double unit = marketdata::GetPriceUnitOfCode(&pufa);
  EXPECT_EQ(word(308), 20240105);
  EXPECT_EQ(word(312), static_cast<std::int32_t>(12.5 * unit));
  EXPECT_EQ(word(324), static_cast<std::int32_t>(12.8 * unit));
  EXPECT_EQ(word(328), 123) << "the amount in thousands";
  EXPECT_EQ(word(332), 5000);
  ASSERT_TRUE(testpump::PumpUntil([this] { return Message() == "顺利完成"; })) << Message();

  // The server takes no 120-minute bars: asked, but nothing sent.
  const marketdata::DayRecord bar;
  EXPECT_EQ(dialog->UploadBars(126, pufa, std::span(&bar, 1)), 0);
  EXPECT_EQ(dialog->UploadBars(127, pufa, std::span(&bar, 1)), 1);
  ASSERT_TRUE(testpump::PumpUntil([&] { return modifications().size() == 2; }));
  EXPECT_EQ(modifications().back()[40], 7) << "week bars: seven day bars each";

  // Closing the dialog takes the editor with it.
  QPointer<dialogs::CUpdatePanHouData> last = dialog->BarEditor();
  dialog->DestroyWindow();
  // The dialog goes first; its editor then follows.
  for (int round = 0; round < 2; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
  EXPECT_TRUE(last.isNull());
}

// The caption names the site the dialog downloads from; while none is set (a fresh program
// folder has no quote site) it keeps the template's caption instead of an empty address.
TEST(DataDownloadCaptionTest, NamesTheSiteOrKeepsTheTemplatesCaption) {
  struct Case {
    std::string address;
    int port;
    std::string caption;
  } cases[] = {
      {"127.0.0.1", 17709, "从 127.0.0.1:17709 下载"},
      {"quotes.example", 80, "从 quotes.example:80 下载"},
      {"", 0, kDataDownloadCaption},
      {"", 17709, kDataDownloadCaption},
      {"127.0.0.1", 0, kDataDownloadCaption},
  };
  for (const Case& c : cases) EXPECT_EQ(DownloadCaption(c.address, c.port), c.caption) << c.address << ":" << c.port;
}

}  // namespace
}  // namespace datamaint
