// The report, detail and analysis-report pages: the shortcut numbers and codes typed into the
// code-entry box, a code picked in it, the detail page's instrument, messages for the table, the
// titles and title bars, and the templates that make the pages.

#include <gtest/gtest.h>

#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "frame/CSuperTitle.h"
#include "frame/LinkWindow.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewDetail.h"
#include "pages/CViewReport.h"
#include "pages/CViewReportAnalysis.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/pages/PageTestViews.h"

namespace {

constexpr int kF1 = platform::vk::kF1;
constexpr int kEnter = platform::vk::kReturn;
constexpr std::uint32_t kEntryFlags = 0x1000;

// The grid of the fake table: keeps the messages sent to it.
class GridWindow : public platform::Window {
 public:
  using platform::Window::Window;
  std::vector<platform::MessageId> messages;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    messages.push_back(message);
    return 40 + static_cast<platform::LResult>(wParam);
  }
};

// The table window's own window: keeps the messages sent to it.
class TableWindow : public GridWindow {
 public:
  using GridWindow::GridWindow;
};

// A table window with (or without) a grid that keeps what the pages ask of it.
class FakeTable : public pages::CPageTableWindow {
 public:
  FakeTable(QWidget* page, bool withGrid) : window(new TableWindow(page)), grid(withGrid ? new GridWindow(window) : nullptr) {
    market.kind = 97;
    market.flags = 0x55;
  }
  platform::Window* Window() override { return window; }
  int OnCommData(platform::WParam, const CommEvent*) override { return 0; }
  void RequestData() override {}
  childframe::RequestBuffer BuildRequest(std::int8_t, int, childframe::StockItemList&) override { return {}; }
  std::string Title() const override { return "上证A股"; }
  bool Export(const std::string&, int, QWidget*) override { return false; }
  void Print(QPainter&, const QRect&) override {}
  platform::Window* GetGrid() override { return grid; }
  bool SendGridKey(int key, std::uint32_t keyData) override {
    if (grid == nullptr) return false;
    gridKeys.push_back({key, keyData});
    return true;
  }
  const settings::CodeRecord* CurrentMarketRecord() const override { return &market; }
  void SetCodeRecord(const settings::CodeRecord& record, int a, int b) override {
    shown.push_back(record);
    flags.push_back({a, b});
  }
  void AssignCodeRecord(const settings::CodeRecord& record) override { assigned.push_back(record); }
  void LayoutTable() override { ++layouts; }
  void RequestRows(int first, int last) override { requests.push_back({first, last}); }

  TableWindow* window;
  GridWindow* grid;
  settings::CodeRecord market;
  std::vector<std::pair<int, std::uint32_t>> gridKeys;
  std::vector<settings::CodeRecord> shown;
  std::vector<std::pair<int, int>> flags;
  std::vector<settings::CodeRecord> assigned;
  std::vector<std::pair<int, int>> requests;
  int layouts = 0;
};

// The pages with their base's Enter and F3 counted.
template <class Page>
class Counted : public Page {
 public:
  int OnEnterKey(std::uint32_t) override {
    ++enters;
    return 1;
  }
  int OnShanghaiIndexKey() override {
    ++f3;
    return 1;
  }
  int OnShenzhenIndexKey() override {
    ++f4;
    return 1;
  }
  int enters = 0;
  int f3 = 0;
  int f4 = 0;
};

class TablePagesTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    pages::RegisterTablePageViews();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1101, "600000", "浦发银行"),
                              Instrument(0x1101, "600036", "招商银行")})),
              1);
    frame::InstallLinkWindow([this](platform::Window*, int kind, const foundation::CStockRecord& stock) {
      announced.push_back(std::to_string(kind) + " " + stock.GetCodeText());
      return 1;
    });
  }
  void TearDown() override {
    frame::InstallLinkWindow({});
    childframe::ClearKeyboardEntryResult();
    frames.clear();
    MarketDataTest::TearDown();
  }

  // The page alone in an active page frame, in table mode when a table is given.
  template <class Page>
  Page* NewPage(std::unique_ptr<FakeTable>* table = nullptr, bool withGrid = true) {
    auto* frame = new childframe::CZQChildFrame;
    frames.emplace_back(frame);
    auto* page = new Page;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    frame->resize(500, 300);
    frame->show();
    frame->NoteActivated();
    if (table != nullptr) {
      *table = std::make_unique<FakeTable>(page, withGrid);
      page->SetTableWindow(table->get());
    }
    return page;
  }

  // The code-entry box's text (as much as it holds) and its Enter on the page.
  static int Type(pages::CViewCutPage& page, const std::string& text, int key = kEnter) {
    childframe::KeyboardEntryResult& entry = childframe::GetKeyboardEntryResult();
    entry = childframe::KeyboardEntryResult{};
    std::copy_n(text.begin(), std::min(text.size(), entry.text.size()), entry.text.begin());
    return page.OnPageKeyDown(key, static_cast<int>(kEntryFlags), 0);
  }

  // The keyboard entry's choice as the entry window hands it to the frame.
  static std::intptr_t Choose(pages::CViewCutPage& page, const std::string& text, std::uint16_t type) {
    KeyboardEntryChoice choice;
    choice.text = text;
    choice.marketType = type;
    std::copy_n(text.begin(), std::min<std::size_t>(6, text.size()), choice.code.begin());
    return page.GetPageFrame()->TakeKeyboardEntry(choice);
  }

  pagetests::PageHost host;
  std::vector<std::string> announced;
  std::vector<std::unique_ptr<childframe::CZQChildFrame>> frames;
};

