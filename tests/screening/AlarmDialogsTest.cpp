#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include "childframe/AlarmCommands.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "childframe/FrameAnswerWindows.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "childframe/HostCommandState.h"
#include "controls/ListCtrl.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "screening/DlgHQAlarmList.h"
#include "screening/HQAlarmSetSheet.h"
#include "screening/PriceAlarms.h"
#include "frame/RegisteredMessages.h"
#include "tests/controls/DialogDriver.h"
#include "tests/screening/AlarmRecords.h"
#include "tests/settings/CodeTables.h"
#include "tests/support/TestFolder.h"

namespace screening {
namespace {

using alarmtest::Answer;
using alarmtest::Trading;

const foundation::StockCode kShanghaiBank(0x1101, "600000");
const foundation::StockCode kOtherBank(0x1101, "600036");

// Code tables with two Shanghai A shares (previous closes 10.000 and 30.500), an alarm list
// dialog over a store in the test's folder that lists the first, and the notice cell.
class AlarmDialogsTest : public ::testing::Test {
 protected:
  AlarmDialogsTest() {
    settingstest::ResetTables();
    auto bank = settingstest::Instrument(0x1101, "600000", "浦发银行");
    bank.previousClose = 10000;
    auto other = settingstest::Instrument(0x1101, "600036", "招商银行");
    other.previousClose = 30500;
    settingstest::Build(settingstest::Market("上海证券交易所", 0x1100,
                                             {marketdata::MakeTypeEntry("上证指数", 0x1100),
                                              marketdata::MakeTypeEntry("上证A股", 0x1101)},
                                             {bank, other}));
    SetAlarmRunState(-1);
    SetAlarmPopupOnHit(0);
    dialog = new CDlgHQAlarmList(nullptr, testsupport::ProgramFolder() + "Setting/HqAlarm.Dat");
    dialog->Manager().AddItem(HQAlarmStockItem::Make(kShanghaiBank, -1, 10.0, 0.05, 1000));
    dialog->Create(kAlarmListTemplate, nullptr);
    dialog->hide();
    childframe::GetHostCommandState().alarmIndicator = notice.Handle();
  }
  ~AlarmDialogsTest() override {
    delete dialog;
    childframe::GetHostCommandState().alarmIndicator = 0;
    SetAlarmRunState(-1);
    SetAlarmPopupOnHit(0);
    settingstest::ResetTables();
  }

  platform::LResult Deliver(const std::string& answer) {
    CommEvent event;
    event.state = comm_event::kAnswerComplete;
    event.answer = reinterpret_cast<const std::byte*>(answer.data());
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(answer.size());
    return platform::SendMessage(dialog->Handle(), frame::CommDataMessage(), 0, reinterpret_cast<platform::LParam>(&event));
  }
  int Rows() const { return dialog->List()->GetItemCount(); }

