// The contract chooser in each of its modes over small code tables, the index bar's settings
// dialog with the record it writes, and the period-data editor's bar.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

#include "SettingsTestSupport.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/KeyboardWizard.h"
#include "controls/OrvListCtrlBase.h"
#include "dialogs/settings/IndexBarDialog.h"
#include "dialogs/settings/PageSpecCommand.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "dialogs/settings/UpdatePanHouData.h"
#include "frame/IndexBarSettings.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"
#include "tests/settings/SectorFixture.h"
#include "views/CViewObject.h"

namespace choosertest {
namespace {

using dialogs::CSelectContractDlg;
using foundation::CStockRecord;
using foundation::StockCode;
using settingstest::Instrument;
using settingstest::Market;
using marketdata::MakeTypeEntry;

// A page frame whose page shows an instrument of the given market type.
class ShowingFrame : public childframe::CZQChildFrame {
 public:
  explicit ShowingFrame(foundation::MarketType type) { m_shown.code = StockCode(type, "000001"); }
  const settings::CodeRecord& GetCurrentCodeRecord() override { return m_shown; }

 private:
  settings::CodeRecord m_shown;
};

// A chart's main object that notes the notices its page hands it.
class NoticeNotingChart : public views::CViewObject {
 public:
  struct Notice {
    int code;
    std::int32_t kind;
    const views::CZQView* page;
    std::intptr_t data;
  };
  views::CZQView* GetView() const override { return nullptr; }
  int OnPageNotify(int code, std::intptr_t data) override {
    const auto* record = reinterpret_cast<const views::ObjectRequestRecord*>(data);
    notices.push_back({code, record != nullptr ? record->kind : -1, record != nullptr ? record->page : nullptr,
                       record != nullptr ? record->data : 0});
    return 1;
  }
  std::vector<Notice> notices;
};

// A page view showing the chart object.
class ChartPage : public pages::CViewCutPage {
 public:
  explicit ChartPage(views::CViewObject* chart) {
    AddObject(chart);
    SetMainObject(chart);
  }
};

class ChooserTest : public sectortest::SectorTest {
 protected:
  void SetUp() override {
    settingstest::ResetTables();
    ASSERT_EQ(settingstest::Build(Market("上海", 0x1100, {MakeTypeEntry("上证指数", 0x1100), MakeTypeEntry("上海Ａ股", 0x1101)},
                                         {Instrument(0x1100, "1A0001", "上证综合指数"),
                                          Instrument(0x1101, "600000", "浦发银行"), Instrument(0x1101, "600036", "招商银行"),
                                          Instrument(0x1101, "600519", "贵州茅台")})),
              1);
    ASSERT_EQ(settingstest::Build(Market("深圳", 0x1200, {MakeTypeEntry("深证指数", 0x1200), MakeTypeEntry("深圳Ａ股", 0x1201)},
                                         {Instrument(0x1200, "2A01", "深证成份指数"), Instrument(0x1201, "000001", "平安银行")})),
              1);
    ASSERT_EQ(settingstest::Build(Market("期货", 0x4100, {MakeTypeEntry("期货指数", 0x4100), MakeTypeEntry("金属期货", 0x4101)},
                                         {Instrument(0x4101, "CU01", "沪铜01")})),
              1);
    marketdata::CreateBuiltInTables();
    WriteDefinitions("block.def", "[行业板块]\n银行=\n钢铁=\n[地区板块]\n上海=\n");
    WriteDefinitions("UsrDefblock.def", "[自定义板块]\n甲=\n");
    WriteBlock("银行.blk", Codes({sectortest::kPufa, sectortest::kZhaoshang}));
    WriteBlock("甲.blk", Codes({sectortest::kMaotai}));
  }