TEST(TablePageShortcutTest, TheNumbersTypedReadAsShortcuts) {
  const struct Case {
    std::string text;
    int number, report, detail;
  } cases[] = {
      {"", -1, -1, 0},        {"3", -1, -1, 0},        {"00", 0, -1, 0},         {"01", 1, kF1, 0},
      {"03", 3, kF1 + 2, kF1 + 2}, {"05", 5, kF1 + 4, kF1 + 4}, {"06", 6, kF1 + 5, 0}, {"07", 7, 0, 0},
      {"08", 8, 0, 0},        {"09", 9, -1, 0},        {"12", 12, -1, 0},        {"003", -1, -1, 0},
      {"3a", -1, -1, 0},      {"a3", -1, -1, 0},       {" 3", -1, -1, 0},        {"０３", -1, -1, 0},
      {std::string(300, '3'), -1, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pages::EntryShortcutNumber(c.text), c.number) << c.text;
    EXPECT_EQ(pages::ReportShortcutKey(c.text), c.report) << c.text;
    EXPECT_EQ(pages::DetailShortcutKey(c.text), c.detail) << c.text;
  }
}

TEST_F(TablePagesTest, TheReportPageSendsShortcutNumbersToItsGrid) {
  // Without an active page frame nothing happens.
  {
    ASSERT_EQ(childframe::GetActiveChildFrame(), nullptr);
    Counted<pages::CViewReport> alone;
    FakeTable own(&alone, true);
    alone.SetTableWindow(&own);
    EXPECT_EQ(Type(alone, "12"), 1);
    EXPECT_EQ(Type(alone, "03"), 1);
    EXPECT_EQ(alone.enters, 0);
    EXPECT_TRUE(own.gridKeys.empty());
  }
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<Counted<pages::CViewReport>>(&table);
  ASSERT_TRUE(page->IsTableMode());
  const struct Case {
    const char* text;
    int gridKey;  // 0: nothing for the grid
    int enters;   // the base's Enter
  } cases[] = {{"01", kF1, 0}, {"03", kF1 + 2, 0}, {"06", kF1 + 5, 0}, {"07", 0, 0},
               {"08", 0, 0},   {"12", 0, 1},      {"600000", 0, 1}, {"3", 0, 1}};
  for (const Case& c : cases) {
    table->gridKeys.clear();
    page->enters = 0;
    EXPECT_EQ(Type(*page, c.text), 1) << c.text;
    if (c.gridKey != 0) {
      ASSERT_EQ(table->gridKeys.size(), 1u) << c.text;
      EXPECT_EQ(table->gridKeys[0], std::make_pair(c.gridKey, kEntryFlags)) << c.text;
    } else {
      EXPECT_TRUE(table->gridKeys.empty()) << c.text;
    }
    EXPECT_EQ(page->enters, c.enters) << c.text;
  }
  // A key that did not come from the code-entry box is the base's.
  table->gridKeys.clear();
  childframe::GetKeyboardEntryResult().text = {'0', '3'};
  page->OnPageKeyDown(kEnter, 1, 0);
  EXPECT_TRUE(table->gridKeys.empty());
}

TEST_F(TablePagesTest, WithoutAGridTheReportPageDoesWhatTheFunctionKeyDoes) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<Counted<pages::CViewReport>>(&table, false);
  Type(*page, "03");
  EXPECT_EQ(page->f3, 1);
  auto* bare = NewPage<Counted<pages::CViewReport>>();
  Type(*bare, "04");
  EXPECT_EQ(bare->f4, 1);
  Type(*bare, "07");
  EXPECT_EQ(bare->enters + bare->f3 + bare->f4, 1);
}

