// The ex-rights editor driven as the user drives it: events typed into the record dialog, the
// buttons of the editor, the check marks of its list; what the store, the default file and the
// list hold afterwards, and the adjustment commands' switch of all events of an instrument.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <memory>

#include "dialogs/tools/DlgExRightsData.h"
#include "dialogs/tools/DlgExRightsRecord.h"
#include "dialogs/tools/ExRightsCommands.h"
#include "foundation/PackedDate.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "views/CZQBaseView.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace dialogs;
using marketdata::ExRightsItem;
using platform::MessageBoxAnswer;
namespace err = ex_rights_record;
namespace erd = ex_rights_data;

// Runs `act` on the shown record dialog once its modal loop waits.
void WhenRecordShown(std::function<void(CDlgExRightsRecord&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<CDlgExRightsRecord*>(widget); dialog != nullptr && dialog->IsCreated()) {
        act(*dialog);
        return;
      }
    }
    ADD_FAILURE() << "no record dialog";
  });
}

void TypeExRights(controls::CTemplateWnd& window, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setText(QString::fromUtf8(text));
}

std::string ExRightsEditText(controls::CTemplateWnd& window, int id) {
  const auto* edit = qobject_cast<const QLineEdit*>(window.GetDlgItem(id));
  return edit != nullptr ? edit->text().toStdString() : "-";
}

void PressExRightsButton(controls::CTemplateWnd& window, int id) {
  auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

// One event typed per ten shares; empty texts stay empty.
struct Typed {
  int date;
  const char* bonus;
  const char* rights;
  const char* price;
  const char* dividend;
};

void TypeEvent(CDlgExRightsRecord& dialog, const Typed& typed) {
  if (typed.date != 0) dialog.DatePicker().setDate(QDate(typed.date / 10000, typed.date / 100 % 100, typed.date % 100));
  TypeExRights(dialog, err::kBonus, typed.bonus);
  TypeExRights(dialog, err::kRights, typed.rights);
  TypeExRights(dialog, err::kRightsPrice, typed.price);
  TypeExRights(dialog, err::kDividend, typed.dividend);
  PressExRightsButton(dialog, controls::kIdOk);
}

class ExRightsEditor : public testing::Test {
 protected:
  void SetUp() override {
    marketdata::DestroyAllTables();
    marketdata::CodeTableMarket market;
    market.name = "上海";
    market.marketType = 0x1100;
    market.date = 20240105;
    market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", 0x1101),
                      marketdata::MakeTypeEntry("其他", 0x110E)};
    market.instruments = {Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1101, "600000", "浦发银行"),
                          Instrument(0x1101, "600001", "邯郸钢铁"), Instrument(0x110E, "000300", "沪深300")};
    market.FillEntryRanges();
    const std::string record = marketdata::WriteMarketRecord(market);
    ASSERT_EQ(marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}), 1);
    marketdata::ReleaseExRights(true);
    marketdata::LoadExRights("");
    const foundation::StockCode code(0x1101, "600000");
    marketdata::ExRightsItems* items = marketdata::FindExRightsRecords(&code);
    items->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20100104, 0.3f, 0, 0, 0)));
    items->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(20200106, 0, 0, 0, 0.25f)));
    stock = marketdata::FindStock(&code, false);
    ASSERT_NE(stock, nullptr);
  }
  void TearDown() override {
    marketdata::ReleaseExRights(true);
    marketdata::DestroyAllTables();
  }

  static marketdata::CodeTableInstrument Instrument(foundation::MarketType type, const char* code, const char* name) {
    marketdata::CodeTableInstrument instrument;
    instrument.code = foundation::StockCode(type, code);
    instrument.name = name;
    return instrument;
  }

  static std::vector<std::int32_t> StoreDates() {
    const foundation::StockCode code(0x1101, "600000");
    std::vector<std::int32_t> dates;
    for (const auto& item : *marketdata::FindExRightsRecords(&code)) dates.push_back(item->date);
    return dates;
  }

  static std::vector<std::string> RowDays(CDlgExRightsData& editor) {
    std::vector<std::string> days;
    for (int row = 0; row < editor.RecordList().GetItemCount(); ++row) days.push_back(editor.RecordList().GetItemText(row, 0));
    return days;
  }

  std::unique_ptr<CDlgExRightsData> Open(int mode) {
    auto editor = std::make_unique<CDlgExRightsData>(nullptr, mode);
    editor->SetInstrument(stock);
    EXPECT_TRUE(editor->Create(kExRightsDataTemplate, nullptr));
    return editor;
  }

  const foundation::CStockRecord* stock = nullptr;
};

