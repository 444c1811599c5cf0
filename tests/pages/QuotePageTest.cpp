// The quote page of one instrument (its tab strips by chart kind, its double click, its answer to
// the keyboard entry), the Level-2 quote page, the graphic- and arbitrage-analysis pages, and the
// right-hand page's keys, wheel and child windows.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/LinkWindow.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCompare.h"
#include "pages/CViewGraphAnalyse.h"
#include "pages/CViewQuote.h"
#include "pages/CViewRight.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "marketdata/StockLookup.h"
#include "views/CViewObject.h"
#include "views/MainCutMakers.h"

namespace {


// A quote page that notes the keys its own handler gets and the commands it runs.
template <class Page>
class Noting : public Page {
 public:
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override {
    keys.push_back({key, repeat});
    return Page::OnPageKeyDown(key, repeat, modifiers);
  }
  bool OnCommand(std::uint32_t id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<std::pair<int, int>> keys;
  std::vector<std::uint32_t> commands;
};

// A window that notes the keys it gets.
class KeyWindow : public platform::Window {
 public:
  using platform::Window::Window;
  void OnKeyDown(int key, Qt::KeyboardModifiers, bool) override { keys.push_back(key); }
  std::vector<int> keys;
};

// The right-hand page's panel manager: it notes the instrument it is given.
class NotingManager : public views::CViewObject {
 public:
  explicit NotingManager(const foundation::CStockRecord* stock) : stock(stock) {}
  views::CZQView* GetView() const override { return view; }
  int AttachToView(views::CZQView* target, bool registerObject) override {
    view = target;
    if (registerObject) target->AddObject(this);
    return 1;
  }
  void DetachView(views::CZQView* target) override {
    if (view == target) view = nullptr;
  }
  const foundation::CStockRecord* GetStockRecord() const override { return stock; }
  void SetCutStock(const foundation::CStockRecord* next) override { stock = next; }
  const foundation::CStockRecord* stock = nullptr;
  views::CZQView* view = nullptr;
};

CodeTableMarket HongKong(std::vector<CodeTableInstrument> instruments) {
  CodeTableMarket market;
  market.name = "香港";
  market.marketType = 0x2100;
  market.date = 20240105;
  market.crc = 99;
  market.entries = {MakeTypeEntry("主板", 0x2101)};
  market.instruments = std::move(instruments);
  market.FillEntryRanges();
  return market;
}

const foundation::CStockRecord* Find(const foundation::StockCode& code, bool) {
  return marketdata::FindStock(&code, false);
}

class QuotePageTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    pages::RegisterQuotePageViews();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1101, "600000", "浦发银行"),
                              Instrument(0x1101, "600036", "招商银行")})),
              1);
    ASSERT_EQ(Build(HongKong({Instrument(0x2101, "00001", "长和")})), 1);
    pages::InstallQuoteTabFiller([this](pages::CViewCutPage&, grids::COrvCoolTab& strip, pages::QuoteTabFill fill) {
      fills.push_back(fill);
      strip.AddItem(0, strip.GetItemCount(), "甲", -1, 0);
    });
    platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), "Tab设置", "K线图里TAB选中项位置", "0");
  }
  void TearDown() override {
    pages::InstallQuoteTabFiller({});
    platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), "Tab设置", "K线图里TAB选中项位置", "0");
    frames.clear();
    MarketDataTest::TearDown();
  }

  // The page alone in the active page frame.
  template <class Page>
  Page* NewPage() {
    auto* frame = new childframe::CZQChildFrame;
    frames.emplace_back(frame);
    auto* page = new Page;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    frame->resize(600, 400);
    frame->show();
    frame->NoteActivated();
    return page;
  }

  static void Show(pages::CViewQuote& page, int kind, const char* code, std::uint16_t type) {
    settings::CodeRecord record;
    record.kind = kind;
    record.flags = 6;
    record.code = foundation::StockCode(type, code);
    page.AssignCodeRecord(record);
    page.UpdateTabStrip();
  }

  static bool Shown(const grids::COrvCoolTab* strip) { return strip != nullptr && !strip->isHidden(); }

  std::vector<pages::QuoteTabFill> fills;
  std::vector<std::unique_ptr<childframe::CZQChildFrame>> frames;
};