TEST_F(TablePagesTest, TheReportPageGivesItsGridTheFocusTheMessagesAndItsTitle) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<pages::CViewReport>(&table);
  EXPECT_EQ(page->GetFocusTarget(), table->grid);
  EXPECT_EQ(page->SendPageMessage(0x0500, 2, 0), 42);
  EXPECT_EQ(table->grid->messages, std::vector<platform::MessageId>{0x0500});
  EXPECT_EQ(page->GetPageTitle(), "上证A股");
  EXPECT_EQ(page->IsListPage(), 1);
  page->SetPageFocus();
  EXPECT_TRUE(table->grid->hasFocus() || !page->isActiveWindow());
  // Without a table: no message, a blank title.
  auto* bare = NewPage<pages::CViewReport>();
  EXPECT_EQ(bare->GetFocusTarget(), nullptr);
  EXPECT_EQ(bare->SendPageMessage(0x0500, 2, 0), 0);
  EXPECT_EQ(bare->GetPageTitle(), " ");
  bare->SetPageFocus();
  auto* detail = NewPage<pages::CViewDetail>();
  EXPECT_EQ(detail->IsListPage(), 0);
}

TEST_F(TablePagesTest, TheDetailPageTakesShortcutsOnlyInTableModeAndCodesItFinds) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<Counted<pages::CViewDetail>>(&table);
  // One character is the base's; "04" goes to the grid as F4.
  Type(*page, "4");
  EXPECT_EQ(page->enters, 1);
  Type(*page, "04");
  ASSERT_EQ(table->gridKeys.size(), 1u);
  EXPECT_EQ(table->gridKeys[0], std::make_pair(kF1 + 3, kEntryFlags));
  Type(*page, "06");
  EXPECT_EQ(page->enters, 2);
  EXPECT_EQ(table->gridKeys.size(), 1u);
  // A code that is not found changes nothing.
  const settings::CodeRecord before = *page->GetCodeRecord();
  for (const char* unknown : {"999999", "60000X", "ABCDEFG"}) {
    Type(*page, unknown);
    EXPECT_TRUE(table->shown.empty()) << unknown;
    EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), before.code.GetCodeText()) << unknown;
  }
  EXPECT_TRUE(announced.empty());
  // A code it finds becomes the table's record at byte 8, the rest the table's current market.
  Type(*page, "600036");
  ASSERT_EQ(table->shown.size(), 1u);
  EXPECT_EQ(table->shown[0].code.GetCodeText(), "600036");
  EXPECT_EQ(table->shown[0].kind, 97);
  EXPECT_EQ(table->shown[0].flags, 0x55);
  EXPECT_EQ(table->flags[0], std::make_pair(0, 1));
  EXPECT_EQ(table->layouts, 1);
  EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), "600036");
  EXPECT_EQ(announced, std::vector<std::string>{"34 600036"});
  // Out of table mode "04" is the base's.
  auto* bare = NewPage<Counted<pages::CViewDetail>>();
  Type(*bare, "04");
  EXPECT_EQ(bare->enters, 1);
}

TEST_F(TablePagesTest, TextsOfEveryLengthAndKindChangeNothingUnlessTheyNameAnInstrument) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<Counted<pages::CViewDetail>>(&table);
  auto* report = NewPage<Counted<pages::CViewReport>>();
  std::vector<std::string> texts = {"", "\t", "%s%n", "浦发", "1A0001x", "6000000", std::string(255, '9'), std::string(256, '6'),
                                    std::string(300, 'x')};
  for (int n = 0; n <= 300; n += 37) texts.push_back(std::string(static_cast<std::size_t>(n), '7'));
  for (const std::string& text : texts) {
    Type(*page, text);
    Type(*report, text);
  }
  EXPECT_TRUE(table->shown.empty());
  EXPECT_TRUE(announced.empty());
  // Codes of other markets known to the tables are taken.
  Type(*page, "1A0001");
  ASSERT_EQ(table->shown.size(), 1u);
  EXPECT_EQ(table->shown[0].code.marketType, 0x1100);
}