  static std::vector<std::string> Rows(const controls::COrvListCtrlBase& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) rows.push_back(list.GetItemText(row, 0));
    return rows;
  }
  static std::vector<std::string> TabTexts(controls::CTabCtrl& tabs) {
    std::vector<std::string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
      controls::TabItem item;
      tabs.GetItem(i, item);
      texts.push_back(item.text);
    }
    return texts;
  }
  static bool OkEnabled(CSelectContractDlg& dialog) { return dialog.GetDlgItem(controls::kIdOk)->isEnabled(); }
  static void SelectLeft(CSelectContractDlg& dialog, const std::string& text) {
    controls::COrvListCtrlBase& list = dialog.LeftList();
    for (int row = 0; row < list.GetItemCount(); ++row) {
      if (list.GetItemText(row, 0) == text) {
        list.SetItemState(row, controls::lvis::kFocused | controls::lvis::kSelected,
                          controls::lvis::kFocused | controls::lvis::kSelected);
      }
    }
  }

  settings::CMainHost m_host;
  platform::MessageBoxRecorder m_boxes{platform::MessageBoxAnswer::Ok};
};

TEST_F(ChooserTest, OpenModeListsEveryCategoryAndFillsTheInstrumentsOfTheSelectedOne) {
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectOpen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "选择股票");
  EXPECT_EQ(TabTexts(dialog.Tabs()), (std::vector<std::string>{"系统分类", "系统板块", "自定板块"}));
  const std::vector<std::string> categories = Rows(dialog.LeftList());
  EXPECT_EQ(categories.size(), 5u) << "every category of every table but sectors and former names";
  SelectLeft(dialog, "上海Ａ股");
  EXPECT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"浦发银行", "招商银行", "贵州茅台"}));
  EXPECT_EQ(dialog.RightList().GetSelectionMark(), 0);
  EXPECT_TRUE(OkEnabled(dialog));

  dialog.SelectTab(dialogs::kTabSystemSectors);
  ASSERT_NE(dialog.SectorTree(), nullptr);
  EXPECT_TRUE(dialog.SectorTree()->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.SectorTree()->topLevelItemCount(), 2);
  EXPECT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"浦发银行", "招商银行"})) << "the first sector's members";

  dialog.SelectTab(dialogs::kTabUserSectors);
  EXPECT_FALSE(dialog.SectorTree()->isVisibleTo(&dialog));
  SelectLeft(dialog, "甲");
  EXPECT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"贵州茅台"}));
}

TEST_F(ChooserTest, WriteCodeModeOfFuturesListsOnlyFuturesCategoriesAndWritesTheChosenCode) {
  settings::CodeRecord chosen;
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectWriteCode;
  dialog.m_marketType = 0x4000;
  dialog.m_pCodeRecord = &chosen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "选择合约");
  EXPECT_EQ(Rows(dialog.LeftList()), (std::vector<std::string>{"金属期货"}));
  EXPECT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"沪铜01"}));
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_EQ(chosen.code, StockCode(0x4101, "CU01"));
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
}

TEST_F(ChooserTest, CategoryPickShowsOneTabByTheRecordsType) {
  const struct {
    std::int32_t kind;
    foundation::MarketType type;
    std::string tab;
    std::vector<std::string> rows;
  } cases[] = {
      {0x8100, 0x1101, "系统分类", {"上海Ａ股", "深圳Ａ股", "金属期货"}},
      {272, 0x1101, "系统分类", {"上证指数", "上海Ａ股", "深证指数", "深圳Ａ股", "金属期货"}},
      {0x8100, 0x1201, "系统板块", {"银行", "钢铁", "上海"}},
      {0x8100, 0x1301, "自定板块", {"自选板块", "甲"}},
  };
  for (const auto& c : cases) {
    settings::CodeRecord record;
    record.kind = c.kind;
    record.code.marketType = c.type;
    CSelectContractDlg dialog;
    dialog.m_mode = dialogs::kSelectCategory;
    dialog.m_pCodeRecord = &record;
    ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
    EXPECT_EQ(TabTexts(dialog.Tabs()), std::vector<std::string>{c.tab}) << c.type;
    std::vector<std::string> rows = Rows(dialog.LeftList());
    std::vector<std::string> expected = c.rows;
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected) << c.kind << " " << c.type;
    EXPECT_FALSE(dialog.RightList().isVisibleTo(&dialog));
  }
}

