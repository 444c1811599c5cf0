// Trading parameters per instrument: the record's fields, the code-information and fee files and
// their tables, the paths by client, the fee and margin formulas, damaged files, the fee settings
// dialog and the instrument picker.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <random>

#include "controls/ListCtrl.h"
#include "dialogs/tools/ExchangeShouXuFei.h"
#include "dialogs/tools/IntelligentCodeDlg.h"
#include "dialogs/tools/TradeCodeInfo.h"
#include "frame/TradingClients.h"
#include "platform/MessageBox.h"
#include "tests/settings/CodeTables.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using frame::TradeClientRecord;

TradeCodeInfo Record(const std::string& code, const std::string& name = "", const std::string& client = "") {
  TradeCodeInfo record;
  record.SetCode(code);
  record.SetName(name);
  record.SetClientCode(client.empty() ? code : client);
  return record;
}

std::string Bytes(const std::vector<TradeCodeInfo>& records) {
  std::string bytes;
  for (const TradeCodeInfo& r : records) bytes.append(reinterpret_cast<const char*>(r.Bytes().data()), kTradeCodeInfoSize);
  return bytes;
}

const std::string kFolder = "Exchange/JySetting/";

class TradeTables : public testing::Test {
 protected:
  void SetUp() override { ResetTradeTables(); }
  void TearDown() override {
    ResetTradeTables();
    frame::InstallTradeClientSettingsReader({});
    frame::InstallTradeClientWindowFinder({});
  }
  static void NameClient(int kind, foundation::ProcessWindowId window = 0) {
    frame::InstallTradeClientSettingsReader([kind]() -> std::optional<TradeClientRecord> {
      return TradeClientRecord{"trader", "acct", kind, 0};
    });
    frame::InstallTradeClientWindowFinder([window](std::string_view) { return window; });
  }
};

TEST_F(TradeTables, TheRecordKeepsItsFieldsAtTheirOffsetsAndReadsUnterminatedTextSafely) {
  TradeCodeInfo record = Record("cu0801", "沪铜0801", "CU0801");
  record.SetInt(TradeCodeInfo::kMultiplierOffset, 5);
  record.SetReal(TradeCodeInfo::kPriceStepOffset, 10.0);
  record.SetReal(TradeCodeInfo::kBuyMarginOffset, 0.12);
  record.SetInt(TradeCodeInfo::kDecimalsOffset, 2);
  const auto& bytes = record.Bytes();
  EXPECT_EQ(static_cast<char>(bytes[0]), 'c');
  EXPECT_EQ(static_cast<char>(bytes[61]), 'C');
  EXPECT_EQ(static_cast<int>(bytes[148]), 5);
  EXPECT_EQ(record.Name(), "沪铜0801");
  EXPECT_EQ(record.Multiplier(), 5);
  EXPECT_DOUBLE_EQ(record.PriceStep(), 10.0);
  EXPECT_DOUBLE_EQ(record.Real(TradeCodeInfo::kBuyMarginOffset), 0.12);
  EXPECT_EQ(record.Int(TradeCodeInfo::kDecimalsOffset), 2);

  // Every field filled to its width without a terminator: each text stops at its own field.
  std::string full(kTradeCodeInfoSize, 'A');
  full.replace(40, 21, std::string(21, 'B'));
  full.replace(61, 87, std::string(87, 'C'));
  const TradeCodeInfo filled = ParseTradeCodeRecords(full).at(0);
  EXPECT_EQ(filled.Code(), std::string(40, 'A'));
  EXPECT_EQ(filled.Name(), std::string(21, 'B'));
  EXPECT_EQ(filled.ClientCode(), std::string(87, 'C'));
  // A text longer than its field is cut, with room for the terminator.
  TradeCodeInfo longCode;
  longCode.SetCode(std::string(60, 'x'));
  EXPECT_EQ(longCode.Code(), std::string(39, 'x'));
}