  platform::SoundRecorder sound;
  AlarmNoticeWindow notice;
  CDlgHQAlarmList* dialog = nullptr;
  const std::string rising = Answer({Trading(kShanghaiBank, 10600)});
};

TEST_F(AlarmDialogsTest, StoppedAlarmsIgnoreAnswers) {
  EXPECT_EQ(platform::SendMessage(dialog->Handle(), frame::CompileDataMessage(), alarm_code::kQuery, 0), -1);
  EXPECT_EQ(Deliver(rising), 0);
  EXPECT_TRUE(dialog->Manager().Hits().empty());
  EXPECT_FALSE(notice.Marked());
  std::vector<HQAlarmStockItem*> items;
  EXPECT_EQ(platform::SendMessage(dialog->Handle(), frame::CompileDataMessage(), alarm_code::kCopyItems,
                                  reinterpret_cast<platform::LParam>(&items)),
            0);
}

TEST_F(AlarmDialogsTest, WithoutPopUpAHitMarksTheNoticeAndTheListStaysHidden) {
  platform::SendMessage(dialog->Handle(), frame::CompileDataMessage(), alarm_code::kSet, 1);
  EXPECT_TRUE(IsAlarmRunning());
  EXPECT_EQ(Deliver(Answer({Trading(kShanghaiBank, 10100)}, 0x0509)), 0);  // another type
  EXPECT_EQ(Deliver(rising), 1);
  EXPECT_EQ(dialog->Manager().Hits().size(), 1u);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(notice.Marked());
  EXPECT_TRUE(sound.Played().empty());
  // Shown, the list fills with the hit, plays the sound and clears the notice.
  dialog->show();
  EXPECT_FALSE(notice.Marked());
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(dialog->List()->GetItemText(0, 0), "600000");
  EXPECT_EQ(dialog->List()->GetItemText(0, 1), "浦发银行");
  EXPECT_EQ(dialog->List()->GetItemText(0, 3), "10.600");
  EXPECT_EQ(dialog->List()->GetItemText(0, 5), "冲破上破价预警|涨幅预警|创新高预警");
  EXPECT_EQ(sound.Played().size(), 1u);
}

TEST_F(AlarmDialogsTest, WithPopUpAHitShowsTheListAndTheSameAnswerAddsNothing) {
  SetAlarmPopupOnHit(1);
  SetAlarmRunState(1);
  // Without the new-high kind the same quote gives the same hit again.
  dialog->Manager().SetKindMask(alarm_kind::kRise);
  EXPECT_EQ(Deliver(rising), 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Rows(), 1);
  const std::size_t played = sound.Played().size();
  EXPECT_GE(played, 1u);
  EXPECT_EQ(Deliver(rising), 1);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(sound.Played().size(), played) << "a second identical answer plays no sound";
  EXPECT_TRUE(dialog->GetDlgItem(kAlarmClearButton)->isEnabled());

  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  dialog->OnClear();
  EXPECT_EQ(Rows(), 1);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "确实在清空所有预警信息吗？");
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  dialog->OnClear();
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(dialog->GetDlgItem(kAlarmClearButton)->isEnabled());
}

TEST_F(AlarmDialogsTest, PushedRowsAreTestedBesideTheAnswers) {
  SetAlarmPopupOnHit(1);
  SetAlarmRunState(1);
  dialog->Manager().SetKindMask(0);
  // The rows pushed for the codes a page shows come as a code list; the break price is crossed
  // by the second push, again after a fall.
  const std::pair<std::int32_t, int> pushes[] = {{10400, 0}, {10510, 1}, {10300, 0}, {10520, 1}, {0, 0}};
  std::size_t hits = 0;
  for (const auto& [price, hit] : pushes) {
    SCOPED_TRACE(price);
    EXPECT_EQ(Deliver(Answer({Trading(kShanghaiBank, price)}, 0x0A01)), 1);
    hits += static_cast<std::size_t>(hit);
    EXPECT_EQ(dialog->Manager().Hits().size(), hits);
  }
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(dialog->List()->GetItemText(1, 5), "冲破上破价预警");
  // The trade stream shares the code list's type under its own key: its trades are no quotes.
  std::string trades = Answer({Trading(kShanghaiBank, 10700)}, 0x0A01);
  trades[4] = '\x01';
  trades[5] = '\x0A';
  trades[6] = trades[7] = '\0';
  EXPECT_EQ(Deliver(trades), 0);
  EXPECT_EQ(dialog->Manager().Hits().size(), hits);
}

struct ParamCase {
  const char* upper;
  const char* lower;
  const char* message;  // null: accepted
};

TEST_F(AlarmDialogsTest, TheBreakPriceDialogRefusesWhatIsNoPrice) {
  const ParamCase cases[] = {
      {"-1", "9", "上破价不能小于0,请重新输入!"},
      {"1.2.3", "9", "上破价输入不合法!"},
      {"11", "abc", "下破价输入不合法!"},
      {"11", "-2", "下破价不能小于0,请重新输入!"},
      {" 11.5", "9.25", nullptr},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.upper + std::string(" ") + c.lower);
    HQAlarmStockItem item = HQAlarmStockItem::Make(kShanghaiBank, -1, 10.0, 0.05, 1000);
    platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
    CDlgHQAlarmParam param(item, nullptr);
    dialogdriver::WhenShown(&param, [&] {
      EXPECT_EQ(param.GetDlgItemText(kAlarmParamUpper), "10.500");
      EXPECT_EQ(param.GetDlgItemText(kAlarmParamStock), "浦发银行 600000");
      param.SetDlgItemText(kAlarmParamUpper, c.upper);
      param.SetDlgItemText(kAlarmParamLower, c.lower);
      qobject_cast<QPushButton*>(param.GetDlgItem(controls::kIdOk))->click();
      if (param.ContinueModal()) qobject_cast<QPushButton*>(param.GetDlgItem(controls::kIdCancel))->click();
    });
    const int result = param.DoModal();
    if (c.message == nullptr) {
      EXPECT_EQ(result, controls::kIdOk);
      EXPECT_TRUE(boxes.Requests().empty());
      EXPECT_DOUBLE_EQ(item.upper, 11.5);
      EXPECT_DOUBLE_EQ(item.lower, 9.25);
    } else {
      EXPECT_EQ(result, controls::kIdCancel);
      ASSERT_EQ(boxes.Requests().size(), 1u);
      EXPECT_EQ(boxes.Requests()[0].text, c.message);
      EXPECT_DOUBLE_EQ(item.upper, 10.5);
    }
  }
}