TEST_F(ChooserTest, CategoryPickOfAllKindsHandsACategoryRowBackAsASector) {
  settings::CodeRecord record;
  record.kind = 0x8100;
  record.code.marketType = 0x900;
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectCategory;
  dialog.m_pCodeRecord = &record;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  EXPECT_EQ(TabTexts(dialog.Tabs()), std::vector<std::string>{"所有分类"});
  const std::string first = dialog.LeftList().GetItemText(0, 0);
  EXPECT_EQ(record.code.marketType, dialogs::kSectorMarketType);
  EXPECT_EQ(record.GetName(), first);
  SelectLeft(dialog, "上海Ａ股");
  EXPECT_EQ(record.code.marketType, dialogs::kSectorMarketType);
  EXPECT_EQ(record.GetName(), "上海Ａ股");
}

TEST(PageSpec, QuickPageTextsGiveTheRecordAndTheChooserMode) {
  struct Case {
    const char* text;
    bool taken;
    int kind;
    std::int32_t flags;
    foundation::MarketType type;
    std::uint16_t mode;
  };
  for (const Case& c : {Case{"272;74", true, 272, 0x14A, 0x1101, dialogs::kSelectCategory},
                        Case{"272", true, 272, 0x140, 0x1101, dialogs::kSelectCategory},
                        // The self-selected list opened the chooser: it names the user's sector.
                        Case{"130;768", true, 130, 0x8300, 0x1101, 0},
                        Case{"130;", true, 130, 0x8100, 0x1101, dialogs::kSelectCategory},
                        Case{"96;49", true, 96, 49, 0, dialogs::kSelectWriteCode},
                        Case{"96;65585", true, 96, 49, 0, dialogs::kSelectWriteCode},
                        Case{"36", true, 36, 0x30, 0, dialogs::kSelectWriteCode},
                        Case{"114;768", false, 0, 0, 0, 0}, Case{"", false, 0, 0, 0, 0},
                        Case{"272;x", false, 0, 0, 0, 0}, Case{"a;74", false, 0, 0, 0, 0},
                        Case{"99999999999;1", false, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.text);
    settings::CodeRecord record;
    std::uint16_t mode = 0;
    EXPECT_EQ(dialogs::ParsePageSpec(c.text, record, mode), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.code.marketType, c.type);
    EXPECT_EQ(mode, c.mode);
  }
}

TEST_F(ChooserTest, PageSpecificationsNameTheirPageAndTheBuiltInIndex) {
  ASSERT_EQ(settingstest::Build(Market("上海", 0x1100, {MakeTypeEntry("上证指数", 0x1100), MakeTypeEntry("上海Ａ股", 0x1101)},
                                       {Instrument(0x1100, "1A0001", "上证综合指数"), Instrument(0x1100, "1A0003", "上证Ｂ股指数"),
                                        Instrument(0x1101, "600000", "浦发银行")})),
            1);
  struct Case {
    const char* text;
    bool taken;
    int kind;
    std::int32_t flags;
    const char* code;
    foundation::MarketType type;
    std::uint16_t mode;
    std::int32_t page;
  };
  for (const Case& c : {
           Case{"96;49", true, 96, 0x31, "", 0, dialogs::kSelectWriteCode, -1},
           Case{"105", true, 105, 0, "", 0, dialogs::kSelectWriteCode, -1},
           Case{"272;64", true, 272, 0x140, "", 0x1101, dialogs::kSelectCategory, 26201},
           Case{"272;74", true, 272, 0x14A, "", 0x1101, dialogs::kSelectCategory, 29856},
           Case{"130;512", true, 130, 512, "", 0x1101, dialogs::kSelectCategory, 26201},
           Case{"256;768", true, 256, 768, "", 0x1101, dialogs::kSelectCategory, 29856},
           Case{"256", true, 256, 0x8100, "", 0x1101, dialogs::kSelectCategory, 29856},
           Case{"132", true, 132, 0x84, "", 0x1101, 0, 29856},
           Case{"132;5", true, 132, 0x105, "", 0x1101, 0, 29856},
           Case{"80;97", true, 80, 97, "", 0, 0, 28491},
           // The information pages need their column; the quote-analysis kind has no page.
           Case{"80", false, 0, 0, "", 0, 0, 0},
           Case{"80;", false, 0, 0, "", 0, 0, 0},
           Case{"114;768", false, 0, 0, "", 0, 0, 0},
           // The built-in indices, with no chooser; kinds outside 16-34 are none.
           Case{"20", true, 20, 0, "1A0003", 0x1100, 0, -1},
           Case{"17;3", true, 17, 0, "1A0001", 0x1100, 0, -1},
           Case{"15", false, 0, 0, "", 0, 0, 0},
           Case{"35", false, 0, 0, "", 0, 0, 0},
           Case{"96;49;1", false, 0, 0, "", 0, 0, 0},
           Case{"96?49", false, 0, 0, "", 0, 0, 0},
           Case{" 96;49", false, 0, 0, "", 0, 0, 0},
       }) {
    SCOPED_TRACE(c.text);
    settings::CodeRecord record;
    record.kind = 99;
    std::uint16_t mode = 0xFFFF;
    ASSERT_EQ(dialogs::ParsePageSpec(c.text, record, mode), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.code.GetCodeText(), c.code);
    EXPECT_EQ(record.code.marketType, c.type);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(dialogs::PageSpecPageCommand(record), c.page);
  }
}

TEST_F(ChooserTest, MultipleModeIgnoresDoubleClicksAndHandsBackEverySelectedRow) {
  std::vector<CStockRecord*> chosen = {nullptr};
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectMultiple;
  dialog.m_pStockArray = &chosen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  SelectLeft(dialog, "上海Ａ股");
  controls::COrvListCtrlBase& right = dialog.RightList();
  platform::SendMessage(dialog.Handle(), controls::kMsgListNotify, 2, right.GetItemData(1));
  EXPECT_EQ(chosen.size(), 1u) << "a double click changes nothing";
  right.SetItemState(2, controls::lvis::kSelected, controls::lvis::kSelected);
  settingstest::Click(dialog, controls::kIdOk);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]->GetCodeText(), "600000");
  EXPECT_EQ(chosen[1]->GetCodeText(), "600519");
}