TEST_F(TradeTables, FeeFilesLoadWholeRecordsOnlyAndTheLaterOfAKeyWins) {
  const struct {
    const char* name;
    std::string bytes;
    int loaded;
  } files[] = {
      {"two records", Bytes({Record("a1"), Record("b2")}), 2},
      {"one byte more", Bytes({Record("a1"), Record("b2")}) + "x", 0},
      {"empty", "", 0},
      {"half a record", std::string(238, '\0'), 0},
      {"same key in two cases", Bytes({Record("Cu0801", "first"), Record("cu0801", "second")}), 1},
  };
  for (const auto& f : files) {
    ResetTradeTables();
    testsupport::WriteFile(kFolder + "SelfCodeData.dat", f.bytes);
    EXPECT_EQ(LoadFeeTable(), f.loaded) << f.name;
  }
  ASSERT_NE(FindFeeRecord("CU0801"), nullptr);
  EXPECT_EQ(FindFeeRecord("CU0801")->Name(), "second");
  EXPECT_EQ(FindFeeRecord("cu0801"), GetTradeCodeInfo("Cu0801", true));
  EXPECT_EQ(FindFeeRecord("zz"), nullptr);
}

TEST_F(TradeTables, StoringWritesTheFeeFileWholeAndReplacesARecordOfTheSameCode) {
  testsupport::WriteFile(kFolder + "SelfCodeData.dat", Bytes({Record("a1"), Record("b2")}));
  const TradeCodeInfo* kept = FindFeeRecord("a1");
  ASSERT_NE(kept, nullptr);
  TradeCodeInfo changed = Record("A1", "changed");
  changed.SetReal(TradeCodeInfo::kOpenFixedOffset, 7.5);
  StoreFeeRecord(changed);
  EXPECT_EQ(FeeTableRecords().size(), 2u);
  EXPECT_EQ(FindFeeRecord("a1"), kept);  // the stored record was overwritten in place
  EXPECT_EQ(kept->Name(), "changed");
  const std::string file = testsupport::ReadFile(testsupport::ProgramFolder() + kFolder + "SelfCodeData.dat");
  ASSERT_EQ(file.size(), 2 * kTradeCodeInfoSize);
  ResetTradeTables();
  ASSERT_NE(FindFeeRecord("a1"), nullptr);
  EXPECT_DOUBLE_EQ(FindFeeRecord("a1")->Real(TradeCodeInfo::kOpenFixedOffset), 7.5);

  StoreFeeRecord(Record("c3"));
  EXPECT_EQ(testsupport::ReadFile(testsupport::ProgramFolder() + kFolder + "SelfCodeData.dat").size(),
            3 * kTradeCodeInfoSize);
  StoreFeeRecord(Record(""));  // an empty code stores nothing
  EXPECT_EQ(FeeTableRecords().size(), 3u);
  EXPECT_EQ(SaveFeeTable(), 3);
}

TEST_F(TradeTables, CodeInformationComesFromTheFileOfTheClientAndIsLoadedOnce) {
  testsupport::WriteFile(kFolder + "MoniCodeData.dat", Bytes({Record("IF0801", "沪深300"), Record("if0801", "later")}));
  EXPECT_EQ(LoadTradeCodeInfo(), 1);
  ASSERT_NE(GetTradeCodeInfo("If0801", false), nullptr);
  EXPECT_EQ(GetTradeCodeInfo("If0801", false)->Name(), "later");
  // Loaded once: a file changed during the run is not read again.
  testsupport::WriteFile(kFolder + "MoniCodeData.dat", Bytes({Record("x1"), Record("x2"), Record("x3")}));
  EXPECT_EQ(LoadTradeCodeInfo(), 1);
  EXPECT_EQ(GetTradeCodeInfo("x1", false), nullptr);
  EXPECT_EQ(GetTradeCodeInfo("if0801", true), nullptr);  // not in the fee table
}