// Per ten shares in, per share kept: 送股 3, 配股 2 at 5.00, 红利 1 give factor 1.5 and cash 0.9.
TEST(ExRightsRecord, TheTypedEventPerShareAndItsFactors) {
  const struct Case {
    Typed typed;
    std::int32_t date;
    float bonus, rights, price, dividend, factor, cash;
  } cases[] = {
      {{20100104, "3", "2", "5.00", "1"}, 20100104, 0.3f, 0.2f, 5.0f, 0.1f, 1.5f, 0.9f},
      {{20100104, "10", "", "", " 2.5"}, 20100104, 1.0f, 0, 0, 0.25f, 2.0f, -0.25f},
      // All four amounts empty or 0: the day becomes 0 and nothing is to be added.
      {{20100104, "", "", "", ""}, 0, 0, 0, 0, 0, 1.0f, 0},
      {{20100104, "0", "0.000", "", "0"}, 0, 0, 0, 0, 0, 1.0f, 0},
  };
  for (const Case& c : cases) {
    CDlgExRightsRecord dialog(nullptr, kRecordNew);
    dialog.Record().date = 0;
    WhenRecordShown([&c](CDlgExRightsRecord& shown) { TypeEvent(shown, c.typed); });
    ASSERT_EQ(dialog.DoModal(), controls::kIdOk) << c.typed.bonus;
    ExRightsItem item = dialog.Record();
    item.inUse = 1;
    UpdateExRightsFactors(item);
    EXPECT_EQ(item.date, c.date);
    EXPECT_FLOAT_EQ(item.bonus, c.bonus);
    EXPECT_FLOAT_EQ(item.rights, c.rights);
    EXPECT_FLOAT_EQ(item.rightsPrice, c.price);
    EXPECT_FLOAT_EQ(item.dividend, c.dividend);
    EXPECT_FLOAT_EQ(item.divisor, c.factor);
    EXPECT_NEAR(item.addend, c.cash, 1e-6);
    EXPECT_EQ(item.inUse, 1);
  }
  // The list's texts: amounts without redundant zeros, 0 empty.
  EXPECT_EQ(ExRightsDayText(20100104), "2010/01/04");
  EXPECT_EQ(ExRightsAmountText(0.3f * 10.0f), "3");
  EXPECT_EQ(ExRightsAmountText(2.5f), "2.5");
  EXPECT_EQ(ExRightsAmountText(0.0f), "");
}