// The sheet run modally over the dialog's store; `step` runs once it shows, with its pages.
void RunSheet(CHQAlarmManager& manager, const std::function<void(CHQAlarmSetSheet&)>& step) {
  CHQAlarmSetSheet sheet(nullptr, manager);
  dialogdriver::WhenShown(&sheet, [&] {
    step(sheet);
    if (sheet.ContinueModal()) qobject_cast<QPushButton*>(sheet.GetDlgItem(controls::kIdCancel))->click();
  });
  sheet.DoModal();
}

void Check(controls::CTemplateWnd& page, int id, bool on) { qobject_cast<QCheckBox*>(page.GetDlgItem(id))->setChecked(on); }

TEST_F(AlarmDialogsTest, TheConditionPageChecksOnlyCheckedKindsAndDefaultsThenCancelChangeNothing) {
  CHQAlarmManager& manager = dialog->Manager();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  // Letters in the unchecked 涨幅 field are accepted; 委比 at 40 is taken.
  RunSheet(manager, [](CHQAlarmSetSheet& sheet) {
    CHQAlarmSetPageCon& page = sheet.Conditions();
    EXPECT_EQ(page.GetDlgItemText(10171), "5.00");
    Check(page, 10134, false);
    page.SetDlgItemText(10171, "abc");
    page.SetDlgItemText(10174, "40");
    qobject_cast<QPushButton*>(sheet.GetDlgItem(controls::kIdOk))->click();
    EXPECT_FALSE(sheet.ContinueModal());
  });
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_EQ(manager.KindMask(), kDefaultAlarmKindMask & ~alarm_kind::kRise);
  EXPECT_DOUBLE_EQ(manager.Threshold(AlarmThreshold::kRise), 5.0);
  EXPECT_DOUBLE_EQ(manager.Threshold(AlarmThreshold::kBidRatio), 40.0);

  // Letters for a checked 委比: the message, the field and the threshold back at 50, the sheet
  // open and the mask untouched.
  RunSheet(manager, [&boxes](CHQAlarmSetSheet& sheet) {
    CHQAlarmSetPageCon& page = sheet.Conditions();
    Check(page, 10134, true);
    page.SetDlgItemText(10174, "xyz");
    qobject_cast<QPushButton*>(sheet.GetDlgItem(controls::kIdOk))->click();
    EXPECT_TRUE(sheet.ContinueModal());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "请输入正确的委比数据");
    EXPECT_EQ(page.GetDlgItemText(10174), "50.00");
  });
  EXPECT_DOUBLE_EQ(manager.Threshold(AlarmThreshold::kBidRatio), 50.0);
  EXPECT_EQ(manager.KindMask(), kDefaultAlarmKindMask & ~alarm_kind::kRise);

  // 系统默认设置 then 取消: nothing changes.
  manager.SetThreshold(AlarmThreshold::kFall, 7.5);
  RunSheet(manager, [](CHQAlarmSetSheet& sheet) {
    qobject_cast<QPushButton*>(sheet.Conditions().GetDlgItem(kAlarmDefaultsButton))->click();
    EXPECT_EQ(sheet.Conditions().GetDlgItemText(10172), "5.00");
  });
  EXPECT_DOUBLE_EQ(manager.Threshold(AlarmThreshold::kFall), 7.5);
  EXPECT_EQ(manager.KindMask(), kDefaultAlarmKindMask & ~alarm_kind::kRise);
}