TEST_F(TradeTables, PathsAndMarketClassesFollowTheNamedClient) {
  const std::string folder = testsupport::ProgramFolder() + kFolder;
  EXPECT_EQ(CodeInfoPath("", 0), folder + "MoniCodeData.dat");
  EXPECT_EQ(CodeInfoPath("", 3), folder + "CodeInfo3.dat");
  const struct {
    int kind;
    foundation::ProcessWindowId window;
    const char* file;
  } clients[] = {
      {6, 0, "CodeInfo6.dat"},
      {0, 0, "CodeInfo.dat"},
      {6, 99, "MoniCodeData.dat"},  // a client that runs trades live: the server's file
  };
  for (const auto& c : clients) {
    NameClient(c.kind, c.window);
    EXPECT_EQ(CodeInfoPath("acct", 0), folder + c.file) << c.kind << " " << c.window;
    if (c.window == 0) EXPECT_EQ(CodeInfoPath("other", 0), folder + "MoniCodeData.dat");  // another account
  }
  const struct {
    int kind;
    std::uint16_t type;
  } classes[] = {{0, 0x4000}, {1, 0x4000}, {2, 0x4000}, {3, 0x4000}, {5, 0x4640}, {6, 0x5000}, {7, 0}, {4, 0}};
  for (const auto& c : classes) EXPECT_EQ(ClientMarketType(c.kind), c.type) << c.kind;
}

TEST_F(TradeTables, FeeAndMarginFormulas) {
  TradeCodeInfo fixed;
  fixed.SetReal(TradeCodeInfo::kOpenFixedOffset, 5.0);
  fixed.SetReal(TradeCodeInfo::kOpenRateOffset, 0.5);  // ignored while a fixed fee is set
  TradeCodeInfo rated;
  rated.SetInt(TradeCodeInfo::kMultiplierOffset, 10);
  rated.SetReal(TradeCodeInfo::kOpenRateOffset, 0.001);
  rated.SetReal(TradeCodeInfo::kCloseRateOffset, 0.002);
  rated.SetReal(TradeCodeInfo::kTodayRateOffset, 0.003);
  rated.SetReal(TradeCodeInfo::kCloseFixedOffset, 0.0);
  TradeCodeInfo today = rated;
  today.SetReal(TradeCodeInfo::kTodayFixedOffset, 2.0);
  const struct {
    const char* name;
    const TradeCodeInfo* record;
    char kind;
    double price, lots, fee;
  } fees[] = {
      {"fixed per lot, price 10", &fixed, '0', 10, 3, 15},
      {"fixed per lot, price 9999", &fixed, '0', 9999, 3, 15},
      {"rate", &rated, '0', 50, 2, 1},
      {"closing rate", &rated, '1', 50, 2, 2},
      {"closing kind 2", &rated, '2', 50, 2, 2},
      {"closing kind 4", &rated, '4', 50, 2, 2},
      {"closing today", &rated, '3', 50, 2, 3},
      {"closing today fixed", &today, '3', 50, 2, 4},
      {"unknown kind", &rated, '9', 50, 2, 0},
      {"no record", nullptr, '0', 50, 2, 0},
  };
  for (const auto& f : fees) EXPECT_NEAR(ComputeFee(f.record, f.kind, f.price, f.lots), f.fee, 1e-9) << f.name;

  TradeCodeInfo margin;
  margin.SetInt(TradeCodeInfo::kMultiplierOffset, 10);
  margin.SetReal(TradeCodeInfo::kBuyMarginOffset, 0.2);
  margin.SetReal(TradeCodeInfo::kSellMarginOffset, 0.3);
  TradeCodeInfo noRatio;
  noRatio.SetInt(TradeCodeInfo::kMultiplierOffset, 10);
  TradeCodeInfo noMultiplier;
  noMultiplier.SetReal(TradeCodeInfo::kBuyMarginOffset, 0.5);
  const struct {
    const char* name;
    const TradeCodeInfo* record;
    char direction;
    double margin;
  } margins[] = {
      {"buy ratio", &margin, '0', 100},  {"sell ratio", &margin, '1', 150}, {"no ratio", &noRatio, '0', 500},
      {"no multiplier", &noMultiplier, '0', 25}, {"no record", nullptr, '0', 1},
  };
  for (const auto& m : margins) EXPECT_NEAR(ComputeMargin(m.record, 50, m.direction), m.margin, 1e-9) << m.name;
}