TEST(ExRightsRecord, ADayAfterTodayIsRefusedAndAChangeKeepsItsDay) {
  platform::MessageBoxRecorder boxes(MessageBoxAnswer::Yes);
  CDlgExRightsRecord dialog(nullptr, kRecordNew);
  const QDate tomorrow = QDate::currentDate().addDays(1);
  WhenRecordShown([&tomorrow](CDlgExRightsRecord& shown) {
    shown.DatePicker().setDate(tomorrow);
    TypeExRights(shown, err::kBonus, "3");
    PressExRightsButton(shown, controls::kIdOk);
    // Refused: the dialog stays, and the day is typed again.
    EXPECT_TRUE(shown.IsCreated());
    shown.DatePicker().setDate(QDate(2010, 1, 4));
    PressExRightsButton(shown, controls::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), controls::kIdOk);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, kFutureDayRefused);
  EXPECT_EQ(boxes.Requests()[0].title, kFutureDayTitle);
  EXPECT_EQ(dialog.Record().date, 20100104);

  // A change shows the event per ten shares ("%.3f", empty for 0) and cannot move its day.
  CDlgExRightsRecord change(nullptr, kRecordChange);
  change.Record() = ExRightsItem::Make(20100104, 0.3f, 0, 0, 0.25f);
  WhenRecordShown([](CDlgExRightsRecord& shown) {
    EXPECT_EQ(ExRightsEditText(shown, err::kBonus), "3.000");
    EXPECT_EQ(ExRightsEditText(shown, err::kRights), "");
    EXPECT_EQ(ExRightsEditText(shown, err::kDividend), "2.500");
    EXPECT_FALSE(shown.DatePicker().isEnabled());
    EXPECT_EQ(shown.DatePicker().date(), QDate(2010, 1, 4));
    PressExRightsButton(shown, controls::kIdCancel);
  });
  EXPECT_EQ(change.DoModal(), controls::kIdCancel);
}

// The full mode lists the stocks and no index; the first stock is shown without an instrument.
TEST_F(ExRightsEditor, TheFullModeListsStocksWithoutIndices) {
  auto editor = std::make_unique<CDlgExRightsData>(nullptr, kExRightsFull);
  ASSERT_TRUE(editor->Create(kExRightsDataTemplate, nullptr));
  std::vector<std::string> names;
  for (int row = 0; row < editor->InstrumentList().GetItemCount(); ++row) {
    names.push_back(editor->InstrumentList().GetItemText(row, 0));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
  EXPECT_EQ(editor->Instrument(), stock);
  EXPECT_EQ(editor->GetDlgItemText(erd::kCaption), "浦发银行");
  EXPECT_EQ(RowDays(*editor), (std::vector<std::string>{"2010/01/04", "2020/01/06"}));
  EXPECT_EQ(editor->RecordList().GetItemText(0, 1), "3");
  EXPECT_EQ(editor->RecordList().GetItemText(1, 4), "2.5");
  // The date column is 87 pixels at least, and wide enough for a whole date beside its check box.
  EXPECT_GE(editor->RecordList().GetColumnWidth(0), 87);
  EXPECT_GE(editor->RecordList().GetColumnWidth(0),
            editor->RecordList().fontMetrics().horizontalAdvance(QStringLiteral("2010/01/04")) + 20);
  EXPECT_EQ(editor->RecordList().GetColumnWidth(4), 48);
  // Choosing the other stock shows its (no) events.
  editor->InstrumentList().setCurrentItem(editor->InstrumentList().topLevelItem(1));
  EXPECT_EQ(editor->GetDlgItemText(erd::kCaption), "邯郸钢铁");
  EXPECT_EQ(editor->RecordList().GetItemCount(), 0);
  // An index shown from a page lists no events.
  const foundation::StockCode index(0x1100, "1A0001");
  editor->ShowInstrument(marketdata::FindStock(&index, false));
  EXPECT_EQ(editor->RecordList().GetItemCount(), 0);
}

// 新增: a day between two lands between them in the store and the list and reaches the default
// file; a second event of a day already there is dropped without a word; all amounts 0 add nothing.
TEST_F(ExRightsEditor, AnAddedEventLandsInDayOrder) {
  platform::MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  auto editor = Open(kExRightsAdvanced);
  EXPECT_FALSE(editor->InstrumentList().isVisibleTo(editor.get()));
  WhenRecordShown([](CDlgExRightsRecord& shown) { TypeEvent(shown, {20150105, "3", "2", "5", "1"}); });
  editor->OnAdd();
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20100104, 20150105, 20200106}));
  EXPECT_EQ(RowDays(*editor), (std::vector<std::string>{"2010/01/04", "2015/01/05", "2020/01/06"}));
  const ExRightsItem* added = editor->RecordOfRow(1);
  ASSERT_NE(added, nullptr);
  EXPECT_FLOAT_EQ(added->divisor, 1.5f);
  EXPECT_NEAR(added->addend, 0.9f, 1e-6);
  int image = -1;
  ASSERT_TRUE(editor->RecordList().GetItemImage(1, image));
  EXPECT_EQ(image, 1);
  // The default file holds it.
  marketdata::ReleaseExRights(true);
  ASSERT_GE(marketdata::LoadExRights(""), 1);
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20100104, 20150105, 20200106}));
  CDlgExRightsData::ShowStoreAgain();
  for (const Typed& again : {Typed{20150105, "1", "", "", ""}, Typed{20160104, "", "", "", ""}}) {
    WhenRecordShown([again](CDlgExRightsRecord& shown) { TypeEvent(shown, again); });
    editor->OnAdd();
    EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20100104, 20150105, 20200106}));
    EXPECT_EQ(editor->RecordList().GetItemCount(), 3);
  }
  EXPECT_TRUE(boxes.Requests().empty());
}

