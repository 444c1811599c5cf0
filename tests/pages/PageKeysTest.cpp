#include <gtest/gtest.h>

#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "controls/ToolBarEx.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "pages/PageMenus.h"
#include "pages/PageViewServices.h"
#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/pages/PageTestViews.h"
#include "views/CViewObject.h"
#include "views/MainCutMakers.h"

namespace {

// A main cut that notes what it was made for.
class ShownCut : public views::CViewObject {
 public:
  ShownCut(std::string kind, const foundation::CStockRecord* stock) : kind(std::move(kind)), stock(stock) {}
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
  std::uint32_t GetStyle() const override { return style; }
  void AddStyle(std::uint32_t bits) override { style |= bits; }
  void RemoveStyle(std::uint32_t bits) override { style &= ~bits; }
  void SetCutPeriod(int value, const foundation::CStockRecord*) override { pane = value; }
  bool SetCutHistoryDay(std::int32_t date) override {
    day = date;
    return true;
  }
  std::string kind;
  const foundation::CStockRecord* stock = nullptr;
  views::CZQView* view = nullptr;
  std::uint32_t style = 0;
  int pane = 0;
  std::int32_t day = 0;
};

class NoList : public views::CCodeListProvider {
 public:
  void FillInstrumentList(const settings::CodeRecord&, std::vector<foundation::CStockRecord*>&) override {}
  foundation::CStockRecord* NextStockInType(const foundation::CStockRecord&) override { return nullptr; }
  foundation::CStockRecord* PrevStockInType(const foundation::CStockRecord&) override { return nullptr; }
  void OnViewCodeChanged() override {}
};

// A page that notes the instruments its linked units are asked to follow.
class FollowedPage : public pages::CViewCutPage {
 public:
  int RequestPageData(int reason, const foundation::CStockRecord* stock, bool, bool) override {
    followed.push_back(std::to_string(reason) + " " + (stock != nullptr ? stock->GetCodeText() : "-"));
    return 0;
  }
  void FireTimer(platform::TimerId id) { OnTimer(id); }
  std::vector<std::string> followed;
};

constexpr int kF5 = platform::vk::kF1 + 4;
constexpr int kF7 = platform::vk::kF1 + 6;
constexpr int kF8 = platform::vk::kF1 + 7;

class PageKeysTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    LoadPinyin({{"P", "浦"}, {"F", "发"}, {"Y", "银"}, {"H", "行"}});
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1100, "1A0002", "Ａ股指数"),
                              Instrument(0x1100, "1A0003", "Ｂ股指数"), Instrument(0x1100, "1B0007", "上证180"),
                              Instrument(0x1101, "000001", ""), Instrument(0x1101, "600000", "浦发银行")})),
              1);
    for (auto [cut, name] : {std::pair{views::MainCut::kTrend, "trend"}, {views::MainCut::kKLine, "kline"},
                             {views::MainCut::kIndexTrend, "index"}}) {
      views::InstallMainCutMaker(cut, [this, name = std::string(name)](const views::CutMakerArgs& args) {
        auto cut = std::make_unique<ShownCut>(name, args.stock);
        shown.push_back(name + " " + (args.stock != nullptr ? args.stock->GetCodeText() : "-"));
        return cut;
      });
    }
  }
  void TearDown() override {
    for (auto cut : {views::MainCut::kTrend, views::MainCut::kKLine, views::MainCut::kIndexTrend}) {
      views::InstallMainCutMaker(cut, {});
    }
    frames.clear();
    MarketDataTest::TearDown();
  }

  template <class Page = pages::CViewCutPage>
  Page* NewPage() {
    auto* frame = new childframe::CZQChildFrame;
    frames.emplace_back(frame);
    auto* page = new Page;
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(page);
    frame->AddView(page);
    frame->SetActiveView(page);
    page->SetCodeListProvider(&list);
    frame->resize(500, 300);
    frame->show();
    return page;
  }

  // The keyboard entry's choice as the entry window hands it to the frame.
  static std::intptr_t Choose(pages::CViewCutPage& page, const std::string& text, std::uint16_t type = 0) {
    KeyboardEntryChoice choice;
    choice.text = text;
    choice.marketType = type;
    if (type != 0) std::copy_n(text.begin(), std::min<std::size_t>(6, text.size()), choice.code.begin());
    return page.GetPageFrame()->TakeKeyboardEntry(choice);
  }

  pagetests::PageHost host;
  NoList list;
  std::vector<std::string> shown;
  std::vector<std::unique_ptr<childframe::CZQChildFrame>> frames;
};