TEST_F(TradeTables, TruncatedAndRandomFilesGiveWholeRecordsOrNothing) {
  std::vector<TradeCodeInfo> records;
  for (int i = 0; i < 3; ++i) records.push_back(Record("c" + std::to_string(i), "名称", "C" + std::to_string(i)));
  const std::string whole = Bytes(records);
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const std::string prefix = whole.substr(0, size);
    const std::size_t expected = size % kTradeCodeInfoSize == 0 ? size / kTradeCodeInfoSize : 0;
    ASSERT_EQ(ParseTradeCodeRecords(prefix).size(), expected) << size;
    if (size % 97 != 0 && size % kTradeCodeInfoSize != 0) continue;  // the file road on a sample of sizes
    ResetTradeTables();
    testsupport::WriteFile(kFolder + "SelfCodeData.dat", prefix);
    testsupport::WriteFile(kFolder + "MoniCodeData.dat", prefix);
    EXPECT_EQ(LoadFeeTable(), static_cast<int>(expected)) << size;
    EXPECT_EQ(LoadTradeCodeInfo(), static_cast<int>(expected)) << size;
    std::map<std::string, std::string> map;
    EXPECT_EQ(CollectTradeCodeItems("", &map).size(), expected) << size;
  }
  std::mt19937 random(20240101);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(kTradeCodeInfoSize * (1 + round % 3), '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    for (const TradeCodeInfo& record : ParseTradeCodeRecords(bytes)) {
      // Reading every text of a random record stays inside it.
      EXPECT_LE(record.Code().size(), 40u * 3);
      EXPECT_LE(record.ClientCode().size(), 87u * 3);
      EXPECT_LE(record.Name().size(), 21u * 3);
    }
  }
}

TEST_F(TradeTables, TheTradingCodeListComesFromTheFileWithUpperCaseTrimmedKeys) {
  testsupport::WriteFile(kFolder + "MoniCodeData.dat",
                         Bytes({Record("cu0801", "沪铜", " cu0801 "), Record("if0801", "股指", "IF0801"),
                                Record("if0801b", "again", "IF0801")}));
  std::map<std::string, std::string> map;
  QComboBox combo;
  SetUpTradeCodeCombo(&combo);
  EXPECT_EQ(LoadTradeCodeList(&combo, "", &map), 0);
  EXPECT_EQ(map, (std::map<std::string, std::string>{{"CU0801", " cu0801 "}, {"IF0801", "IF0801"}}));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(1).toStdString(), "IF0801");
  EXPECT_EQ(combo.model()->index(1, 1).data().toString().toStdString(), "股指");
  EXPECT_EQ(combo.itemData(1).toInt(), 0x4000);
  // Either output may be absent.
  EXPECT_EQ(LoadTradeCodeList(nullptr, "", nullptr), 0);
  LoadTradeCodeList(&combo, "", nullptr);
  EXPECT_EQ(combo.count(), 2);  // no item twice
}

