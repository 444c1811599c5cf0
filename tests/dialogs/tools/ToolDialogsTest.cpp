// The calculator and fee dialogs driven as the user drives them: texts typed into their edits,
// their buttons clicked, their combo boxes chosen; what they show, what they tell, and what they
// leave in the fee file and the application profile.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "dialogs/tools/CalcExchange.h"
#include "dialogs/tools/DlgFuturesCalc.h"
#include "dialogs/tools/DlgFuturesSetting.h"
#include "dialogs/tools/DlgInvestCalc.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CurrentStock.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using platform::MessageBoxAnswer;
using platform::MessageBoxRecorder;
namespace calc = futures_calc;
namespace setting = futures_setting;
namespace stock = invest_calc;

void Click(controls::CTemplateWnd& window, int id) {
  auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

void Choose(controls::CTemplateWnd& window, int id, int index) {
  auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(id));
  ASSERT_NE(combo, nullptr) << id;
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

std::vector<std::string> ComboItems(const controls::CTemplateWnd& window, int id) {
  std::vector<std::string> items;
  if (const auto* combo = qobject_cast<const QComboBox*>(window.GetDlgItem(id))) {
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  }
  return items;
}

// Runs `act` on the first shown window of the class once a modal loop waits.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->IsCreated()) {
        act(*dialog);
        return;
      }
    }
    ADD_FAILURE() << "no dialog to act on";
  });
}

class FuturesDialogs : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::WriteFile("Setting/FuturesCalc.ini",
                           platform::Utf8ToGbk("[futures]\r\n铝=8.000;3.000;5.000000;0;0.000;0\r\n"
                                               "铜=10.000;2.000;10.000000;0;0.000;0\r\n大豆=5.000;5.000;10.000000;1;0.000;0\r\n"
                                               "[system]\r\nLoss=2.000\r\nminprofit=1.000\r\nType=0\r\nMarket=1\r\nT0=0\r\n"));
  }
  static std::string Path() { return testsupport::ProgramFolder() + "Setting/FuturesCalc.ini"; }
  static std::string Shown(const CDlgFuturesCalc& dialog, calc::Value value) {
    return dialog.GetDlgItemText(calc::kValueIds[value]);
  }
  static void Trade(CDlgFuturesCalc& dialog, const char* open, const char* close, const char* lots) {
    dialog.SetDlgItemText(calc::kValueIds[calc::kOpenPrice], open);
    dialog.SetDlgItemText(calc::kValueIds[calc::kClosePrice], close);
    dialog.SetDlgItemText(calc::kValueIds[calc::kLots], lots);
  }
};

TEST_F(FuturesDialogs, CalculatesTheChosenVarietyLongAndShortAndClears) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgFuturesCalc dialog(nullptr, Path());
  ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
  EXPECT_EQ(ComboItems(dialog, calc::kVariety), (std::vector<std::string>{"铝", "铜", "大豆"}));
  EXPECT_EQ(dialog.GetDlgItemText(calc::kVariety), "铜") << "the file's Market value";
  EXPECT_TRUE(IsButtonChecked(dialog, calc::kLong));
  EXPECT_EQ(Shown(dialog, calc::kNetProfit), "0");

  Trade(dialog, "3000", "3100", "2");
  Click(dialog, controls::kIdOk);
  EXPECT_TRUE(boxes.Texts().empty());
  const std::pair<calc::Value, const char*> expected[] = {
      {calc::kOpenAmount, "60000"}, {calc::kCloseAmount, "62000"}, {calc::kOpenMargin, "6000"},
      {calc::kCloseMargin, "6200"}, {calc::kFee, "244"},           {calc::kNetProfit, "1756"},
      {calc::kRate, "14.1112"},     {calc::kBreakEven, "3012.2"},  {calc::kMinProfitPrice, "3042.2"},
      {calc::kMaxStopPrice, "2952.2"}, {calc::kSumMargin, "0"},
  };
  for (const auto& [value, text] : expected) EXPECT_EQ(Shown(dialog, value), text) << value;

  // 做空 is kept in the table; the next calculation is short.
  Click(dialog, calc::kShort);
  EXPECT_EQ(dialog.Table().direction, 1);
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(Shown(dialog, calc::kNetProfit), "-2244");
  EXPECT_EQ(Shown(dialog, calc::kBreakEven), "2987.8");

  // Another variety calculates the trade as last read: 5 yuan a lot on both sides.
  Choose(dialog, calc::kVariety, 2);
  EXPECT_EQ(Shown(dialog, calc::kFee), "20");
  EXPECT_EQ(dialog.Table().selected, 1) << "choosing a variety does not change the one it opens on";

  Click(dialog, calc::kClear);
  for (int value = 0; value < calc::kValueCount; ++value) {
    EXPECT_EQ(dialog.Value(static_cast<calc::Value>(value)), 0.0F) << value;
    EXPECT_EQ(Shown(dialog, static_cast<calc::Value>(value)), "0") << value;
  }
}

