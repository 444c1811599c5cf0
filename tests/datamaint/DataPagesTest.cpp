// The pages of "数据管理" over the sample store: the market types offered, the build requests and
// their refusals, the instruments added, the install requests, and the sheet around them.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <QtWidgets/QPushButton>

#include "childframe/CZQChildFrame.h"
#include "childframe/DataTasks.h"
#include "datamaint/DataBuildPage.h"
#include "datamaint/DataSetupPage.h"
#include "datamaint/DownloadData.h"
#include "foundation/CStockRecord.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/CDfxFileReader.h"
#include "marketdata/TradingSessions.h"
#include "marketdata/DayRecord.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "settings/CMainHost.h"
#include "settings/StockRange.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"

namespace datamaint {
namespace {

class TestBuildPage : public CDataBuildData {
 public:
  std::vector<DataFileRequest> sent;
  foundation::CalendarTime now = foundation::MakeLocalTime(2024, 12, 31, 15, 0, 0);

 protected:
  foundation::CalendarTime Now() const override { return now; }
  void SendRequest(const DataFileRequest& request) override { sent.push_back(request); }
};

class TestSetupPage : public CDataSetupData {
 public:
  std::vector<DataFileRequest> sent;
  std::string folder;
  int folderChoices = 0;

 protected:
  std::string ChooseFolder() override {
    ++folderChoices;
    return folder;
  }
  void SendRequest(const DataFileRequest& request) override { sent.push_back(request); }
};

// Counts the file choosers and answers them with a file, or cancels.
class PickerAnswer {
 public:
  explicit PickerAnswer(std::string path) : m_path(std::move(path)) {
    platform::SetFilePickAnswerer([this](const platform::FilePickRequest& request) {
      requests.push_back(request);
      platform::FilePickReply reply;
      reply.accepted = !m_path.empty();
      if (reply.accepted) reply.paths.push_back(m_path);
      return reply;
    });
  }
  ~PickerAnswer() { platform::SetFilePickAnswerer({}); }
  std::vector<platform::FilePickRequest> requests;

 private:
  std::string m_path;
};

class DataPages : public testing::Test {
 protected:
  static void SetUpTestSuite() {}
  void SetUp() override {
    sampledata::SampleOptions options;
    options.years = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    marketdata::CreateBuiltInTables();
    marketdata::LoadStockFiles("");
    m_sheet.AddPage(&m_build);
    m_sheet.AddPage(&m_setup);
  }
  // The sheet modeless, for the steps that do not end it.
  void Open() { ASSERT_TRUE(m_sheet.Create(nullptr)); }
  // The sheet run as the menu runs it, the steps given once it shows; whether they ended it.
  bool RunModal(const std::function<void()>& steps) {
    bool ran = false;
    QTimer::singleShot(0, &m_sheet, [&] {
      ran = true;
      steps();
      // A sheet the steps left open is ended here.
      if (m_sheet.ContinueModal()) {
        ran = false;
        m_sheet.EndDialog(controls::kIdOk);
      }
    });
    m_sheet.DoModal();
    return ran;
  }
  void TearDown() override {
    m_sheet.DestroyWindow();
    marketdata::DestroyAllTables();
    settings::CalcStockRange().clear();
  }

  // The build page with the day-count mode chosen and a count typed.
  void DayCount(const std::string& count) {
    m_build.DispatchMessage(platform::kMsgCommand, kDaysModeRadio, 0);
    if (auto* radio = qobject_cast<QAbstractButton*>(m_build.GetDlgItem(kDaysModeRadio))) radio->setChecked(true);
    m_build.SetDlgItemText(kDayCountEdit, count);
  }
  void Build() { m_build.DispatchMessage(platform::kMsgCommand, kRunButton, 0); }
  std::vector<std::pair<std::string, std::intptr_t>> Entries() {
    std::vector<std::pair<std::string, std::intptr_t>> entries;
    for (int row = 0; row < m_build.TypeList().GetItemCount(); ++row) {
      entries.emplace_back(m_build.TypeList().GetItemText(row, 0), m_build.TypeList().GetItemData(row));
    }
    return entries;
  }
  void Choose(const foundation::StockCode& code) {
    KeyboardEntryChoice choice;
    choice.marketType = code.marketType;
    std::copy(code.code.begin(), code.code.end(), choice.code.begin());
    m_build.DispatchMessage(frame::CompileDataMessage(), kHostKeyboardEntryChosen, reinterpret_cast<platform::LParam>(&choice));
  }