// The K-line strip: "指标" and "模板" with a hidden linked strip; another instrument of the same
// market class keeps the filled tabs and clears the choice, another class fills them again.
TEST_F(QuotePageTest, KLineStripKeepsItsTabsWithinAMarketClass) {
  auto* page = NewPage<pages::CViewQuote>();
  Show(*page, 105, "600000", 0x1101);
  grids::COrvCoolTab* strip = page->StripOfKind(105);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(Shown(strip));
  EXPECT_EQ(page->GetSecondBar(), strip);
  ASSERT_EQ(strip->GetFixedItemCount(), 2);
  EXPECT_EQ(strip->GetFixedItem(0)->kind, grids::cool_tab::kKindIndicatorTabs);
  EXPECT_EQ(strip->GetFixedItem(1)->kind, grids::cool_tab::kKindTemplateTabs);
  ASSERT_NE(strip->SubStrip(), nullptr);
  EXPECT_TRUE(strip->SubStrip()->isHidden());
  ASSERT_EQ(fills, std::vector{pages::QuoteTabFill::kIndicators});
  EXPECT_EQ(strip->GetItemCount(), 1);
  strip->SetCurSel(0, 1);

  Show(*page, 105, "600036", 0x1101);
  EXPECT_EQ(page->StripOfKind(105), strip) << "one strip per kind";
  EXPECT_EQ(fills.size(), 1u) << "the same class keeps the tabs";
  EXPECT_EQ(strip->GetItemCount(), 1);
  EXPECT_EQ(strip->GetCurSel(), -1);

  Show(*page, 105, "00001", 0x2101);
  EXPECT_EQ(fills.size(), 2u) << "another class fills again";
  EXPECT_EQ(strip->GetItemCount(), 1) << "the old tabs went first";
  EXPECT_EQ(strip->GetFixedItemCount(), 2);
}

// The saved tab position chooses what the K-line strip is filled with; a position past the last
// tab fills the indicator list and chooses no tab.
TEST_F(QuotePageTest, SavedTabPositionChoosesTheFill) {
  struct Case {
    const char* position;
    pages::QuoteTabFill fill;
    int chosen;
  };
  for (const Case& c : {Case{"0", pages::QuoteTabFill::kIndicators, 0}, Case{"1", pages::QuoteTabFill::kTemplates, 1},
                        Case{"5", pages::QuoteTabFill::kIndicators, -1}, Case{"-3", pages::QuoteTabFill::kIndicators, -1}}) {
    platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), "Tab设置", "K线图里TAB选中项位置", c.position);
    platform::ClearProfileCache();
    fills.clear();
    auto* page = NewPage<pages::CViewQuote>();
    Show(*page, 36, "1A0001", 0x1100);
    grids::COrvCoolTab* strip = page->StripOfKind(36);
    ASSERT_NE(strip, nullptr) << c.position;
    ASSERT_EQ(fills, std::vector{c.fill}) << c.position;
    EXPECT_EQ(strip->GetSavedFixedIndex(), c.chosen) << c.position;
  }
}

// Without a filler of its own the page fills its strips as the page view fills its strip: the
// bottom indicator list of the day analysis under the K-line, that of the intraday analysis under
// the trend; "模板" fills the K-line strip with the templates. The page view's own strip, asked for
// on these kinds, stays hidden: one strip under the chart.
TEST_F(QuotePageTest, StripsWithoutAFillerHoldThePagesIndicatorLists) {
  pages::InstallQuoteTabFiller({});
  const std::string profile = frame::AppProfilePath();
  // The first entry of a list without its N gives no tab.
  platform::WriteProfileString(profile, "日线分析", "底部技术指标列表", "VOL;MACD;KDJ");
  platform::WriteProfileString(profile, "分时分析", "底部技术指标列表", "MACD;VOL;RSI");
  platform::WriteProfileString(foundation::GetAdvanceFileCfgPath(), "技术-Tab公式分组", "均线", "KLINE,MA;VOL;");
  platform::ClearProfileCache();
  const auto texts = [](const grids::COrvCoolTab& strip) {
    std::vector<std::string> out;
    for (int i = 0; i < strip.GetItemCount(); ++i) out.push_back(strip.GetItemPtr(i)->text);
    return out;
  };
  auto* page = NewPage<pages::CViewQuote>();
  Show(*page, 105, "600000", 0x1101);
  grids::COrvCoolTab* kline = page->StripOfKind(105);
  ASSERT_TRUE(Shown(kline));
  EXPECT_EQ(texts(*kline), (std::vector<std::string>{"MACD", "KDJ", "更多..."}));
  EXPECT_EQ(page->ShowTabStrip(0x10, nullptr), nullptr);
  EXPECT_FALSE(Shown(qobject_cast<grids::COrvCoolTab*>(page->TabStrip())));
  EXPECT_TRUE(Shown(kline));
  EXPECT_EQ(page->GetSecondBar(), kline);

  // "模板", then "指标" again.
  for (int button : {1, 0}) {
    grids::CoolTabNotify notice{grids::cool_tab::kNotifyFixedClick, kline};
    platform::SendMessage(page->Handle(), grids::CoolTabChangeMessage(),
                          reinterpret_cast<platform::WParam>(kline->GetFixedItem(button)),
                          reinterpret_cast<platform::LParam>(&notice));
    EXPECT_EQ(texts(*kline), button == 1 ? (std::vector<std::string>{"均线", "另存模板..."})
                                         : (std::vector<std::string>{"MACD", "KDJ", "更多..."}))
        << button;
    if (button == 1) {
      // A template tab of the page's strip is answered although the page view has no strip of its
      // own: the page becomes its frame's current view.
      frames.front()->SetCurrentView(nullptr);
      grids::CoolTabNotify chosen{grids::cool_tab::kNotifySelected, kline};
      platform::SendMessage(page->Handle(), grids::CoolTabChangeMessage(), 0, reinterpret_cast<platform::LParam>(&chosen));
      EXPECT_EQ(frames.front()->GetCurrentView(), page);
    }
  }

  Show(*page, 96, "600000", 0x1101);
  grids::COrvCoolTab* trend = page->StripOfKind(96);
  ASSERT_TRUE(Shown(trend)) << "the intraday strip shows its indicators";
  EXPECT_EQ(trend->GetFixedItemCount(), 0);
  EXPECT_EQ(texts(*trend), (std::vector<std::string>{"VOL", "RSI", "更多..."}));
  EXPECT_FALSE(Shown(kline));
  platform::DeleteProfileKey(profile, "日线分析", "底部技术指标列表");
  platform::DeleteProfileKey(profile, "分时分析", "底部技术指标列表");
  platform::DeleteProfileKey(foundation::GetAdvanceFileCfgPath(), "技术-Tab公式分组", "均线");
  platform::ClearProfileCache();
}