// 修改: all amounts 0 keep the event's day with factor 1; 删除 asks first; the check mark switches
// the event off and on.
TEST_F(ExRightsEditor, ChangeDeleteAndCheckMarks) {
  platform::MessageBoxRecorder boxes(MessageBoxAnswer::Cancel);
  auto editor = Open(kExRightsAdvanced);
  editor->RecordList().SetSelectionMark(0);
  WhenRecordShown([](CDlgExRightsRecord& shown) { TypeEvent(shown, {0, "", "", "", "0"}); });
  editor->OnModify();
  const ExRightsItem* changed = editor->RecordOfRow(0);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->date, 20100104);
  EXPECT_FLOAT_EQ(changed->bonus, 0);
  EXPECT_FLOAT_EQ(changed->divisor, 1.0f);
  EXPECT_FLOAT_EQ(changed->addend, 0);
  EXPECT_EQ(editor->RecordList().GetItemText(0, 1), "");

  // The space bar on the selected row clears its check mark: the event is no longer applied.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(&editor->RecordList(), &space);
  EXPECT_EQ(changed->inUse, 0);
  QApplication::sendEvent(&editor->RecordList(), &space);
  EXPECT_EQ(changed->inUse, 1);

  editor->OnDelete();
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, kDeleteQuestion);
  EXPECT_EQ(boxes.Requests()[0].title, "警告");
  EXPECT_EQ(StoreDates().size(), 2u);
  boxes.SetAnswer(MessageBoxAnswer::Ok);
  editor->OnDelete();
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20200106}));
  EXPECT_EQ(RowDays(*editor), (std::vector<std::string>{"2020/01/06"}));

  // Changes and deletions reach the default file at once. Fixed fault: hand edits were written
  // only when something else saved the store.
  editor->RecordList().SetSelectionMark(0);
  WhenRecordShown([](CDlgExRightsRecord& shown) { TypeEvent(shown, {0, "", "", "", "5"}); });
  editor->OnModify();
  editor.reset();
  marketdata::ReleaseExRights(true);
  ASSERT_GE(marketdata::LoadExRights(""), 1);
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20200106}));
  const foundation::StockCode code(0x1101, "600000");
  EXPECT_FLOAT_EQ(marketdata::FindExRightsRecords(&code)->front()->dividend, 0.5f);
}