TEST_F(ChooserTest, OkStaysDisabledWithoutASelection) {
  settingstest::ResetTables();
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectOpen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  EXPECT_EQ(dialog.LeftList().GetItemCount(), 0);
  EXPECT_FALSE(OkEnabled(dialog));
}

TEST_F(ChooserTest, OverlayOnAShenzhenPageOffersTheMainIndicesWithShenzhensSelected) {
  ShowingFrame frame(0x1201);
  frame.NoteActivated();
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectOverlay;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "叠加股票");
  EXPECT_EQ(dialog.CurrentTab(), dialogs::kTabOverlayIndex);
  EXPECT_EQ(Rows(dialog.LeftList()), std::vector<std::string>{"叠加大盘"});
  EXPECT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"上证综合指数", "深证成份指数"}));
  EXPECT_EQ(dialog.RightList().GetSelectionMark(), 1);
}

// The frame's page is found as its page commands find it: its current view, else its active one,
// else its first; the chosen index reaches the chart as an instrument to lay over it (13), and OK
// closes the chooser.
TEST_F(ChooserTest, OverlayChoiceReachesTheChartOfTheFramesPage) {
  struct Case {
    const char* name;
    bool current, active;
  };
  for (const Case& c : {Case{"the current view", true, false}, Case{"the active view", false, true},
                        Case{"the frame's only view", false, false}}) {
    SCOPED_TRACE(c.name);
    ShowingFrame frame(0x1201);
    frame.NoteActivated();
    NoticeNotingChart chart;
    ChartPage page(&chart);
    frame.AddView(&page);
    if (c.current) frame.SetCurrentView(&page);
    if (c.active) frame.SetActiveView(&page);
    CSelectContractDlg dialog;
    dialog.m_mode = dialogs::kSelectOverlay;
    ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
    ASSERT_EQ(dialog.RightList().GetSelectionMark(), 1);
    const auto* index = reinterpret_cast<const CStockRecord*>(dialog.RightList().GetItemData(1));
    qobject_cast<QPushButton*>(dialog.GetDlgItem(controls::kIdOk))->click();
    ASSERT_EQ(chart.notices.size(), 1u);
    EXPECT_EQ(chart.notices[0].code, static_cast<int>(dialogs::kOverlayNoticeWord));
    EXPECT_EQ(chart.notices[0].kind, dialogs::kOverlayNoticeCode);
    EXPECT_EQ(chart.notices[0].page, &page);
    EXPECT_EQ(chart.notices[0].data, reinterpret_cast<std::intptr_t>(index));
    EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
  }
}