// The strips of the other kinds, and the kinds and pages that show none.
TEST_F(QuotePageTest, StripsByDisplayKind) {
  auto* page = NewPage<pages::CViewQuote>();
  Show(*page, 96, "600000", 0x1101);
  ASSERT_TRUE(Shown(page->StripOfKind(96)));
  EXPECT_EQ(fills, std::vector{pages::QuoteTabFill::kTrendIndicators});

  Show(*page, 114, "600000", 0x1101);
  grids::COrvCoolTab* star = page->StripOfKind(114);
  ASSERT_TRUE(Shown(star));
  EXPECT_FALSE(Shown(page->StripOfKind(96))) << "the other kinds' strips hide";
  EXPECT_EQ(star->GetFixedItemCount(), 3) << "沪深, 板块, 自定";
  ASSERT_EQ(star->GetItemCount(), static_cast<int>(pages::QuoteMenuTabs().size()));
  EXPECT_EQ(star->GetItemPtr(0)->text, "星空图");

  Show(*page, 116, "600000", 0x1101);
  grids::COrvCoolTab* gann = page->StripOfKind(116);
  ASSERT_TRUE(Shown(gann));
  EXPECT_EQ(gann->GetFixedItemCount(), 0);
  EXPECT_EQ(gann->GetItemCount(), static_cast<int>(pages::QuoteMenuTabs().size()));

  // A chart-command tab runs its command on the page.
  auto* noting = NewPage<Noting<pages::CViewQuote>>();
  Show(*noting, 116, "600000", 0x1101);
  grids::CoolTabNotify notice{grids::cool_tab::kNotifySelected, noting->StripOfKind(116)};
  platform::SendMessage(noting->Handle(), grids::CoolTabChangeMessage(), 1, reinterpret_cast<platform::LParam>(&notice));
  EXPECT_EQ(noting->commands, std::vector<std::uint32_t>{pages::QuoteMenuTabs()[1].command});

  Show(*page, 80, "600000", 0x1101);
  EXPECT_EQ(page->StripOfKind(80), nullptr);
  for (int kind : {96, 114, 116}) EXPECT_FALSE(Shown(page->StripOfKind(kind))) << kind;

  // A unit of a split page (view flag 2) shows no strip for any kind.
  page->SetViewFlag(views::kViewFlagSplitA, false);
  for (int kind : {105, 96, 114}) {
    Show(*page, kind, "600000", 0x1101);
    EXPECT_FALSE(Shown(page->StripOfKind(kind))) << kind;
  }
}

// The double click flips trend and K-line by the page's F5; kinds 80 and 114-116 ignore it.
TEST_F(QuotePageTest, DoubleClickFlipsByF5OutsideTheChartKindsThatIgnoreIt) {
  for (const auto& [kind, sent] : {std::pair{105, true}, std::pair{96, true}, std::pair{80, false}, std::pair{114, false},
                                   std::pair{116, false}}) {
    auto* page = NewPage<Noting<pages::CViewQuote>>();
    settings::CodeRecord record;
    record.kind = kind;
    page->AssignCodeRecord(record);
    page->keys.clear();
    page->OnLButtonDblClk(0, QPoint(10, 10));
    const bool f5 = !page->keys.empty() && page->keys.front().first == 0x74;
    EXPECT_EQ(f5, sent) << kind;
  }
}

// A chart object that notes the commands the page hands it.
class QpCommandedChart : public views::CViewObject {
 public:
  views::CZQView* GetView() const override { return nullptr; }
  int OnCutCommand(std::uint32_t command) override {
    commands.push_back(command);
    return 1;
  }
  std::vector<std::uint32_t> commands;
};