TEST_F(TablePagesTest, ACodePickedInTheEntryBoxStaysOnThePageOfItsMarketClass) {
  std::unique_ptr<FakeTable> table;
  auto* detail = NewPage<Counted<pages::CViewDetail>>(&table);
  const foundation::StockCode shanghai(0x1101, "600000");
  const foundation::StockCode hongKong(0x2101, "00005");
  childframe::GetKeyboardEntryResult() = childframe::KeyboardEntryResult{};
  EXPECT_EQ(detail->OnCodeChosen(4096, &hongKong), 1) << "the page has no instrument yet: any class";
  EXPECT_TRUE(table->shown.empty()) << "an empty entry names nothing";
  EXPECT_EQ(detail->OnCodeChosen(4097, &shanghai), 0);
  EXPECT_EQ(detail->OnCodeChosen(4096, nullptr), 0);
  // Through the frame: the Shanghai pick becomes the table's instrument.
  EXPECT_EQ(Choose(*detail, "600000", 0x1101), 1);
  ASSERT_FALSE(table->shown.empty());
  EXPECT_EQ(table->shown.back().code.GetCodeText(), "600000");
  EXPECT_EQ(detail->OnCodeChosen(4096, &hongKong), 4096);
  // A Hong Kong pick is left to the frame, which opens no page here: the detail page keeps its own.
  const std::size_t shown = table->shown.size();
  EXPECT_EQ(Choose(*detail, "00005", 0x2101), 0);
  EXPECT_EQ(table->shown.size(), shown);
  EXPECT_EQ(detail->GetCodeRecord()->code.GetCodeText(), "600000");

  auto* report = NewPage<Counted<pages::CViewReport>>();
  EXPECT_EQ(report->OnCodeChosen(4096, nullptr), 0);
  EXPECT_EQ(report->OnCodeChosen(1, &shanghai), 0);
  childframe::GetKeyboardEntryResult() = childframe::KeyboardEntryResult{};
  EXPECT_EQ(report->OnCodeChosen(4097, &hongKong), 1);
  EXPECT_EQ(report->enters, 1);
  settings::CodeRecord record = *report->GetCodeRecord();
  record.code = shanghai;
  report->AssignCodeRecord(record);
  EXPECT_EQ(report->OnCodeChosen(4096, &hongKong), 4096);
  EXPECT_EQ(report->OnCodeChosen(4096, &shanghai), 1);
  EXPECT_EQ(report->enters, 2);
}

TEST_F(TablePagesTest, TheDetailPagePutsItsInstrumentAndRecordIntoItsTable) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<pages::CViewDetail>(&table);
  const foundation::CStockRecord* stock = marketdata::FindStock(nullptr, false);
  foundation::StockCode code(0x1101, "600000");
  stock = marketdata::FindStock(&code, false);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(page->SetPageStock(nullptr, 1), 0);
  EXPECT_EQ(page->SetPageStock(stock, 0x10000), 1);
  EXPECT_TRUE(table->requests.empty()) << "no low flags: no new request";
  EXPECT_EQ(page->SetPageStock(stock, 1), 1);
  EXPECT_EQ(table->requests, (std::vector<std::pair<int, int>>{{-1, -1}}));
  EXPECT_EQ(table->shown.size(), 2u);
  EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), "600000");
  // The title bar is the table's to write (the instrument and the table's name): the page leaves it.
  EXPECT_EQ(page->TitleBar()->Title(), "明细表");
  settings::CodeRecord record;
  record.kind = 98;
  page->AssignCodeRecord(record);
  ASSERT_EQ(table->assigned.size(), 1u);
  EXPECT_EQ(table->assigned[0].kind, 98);
  EXPECT_EQ(page->GetCodeRecord()->kind, 98);
  // Without a table window the page takes no instrument.
  auto* bare = NewPage<pages::CViewDetail>();
  EXPECT_EQ(bare->SetPageStock(stock, 1), 0);
  bare->AssignCodeRecord(record);
}

TEST_F(TablePagesTest, TheAnalysisPagePassesItsMessageToTheTableOnlyInTableMode) {
  std::unique_ptr<FakeTable> table;
  auto* page = NewPage<pages::CViewReportAnalysis>(&table);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgAnalysisTable, 3, 9), 43);
  EXPECT_EQ(table->window->messages, std::vector<platform::MessageId>{pages::kMsgAnalysisTable});
  page->SetTableWindow(nullptr);
  EXPECT_EQ(platform::SendMessage(page->Handle(), pages::kMsgAnalysisTable, 3, 9), 0);
  EXPECT_EQ(table->window->messages.size(), 1u);
}