  settings::CMainHost m_host;
  controls::CZQPropertySheetBase m_sheet{"数据管理"};
  TestBuildPage m_build;
  TestSetupPage m_setup;
  const std::string m_output = testsupport::ProgramFolder() + "out.dfx";
};

// Every type of the markets is offered ticked, under its market type and by its own name; the
// sector indexes and the former names are not; the pickers reach from 1978 to 2038 and the range
// mode shows.
TEST_F(DataPages, TheBuildPageOffersTheMarketTypesTicked) {
  Open();
  const auto entries = Entries();
  ASSERT_FALSE(entries.empty());
  bool shanghaiShares = false;
  std::map<std::intptr_t, std::set<std::string>> namesOfMarket;
  std::set<std::intptr_t> markets;
  for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
    int image = -1;
    ASSERT_TRUE(m_build.TypeList().GetItemImage(row, image));
    EXPECT_EQ(image, 1) << entries[static_cast<std::size_t>(row)].first;
    const std::intptr_t type = entries[static_cast<std::size_t>(row)].second;
    EXPECT_NE(type & 0xFF00, 0x1400);
    EXPECT_NE(type & 0xF000, 0xF000);
    EXPECT_FALSE(entries[static_cast<std::size_t>(row)].first.empty());
    // No two types of one market share a name.
    EXPECT_TRUE(namesOfMarket[type & 0xFFF0].insert(entries[static_cast<std::size_t>(row)].first).second)
        << entries[static_cast<std::size_t>(row)].first << " twice in market " << std::hex << (type & 0xFFF0);
    markets.insert(type & 0xFFF0);
    shanghaiShares = shanghaiShares || type == 0x1101;
  }
  EXPECT_TRUE(shanghaiShares);
  // The exchanges and the Hong Kong, futures, spot, gold and exchange-rate markets of the sample.
  EXPECT_GE(markets.size(), 9u);
  EXPECT_EQ(namesOfMarket[0x4400], (std::set<std::string>{"黄金指数", "黄金延期", "黄金"}));
  EXPECT_EQ(m_build.StartPicker().minimumDate(), QDate(1978, 1, 1));
  EXPECT_EQ(m_build.EndPicker().maximumDate(), QDate(2038, 1, 1));
  EXPECT_FALSE(m_build.StartPicker().isHidden());
  EXPECT_TRUE(m_build.GetDlgItem(kDayCountEdit)->isHidden());
  m_build.DispatchMessage(platform::kMsgCommand, kDaysModeRadio, 0);
  EXPECT_TRUE(m_build.StartPicker().isHidden());
  EXPECT_FALSE(m_build.GetDlgItem(kDayCountNote)->isHidden());
}

// Day count 0 asks for the whole history from today; the range holds the ticked instruments and
// the sheet closes.
TEST_F(DataPages, ADayCountOfZeroAsksForTheWholeHistory) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  const bool ended = RunModal([&] {
    m_build.SetDlgItemText(kOutputPathEdit, m_output);
    DayCount("");
    Build();
  });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(m_build.sent.size(), 1u);
  const DataFileRequest& request = m_build.sent[0];
  EXPECT_EQ(request.kind, kRequestBuild);
  EXPECT_EQ(BuildStart(request), 20241231);
  EXPECT_EQ(BuildEnd(request), 0);
  EXPECT_EQ(BuildPeriod(request), kPeriodDay);
  EXPECT_EQ(request.buildText, m_output);
  EXPECT_GT(settings::CalcStockRange().size(), 10u);
}

TEST_F(DataPages, TheBuildsRefusalsSendNothing) {
  Open();
  m_build.SetDlgItemText(kOutputPathEdit, m_output);
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // A count that reaches before 1987.
  DayCount("20000");
  Build();
  // A range that ends after now (the pickers start at the real clock, after the page's now).
  m_build.DispatchMessage(platform::kMsgCommand, kRangeModeRadio, 0);
  if (auto* radio = qobject_cast<QAbstractButton*>(m_build.GetDlgItem(kRangeModeRadio))) radio->setChecked(true);
  m_build.StartPicker().setDateTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  m_build.EndPicker().setDateTime(QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
  Build();
  // Nothing ticked.
  m_build.EndPicker().setDateTime(QDateTime(QDate(2024, 12, 30), QTime(0, 0)));
  m_build.DispatchMessage(platform::kMsgCommand, kResetButton, 0);
  Build();
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kDaysTooLargeText, kBadSettingsText, kBadSettingsText}));
  EXPECT_TRUE(m_build.sent.empty());
  // The entries stay after the reset, unticked.
  int image = -1;
  ASSERT_GT(m_build.TypeList().GetItemCount(), 0);
  ASSERT_TRUE(m_build.TypeList().GetItemImage(0, image));
  EXPECT_EQ(image, 0);
}