// The chart steps 28705 and 28706 go to the quote page's main chart object; without one they are
// taken and nothing happens.
TEST_F(QuotePageTest, ChartStepsGoToTheMainChartObject) {
  auto* page = NewPage<pages::CViewQuote>();
  EXPECT_TRUE(page->OnCommand(28705)) << "no main chart object";
  QpCommandedChart chart;
  page->SetMainObject(&chart);
  for (const std::uint32_t command : {28705u, 28706u}) {
    EXPECT_EQ(platform::SendMessage(page->Handle(), platform::kMsgCommand, command, 0), 1);
  }
  EXPECT_EQ(chart.commands, (std::vector<std::uint32_t>{28705, 28706}));
  page->SetMainObject(nullptr);
}

// The keyboard entry's choice: the page's own market class goes to its Enter (with the entry's
// mark), another class is left to the frame.
TEST_F(QuotePageTest, CodeChosenOfAnotherClassIsLeftToTheFrame) {
  auto* page = NewPage<Noting<pages::CViewQuote>>();
  settings::CodeRecord record;
  record.kind = 105;
  record.code = foundation::StockCode(0x1101, "600000");
  page->AssignCodeRecord(record);
  const foundation::StockCode hongKong(0x2101, "00001");
  const foundation::StockCode shanghai(0x1101, "600036");
  EXPECT_EQ(page->OnCodeChosen(childframe::kCodeChosenStock, &hongKong), childframe::kCodeChosenStock);
  EXPECT_TRUE(page->keys.empty());
  EXPECT_EQ(page->OnCodeChosen(childframe::kCodeChosenStock, &shanghai), 1) << "taken: no second Enter";
  ASSERT_EQ(page->keys.size(), 1u);
  EXPECT_EQ(page->keys.front(), (std::pair{platform::vk::kReturn, pages::kEntryKeyFlags}));
  EXPECT_EQ(page->OnCodeChosen(childframe::kCodeChosenStock, nullptr), 0);
  EXPECT_EQ(page->OnCodeChosen(1, &shanghai), 0);
}

// The Level-2 quote page's F5 opens the technical-analysis page, on a K-line too.
TEST_F(QuotePageTest, Level2F5PostsTheTechnicalAnalysisPage) {
  for (int kind : {96, 105}) {
    auto* page = NewPage<Noting<pages::CViewLevel2Quote>>();
    settings::CodeRecord record;
    record.kind = kind;
    page->AssignCodeRecord(record);
    EXPECT_EQ(page->pages::CViewLevel2Quote::OnPageKeyDown(0x74, 1, 0), 1);
    EXPECT_TRUE(page->commands.empty()) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(page->commands, std::vector<std::uint32_t>{pages::kCommandTechAnalysis}) << kind;
  }
}

// The page kinds open the quote page classes; the graphic-analysis page is made only by name.
TEST_F(QuotePageTest, PageKindsMakeTheQuotePages) {
  EXPECT_NE(dynamic_cast<pages::CViewQuote*>(pages::CreatePageView("CViewQuote").get()), nullptr);
  EXPECT_NE(dynamic_cast<pages::CViewLevel2Quote*>(pages::CreatePageView("CViewLevel2Quote").get()), nullptr);
  EXPECT_NE(dynamic_cast<pages::CViewTLFX*>(pages::CreatePageView("CViewTLFX").get()), nullptr);
  EXPECT_NE(dynamic_cast<pages::CViewGraphAnalyse*>(pages::CreatePageView("CViewGraphAnalyse").get()), nullptr);
  for (const pages::PageKind& kind : pages::SystemPageKinds()) {
    if (kind.command == pages::kArbitragePageCommand) EXPECT_STREQ(kind.viewClass, "CViewTLFX");
    if (kind.command == 29902) EXPECT_STREQ(kind.viewClass, "CViewLevel2Quote");
    EXPECT_STRNE(kind.viewClass, "CViewGraphAnalyse");
  }
}

// The graphic-analysis record: kind 36 for an index-like instrument, else 105; the day period in
// byte 0, 1 in byte 2, bytes 1 and 3 kept.
TEST_F(QuotePageTest, GraphAnalysisRecordIsTheDayKLine) {
  struct Case {
    std::uint16_t type;
    int kind;
  };
  for (const Case& c : {Case{0x1100, 36}, Case{0x110E, 36}, Case{0x1101, 105}, Case{0x1000, 105}, Case{0x2101, 105}}) {
    settings::CodeRecord record;
    record.kind = 96;
    record.flags = static_cast<std::int32_t>(0x7B5AC3E1u);
    record.code = foundation::StockCode(c.type, "000001");
    const settings::CodeRecord shown = pages::GraphAnalysisRecord(record);
    EXPECT_EQ(shown.kind, c.kind) << std::hex << c.type;
    EXPECT_EQ(static_cast<std::uint32_t>(shown.flags), 0x7B01C306u) << std::hex << c.type;
  }
  for (auto* page : {static_cast<pages::CViewCutPage*>(NewPage<pages::CViewGraphAnalyse>()),
                     static_cast<pages::CViewCutPage*>(NewPage<pages::CViewTLFX>())}) {
    settings::CodeRecord record;
    record.kind = 96;
    record.code = foundation::StockCode(0x1100, "1A0001");
    page->ChangeCode(record, true, true, 0, false);
    EXPECT_EQ(page->GetCodeRecord()->kind, 36);
    EXPECT_EQ(page->GetCodeRecord()->flags & 0xFF, 6);
    record.code = foundation::StockCode(0x1101, "600000");
    page->ChangeCode(record, true, true, 0, false);
    EXPECT_EQ(page->GetCodeRecord()->kind, 105);
    EXPECT_EQ(page->GetCodeRecord()->code, record.code);
  }
}