TEST_F(TablePagesTest, TheDetailAndAnalysisPagesKeepOneTitleBarAboveTheirTable) {
  std::unique_ptr<FakeTable> detailTable;
  std::unique_ptr<FakeTable> analysisTable;
  auto* detail = NewPage<pages::CViewDetail>(&detailTable);
  auto* analysis = NewPage<pages::CViewReportAnalysis>(&analysisTable);
  ASSERT_NE(detail->TitleBar(), nullptr);
  ASSERT_NE(analysis->TitleBar(), nullptr);
  EXPECT_EQ(detail->TitleBar()->TemplateId(), frame::kTitleBarDetail);
  EXPECT_EQ(analysis->TitleBar()->TemplateId(), frame::kTitleBarAnalysis);
  EXPECT_EQ(detail->TitleBar()->Title(), "明细表");
  EXPECT_EQ(analysis->TitleBar()->Title(), "报表分析");
  frame::CSuperTitle* bar = detail->TitleBar();
  detail->CreateTitleBar();
  EXPECT_EQ(detail->TitleBar(), bar);
  EXPECT_EQ(detail->findChildren<frame::CSuperTitle*>().size(), 1);
  EXPECT_TRUE(bar->isVisible());
  // The table's area begins below it, and the table lies there.
  detail->LayoutBars();
  EXPECT_EQ(bar->geometry().top(), 0);
  EXPECT_EQ(detail->GetClientArea().top(), bar->height());
  detail->resize(480, 260);
  EXPECT_EQ(detailTable->window->geometry(), QRect(0, bar->height(), 480, 260 - bar->height()));
  // A strip shown on the page goes below the title bar (or along the bottom), and the table
  // between them: neither bar is covered.
  for (pages::CViewCutPage* page : {static_cast<pages::CViewCutPage*>(detail), static_cast<pages::CViewCutPage*>(analysis)}) {
    FakeTable* table = page == detail ? detailTable.get() : analysisTable.get();
    QWidget* title = page->GetTitleBar();
    ASSERT_NE(title, nullptr);
    pages::InstallTabStrip([](pages::CViewCutPage& owner) -> QWidget* {
      auto* made = new QWidget(&owner);
      made->setFixedHeight(18);
      return made;
    });
    QWidget* strip = page->ShowTabStrip(0x10, nullptr);
    pages::InstallTabStrip({});
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(page->GetSecondBar(), strip);
    for (const bool onTop : {true, false}) {
      if (onTop) {
        page->SetViewFlag(views::kViewFlagBarOnTop, false);
      } else {
        page->ClearViewFlag(views::kViewFlagBarOnTop, false);
      }
      page->resize(481, 260);
      page->LayoutBars();
      SCOPED_TRACE(std::string(page->metaObject()->className()) + (onTop ? " strip on top" : " strip at the bottom"));
      EXPECT_EQ(title->geometry(), QRect(0, 0, 481, title->height()));
      EXPECT_EQ(strip->geometry(), QRect(0, onTop ? title->height() : 260 - 18, 481, 18));
      const QRect area = table->window->geometry();
      EXPECT_EQ(area, QRect(0, title->height() + (onTop ? 18 : 0), 481, 260 - title->height() - 18));
      EXPECT_FALSE(area.intersects(title->geometry()));
      EXPECT_FALSE(area.intersects(strip->geometry()));
    }
  }
  for (int item : {frame::kTitleItemName, frame::kTitleItemFirst, frame::kTitleItemSecond, frame::kTitleItemThird}) {
    EXPECT_TRUE(bar->SetItemText(item, "项" + std::to_string(item)));
    EXPECT_EQ(bar->ItemText(item), "项" + std::to_string(item));
  }
  EXPECT_FALSE(bar->SetItemText(10222, "x"));
  EXPECT_EQ(bar->ItemText(10222), "");
  bar->SetTitle("成交明细");
  EXPECT_EQ(bar->Title(), "成交明细");
  auto* report = NewPage<pages::CViewReport>();
  EXPECT_TRUE(report->findChildren<frame::CSuperTitle*>().isEmpty());
}

TEST_F(TablePagesTest, TheTemplatesAndPageFilesMakeTheTablePages) {
  const struct Case {
    std::int32_t command;
    const char* className;
  } cases[] = {{26201, "CViewReport"}, {26023, "CViewDetail"}, {26024, "CViewReportAnalysis"}};
  for (const Case& c : cases) {
    const pages::PageKind* kind = nullptr;
    for (const pages::PageKind& k : pages::SystemPageKinds()) {
      if (k.command == c.command) kind = &k;
    }
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->viewClass, c.className);
    EXPECT_TRUE(pages::CZQMultiDocTemplate(*kind).IsAvailable()) << c.className;
    std::unique_ptr<views::CZQBaseView> view = pages::CreatePageView(c.className);
    ASSERT_NE(view, nullptr) << c.className;
    EXPECT_STREQ(view->GetRuntimeClass()->className, c.className);
  }
}

}  // namespace