TEST_F(PageKeysTest, TypedCodeOpensTheIntradayPageAndTheFunctionKeysStepItsPeriods) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::CViewCutPage* page = NewPage();
  // A code nobody knows leaves the page as it was and asks nothing.
  Choose(*page, "999999");
  EXPECT_EQ(page->GetCodeRecord()->kind, 0);
  EXPECT_TRUE(shown.empty());
  // The picked instrument opens its intraday page; the entry is used up.
  Choose(*page, "600000", 0x1101);
  EXPECT_EQ(page->GetCodeRecord()->kind, 96);
  EXPECT_EQ(page->GetCodeRecord()->code.GetCodeText(), "600000");
  EXPECT_FALSE(childframe::GetKeyboardEntryResult().HasCode());
  const struct Step {
    int key;
    int kind;
    int period;
    const char* cut;
  } steps[] = {{kF5, 105, 6, "kline"}, {kF8, 105, 7, "kline"}, {kF7, 105, 6, "kline"}, {kF7, 105, 10, "kline"},
               {kF7, 105, 5, "kline"}, {kF5, 96, 48, "trend"}};
  for (const Step& step : steps) {
    page->OnViewKeyDown(step.key, 1, 0);
    EXPECT_EQ(page->GetCodeRecord()->kind, step.kind) << step.key;
    EXPECT_EQ(page->GetCodeRecord()->flags & 0xFF, step.period) << step.key;
    const auto* cut = dynamic_cast<const ShownCut*>(page->GetMainObject());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->kind, step.cut);
  }
  // Each cut is made once, for the instrument typed.
  EXPECT_EQ(shown, (std::vector<std::string>{"trend 600000", "kline 600000"}));
  // The abbreviation names the same instrument.
  pages::CViewCutPage* other = NewPage();
  Choose(*other, "PFYH");
  EXPECT_EQ(other->GetCodeRecord()->kind, 96);
  EXPECT_EQ(other->GetCodeRecord()->code.GetCodeText(), "600000");
  EXPECT_TRUE(boxes.Texts().empty());
}

// Fault pinned: the history day and the star field kept the K-line page's bar of periods and
// main-chart kinds. The frame shows the bar of what its page shows, or none.
TEST_F(PageKeysTest, TheFrameShowsTheToolBarOfWhatThePageShows) {
  pages::RegisterPageToolBars();
  views::InstallPanelMaker(views::OwnedPanel::kStarField, [](const views::CutMakerArgs& args) {
    return std::make_unique<ShownCut>("stars", args.stock);
  });
  pages::CViewCutPage* page = NewPage();
  controls::CFrameToolBar* bar = page->GetPageFrame()->ToolBar();
  auto barShown = [&]() { return bar->isVisibleTo(page->GetPageFrame()) ? static_cast<int>(bar->ResourceNumber()) : -1; };
  Choose(*page, "600000", 0x1101);
  EXPECT_EQ(barShown(), pages::ToolBarIdOfKind(96)) << "the intraday page";
  page->OnViewKeyDown(kF5, 1, 0);
  EXPECT_EQ(barShown(), pages::ToolBarIdOfKind(105)) << "the K-line page";
  const foundation::CStockRecord* stock = page->GetCurrentStock();
  ASSERT_NE(stock, nullptr);
  ASSERT_EQ(page->ShowHistoryDay(stock, 20241213), 1);
  ASSERT_NE(dynamic_cast<const ShownCut*>(page->GetMainObject()), nullptr);
  EXPECT_EQ(dynamic_cast<const ShownCut*>(page->GetMainObject())->day, 20241213);
  EXPECT_EQ(barShown(), -1) << "the history day";
  page->SwitchPage(stock, false);
  EXPECT_EQ(barShown(), pages::ToolBarIdOfKind(105)) << "the K-line page again";
  settings::CodeRecord stars = *page->GetCodeRecord();
  stars.kind = 114;
  page->AssignCodeRecord(stars);
  ASSERT_TRUE(page->ShowStarFieldCut(stock));
  EXPECT_EQ(barShown(), -1) << "the star field";
  views::InstallPanelMaker(views::OwnedPanel::kStarField, {});
}