// The comparison page (29899) shows the index K-line for an index and the K-line otherwise, and
// keeps its own flag word whatever record it is given.
TEST_F(QuotePageTest, ComparePageShowsTheKLineOfItsKind) {
  for (const pages::PageKind& kind : pages::SystemPageKinds()) {
    if (kind.command == pages::kComparePage) EXPECT_STREQ(kind.viewClass, "CViewCompare");
  }
  EXPECT_NE(platform::FindRuntimeClass("CViewCompare"), nullptr) << "the template makes its view by class name";
  auto* page = NewPage<pages::CViewCompare>();
  settings::CodeRecord own = *page->GetCodeRecord();
  own.flags = 0x00030006;
  page->AssignCodeRecord(own);
  struct Case {
    std::uint16_t type;
    const char* code;
    int kind;
  };
  for (const Case& c : {Case{0x1100, "1A0001", 36}, Case{0x110E, "880301", 36}, Case{0x1101, "600000", 105},
                        Case{0x1102, "900901", 105}}) {
    settings::CodeRecord record;
    record.kind = 96;
    record.flags = 0x7B5AC3E1;
    record.code = foundation::StockCode(c.type, c.code);
    page->ChangeCode(record, true, true, 0, false);
    EXPECT_EQ(page->GetCodeRecord()->kind, c.kind) << c.code;
    EXPECT_EQ(page->GetCodeRecord()->code, record.code) << c.code;
    EXPECT_EQ(page->GetCodeRecord()->flags, 0x00030006) << "the record's flag word is not taken: " << c.code;
  }
  std::vector<std::string> indicators = {"MACD"};
  EXPECT_EQ(page->GetInitialIndicators("日线初始指标组合", indicators), 0);
  EXPECT_TRUE(indicators.empty()) << "a new main chart starts without the daily combination";
}

// The last finance formula is read once per run: without the key the page adds no formula; a
// value written later in the run changes nothing once one was read.
TEST_F(QuotePageTest, LastFinanceFormulaIsReadOncePerRun) {
  const std::string profile = frame::AppProfilePath();
  platform::DeleteProfileKey(profile, "UserData", "LastFinFormula");
  pages::ResetLastFinanceFormula();
  auto* page = NewPage<pages::CViewGraphAnalyse>();
  page->OnMainObjectShown(nullptr, nullptr, 0);
  EXPECT_EQ(page->FormulaNames(), std::vector<std::string>{""}) << "an empty name, no pane";
  platform::WriteProfileString(profile, "UserData", "LastFinFormula", "ROE");
  platform::ClearProfileCache();
  page->OnMainObjectShown(nullptr, nullptr, 0);
  EXPECT_EQ(page->FormulaNames(), std::vector<std::string>{"ROE"}) << "still empty: read again";
  platform::WriteProfileString(profile, "UserData", "LastFinFormula", "EPS");
  platform::ClearProfileCache();
  page->OnMainObjectShown(nullptr, nullptr, 0);
  EXPECT_EQ(page->FormulaNames(), std::vector<std::string>{"ROE"});
  EXPECT_EQ(platform::SendMessage(page->Handle(), platform::RegisterMessage("Info Module Operate Message"), 0, 0), -1);
  platform::DeleteProfileKey(profile, "UserData", "LastFinFormula");
  pages::ResetLastFinanceFormula();
}

class RightPageKeysTest : public QuotePageTest {
 protected:
  void SetUp() override {
    QuotePageTest::SetUp();
    views::InstallPanelMaker(views::OwnedPanel::kRightManager, [](const views::CutMakerArgs& args) {
      return std::make_unique<NotingManager>(args.stock);
    });
    frame::InstallLinkWindow([this](platform::Window*, int kind, const foundation::CStockRecord& stock) {
      announced.push_back(std::to_string(kind) + " " + stock.GetCodeText());
      return 1;
    });
  }
  void TearDown() override {
    views::InstallPanelMaker(views::OwnedPanel::kRightManager, {});
    frame::InstallLinkWindow({});
    QuotePageTest::TearDown();
  }
  std::vector<std::string> announced;
};