TEST_F(FuturesDialogs, ATextThatIsNoNumberIsNamedAndTheCalculationRunsOnWhatWasRead) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgFuturesCalc dialog(nullptr, Path());
  ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
  Trade(dialog, "3000", "3100", "2");
  Click(dialog, controls::kIdOk);
  Trade(dialog, "3000", "31,00", "4");
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kNotANumberPrompt}));
  // The close price and the lots after it kept their values.
  EXPECT_EQ(dialog.Value(calc::kClosePrice), 3100.0F);
  EXPECT_EQ(dialog.Value(calc::kLots), 2.0F);
  EXPECT_EQ(Shown(dialog, calc::kNetProfit), "1756");
  EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(calc::kValueIds[calc::kClosePrice]));
}

TEST_F(FuturesDialogs, WithoutAVarietyTheCalculationFails) {
  testsupport::WriteFile("Setting/FuturesCalc.ini", "");
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgFuturesCalc dialog(nullptr, Path());
  ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
  Trade(dialog, "3000", "3100", "2");
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"计算失败"}));
  EXPECT_EQ(Shown(dialog, calc::kNetProfit), "0");
}

TEST_F(FuturesDialogs, TheTableIsWrittenBackWhenTheCalculatorGoes) {
  {
    CDlgFuturesCalc dialog(nullptr, Path());
    ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
    Click(dialog, calc::kShort);
  }
  FuturesFeeTable table(Path());
  EXPECT_EQ(table.direction, 1);
  EXPECT_EQ(table.Count(), 3);
}

TEST_F(FuturesDialogs, ModifyThenCancelLeavesTheCalculatorAsItWas) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgFuturesCalc dialog(nullptr, Path());
  ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
  Trade(dialog, "3000", "3100", "2");
  Click(dialog, controls::kIdOk);
  Choose(dialog, calc::kVariety, 2);
  WhenShown<CDlgFuturesSetting>([](CDlgFuturesSetting& setting) {
    EXPECT_EQ(setting.GetDlgItemText(setting::kVariety), "大豆");
    Click(setting, controls::kIdCancel);
  });
  Click(dialog, calc::kModify);
  EXPECT_EQ(dialog.GetDlgItemText(calc::kVariety), "大豆");
  EXPECT_EQ(Shown(dialog, calc::kFee), "20");
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FuturesDialogs, ModifyThenOkRefillsAndRecalculates) {
  CDlgFuturesCalc dialog(nullptr, Path());
  ASSERT_TRUE(dialog.Create(kFuturesCalcTemplate));
  Trade(dialog, "3000", "3100", "2");
  Click(dialog, controls::kIdOk);
  WhenShown<CDlgFuturesSetting>([](CDlgFuturesSetting& setting) {
    EXPECT_EQ(setting.GetDlgItemText(setting::kVariety), "铜");
    EXPECT_EQ(setting.GetDlgItemText(setting::kMargin), "10");
    EXPECT_EQ(setting.GetDlgItemText(setting::kLotUnit), "10");
    EXPECT_EQ(setting.GetDlgItemText(setting::kMinProfit), "1");
    setting.SetDlgItemText(setting::kFee, "1.5");
    Click(setting, controls::kIdOk);
  });
  Click(dialog, calc::kModify);
  EXPECT_EQ(dialog.Table().GetItem(1)->fee, 1.5F);
  EXPECT_EQ(Shown(dialog, calc::kFee), "183");
}