// An existing output file answered No: nothing is sent and the stock range is as it was, as the
// question comes before the range is filled.
TEST_F(DataPages, AnExistingFileAnsweredNoLeavesTheRange) {
  Open();
  testsupport::WriteFile("out.dfx", "old");
  m_build.SetDlgItemText(kOutputPathEdit, m_output);
  DayCount("30");
  foundation::CStockRecord* marker = marketdata::FindStock(nullptr, true);
  settings::CalcStockRange() = {marker};
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  Build();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "指定文件: " + m_output + " 已经存在，如果继续，文件将被覆盖，继续吗？");
  EXPECT_TRUE(m_build.sent.empty());
  EXPECT_EQ(settings::CalcStockRange(), std::vector<foundation::CStockRecord*>{marker});
  // Yes goes on, with five-minute bars: the period and the range mode are choices of their own.
  qobject_cast<QAbstractButton*>(m_build.GetDlgItem(kFiveMinuteRadio))->click();
  qobject_cast<QAbstractButton*>(m_build.GetDlgItem(kDaysModeRadio))->click();
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(m_build.GetDlgItem(kFiveMinuteRadio))->isChecked());
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  Build();
  ASSERT_EQ(m_build.sent.size(), 1u);
  EXPECT_EQ(BuildStart(m_build.sent[0]), 20241201);
  EXPECT_EQ(BuildEnd(m_build.sent[0]), 30);
  EXPECT_EQ(BuildPeriod(m_build.sent[0]), kPeriodFiveMinutes);
}

// An empty path opens the chooser; a cancelled chooser ends the build without a word.
TEST_F(DataPages, AnEmptyPathAsksForTheFileAndACancelEndsQuietly) {
  Open();
  DayCount("0");
  {
    PickerAnswer cancel("");
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    Build();
    ASSERT_EQ(cancel.requests.size(), 1u);
    EXPECT_EQ(cancel.requests[0].title, kSaveDataTitle);
    EXPECT_EQ(cancel.requests[0].defaultExtension, "dfx");
    EXPECT_NE(cancel.requests[0].filter.find("*.dfx"), std::string::npos);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(m_build.sent.empty());
  }
  PickerAnswer chosen(m_output);
  Build();
  ASSERT_EQ(m_build.sent.size(), 1u);
  EXPECT_EQ(m_build.sent[0].buildText, m_output);
  EXPECT_EQ(m_build.GetDlgItemText(kOutputPathEdit), m_output);
}

// An instrument chosen twice is listed twice under its name and is once in the range, as the very
// instrument chosen (000001 of Shenzhen, not the Shanghai index of the same code); the list's own
// reports add nothing.
TEST_F(DataPages, AnInstrumentAddedTwiceIsListedTwiceAndInTheRangeOnce) {
  Open();
  const foundation::StockCode shenzhen(0x1201, "000001");
  const foundation::CStockRecord* stock = marketdata::FindStock(&shenzhen, false);
  ASSERT_NE(stock, nullptr);
  m_build.DispatchMessage(platform::kMsgCommand, kResetButton, 0);
  const int types = m_build.TypeList().GetItemCount();
  Choose(shenzhen);
  Choose(shenzhen);
  std::array<std::byte, kDraggedRecordBytes> record{};
  for (const platform::WParam own : {static_cast<platform::WParam>(m_build.Handle()), kListDoubleClick}) {
    EXPECT_EQ(m_build.OnCompileDragData(own, reinterpret_cast<platform::LParam>(record.data())), 0);
  }
  const auto entries = Entries();
  ASSERT_EQ(static_cast<int>(entries.size()), types + 2);
  for (int row = types; row < types + 2; ++row) {
    EXPECT_EQ(entries[static_cast<std::size_t>(row)].first, stock->GetName());
    EXPECT_EQ(entries[static_cast<std::size_t>(row)].second, kAddedInstrument);
  }
  m_build.SetDlgItemText(kOutputPathEdit, m_output);
  DayCount("0");
  Build();
  ASSERT_EQ(m_build.sent.size(), 1u);
  ASSERT_EQ(settings::CalcStockRange().size(), 1u);
  EXPECT_EQ(settings::CalcStockRange()[0]->Code(), shenzhen);
}