// 除权引入: the count of the stocks read; a file with nothing whole changes nothing.
TEST_F(ExRightsEditor, ImportingAFileTellsHowManyStocksItHeld) {
  platform::MessageBoxRecorder boxes(MessageBoxAnswer::Ok);
  auto editor = Open(kExRightsAdvanced);
  std::string file(12, '\0');
  for (const char* code : {"600000", "600001"}) {
    file += std::string("\x01\x11", 2) + code + std::string(8, '\0');
    const auto seconds = static_cast<std::uint32_t>(foundation::MakeLocalTime(2012, 1, 4, 0, 0, 0));
    const float amounts[4] = {0.5f, 0, 0, 0.1f};
    file.append(reinterpret_cast<const char*>(&seconds), 4);
    file.append(reinterpret_cast<const char*>(amounts), 16);
    file += std::string(4, '\xff');
  }
  const std::string good = testsupport::WriteFile("import/S.PWR", file);
  const std::string bad = testsupport::WriteFile("import/BAD.PWR", file.substr(0, 20));
  platform::FilePickAnswerer previous = platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    EXPECT_EQ(request.title, "引入数据");
    platform::FilePickReply reply;
    reply.accepted = true;
    reply.paths.push_back(boxes.Requests().empty() ? bad : good);
    return reply;
  });
  editor->OnImportExRights();
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20100104, 20200106}));
  editor->OnImportExRights();
  platform::SetFilePickAnswerer(std::move(previous));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"导入了 0 组除权数据!", "导入了 2 组除权数据!"}));
  EXPECT_EQ(StoreDates(), (std::vector<std::int32_t>{20120104}));
  EXPECT_EQ(RowDays(*editor), (std::vector<std::string>{"2012/01/04"}));
}

// 前复权 / 不复权 switch every event of the page's instrument; without a view, an instrument or
// events the answer says which.
TEST_F(ExRightsEditor, TheAdjustmentCommandsSwitchEveryEvent) {
  views::CZQBaseView view;
  EXPECT_EQ(SetExRightsApplied(nullptr, stock, 0), 3);
  EXPECT_EQ(SetExRightsApplied(&view, nullptr, 0), -1);
  const foundation::StockCode other(0x1101, "600001");
  EXPECT_EQ(SetExRightsApplied(&view, marketdata::FindStock(&other, false), 0), -2);
  EXPECT_EQ(SetExRightsApplied(&view, stock, 0), 0);
  const foundation::StockCode code(0x1101, "600000");
  for (const auto& item : *marketdata::FindExRightsRecords(&code)) EXPECT_EQ(item->inUse, 0);
  EXPECT_EQ(SetExRightsApplied(&view, stock, 1), 0);
  for (const auto& item : *marketdata::FindExRightsRecords(&code)) EXPECT_EQ(item->inUse, 1);
}

// 高级复权 asked again while its window is open shows the new page's instrument in the same window;
// closing it empties the opener's slot and the window goes.
TEST_F(ExRightsEditor, TheAdvancedWindowIsOneAndTakesTheNextInstrument) {
  OpenExRightsDialog(kExRightsAdvanced, stock);
  CDlgExRightsData* window = AdvancedExRightsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), kAdvancedCaption);
  EXPECT_EQ(window->Mode(), kExRightsAdvanced);
  EXPECT_FALSE(window->InstrumentList().isVisibleTo(window));
  EXPECT_EQ(RowDays(*window), (std::vector<std::string>{"2010/01/04", "2020/01/06"}));

  const foundation::StockCode other(0x1101, "600001");
  const foundation::CStockRecord* next = marketdata::FindStock(&other, false);
  ASSERT_NE(next, nullptr);
  OpenExRightsDialog(kExRightsAdvanced, next);
  EXPECT_EQ(AdvancedExRightsWindow(), window);
  EXPECT_EQ(window->Instrument(), next);
  EXPECT_EQ(window->GetDlgItemText(erd::kCaption), "邯郸钢铁");
  EXPECT_EQ(window->RecordList().GetItemCount(), 0);
  OpenExRightsDialog(kExRightsAdvanced, stock);
  EXPECT_EQ(AdvancedExRightsWindow(), window);
  EXPECT_EQ(RowDays(*window).size(), 2u);

  const QPointer<CDlgExRightsData> open = window;
  PressExRightsButton(*window, controls::kIdCancel);
  EXPECT_EQ(AdvancedExRightsWindow(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}

}  // namespace