TEST_F(FuturesDialogs, SettingsRefuseATextThatIsNoPlainNumberAndChangeNothing) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  FuturesFeeTable table(Path());
  CDlgFuturesSetting dialog(table, 1, nullptr);
  ASSERT_TRUE(dialog.Create(kFuturesSettingTemplate));
  const struct {
    int id;
    const char* message;
  } fields[] = {
      {setting::kMargin, "不合法的保证金比例!"}, {setting::kFee, "不合法的交易手续费!"},
      {setting::kLotUnit, "不合法的手数单位!"},  {setting::kMinProfit, "不合法的最小盈利!"},
      {setting::kMaxLoss, "不合法的最大止损!"},
  };
  for (const auto& field : fields) {
    const std::string before = dialog.GetDlgItemText(field.id);
    dialog.SetDlgItemText(setting::kFee, "4");
    dialog.SetDlgItemText(field.id, "1,5");
    Click(dialog, controls::kIdOk);
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), field.message);
    EXPECT_EQ(dialog.ModalResult(), -1) << "the dialog stays open";
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(field.id));
    EXPECT_EQ(table.GetItem(1)->fee, 2.0F) << "the fields before the refused one are not stored either";
    dialog.SetDlgItemText(field.id, before);
  }
  EXPECT_EQ(table.GetItem(1)->marginRatio, 10.0F);
  EXPECT_EQ(table.minProfit, 1.0F);

  dialog.SetDlgItemText(setting::kMargin, " 12.5 ");
  Click(dialog, setting::kFeePerLot);
  Click(dialog, controls::kIdOk);
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  EXPECT_EQ(table.GetItem(1)->marginRatio, 12.5F);
  EXPECT_EQ(table.GetItem(1)->fee, 4.0F);
  EXPECT_EQ(table.GetItem(1)->feeKind, 1);
  EXPECT_EQ(table.GetItem(1)->t0FeeKind, 0) << "the T+0 kinds are a group of their own";
}

TEST_F(FuturesDialogs, SettingsAddAndDeleteVarietiesByName) {
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  FuturesFeeTable table(Path());
  CDlgFuturesSetting dialog(table, 0, nullptr);
  ASSERT_TRUE(dialog.Create(kFuturesSettingTemplate));
  dialog.SetDlgItemText(setting::kVariety, "铜");
  Click(dialog, setting::kAdd);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"对不起，此名称已使用!"}));
  EXPECT_EQ(table.Count(), 3);
  for (const char* bad : {"a=b", "[x", ";x", "", "  "}) {
    dialog.SetDlgItemText(setting::kVariety, bad);
    Click(dialog, setting::kAdd);
    EXPECT_EQ(boxes.Texts().back(), "不合法的合约品种名称!") << bad;
    EXPECT_EQ(table.Count(), 3) << bad;
  }

  dialog.SetDlgItemText(setting::kVariety, " 白糖 ");
  Click(dialog, setting::kAdd);
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(table.GetItem(3)->name, "白糖");
  EXPECT_EQ(dialog.Current(), 3);
  EXPECT_EQ(ComboItems(dialog, setting::kVariety), (std::vector<std::string>{"铝", "铜", "大豆", "白糖"}));

  // Deleting the first variety: the list follows, so the entry chosen next names its own fees.
  Choose(dialog, setting::kVariety, 0);
  Click(dialog, setting::kDelete);
  EXPECT_EQ(ComboItems(dialog, setting::kVariety), (std::vector<std::string>{"铜", "大豆", "白糖"}));
  Choose(dialog, setting::kVariety, 1);
  EXPECT_EQ(dialog.GetDlgItemText(setting::kFee), "5");
  EXPECT_TRUE(IsButtonChecked(dialog, setting::kFeePerLot));
  // Deleting the last keeps a current variety in range.
  Choose(dialog, setting::kVariety, 2);
  Click(dialog, setting::kDelete);
  EXPECT_EQ(dialog.Current(), 1);
}

TEST_F(FuturesDialogs, OkOnAnEmptyTableMakesTheTypedNameAVariety) {
  testsupport::WriteFile("Setting/FuturesCalc.ini", "");
  FuturesFeeTable table(Path());
  CDlgFuturesSetting dialog(table, -1, nullptr);
  ASSERT_TRUE(dialog.Create(kFuturesSettingTemplate));
  dialog.SetDlgItemText(setting::kVariety, "玉米");
  dialog.SetDlgItemText(setting::kMargin, "7");
  dialog.SetDlgItemText(setting::kFee, "1.2");
  dialog.SetDlgItemText(setting::kLotUnit, "10");
  Click(dialog, controls::kIdOk);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetItem(0)->name, "玉米");
  EXPECT_EQ(table.GetItem(0)->marginRatio, 7.0F);
  EXPECT_EQ(table.GetItem(0)->fee, 1.2F);
  EXPECT_EQ(table.GetItem(0)->lotUnit, 10.0F);
}