TEST_F(ChooserTest, KeyboardChoiceEndsTheDialogAndReplacesTheSelection) {
  std::vector<CStockRecord*> chosen;
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectMultiple;
  dialog.m_pStockArray = &chosen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  settings::ViewRequestBlock unknown;
  unknown.SetStockCode(sectortest::kUnknown);
  platform::SendMessage(dialog.Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&unknown));
  EXPECT_TRUE(chosen.empty()) << "an unknown code changes nothing";
  settings::ViewRequestBlock block;
  block.SetStockCode(sectortest::kPingan);
  platform::SendMessage(dialog.Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&block));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]->GetCodeText(), "000001");
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
}

// The edit of a keyboard entry: Enter hands its owner the futures contract typed, as the
// "Compile Data" choice, and takes the key for itself.
class EntryEdit : public QLineEdit {
 public:
  EntryEdit(QWidget* parent, platform::WindowHandle owner) : QLineEdit(parent), m_owner(owner) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    KeyboardEntryChoice choice;
    choice.text = text().toStdString();
    const foundation::StockCode code(0x4101, choice.text);
    if (marketdata::FindStock(&code, false) != nullptr) {
      choice.marketType = code.marketType;
      std::copy(code.code.begin(), code.code.end(), choice.code.begin());
    }
    platform::SendMessage(m_owner, frame::CompileDataMessage(), kHostKeyboardEntryChosen,
                          reinterpret_cast<platform::LParam>(&choice));
    event->accept();
  }

 private:
  platform::WindowHandle m_owner;
};