// '+' and '-' of the keypad step through the tabs round at either end.
TEST_F(RightPageKeysTest, KeypadSignsStepTheTabsRound) {
  pages::CViewRight page;
  page.resize(240, 500);
  page.RebuildTabs();
  auto* tabs = qobject_cast<QTabBar*>(page.GetSecondBar());
  ASSERT_NE(tabs, nullptr);
  ASSERT_GT(tabs->count(), 2);
  tabs->setCurrentIndex(0);
  EXPECT_EQ(page.OnPageKeyDown(109, 1, 0), 1);
  EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1) << "'-' on the first tab chooses the last";
  EXPECT_EQ(page.CurrentPicture(), tabs->tabData(tabs->count() - 1).toInt());
  EXPECT_EQ(page.OnPageKeyDown(107, 1, 0), 1);
  EXPECT_EQ(tabs->currentIndex(), 0) << "'+' on the last chooses the first";
  EXPECT_EQ(page.CurrentPicture(), tabs->tabData(0).toInt());
}

// A wheel over the shown picture's window: one Up per whole notch, less than a notch nothing but
// still taken; Up and Down keys go to that window as well.
TEST_F(RightPageKeysTest, WheelOverThePictureWindowMovesItsRows) {
  pages::CViewRight page;
  page.resize(240, 500);
  page.show();
  auto* window = new KeyWindow(&page);
  window->setGeometry(0, 0, 240, 300);
  window->show();
  page.SelectRightPicture(40030);
  ASSERT_EQ(page.RegisterWindow(40030, window), 1);
  const QPoint inside = window->mapToGlobal(QPoint(20, 20));
  struct Case {
    int delta;
    std::vector<int> keys;
  };
  for (const Case& c : {Case{120, {Qt::Key_Up}}, Case{60, {}}, Case{-240, {Qt::Key_Down, Qt::Key_Down}}}) {
    window->keys.clear();
    EXPECT_EQ(page.OnPageWheel(0, c.delta, inside), 1) << c.delta;
    EXPECT_EQ(window->keys, c.keys) << c.delta;
  }
  window->keys.clear();
  page.RebuildTabs();
  EXPECT_EQ(page.OnPageKeyDown(platform::vk::kDown, 1, 0), 1);
  EXPECT_EQ(window->keys, std::vector<int>{Qt::Key_Down});
}

// Page Down in a unit of a split page gives the panel the next instrument of the page's list and
// announces it; an index-like instrument is not taken.
TEST_F(RightPageKeysTest, PageDownInASplitUnitTakesTheNextInstrumentButNoIndex) {
  const foundation::CStockRecord* first = Find(foundation::StockCode(0x1101, "600000"), false);
  const foundation::CStockRecord* second = Find(foundation::StockCode(0x1101, "600036"), false);
  const foundation::CStockRecord* index = Find(foundation::StockCode(0x1100, "1A0001"), false);
  ASSERT_TRUE(first != nullptr && second != nullptr && index != nullptr);
  for (const auto& [next, taken] : {std::pair{second, true}, std::pair{index, false}}) {
    announced.clear();
    auto* page = NewPage<pages::CViewRight>();
    page->SetViewFlag(views::kViewFlagSplitA, false);
    ASSERT_TRUE(page->ShowRightManager(first));
    settings::CodeRecord record = *page->GetCodeRecord();
    std::vector<foundation::CStockRecord*> list = {const_cast<foundation::CStockRecord*>(first),
                                                   const_cast<foundation::CStockRecord*>(next)};
    page->SetInstrumentList(&record, &list, 0);
    EXPECT_EQ(page->OnPageKeyDown(platform::vk::kNext, 1, 0), 1);
    auto* manager = dynamic_cast<NotingManager*>(page->GetMainObject());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->stock, taken ? next : first) << next->GetCodeText();
    EXPECT_EQ(announced.size(), taken ? 1u : 0u);
    if (taken) EXPECT_EQ(announced.front(), "34 600036");
    // The page's own instrument setting leaves an index-like instrument aside as well.
    manager->stock = first;
    EXPECT_EQ(page->SetPageStock(next, 0), 0);
    EXPECT_EQ(manager->stock, taken ? next : first) << next->GetCodeText();
  }
}

// Fault pinned: with the keys on the right-hand page beside a chart (a click on its panels), F5
// changed only the right-hand page's own record and the chart stayed as it was. The function keys
// go to the chart page it stands beside; alone (a Level-2 panel) the page keeps them.
TEST_F(RightPageKeysTest, FunctionKeysGoToTheChartPageBeside) {
  auto* chart = NewPage<Noting<pages::CViewQuote>>();
  auto* side = NewPage<pages::CViewRight>();
  side->SetLinkedPage(chart);
  ASSERT_EQ(side->LinkedPage(), chart);
  for (int key : {0x74, 0x76}) {
    chart->keys.clear();
    side->OnPageKeyDown(key, 1, 0);
    EXPECT_EQ(chart->keys, (std::vector<std::pair<int, int>>{{key, 1}})) << key;
  }
  chart->keys.clear();
  side->OnPageKeyDown(platform::vk::kUp, 1, 0);
  EXPECT_TRUE(chart->keys.empty()) << "Up and Down stay with the panels";
}