TEST_F(AlarmDialogsTest, TheStockPageAddsChosenStocksOnceAndOkStoresThem) {
  CHQAlarmManager& manager = dialog->Manager();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  RunSheet(manager, [&boxes](CHQAlarmSetSheet& sheet) {
    sheet.SetActivePage(1);
    CHQAlarmSetPageStock& page = sheet.Stocks();
    auto* list = qobject_cast<controls::CListCtrl*>(page.GetDlgItem(kAlarmStockList));
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 1), "浦发银行");
    EXPECT_EQ(list->GetItemText(0, 2), "10.500");
    // The keyboard entry's choice: a record with the StockCode at byte 260.
    std::array<std::byte, kChosenStockRecordBytes> record{};
    const auto code = kOtherBank.ToBytes();
    std::copy(code.begin(), code.end(), record.begin() + kChosenStockCodeAt);
    EXPECT_EQ(platform::SendMessage(page.Handle(), frame::CompileDragDataMessage(), 0,
                                    reinterpret_cast<platform::LParam>(record.data())),
              1);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), "600036");
    EXPECT_EQ(list->GetItemText(1, 2), "32.025");
    EXPECT_EQ(list->GetItemText(1, 3), "28.975");
    EXPECT_EQ(platform::SendMessage(page.Handle(), frame::CompileDragDataMessage(), 0, 0), -1);
    // The same stock again is refused and the list stays.
    platform::SendMessage(page.Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(record.data()));
    EXPECT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "加入股票招商银行(600036)不成功:已经存在!");
    // The keyboard entry's choice ("Compile Data" 106) adds its stock the same way.
    KeyboardEntryChoice choice;
    choice.marketType = 0x1101;
    choice.code = {'6', '0', '0', '0', '0', '0'};
    platform::SendMessage(page.Handle(), frame::CompileDataMessage(), kHostKeyboardEntryChosen,
                          reinterpret_cast<platform::LParam>(&choice));
    EXPECT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_EQ(boxes.Requests()[1].text, "加入股票浦发银行(600000)不成功:已经存在!");
    Check(page, kAlarmPopupCheck, true);
    qobject_cast<QPushButton*>(sheet.GetDlgItem(controls::kIdOk))->click();
  });
  ASSERT_EQ(manager.ItemCount(), 2);
  EXPECT_EQ(manager.ItemAt(1)->code, kOtherBank);
  EXPECT_EQ(manager.ItemAt(1)->highest, 30500);
  EXPECT_EQ(AlarmPopupOnHit(), 1);
  // OK wrote the store with the stocks.
  CHQAlarmManager stored(testsupport::ProgramFolder() + "Setting/HqAlarm.Dat");
  EXPECT_EQ(stored.ItemCount(), 2);
}

}  // namespace
}  // namespace screening

namespace screening {
namespace {

// The page frames reach the alarms through the hook that InstallPriceAlarms installs: 41 shows the
// one list (made on first use, over the store in the folder), and while the alarms run the frame's
// alarm-quote requests are one 0x0A03 request for the store's stocks.
TEST(PriceAlarmsTest, TheFrameReachesTheListAndAsksForTheAlarmStocksQuotes) {
  const std::string path = testsupport::ProgramFolder() + "Setting/HqAlarm.Dat";
  {
    CHQAlarmManager store(path);
    store.AddItem(HQAlarmStockItem::Make(foundation::StockCode(0x1101, "600000"), -1, 10.0, 0.05, 1000));
  }
  InstallPriceAlarms(path);
  EXPECT_TRUE(childframe::HasAlarmCommands());
  childframe::CZQChildFrame frame;
  EXPECT_EQ(frame.OnHostCommand(childframe::kHostAlarmList, 1), 1);
  ASSERT_NE(AlarmListDialog(), nullptr);
  EXPECT_TRUE(AlarmListDialog()->isVisible());
  EXPECT_EQ(childframe::GetAnswerWindow(childframe::AnswerWindow::kAlarmList), AlarmListDialog()->Handle());

  std::vector<childframe::RequestBuffer> requests;
  EXPECT_FALSE(childframe::GetFrameAnswerWindows().HasAlarmObjects());
  SetAlarmRunState(1);
  EXPECT_TRUE(frame.IsAlarmRunning());
  EXPECT_TRUE(childframe::GetFrameAnswerWindows().HasAlarmObjects());
  EXPECT_EQ(childframe::GetFrameAnswerWindows().BuildAlarmQuoteRequests(requests), 1);
  ASSERT_EQ(requests.size(), 1u);
  platform::ByteReader reader(requests[0]);
  foundation::RequestHeader head;
  ASSERT_TRUE(head.Read(reader));
  EXPECT_EQ(head.type, 0x0A03);
  EXPECT_EQ(head.count, 1);
  foundation::StockCode code;
  ASSERT_TRUE(foundation::ReadStockCode(reader, code));
  EXPECT_EQ(code, foundation::StockCode(0x1101, "600000"));
  SetAlarmRunState(-1);

  ClosePriceAlarms();
  EXPECT_EQ(AlarmListDialog(), nullptr);
  EXPECT_EQ(childframe::GetAnswerWindow(childframe::AnswerWindow::kAlarmList), 0u);
  childframe::InstallAlarmCommands({});
  childframe::InstallFrameAnswerWindows({});
}

}  // namespace
}  // namespace screening