// Every type ticked: the Shenzhen share 000001 is in the range beside the Shanghai index of the same
// code, as two instruments are two whatever their code texts (the range once held the first only,
// so the built file lacked the other).
TEST_F(DataPages, TheSameCodeInTwoMarketsIsTwoInstrumentsOfTheRange) {
  Open();
  const foundation::StockCode shenzhen(0x1201, "000001");
  ASSERT_NE(marketdata::FindStock(&shenzhen, false), nullptr);
  m_build.SetDlgItemText(kOutputPathEdit, m_output);
  DayCount("0");
  Build();
  ASSERT_EQ(m_build.sent.size(), 1u);
  std::vector<foundation::MarketType> markets;
  for (const foundation::CStockRecord* stock : settings::CalcStockRange()) {
    if (stock->GetCodeText() == "000001") markets.push_back(stock->Code().marketType);
  }
  std::sort(markets.begin(), markets.end());
  ASSERT_EQ(markets.size(), 2u);
  EXPECT_NE(markets[0], markets[1]);
  EXPECT_EQ(markets[1], 0x1201);
}

// Entry 1 with a folder: flags 0x0048 and entry code 1; an empty path only opens the chooser;
// a change of entry empties the path and names the chooser on the button.
TEST_F(DataPages, TheInstallPageSendsTheKindAndEntryCode) {
  Open();
  m_sheet.SetActivePage(1);
  QComboBox& kinds = m_setup.KindList();
  ASSERT_EQ(kinds.count(), 2);
  EXPECT_EQ(kinds.currentIndex(), 0);
  EXPECT_EQ(m_setup.GetDlgItemText(kSetupBrowseButton), "浏览(&B)...");
  {
    PickerAnswer chosen(m_output);
    m_setup.DispatchMessage(platform::kMsgCommand, kInstallButton, 0);
    ASSERT_EQ(chosen.requests.size(), 1u);
    EXPECT_EQ(chosen.requests[0].title, kOpenDataTitle);
    EXPECT_TRUE(m_setup.sent.empty());
    EXPECT_EQ(m_setup.GetDlgItemText(kSetupPathEdit), m_output);
  }
  kinds.setCurrentIndex(1);
  m_setup.OnKindChange();
  EXPECT_EQ(m_setup.GetDlgItemText(kSetupPathEdit), "");
  EXPECT_EQ(m_setup.GetDlgItemText(kSetupBrowseButton), kFindFolderLabel);
  m_setup.folder = "/data/other/";
  m_setup.DispatchMessage(platform::kMsgCommand, kInstallButton, 0);
  EXPECT_EQ(m_setup.folderChoices, 1);
  EXPECT_TRUE(m_setup.sent.empty());
  m_setup.DispatchMessage(platform::kMsgCommand, kInstallButton, 0);
  ASSERT_EQ(m_setup.sent.size(), 1u);
  EXPECT_EQ(m_setup.sent[0].kind, 0x0048);
  EXPECT_EQ(m_setup.sent[0].itemName, "/data/other/");
  EXPECT_EQ(InstallEntryCode(m_setup.sent[0]), 1);
  // The finance-report entry, when the list is given it, filters its own files.
  kinds.addItem(QString::fromUtf8(kInstallKinds[2].text));
  kinds.setCurrentIndex(2);
  m_setup.OnKindChange();
  EXPECT_EQ(m_setup.GetDlgItemText(kSetupBrowseButton), kFindFileLabel);
  PickerAnswer cancel("");
  m_setup.OnBrowse();
  ASSERT_EQ(cancel.requests.size(), 1u);
  EXPECT_EQ(cancel.requests[0].filter.rfind("鼎川财务报表分析数据", 0), 0u) << cancel.requests[0].filter;
}