// Fault pinned: registering the window a picture has already destroyed it and left its entry
// dangling. The same window registered again stays; another one is destroyed.
TEST_F(RightPageKeysTest, RegisteringTheSameWindowAgainKeepsIt) {
  pages::CViewRight page;
  QPointer<platform::Window> window = new platform::Window(&page);
  ASSERT_EQ(page.RegisterWindow(40032, window), 1);
  EXPECT_EQ(page.RegisterWindow(40032, window), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(page.FindWindow(40032), window.data());
}

// The pie chart of 40035 is made on the first asking and kept; other pictures make nothing.
TEST_F(RightPageKeysTest, PieChartWindowIsMadeOnFirstUse) {
  pages::CViewRight page;
  EXPECT_EQ(page.FindWindow(40035), nullptr);
  platform::Window* pie = page.GetChildWindow(40035, nullptr);
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(page.FindWindow(40035), pie);
  EXPECT_EQ(page.GetChildWindow(40035, nullptr), pie);
  EXPECT_EQ(page.GetChildWindow(40036, nullptr), nullptr);
}

// The right-hand page's part of the page file cut at any point is refused, and the picture the
// page shows stays.
TEST_F(RightPageKeysTest, TruncatedPageFilePartIsRefusedWhole) {
  pages::RegisterSplitPageViews();
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  pages::CViewRight saved;
  saved.SelectRightPicture(40002);
  platform::Archive out;
  ASSERT_TRUE(saved.Serialize(out));
  const std::vector<std::byte> bytes(out.Bytes().begin(), out.Bytes().end());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    pages::CViewRight page;
    page.SelectRightPicture(40001);
    platform::Archive in(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    in.SetLoadVersion(pages::kPageFileVersion);
    EXPECT_FALSE(page.Serialize(in)) << size;
    EXPECT_EQ(page.CurrentPicture(), 40001) << size;
  }
  pages::CViewRight page;
  platform::Archive in(bytes);
  in.SetLoadVersion(pages::kPageFileVersion);
  ASSERT_TRUE(page.Serialize(in));
  EXPECT_EQ(page.CurrentPicture(), 40002) << "a page saved on 40002 reopens on 40002";
}

// The quote, Level-2 quote, arbitrage and graphic-analysis pages' parts of the page file cut at
// any point are refused whole: the page keeps the instrument and kind it shows.
TEST_F(QuotePageTest, TruncatedPagePartsOfTheQuotePagesAreRefusedWhole) {
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  const auto check = [this]<class Page>(const char* name, Page* saved) {
    SCOPED_TRACE(name);
    settings::CodeRecord record;
    record.kind = 105;
    record.flags = 6;
    record.code = foundation::StockCode(0x1101, "600000");
    saved->AssignCodeRecord(record);
    platform::Archive out;
    ASSERT_TRUE(saved->Serialize(out));
    const std::vector<std::byte> bytes(out.Bytes().begin(), out.Bytes().end());
    auto* page = NewPage<Page>();
    settings::CodeRecord shown;
    shown.kind = 96;
    shown.flags = 2;
    shown.code = foundation::StockCode(0x1101, "600036");
    page->AssignCodeRecord(shown);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      platform::Archive in(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
      in.SetLoadVersion(pages::kPageFileVersion);
      EXPECT_FALSE(page->Serialize(in)) << size;
      EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), "600036") << size;
      EXPECT_EQ(page->GetCodeRecord()->kind, 96) << size;
    }
    platform::Archive in(bytes);
    in.SetLoadVersion(pages::kPageFileVersion);
    ASSERT_TRUE(page->Serialize(in));
    EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), "600000");
  };
  check("CViewQuote", NewPage<pages::CViewQuote>());
  check("CViewLevel2Quote", NewPage<pages::CViewLevel2Quote>());
  check("CViewTLFX", NewPage<pages::CViewTLFX>());
  check("CViewGraphAnalyse", NewPage<pages::CViewGraphAnalyse>());
}

// With "右边小图只显示ie页面" set, the page opens on the HTML page with its view flag and one tab.
TEST_F(RightPageKeysTest, HtmlOnlyOptionOpensOnTheHtmlPage) {
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "1");
  platform::ClearProfileCache();
  auto* page = NewPage<pages::CViewRight>();
  ASSERT_TRUE(page->ShowRightManager(Find(foundation::StockCode(0x1101, "600000"), false)));
  page->OnInitialUpdate();
  EXPECT_EQ(page->CurrentPicture(), 40007);
  EXPECT_NE(page->HasViewFlag(pages::kViewFlagHtmlOnly), 0u);
  auto* tabs = qobject_cast<QTabBar*>(page->GetSecondBar());
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->tabData(0).toInt(), 40007);
  // Switched off, the page goes back to the first tab of its instrument.
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "0");
  platform::ClearProfileCache();
  page->RecalcLayout(QRect(), -1);
  EXPECT_GT(tabs->count(), 1);
  EXPECT_EQ(page->CurrentPicture(), tabs->tabData(0).toInt());
  EXPECT_EQ(page->HasViewFlag(pages::kViewFlagHtmlOnly), 0u);
}