// The dialogs over a small futures market and its code file.
class TradeDialogs : public TradeTables {
 protected:
  void SetUp() override {
    TradeTables::SetUp();
    settingstest::ResetTables();
    ASSERT_EQ(settingstest::Build(settingstest::Market(
                  "期货", 0x4100, {marketdata::MakeTypeEntry("期货指数", 0x4100), marketdata::MakeTypeEntry("金属期货", 0x4101)},
                  {settingstest::Instrument(0x4101, "CU0801", "沪铜0801"), settingstest::Instrument(0x4101, "AL0801", "沪铝0801"),
                   settingstest::Instrument(0x4101, "ZN0801", "沪锌0801"), settingstest::Instrument(0x4101, "AU0801", "黄金0801"),
                   settingstest::Instrument(0x4101, "RU0801", "橡胶0801"), settingstest::Instrument(0x4101, "FU0801", "燃油0801")})),
              1);
    std::vector<TradeCodeInfo> records;
    for (const char* code : {"CU0801", "AL0801", "ZN0801", "AU0801", "RU0801", "FU0801", "XX0801"}) {
      records.push_back(Record(code, std::string("名") + code));
    }
    testsupport::WriteFile(kFolder + "MoniCodeData.dat", Bytes(records));
  }
  void TearDown() override {
    settingstest::ResetTables();
    TradeTables::TearDown();
  }
  static void Choose(QComboBox* combo, const std::string& code) {
    combo->setCurrentIndex(FindExactComboItem(combo, code));
  }
  // Lets the picker's loader hand its items over.
  static void WaitForItems(QComboBox* combo, int count) {
    for (int i = 0; i < 200 && combo->count() < count; ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
  }
  platform::MessageBoxRecorder m_boxes{platform::MessageBoxAnswer::Ok};
};

TEST_F(TradeDialogs, TheFeeDialogShowsAndStoresTheFeeRecordOfACode) {
  TradeCodeInfo stored = Record("CU0801", "沪铜", "CU0801");
  stored.SetReal(TradeCodeInfo::kOpenFixedOffset, 5);
  stored.SetReal(TradeCodeInfo::kOpenRateOffset, 0.0003);
  stored.SetInt(TradeCodeInfo::kMultiplierOffset, 5);
  stored.SetReal(TradeCodeInfo::kBuyMarginOffset, 0.12);
  stored.SetReal(TradeCodeInfo::kPriceStepOffset, 10);
  stored.SetReal(TradeCodeInfo::kTodayFixedOffset, 3);
  StoreFeeRecord(stored);

  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x4101, "CU0801"));
  CExchangeShouXuFei dialog(stock);
  ASSERT_TRUE(dialog.Create(kExchangeFeeTemplate));
  namespace ef = exchange_fee;
  QComboBox* combo = dialog.CodeCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 7);
  EXPECT_EQ(combo->currentText().toStdString(), "CU0801");
  const struct {
    int id;
    const char* text;
  } shown[] = {{ef::kOpenFixed, "5"},  {ef::kCloseFixed, "0"},  {ef::kOpenRate, "0.0003"}, {ef::kCloseRate, "0"},
               {ef::kMultiplier, "5"}, {ef::kBuyMargin, "0.12"}, {ef::kSellMargin, "0"}};
  for (const auto& s : shown) EXPECT_EQ(dialog.GetDlgItemText(s.id), s.text) << s.id;

  // A code without a fee record empties the edits.
  Choose(combo, "AL0801");
  dialog.ShowCode("");
  for (const auto& s : shown) EXPECT_EQ(dialog.GetDlgItemText(s.id), "") << s.id;

  // OK stores the edits for the shown code and keeps the dialog open; the rest of the record stays.
  Choose(combo, "CU0801");
  dialog.ShowCode("");
  dialog.SetDlgItemText(ef::kCloseFixed, "6.5");
  dialog.SetDlgItemText(ef::kMultiplier, "10.4");
  dialog.show();
  qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
  EXPECT_TRUE(dialog.isVisible());
  const TradeCodeInfo* after = FindFeeRecord("cu0801");
  ASSERT_NE(after, nullptr);
  EXPECT_DOUBLE_EQ(after->Real(TradeCodeInfo::kCloseFixedOffset), 6.5);
  EXPECT_EQ(after->Multiplier(), 10);
  EXPECT_DOUBLE_EQ(after->Real(TradeCodeInfo::kOpenFixedOffset), 5);
  EXPECT_DOUBLE_EQ(after->PriceStep(), 10);  // not an edit of the dialog: kept
  EXPECT_DOUBLE_EQ(after->Real(TradeCodeInfo::kTodayFixedOffset), 3);
  EXPECT_EQ(after->Name(), "沪铜");
}

TEST_F(TradeDialogs, TheFeeDialogAddsAnInstrumentItDoesNotListAndShowsNothingForIt) {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x4101, "NEW001"));
  stock.SetName("新品种");
  CExchangeShouXuFei dialog(stock);
  ASSERT_TRUE(dialog.Create(kExchangeFeeTemplate));
  EXPECT_EQ(dialog.CodeCombo()->count(), 8);
  EXPECT_EQ(dialog.CodeCombo()->currentText().toStdString(), "NEW001");
  EXPECT_EQ(dialog.GetDlgItemText(exchange_fee::kOpenFixed), "");
}