// 执行安装 with a path ends the sheet that runs the page.
TEST_F(DataPages, AnInstallEndsTheSheet) {
  const bool ended = RunModal([&] {
    m_sheet.SetActivePage(1);
    m_setup.SetDlgItemText(kSetupPathEdit, m_output);
    m_setup.DispatchMessage(platform::kMsgCommand, kInstallButton, 0);
  });
  EXPECT_TRUE(ended);
  ASSERT_EQ(m_setup.sent.size(), 1u);
  EXPECT_EQ(m_setup.sent[0].kind, kRequestInstall | kInstallOwnFormat);
  EXPECT_EQ(InstallEntryCode(m_setup.sent[0]), 0);
}

// The sheet: the build page first, no OK and no Apply, Cancel reads "退出"; Enter leaves it open.
TEST(DataManagementSheetTest, TheSheetShowsOnlyQuit) {
  CDownloadData sheet(kDataManagementCaption, nullptr, 0);
  sheet.AddDataPages();
  ASSERT_TRUE(sheet.Create(nullptr));
  ASSERT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(sheet.GetPage(0), sheet.BuildPage());
  EXPECT_EQ(sheet.GetPage(0)->Caption(), "生成数据");
  EXPECT_EQ(sheet.GetPage(1)->Caption(), "安装数据");
  EXPECT_TRUE(sheet.GetDlgItem(controls::kIdOk)->isHidden());
  EXPECT_TRUE(sheet.GetDlgItem(controls::kIdApplyNow)->isHidden());
  EXPECT_EQ(sheet.GetDlgItemText(controls::kIdCancel), "退出");
  // The focus starts on the build page's list; Ctrl+Page Down there turns to the install page.
  QWidget* list = sheet.BuildPage()->GetDlgItem(kBuildTypeList);
  EXPECT_EQ(sheet.focusWidget(), list);
  QKeyEvent turn(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
  QCoreApplication::sendEvent(list, &turn);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  sheet.SetActivePage(0);
  sheet.DispatchMessage(platform::kMsgCommand, controls::kIdOk, 0);
  EXPECT_TRUE(sheet.isVisible());
  // Enter typed on the sheet's tab strip and on the build page leaves it open as well.
  for (QWidget* target : {static_cast<QWidget*>(sheet.GetDlgItem(controls::kIdSheetTab)),
                          static_cast<QWidget*>(sheet.BuildPage())}) {
    ASSERT_NE(target, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(sheet.isVisible());
  }
  sheet.DestroyWindow();
  EXPECT_EQ(sheet.BuildPage(), nullptr);
  EXPECT_EQ(sheet.SetupPage(), nullptr);
}

}  // namespace
}  // namespace datamaint

namespace datamaint {
namespace {

// The page's request through a page frame's task runner: the file holds the one instrument the
// page chose, not every instrument of its market.
TEST_F(DataPages, TheBuiltFileHoldsTheChosenInstrumentsOnly) {
  Open();
  const foundation::StockCode chosen(0x1101, "600001");
  const foundation::StockCode other(0x1101, "600000");
  m_build.DispatchMessage(platform::kMsgCommand, kResetButton, 0);
  Choose(chosen);
  m_build.SetDlgItemText(kOutputPathEdit, m_output);
  DayCount("0");
  Build();
  ASSERT_EQ(m_build.sent.size(), 1u);
  std::vector<std::string> shown;
  frame::PromptShower before =
      frame::InstallPromptShower([&shown](int, const std::string& text, int) { shown.push_back(text); });
  {
    childframe::CZQChildFrame frame;
    platform::SendMessage(frame.Handle(), frame::DownloadDataMessage(), kSendBuild,
                          reinterpret_cast<platform::LParam>(&m_build.sent[0]));
    ASSERT_TRUE(testpump::PumpUntil([&] { return !shown.empty() && !childframe::IsDataTaskWorkerRunning(); }));
    QCoreApplication::processEvents();
  }
  frame::InstallPromptShower(std::move(before));
  EXPECT_NE(shown[0].find("数据生成成功"), std::string::npos) << shown[0];
  marketdata::CDfxFileReader reader;
  ASSERT_TRUE(reader.Open(m_output, nullptr));
  std::vector<marketdata::DayRecord> bars;
  EXPECT_TRUE(reader.ReadBars(chosen, marketdata::GetPriceUnitOfCode(&chosen), bars));
  EXPECT_FALSE(bars.empty());
  bars.clear();
  reader.ReadBars(other, marketdata::GetPriceUnitOfCode(&other), bars);
  EXPECT_TRUE(bars.empty());
}

}  // namespace
}  // namespace datamaint