// --- The stock calculator ---

class StockCalculator : public testing::Test {
 protected:
  static void Fill(CDlgInvestCalc& dialog, std::initializer_list<std::pair<int, const char*>> texts) {
    for (const auto& [id, text] : texts) dialog.SetDlgItemText(id, text);
  }
  static std::string Profile(std::string_view key) {
    platform::ClearProfileCache();
    return platform::ReadProfileString(frame::AppProfilePath(), kUserDataSection, key, "-");
  }
};

TEST_F(StockCalculator, CalculatesTheTradeAndKeepsTheRateAndMinimumFeeInTheProfile) {
  platform::WriteProfileString(frame::AppProfilePath(), kUserDataSection, kFeeRateKey, "6.5");
  platform::WriteProfileString(frame::AppProfilePath(), kUserDataSection, kMinFeeKey, "5");
  MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  CDlgInvestCalc dialog(nullptr);
  ASSERT_TRUE(dialog.IsCreated());
  EXPECT_EQ(dialog.GetDlgItemText(stock::kRate), "6.5");
  EXPECT_EQ(dialog.GetDlgItemText(stock::kMinFee), "5");
  EXPECT_EQ(ComboItems(dialog, stock::kRate), (std::vector<std::string>{"1.5", "4.5", "5.0", "5.5", "6.5", "7.5"}));

  Fill(dialog, {{stock::kShares, "1000"}, {stock::kRate, "5.5"}, {stock::kMinFee, "10"},
                {stock::kBuyPrice, "10.00"}, {stock::kSellPrice, "10.50"}, {stock::kBasePrice, "10"},
                {stock::kDividend, "0.2"}, {stock::kBonusShares, "0.3"}, {stock::kRightsShares, "0.1"},
                {stock::kRightsPrice, "5"}});
  Click(dialog, controls::kIdOk);
  const std::pair<int, const char*> expected[] = {
      {stock::kBreakEven, "10.111"}, {stock::kInvested, "10055.000"}, {stock::kReturned, "10442.250"},
      {stock::kTotalFee, "112.750"}, {stock::kProfit, "387.250"},     {stock::kProfitRate, "3.85%"},
      {stock::kExRightsPrice, "7.357"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(dialog.ResultText(id), text) << id;
  EXPECT_TRUE(dialog.IsCreated()) << "计算 leaves the window open";

  // 重置 keeps the code and the rate and calculates again.
  dialog.TakeInstrument("600000");
  Click(dialog, stock::kReset);
  EXPECT_EQ(dialog.GetDlgItemText(stock::kCode), "600000");
  EXPECT_EQ(dialog.GetDlgItemText(stock::kRate), "5.5");
  EXPECT_EQ(dialog.GetDlgItemText(stock::kShares), "0");
  EXPECT_EQ(dialog.ResultText(stock::kInvested), "0.000");
  EXPECT_EQ(dialog.ResultText(stock::kProfitRate), "0.000");
  EXPECT_TRUE(boxes.Texts().empty());

  dialog.SetDlgItemText(stock::kMinFee, "12.5");
  Click(dialog, controls::kIdCancel);
  EXPECT_EQ(Profile(kFeeRateKey), "5.5");
  EXPECT_EQ(Profile(kMinFeeKey), "12.500");
}

TEST_F(StockCalculator, ProfileValuesOfAnyBytesGiveNumbersAndSurviveTheClose) {
  for (const std::string& junk : {std::string("\x01\xff\xfe abc"), std::string(5000, '9'), std::string("1e39"),
                                  std::string("nan"), std::string("-inf")}) {
    testsupport::WriteFile("Setting/FennoStar.ini", "[UserData]\r\nPoundAge=" + junk + "\r\nMinPound=" + junk + "\r\n");
    platform::ClearProfileCache();
    MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
    CDlgInvestCalc dialog(nullptr);
    ASSERT_TRUE(dialog.IsCreated());
    Fill(dialog, {{stock::kShares, "100"}, {stock::kBuyPrice, "10"}, {stock::kSellPrice, "11"}});
    Click(dialog, controls::kIdOk);
    for (const int id : {stock::kBreakEven, stock::kInvested, stock::kProfit, stock::kTotalFee}) {
      const std::string text = dialog.ResultText(id);
      EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
    }
    Click(dialog, controls::kIdCancel);
  }
}

TEST_F(StockCalculator, TakesAnInstrumentFromTheKeyboardEntryADragAndADrop) {
  CDlgInvestCalc dialog(nullptr);
  settings::ViewRequestBlock block;
  block.SetStockCode(foundation::StockCode(0x1101, "600036"));
  dialog.DispatchMessage(frame::CompileDragDataMessage(), 0x1000, reinterpret_cast<platform::LParam>(&block));
  EXPECT_EQ(dialog.GetDlgItemText(stock::kCode), "600036");

  KeyboardEntryChoice choice;
  choice.marketType = 0x1201;
  std::copy_n("000001", 6, choice.code.begin());
  EXPECT_EQ(dialog.DispatchMessage(frame::CompileDataMessage(), kHostKeyboardEntryChosen,
                                   reinterpret_cast<platform::LParam>(&choice)),
            1);
  EXPECT_EQ(dialog.GetDlgItemText(stock::kCode), "000001");
  KeyboardEntryChoice unknown;
  unknown.text = "999999";
  dialog.DispatchMessage(frame::CompileDataMessage(), kHostKeyboardEntryChosen, reinterpret_cast<platform::LParam>(&unknown));
  EXPECT_EQ(dialog.GetDlgItemText(stock::kCode), "000001") << "an entry that names no instrument changes nothing";

  platform::DraggedItem item;
  item.kind = platform::kDraggedInstrument;
  item.code[0] = std::byte{0x01};
  item.code[1] = std::byte{0x11};
  std::copy_n(reinterpret_cast<const std::byte*>("601398"), 6, item.code.begin() + 2);
  const auto over = static_cast<platform::WParam>(platform::ItemDragPhase::kOver);
  const auto drop = static_cast<platform::WParam>(platform::ItemDragPhase::kDrop);
  EXPECT_EQ(dialog.DispatchMessage(platform::ItemDragMessage(), over, reinterpret_cast<platform::LParam>(&item)), 1);
  EXPECT_EQ(dialog.DispatchMessage(platform::ItemDragMessage(), drop, reinterpret_cast<platform::LParam>(&item)), 1);
  EXPECT_EQ(dialog.GetDlgItemText(stock::kCode), "601398");
  item.kind = platform::kDraggedFormula;
  EXPECT_EQ(dialog.DispatchMessage(platform::ItemDragMessage(), over, reinterpret_cast<platform::LParam>(&item)), 0);
}

TEST_F(StockCalculator, EnterInAFieldMovesOnAndCalculates) {
  CDlgInvestCalc dialog(nullptr);
  dialog.show();
  Fill(dialog, {{stock::kShares, "1000"}, {stock::kRate, "5.5"}, {stock::kMinFee, "10"}, {stock::kBuyPrice, "10"},
                {stock::kSellPrice, "10.5"}});
  QWidget* sell = dialog.GetDlgItem(stock::kSellPrice);
  sell->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(sell, &enter);
  EXPECT_EQ(dialog.ResultText(stock::kProfit), "387.250");
  EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(stock::kBasePrice)) << "the focus moved on, past the results";
  dialog.hide();
}

TEST_F(StockCalculator, TheDesktopCalculatorIsTheFirstUsualOneOnThePath) {
  const std::string folder = testsupport::ProgramFolder() + "bin";
  testsupport::WriteFile("bin/kcalc", "#!/bin/sh\nexit 0\n");
  testsupport::WriteFile("bin/xcalc", "#!/bin/sh\nexit 0\n");
  for (const char* name : {"bin/kcalc", "bin/xcalc"}) {
    QFile::setPermissions(QString::fromStdString(testsupport::ProgramFolder() + name),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(folder));
  EXPECT_EQ(StartDesktopCalculator(DesktopCalculators()), folder + "/kcalc");
  EXPECT_EQ(StartDesktopCalculator({"no-such-calculator"}), "");
  {
    MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
    qputenv("PATH", QByteArray::fromStdString(testsupport::ProgramFolder() + "empty"));
    CDlgInvestCalc dialog(nullptr);
    Click(dialog, stock::kDesktopCalculator);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"没有找到计算器程序。"}));
  }
  qputenv("PATH", path);
}

}  // namespace