TEST_F(TradeTables, TheFeeDialogFindsACodeShorterThanSixCharacters) {
  testsupport::WriteFile(kFolder + "MoniCodeData.dat", Bytes({Record("a2503", "豆一2503"), Record("m2505", "豆粕2505")}));
  TradeCodeInfo fee = Record("a2503");
  fee.SetReal(TradeCodeInfo::kOpenFixedOffset, 2.5);
  StoreFeeRecord(fee);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x4101, "a2503"));  // kept padded with a blank to six characters
  EXPECT_EQ(TradeCodeText(stock.Code()), "a2503");
  CExchangeShouXuFei dialog(stock);
  ASSERT_TRUE(dialog.Create(kExchangeFeeTemplate));
  EXPECT_EQ(dialog.CodeCombo()->count(), 2);
  EXPECT_EQ(dialog.CodeCombo()->currentIndex(), 0);
  EXPECT_EQ(dialog.GetDlgItemText(exchange_fee::kOpenFixed), "2.5");
}

TEST_F(TradeDialogs, ThePickerAddsAtMostFiveListedInstrumentsOnce) {
  QLineEdit target;
  CIntelligentCodeDlg dialog(nullptr, &target);
  ASSERT_TRUE(dialog.Create(kIntelligentCodeTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "商品设置");
  controls::CListCtrl* list = dialog.List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetColumnCount(), 3);
  EXPECT_EQ(list->GetColumnWidth(0), 80);
  EXPECT_EQ(list->GetColumnWidth(1), 130);
  EXPECT_EQ(list->GetColumnWidth(2), 0);
  QComboBox* combo = dialog.CodeCombo();
  WaitForItems(combo, 7);
  ASSERT_EQ(combo->count(), 7);

  Choose(combo, "XX0801");  // listed in the file, unknown to the code tables
  dialog.OnAdd();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"该商品不能添加。"});
  EXPECT_EQ(list->GetItemCount(), 0);

  Choose(combo, "CU0801");
  dialog.OnAdd();
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 1), "名CU0801");
  EXPECT_EQ(list->GetItemText(0, 2), std::to_string(0x4101));
  Choose(combo, "CU0801");
  dialog.OnAdd();  // already listed: the text goes, no row comes
  EXPECT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(combo->currentText().toStdString(), "");

  for (const char* code : {"AL0801", "ZN0801", "AU0801", "RU0801"}) {
    Choose(combo, code);
    dialog.OnAdd();
  }
  EXPECT_EQ(list->GetItemCount(), 5);
  Choose(combo, "FU0801");
  dialog.OnAdd();
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(m_boxes.Texts().back(), "最大5个商品");
  EXPECT_EQ(dialog.SelectionText(), "16641.CU0801;16641.AL0801;16641.ZN0801;16641.AU0801;16641.RU0801;");

  list->SetSelectionMark(1);
  dialog.OnDelete();
  EXPECT_EQ(dialog.SelectionText(), "16641.CU0801;16641.ZN0801;16641.AU0801;16641.RU0801;");
  dialog.OnConfirm();
  EXPECT_EQ(target.text().toStdString(), "16641.CU0801;16641.ZN0801;16641.AU0801;16641.RU0801;");
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
}

TEST_F(TradeDialogs, ThePickerRestoresTheTargetsPiecesAndAnEmptyListKeepsItOpen) {
  QLineEdit target;
  target.setText("16640.cu0801;;abc;");
  CIntelligentCodeDlg dialog(nullptr, &target);
  ASSERT_TRUE(dialog.Create(kIntelligentCodeTemplate));
  WaitForItems(dialog.CodeCombo(), 7);
  ASSERT_EQ(dialog.List()->GetItemCount(), 1);
  EXPECT_EQ(dialog.List()->GetItemText(0, 0), "cu0801");
  EXPECT_EQ(dialog.List()->GetItemText(0, 2), "16640");
  EXPECT_EQ(dialog.SelectionText(), "16640.cu0801;");

  dialog.List()->SetSelectionMark(0);
  dialog.OnDelete();
  dialog.show();
  dialog.OnConfirm();
  EXPECT_EQ(target.text().toStdString(), "");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.ModalResult(), controls::kIdOk);
}

TEST_F(TradeDialogs, APickerClosedBeforeItsListArrivesIsNotTouched) {
  for (int round = 0; round < 5; ++round) {
    auto dialog = std::make_unique<CIntelligentCodeDlg>(nullptr, nullptr);
    ASSERT_TRUE(dialog->Create(kIntelligentCodeTemplate));
    dialog.reset();
  }
  for (int i = 0; i < 40; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  SUCCEED();
}

}  // namespace