// A code typed in the chooser opens the keyboard entry in it, a window that is none of the
// chooser's controls: Enter there takes the instrument the entry names, not the list's selected row.
TEST_F(ChooserTest, EnterInTheKeyboardEntryTakesTheTypedContractNotTheSelectedRow) {
  ASSERT_EQ(settingstest::Build(Market("期货", 0x4100, {MakeTypeEntry("期货指数", 0x4100), MakeTypeEntry("金属期货", 0x4101)},
                                       {Instrument(0x4101, "CU01", "沪铜01"), Instrument(0x4101, "AL02", "沪铝02")})),
            1);
  settings::CodeRecord chosen;
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectWriteCode;
  dialog.m_marketType = 0x4000;
  dialog.m_pCodeRecord = &chosen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  ASSERT_EQ(Rows(dialog.RightList()), (std::vector<std::string>{"沪铜01", "沪铝02"}));
  ASSERT_EQ(dialog.RightList().GetSelectionMark(), 0);

  // The entry: a box with an edit in the chooser; Enter in it hands the chooser what was typed.
  QPointer<EntryEdit> edit;
  const childframe::KeyboardEntryOpener before =
      childframe::InstallKeyboardEntryOpener([&edit](platform::Window* owner, char seed) -> platform::WindowHandle {
        if (owner == nullptr) return 0;
        if (edit == nullptr) {
          auto* box = new QFrame(owner);
          edit = new EntryEdit(box, owner->Handle());
          box->show();
          edit->setFocus();
        }
        edit->setText(edit->text() + QChar::fromLatin1(seed));
        return owner->Handle();
      });
  const auto press = [](QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
  };
  // The first letter on the list opens the entry; the rest of the code goes into its edit.
  press(dialog.RightList().viewport(), Qt::Key_A, QStringLiteral("A"));
  ASSERT_NE(edit, nullptr);
  press(edit, Qt::Key_L, QStringLiteral("L"));
  press(edit, Qt::Key_0, QStringLiteral("0"));
  press(edit, Qt::Key_2, QStringLiteral("2"));
  EXPECT_EQ(edit->text().toStdString(), "AL02");
  press(edit, Qt::Key_Return, QStringLiteral("\r"));
  childframe::InstallKeyboardEntryOpener(before);
  EXPECT_EQ(chosen.code, StockCode(0x4101, "AL02"));
  EXPECT_EQ(dialog.ModalResult(), controls::kIdOk);
}

TEST_F(ChooserTest, SectorTreeTakesAHugeDefinitionFile) {
  std::string text;
  const std::string longKey(4000, 'K');
  for (int i = 0; i < 10000; ++i) text += "[组" + std::to_string(i) + "]\n" + (i % 2 == 0 ? "=\n" : longKey + "=\n");
  text += "[]\n空=\n";
  WriteDefinitions("block.def", text);
  CSelectContractDlg dialog;
  dialog.m_mode = dialogs::kSelectOpen;
  ASSERT_TRUE(dialog.Create(dialogs::kSelectContractTemplate));
  QTreeWidget* tree = dialog.SectorTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->topLevelItemCount(), 10000);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << "an empty sector name is skipped";
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0).size(), 4000);
}

// --- The index bar's settings ---

class IndexBarDialogTest : public ChooserTest {
 protected:
  void SetUp() override {
    ChooserTest::SetUp();
    m_saved = frame::GetIndexBarSettings();
    frame::GetIndexBarSettings() = frame::IndexBarSettings();
  }
  void TearDown() override {
    frame::GetIndexBarSettings() = m_saved;
    ChooserTest::TearDown();
  }
  static std::vector<std::string> Codes(int group) {
    std::vector<std::string> codes;
    for (int position = 0; position < frame::IndexBarSettings::kGroupSize; ++position) {
      const frame::IndexBarSlot& slot = frame::GetIndexBarSettings().Slot(group, position);
      if (!slot.IsEmpty()) codes.push_back(slot.record.GetCodeText());
    }
    return codes;
  }
  static std::vector<std::string> Texts(QListWidget* list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->count(); ++row) texts.push_back(list->item(row)->text().toStdString());
    return texts;
  }
  static platform::LResult Drop(dialogs::CDlgIndexUserDef& dialog, const StockCode& code) {
    settings::ViewRequestBlock block;
    block.SetStockCode(code);
    return platform::SendMessage(dialog.Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&block));
  }

  frame::IndexBarSettings m_saved;
  ShowingFrame m_frame{0x1101};
};