// Fault pinned: a right-hand page beside a chart builds its strip before its panel manager and has
// no initial update of its own; the option then left it on its first picture under the one tab 网.
TEST_F(RightPageKeysTest, HtmlOnlyOptionReachesAPageWhoseStripCameBeforeItsManager) {
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "1");
  platform::ClearProfileCache();
  auto* page = NewPage<pages::CViewRight>();
  const foundation::CStockRecord* stock = Find(foundation::StockCode(0x1101, "600000"), false);
  ASSERT_NE(stock, nullptr);
  settings::CodeRecord record;
  record.code = stock->Code();
  page->AssignCodeRecord(record);
  page->RecalcLayout(QRect(), -1);
  auto* tabs = qobject_cast<QTabBar*>(page->GetSecondBar());
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_NE(page->CurrentPicture(), 40007) << "no manager yet";
  ASSERT_TRUE(page->ShowRightManager(stock));
  page->RecalcLayout(QRect(), -1);
  EXPECT_EQ(page->CurrentPicture(), 40007);
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "0");
  platform::ClearProfileCache();
}

// Fault pinned: a picture of one market class alone (a Hong Kong share's related securities, a
// futures contract's holdings) stayed chosen when the page turned to an instrument of another
// class, and the old table was laid under the new instrument's quote. The page takes the new
// instrument's first picture; a picture both classes offer stays.
TEST_F(RightPageKeysTest, APictureOfAnotherClassGivesWayToTheFirstTab) {
  settings::CodeRecord share;
  share.code = foundation::StockCode(0x1101, "600000");
  settings::CodeRecord hongKong;
  hongKong.code = foundation::StockCode(0x2101, "00001");
  struct Case {
    int chosen;
    int after;
  };
  for (const Case c : {Case{40018, 40000}, Case{40002, 40002}}) {
    pages::CViewRight page;
    page.resize(240, 500);
    page.ChangeCode(hongKong, false, false, 0, false);
    ASSERT_NE(page.GetRightPanelManager(), nullptr);
    page.SelectRightPicture(c.chosen);
    page.ChangeCode(share, false, false, 0, false);
    EXPECT_EQ(page.CurrentPicture(), c.after) << c.chosen;
    auto* tabs = qobject_cast<QTabBar*>(page.GetSecondBar());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabData(tabs->currentIndex()).toInt(), c.after) << c.chosen;
  }
}

// Fault pinned: the option switched on while the page shows took the strip from its tabs to the one
// tab 网, but right of 网 the bottom edges of the earlier tabs stayed, and a white box where a window
// had stood over the strip before it was placed above it: nothing painted the strip beyond its
// tabs. Right of the last tab the strip and the screen both show the page's own background.
TEST_F(RightPageKeysTest, TheStripOfOneTabKeepsNothingOfTheEarlierTabs) {
  pages::CViewRight page;
  page.resize(240, 500);
  page.show();
  page.RecalcLayout(QRect(), -1);
  auto* tabs = qobject_cast<QTabBar*>(page.GetSecondBar());
  ASSERT_NE(tabs, nullptr);
  ASSERT_GT(tabs->count(), 4);
  auto* cover = new QWidget(&page);
  cover->setAutoFillBackground(true);
  QPalette white = cover->palette();
  white.setColor(QPalette::Window, Qt::white);
  cover->setPalette(white);
  cover->setGeometry(tabs->geometry().adjusted(20, -20, -4, -3));
  cover->show();
  QCoreApplication::processEvents();
  const QImage before = page.screen()->grabWindow(page.winId()).toImage();
  ASSERT_EQ(before.pixelColor(cover->geometry().center()), QColor(Qt::white)) << "the window stood over the strip";

  cover->setGeometry(0, 0, page.width(), tabs->y() - 3);
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "1");
  platform::ClearProfileCache();
  page.RecalcLayout(QRect(), -1);
  page.update();
  QCoreApplication::processEvents();
  ASSERT_EQ(tabs->count(), 1);
  const QImage shown = page.screen()->grabWindow(page.winId()).toImage();
  const QColor background = shown.pixelColor(page.width() - 2, tabs->y() - 2);
  const QImage drawn = tabs->grab().toImage();
  const int from = tabs->tabRect(0).right() + 2;
  int strayOnScreen = 0;
  int strayDrawn = 0;
  for (int y = 0; y < tabs->height(); ++y) {
    for (int x = from; x < tabs->width(); ++x) {
      strayOnScreen += shown.pixelColor(tabs->x() + x, tabs->y() + y) != background ? 1 : 0;
      strayDrawn += drawn.pixelColor(x, y) != background ? 1 : 0;
    }
  }
  EXPECT_EQ(strayOnScreen, 0) << "pixels right of 网 on the screen that are not the page's background";
  EXPECT_EQ(strayDrawn, 0) << "pixels right of 网 the strip draws in another colour";
  platform::WriteProfileString(pages::GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", "0");
  platform::ClearProfileCache();
}

}  // namespace