TEST_F(PageKeysTest, SwitchesThatMustNotRunAndTheTickChartsBottomPane) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  pages::CViewCutPage* page = NewPage();
  // F5 on an empty page, and the tech switch of "000001" without a name, do nothing.
  page->OnViewKeyDown(kF5, 1, 0);
  page->SwitchPage(marketdata::FindStockByText("000001", 0x1101, marketdata::kFindByCode, false), true);
  EXPECT_EQ(page->GetCodeRecord()->kind, 0);
  EXPECT_TRUE(shown.empty());
  // A page file that the user set up for the instrument but that cannot be opened is named.
  pages::InstallCommandPageName([](const foundation::StockCode&, int command) {
    return command == 30012 ? std::string("我的K线") : std::string();
  });
  Choose(*page, "600000", 0x1101);
  page->OnCommand(pages::kCommandTechAnalysis);
  pages::InstallCommandPageName({});
  EXPECT_EQ(page->GetCodeRecord()->kind, 96);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"页面文件 [我的K线] 不存在,请重新建立！"});
  // The tick chart: its bottom pane does not switch, and says why.
  page->OnCommand(pages::kCommandTickChart);
  auto* cut = dynamic_cast<ShownCut*>(page->GetMainObject());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->style & 0x400000u, 0x400000u);
  const int paneBefore = cut->pane;
  page->OnCommand(28404);
  EXPECT_EQ(boxes.Texts().back(), "分笔成交图不能切换,请在分时走势下切换。");
  EXPECT_EQ(cut->pane, paneBefore);
  page->OnCommand(pages::kCommandMinuteTrend);
  cut = dynamic_cast<ShownCut*>(page->GetMainObject());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->style & 0x600000u, 0u);
  page->OnCommand(28404);
  EXPECT_EQ(cut->pane, 50);
  EXPECT_EQ(page->GetCodeRecord()->flags & 0xFF, 50);
  EXPECT_EQ(page->OnPageTypeCommand(4), -1);
}

TEST_F(PageKeysTest, HeldPageDownInALinkedUnitPassesOnlyTheLastInstrument) {
  auto* page = NewPage<FollowedPage>();
  page->SetViewFlag(views::kViewFlagSplitA, false);
  settings::CodeRecord record;
  record.kind = 16;
  record.code = marketdata::GetIndexStock(16)->Code();
  page->AssignCodeRecord(record);
  // 16 → 17 → 19 (18 is stepped over) → 20; the units have not been asked yet.
  for (int i = 0; i < 3; ++i) page->OnViewKeyDown(platform::vk::kNext, 1, 0);
  EXPECT_EQ(page->GetCodeRecord()->kind, 20);
  EXPECT_TRUE(page->followed.empty());
  const platform::TimerId timer = page->DeferredTimerId();
  ASSERT_TRUE(page->HasTimer(timer));
  page->FireTimer(timer);
  EXPECT_EQ(page->followed, std::vector<std::string>{"34 1A0003"});
  EXPECT_FALSE(page->HasTimer(timer));
}

}  // namespace