TEST_F(IndexBarDialogTest, DropsFillTheFocusedListAndOkWritesTheSlotsInListOrder) {
  m_frame.NoteActivated();
  frame::GetIndexBarSettings().Slot(1, 0).record.SetCode(StockCode(0x1101, "600036"));
  frame::GetIndexBarSettings().Slot(1, 1).record.SetCode(sectortest::kUnknown);
  int seconds = 7;
  dialogs::CDlgIndexUserDef dialog;
  dialog.m_pSeconds = &seconds;
  ASSERT_TRUE(dialog.Create(dialogs::kIndexBarTemplate));
  EXPECT_EQ(Texts(dialog.GroupList(1)), std::vector<std::string>{"招商银行"}) << "a code the tables lost is not listed";
  EXPECT_EQ(Drop(dialog, sectortest::kPufa), 0) << "no list has had the focus";

  dialog.SetFocusedList(dialog.GroupList(0));
  const StockCode codes[] = {StockCode(0x1100, "1A0001"), sectortest::kPufa, sectortest::kZhaoshang, sectortest::kMaotai,
                             StockCode(0x1200, "2A01"), sectortest::kPingan};
  for (const StockCode& code : codes) EXPECT_EQ(Drop(dialog, code), static_cast<platform::LResult>(m_frame.Handle()));
  QListWidget* list = dialog.GroupList(0);
  ASSERT_EQ(list->count(), 6);
  // A held instrument is only selected.
  EXPECT_EQ(Drop(dialog, sectortest::kZhaoshang), 0);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(list->count(), 6);
  // A seventh replaces the selected row, then the last when none is selected.
  EXPECT_NE(Drop(dialog, StockCode(0x4101, "CU01")), 0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"上证综合指数", "浦发银行", "贵州茅台", "深证成份指数", "平安银行", "沪铜01"}));
  list->clearSelection();
  list->setCurrentRow(-1);
  EXPECT_NE(Drop(dialog, sectortest::kZhaoshang), 0);
  EXPECT_EQ(Texts(list).back(), "招商银行");
  EXPECT_EQ(list->count(), 6);

  // Rows dragged into another order keep it.
  QListWidgetItem* moved = list->takeItem(5);
  list->insertItem(0, moved);
  settingstest::Type(dialog, dialogs::index_bar::kInterval, "0");
  qobject_cast<QCheckBox*>(dialog.GetDlgItem(dialogs::index_bar::kShowGroup3))->setChecked(true);
  settingstest::Click(dialog, controls::kIdOk);
  EXPECT_EQ(Codes(0), (std::vector<std::string>{"600036", "1A0001", "600000", "600519", "2A01  ", "000001"}));
  EXPECT_EQ(Codes(1), std::vector<std::string>{"600036"}) << "the lost code leaves on OK";
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(frame::GetIndexBarSettings().showGroup3, 1);
  EXPECT_EQ(frame::GetIndexBarSettings().showGroup4, 0);
}

TEST_F(IndexBarDialogTest, CancelKeepsSlotsTheTablesDoNotKnowAndSectorsAreRefused) {
  ASSERT_EQ(settingstest::Build(Market("板块", 0x1800, {MakeTypeEntry("板块指数", 0x1801)},
                                       {Instrument(0x1801, "SEC001", "银行指数")})),
            1);
  m_frame.NoteActivated();
  frame::GetIndexBarSettings().Slot(0, 0).record.SetCode(sectortest::kUnknown);
  {
    dialogs::CDlgIndexUserDef dialog;
    ASSERT_TRUE(dialog.Create(dialogs::kIndexBarTemplate));
    dialog.SetFocusedList(dialog.GroupList(2));
    EXPECT_EQ(Drop(dialog, StockCode(0x1801, "SEC001")), 0);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{dialogs::kInvalidIndexCodeText});
    EXPECT_EQ(dialog.GroupList(2)->count(), 0);
    settingstest::Click(dialog, controls::kIdCancel);
  }
  EXPECT_EQ(Codes(0), std::vector<std::string>{"123456"});
}

// --- The period-data editor ---

class RecordingOwner : public dialogs::CServerBarOwner {
 public:
  QWidget* OwnerWindow() override { return nullptr; }
  int UploadBars(int period, const StockCode& code, std::span<const marketdata::DayRecord> bars) override {
    sent.push_back({period, code, bars.empty() ? marketdata::DayRecord() : bars.front(), static_cast<int>(bars.size())});
    return 1;
  }
  struct Sent {
    int period;
    StockCode code;
    marketdata::DayRecord bar;
    int count;
  };
  std::vector<Sent> sent;
};

TEST_F(ChooserTest, BarEditorBuildsTheBarFromItsEditsOnceAnInstrumentIsChosen) {
  RecordingOwner owner;
  dialogs::CUpdatePanHouData* slot = nullptr;
  auto* editor = new dialogs::CUpdatePanHouData(&owner, &slot, 129);
  ASSERT_EQ(slot, editor);
  EXPECT_EQ(editor->windowTitle().toStdString(), "修改日线");
  settingstest::Type(*editor, dialogs::bar_editor::kOpen, "12.5");
  settingstest::Click(*editor, dialogs::bar_editor::kModify);
  EXPECT_TRUE(owner.sent.empty()) << "no instrument yet";

  settings::ViewRequestBlock unknown;
  unknown.SetStockCode(sectortest::kUnknown);
  platform::SendMessage(editor->Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&unknown));
  EXPECT_EQ(editor->GetDlgItemText(dialogs::bar_editor::kInstrument), "");
  settings::ViewRequestBlock block;
  block.SetStockCode(sectortest::kPufa);
  platform::SendMessage(editor->Handle(), frame::CompileDragDataMessage(), 0, reinterpret_cast<platform::LParam>(&block));
  EXPECT_EQ(editor->GetDlgItemText(dialogs::bar_editor::kInstrument), "600000-浦发银行");

  settingstest::Type(*editor, dialogs::bar_editor::kDate, "20240105");
  settingstest::Type(*editor, dialogs::bar_editor::kHigh, "13.019");
  settingstest::Type(*editor, dialogs::bar_editor::kVolume, "5000");
  settingstest::Type(*editor, dialogs::bar_editor::kAmount, "123456");
  settingstest::Click(*editor, dialogs::bar_editor::kModify);
  ASSERT_EQ(owner.sent.size(), 1u);
  const StockCode pufa = sectortest::kPufa;
  const int unit = marketdata::GetPriceUnitOfCode(&pufa);
  EXPECT_EQ(owner.sent[0].period, 129);
  EXPECT_EQ(owner.sent[0].count, 1);
  EXPECT_EQ(owner.sent[0].bar.date, 20240105u);
  EXPECT_EQ(owner.sent[0].bar.open, static_cast<std::int32_t>(12.5 * unit));
  EXPECT_EQ(owner.sent[0].bar.high, static_cast<std::int32_t>(13.019 * unit));
  EXPECT_EQ(owner.sent[0].bar.volume, 5000u);
  EXPECT_EQ(owner.sent[0].bar.amount, 123);

  settingstest::Type(*editor, dialogs::bar_editor::kClose, "1e300");
  settingstest::Click(*editor, dialogs::bar_editor::kModify);
  EXPECT_EQ(owner.sent.size(), 1u) << "a value out of its field's range is refused";
  EXPECT_EQ(m_boxes.Texts().back(), "收盘不是有效的数值，请重新输入！");

  settingstest::Click(*editor, dialogs::bar_editor::kClear);
  EXPECT_EQ(editor->GetDlgItemText(dialogs::bar_editor::kOpen), "");
  EXPECT_EQ(editor->GetDlgItemText(dialogs::bar_editor::kInstrument), "600000-浦发银行");
  editor->DestroyWindow();
  EXPECT_EQ(slot, nullptr);
}

TEST(BarPeriodTitleTest, NamesEachPeriodAndNothingElse) {
  EXPECT_EQ(dialogs::BarPeriodTitle(121), "1分钟数据");
  EXPECT_EQ(dialogs::BarPeriodTitle(126), "120分钟数据");
  EXPECT_EQ(dialogs::BarPeriodTitle(129), "日线");
  EXPECT_EQ(dialogs::BarPeriodTitle(120), "");
  EXPECT_EQ(dialogs::BarPeriodTitle(130), "");
}

}  // namespace
}  // namespace choosertest
