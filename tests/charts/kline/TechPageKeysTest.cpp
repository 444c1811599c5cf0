// The K-line page's Enter (Shift, Ctrl, a typed formula or code, a day bar's intraday trend),
// Delete and "/", the detail-report keys, the right press handed to the panes, the tip under the
// mouse, the back-test summary of the cursor bar, the bar under a point, the percent limits and
// the period and adjustment tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/KeyboardWizard.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/MarketTables.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "tests/platform/CommandLog.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

constexpr int kKeysEnter = 13;
constexpr int kKeysDelete = 46;
constexpr int kKeysSlash = 191;
constexpr int kKeysF1 = 112;
constexpr std::uint32_t kKeysShift = childframe::kKeyModifierShift;
constexpr std::uint32_t kKeysCtrl = childframe::kKeyModifierCtrl;

// A daily page of 120 rising bars in an offscreen view, with the published formulas of the
// fixture (VOL, MACD, KDJ, MA and the colour K-line BOLL) in their published order.
class TechPageEntry : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    TechPageFixture::SetUp();
    cut_ = techpage::MakePageInView(view_, stock_, 120);
    for (const char* key : {"1VOL", "1MACD", "1KDJ", "1MA", "4BOLL"}) order_.Add(key, nullptr);
    formula::SetPublishedMaps({&order_});
    settings::CurrentRequest().text.clear();
  }
  void TearDown() override {
    formula::SetPublishedMaps({});
    InstallTechPageServices({});
    settings::CurrentRequest().text.clear();
    view_.ReleaseContents();
    cut_.reset();
    TechPageFixture::TearDown();
  }
  int Key(int key, std::uint32_t flags = 0) { return cut_->OnCursorKey(key, 1, flags, &view_); }
  std::string Names() const { return techpage::AreaText(*cut_, false); }
  CDrawTechKLine* Named(const std::string& name) const {
    for (const auto& owned : cut_->Panes()) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->Name() == name) return pane;
    }
    return nullptr;
  }
  // The point of a bar's close in the price pane.
  QPoint BarPoint(int bar) const {
    CDrawTechKLine* main = cut_->GetMainPane();
    return {main->GetBarX(bar), main->ValueToY(cut_->MainData()->Bars()[static_cast<std::size_t>(bar)].close)};
  }

  formula::CFormulaNameMap order_;
  views::CZQBaseView view_;
  std::unique_ptr<CCutTechAnalysis> cut_;
};

TEST_F(TechPageEntry, ShiftAndCtrlEnter) {
  // Shift+Enter is the main window's command 29875.
  testwindows::CommandLog main;
  settings::SetMainWindowHandle(main.Handle());
  EXPECT_EQ(Key(kKeysEnter, kKeysShift), 1);
  EXPECT_EQ(main.commands, std::vector<std::uint32_t>{29875});
  settings::SetMainWindowHandle(0);

  // Ctrl+Enter opens the information browser on the first item of the cursor bar's date.
  std::vector<const foundation::InfoRecord*> opened;
  TechPageServices services;
  services.infoBrowser = [&opened](views::CZQView*, const foundation::InfoRecord* item, const foundation::StockCode&) {
    opened.push_back(item);
    return 1;
  };
  InstallTechPageServices(services);
  EXPECT_EQ(Key(kKeysEnter, kKeysCtrl), 2);
  EXPECT_TRUE(opened.empty());  // no information list yet
  std::vector<foundation::InfoRecordGroup> groups(2);
  groups[0].date = 20200105;
  groups[1].date = 20200110;
  groups[1].items.resize(2);
  groups[1].items[0][0] = std::byte{7};
  cut_->MarkBars(&groups, cut_->MainData()->MutableBars());
  cut_->SetCursorBar(9, -1, &view_);  // 20200110
  EXPECT_EQ(Key(kKeysEnter, kKeysCtrl), 2);
  cut_->SetCursorBar(2, -1, &view_);  // no information
  EXPECT_EQ(Key(kKeysEnter, kKeysCtrl), 2);
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_NE(opened[0], nullptr);
  EXPECT_EQ((*opened[0])[0], std::byte{7});
  EXPECT_EQ(opened[1], nullptr);
  // Without a view nothing happens.
  EXPECT_EQ(cut_->OnCursorKey(kKeysEnter, 1, kKeysCtrl, nullptr), 1);
}

TEST_F(TechPageEntry, ATypedFormulaShowsOnThePageAndDeleteTakesSignalsAndOverlaysAway) {
  ASSERT_EQ(Names(), "KLINE,MA,净值;VOL;MACD");
  // A colour K-line typed and entered joins the price area; the typed text is used up.
  settings::SetCurrentRequestText("BOLL");
  EXPECT_EQ(Key(kKeysEnter), 1);
  EXPECT_EQ(Names(), "KLINE,MA,净值,BOLL;VOL;MACD");
  EXPECT_TRUE(settings::CurrentRequest().text.empty());
  // A main-chart kind's name is drawn by the price pane.
  settings::SetCurrentRequestText("close");
  EXPECT_EQ(Key(kKeysEnter), 1);
  EXPECT_EQ(cut_->GetMainPane()->MainChart()->GetKindId(), 28725);
  // A text that is no formula and no instrument is not taken.
  settings::SetCurrentRequestText("NOSUCH");
  EXPECT_EQ(Key(kKeysEnter), 0);
  EXPECT_EQ(Names(), "KLINE,MA,净值,BOLL;VOL;MACD");
  settings::CurrentRequest().text.clear();

  // An overlaid instrument and the signal pane go with Delete; the page's own panes stay.
  const foundation::CStockRecord other = techpage::PageStock(0x1101, "600001");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  OverlayRequest overlay;
  overlay.stock = &other;
  overlay.target = static_cast<std::int32_t>(kPaneKLine);
  ASSERT_EQ(cut_->AddOverlay(overlay), 0);
  ASSERT_EQ(cut_->Series().size(), 2u);
  EXPECT_EQ(Key(kKeysDelete), 1);
  EXPECT_EQ(cut_->Series().size(), 1u);
  EXPECT_EQ(Names(), "KLINE,MA,净值;VOL;MACD");
}

TEST_F(TechPageEntry, ATypedDotIsNotTheDeleteKey) {
  settings::SetCurrentRequestText("BOLL");
  ASSERT_EQ(Key(kKeysEnter), 1);
  view_.AddObject(cut_.get());
  // "." reaches the objects with the Delete key's code, as a typed character: nothing goes.
  view_.OnViewChar(U'.');
  EXPECT_EQ(Names(), "KLINE,MA,净值,BOLL;VOL;MACD");
  view_.RemoveObject(cut_.get());
}

TEST_F(TechPageEntry, SlashStepsTheSelectedPaneBackThroughTheIndicators) {
  // Nothing selected: the first pane below the price area, VOL, is the first of the list and
  // steps round to the last indicator, MA.
  EXPECT_EQ(Key(kKeysSlash), 1);
  EXPECT_EQ(Names(), "KLINE,MA,净值;MA;MACD");
  EXPECT_EQ(cut_->FindPane(kPaneVolume)->MainChart()->Formula().name, "MA");
  // The selected pane: MACD → VOL, the one before it.
  Named("MACD")->AddState(kStateActive);
  EXPECT_EQ(Key(kKeysSlash), 1);
  EXPECT_EQ(Names(), "KLINE,MA,净值;MA;VOL");
  // Without published indicators the key is not taken.
  formula::SetPublishedMaps({});
  EXPECT_EQ(Key(kKeysSlash), 0);
}

TEST_F(TechPageEntry, EnterOnADayBarAsksForThatDaysTrend) {
  std::vector<std::uint32_t> days;
  TechPageServices services;
  services.dayTrend = [&days](views::CZQView*, const foundation::CStockRecord&, std::uint32_t date) {
    days.push_back(date);
    return 1;
  };
  InstallTechPageServices(services);
  // No cursor bar: nothing to open.
  EXPECT_EQ(Key(kKeysEnter), 2);
  // Without the market's table the day cannot be told from today: nothing opens.
  cut_->SetCursorBar(30, -1, &view_);
  EXPECT_EQ(Key(kKeysEnter), kEnterDayTrend);
  EXPECT_TRUE(days.empty());
  // The market's list is of 20200131: that bar is today's, an earlier one opens.
  auto table = std::make_unique<marketdata::CMarketTable>(0x1100);
  table->Head().date = 20200131;
  ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  EXPECT_EQ(Key(kKeysEnter), kEnterDayTrend);
  EXPECT_TRUE(days.empty());
  cut_->SetCursorBar(20, -1, &view_);
  EXPECT_EQ(Key(kKeysEnter), kEnterDayTrend);
  EXPECT_EQ(days, std::vector<std::uint32_t>{20200121});
  EXPECT_EQ(cut_->AnchorDate(), 20200121u);
  // A typed text is not a request for the trend.
  settings::SetCurrentRequestText("NOSUCH");
  EXPECT_EQ(Key(kKeysEnter), 0);
  EXPECT_EQ(days.size(), 1u);
  marketdata::RemoveMarketTable(0x1100);
}

TEST_F(TechPageEntry, TheDetailReportKeyHandsThePageItsBars) {
  std::size_t handed = 0;
  TechPageServices services;
  services.detailReport = [&handed](views::CZQView*, const foundation::CStockRecord& stock,
                                    std::span<const marketdata::DayRecord> bars) {
    EXPECT_EQ(stock.Code().GetCodeText(), "600000");
    handed = bars.size();
    return 1;
  };
  InstallTechPageServices(services);
  EXPECT_EQ(Key(kKeysF1), 1);
  EXPECT_EQ(handed, 120u);
}

TEST_F(TechPageEntry, ARightPressOnAPlotChoosesThePaneAndOpensNoMenu) {
  int menus = 0;
  const platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&menus](const QMenu&, QPoint) {
    ++menus;
    return 0u;
  });
  CDrawTechKLine* macd = cut_->FindPane(kPaneFirstIndicator);
  const QPoint plot = macd->GetPainterRect().center();
  cut_->OnRButtonDown(0, plot.x(), plot.y(), &view_);
  // 删除指标 acts on the pane the right press chose.
  EXPECT_EQ(cut_->OnCommand(28722, nullptr), 1);
  EXPECT_EQ(Names(), "KLINE,MA,净值;VOL");
  // A press on a pane's title waits for the release to open its menu.
  CDrawTechKLine* volume = cut_->FindPane(kPaneVolume);
  const QRect area = volume->GetPainterRect();
  EXPECT_EQ(cut_->OnRButtonDown(0, area.center().x(), volume->GetObjectRect().top() + 2, &view_), 0);
  EXPECT_EQ(menus, 0);
  platform::SetPopupMenuAnswerer(previous);
}

TEST_F(TechPageEntry, TheTipOfTheBarUnderTheMouse) {
  const QPoint point = BarPoint(100);
  ASSERT_GE(point.x(), 0);
  EXPECT_EQ(cut_->OnMouseOverMarker(0, point, &view_), 1);
  EXPECT_EQ(cut_->HoverTip().title, "Ｋ线图");
  EXPECT_NE(cut_->HoverTip().valueText.find("收   盘"), std::string::npos);
  // Outside the cursor area the tip goes.
  EXPECT_EQ(cut_->OnMouseOverMarker(0, QPoint(1, 1), &view_), 0);
  EXPECT_TRUE(cut_->HoverTip().valueText.empty());

  // An information marker at the top of the price plot: its items under the page's title.
  std::vector<foundation::InfoRecordGroup> groups(1);
  groups[0].date = cut_->MainData()->Bars()[100].date;
  cut_->MarkBars(&groups, cut_->MainData()->MutableBars());
  CDrawTechKLine* main = cut_->GetMainPane();
  KLineMarkerSource source = main->MarkerSource();
  source.information = [](const marketdata::DayRecord&) { return std::vector<std::string>{"年报公布", "分红预案"}; };
  main->SetMarkerSource(std::move(source));
  const QPoint marker(main->GetBarX(100), main->GetPainterRect().top() + 4);
  EXPECT_EQ(cut_->OnMouseOverMarker(0, marker, &view_), 1);
  EXPECT_EQ(cut_->HoverTip().title, "盘后信息地雷");
  EXPECT_EQ(cut_->HoverTip().valueText, "1、年报公布\r\n2、分红预案");
}

TEST_F(TechPageEntry, TheBackTestSummaryComesOnlyFromThePagesOwnResults) {
  std::vector<marketdata::DayRecord> bars = techpage::RisingBars(120);
  bars[50].flags = 0x4000;
  bars[60].flags = 0x10000;
  // A marker word from a file or the network is never taken for a result.
  bars[70].flags = 0x8000;
  bars[70].attachment = 0xDEADBEEF;
  bars[80].attachment = 0x1234;
  cut_->TakeBars(*cut_->MainData(), bars);
  cut_->SetBackTestResults({{bars[50].date, 1.0f, 12.5f, 3.25f, 100012.5f, 5.0f},
                            {bars[60].date, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                            {bars[80].date, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}});
  struct Case {
    int bar;
    std::string text;
  };
  const Case cases[] = {
      {50, "总资金:100012.50,盈利:12.50,手数:5,手续费:3.25"},
      {60, ""},  // mode 2 shows none
      {70, ""},  // a trade but no result
      {80, ""},  // a result but no trade on the bar
      {10, ""},
  };
  for (const Case& c : cases) {
    cut_->SetCursorBar(c.bar, -1, &view_);
    EXPECT_EQ(cut_->BackTestSummaryText(), c.text) << c.bar;
    EXPECT_EQ(cut_->BackTestRect().isEmpty(), c.text.empty()) << c.bar;
  }
  cut_->SetCursorBar(50, -1, &view_);
  EXPECT_TRUE(cut_->GetMainPane()->GetPainterRect().contains(cut_->BackTestRect()));
}

TEST_F(TechPageEntry, TheBarUnderAPointAndThePercentLimits) {
  const QPoint point = BarPoint(100);
  TechBarInfo info;
  ASSERT_EQ(cut_->GetPointInfo(0, point.x(), point.y(), &info), 1);
  EXPECT_EQ(info.index, 100);
  EXPECT_EQ(info.bar.date, 20200101u + 100);
  EXPECT_EQ(info.code.GetCodeText(), "600000");
  EXPECT_EQ(info.period, 6);
  // The value at the close's height, in the page's price unit (the record names none: 1).
  EXPECT_NEAR(info.value, 10000 + 1000 + 20, 20.0);
  EXPECT_EQ(cut_->GetPointInfo(0, 0, point.y(), &info), 0);
  EXPECT_EQ(cut_->GetPointInfo(0, point.x(), point.y(), nullptr), 0);

  // The percent limits over the visible bars; an absolute axis keeps ±50.
  cut_->GetMainPane()->Painter()->ClearState(0x2000000);
  EXPECT_EQ(cut_->CalcValueRange(), cut_.get());
  EXPECT_NE(cut_->GetMaxValue(), 50.0);
  EXPECT_GT(cut_->GetMaxValue(), cut_->GetMinValue());
  cut_->GetMainPane()->Painter()->SetState(0x2000000);
  EXPECT_EQ(cut_->CalcPercentRange(), 0);
  EXPECT_EQ(cut_->GetMaxValue(), 50.0);
  EXPECT_EQ(cut_->GetMinValue(), -50.0);
}

TEST_F(TechPageEntry, TheRangeBarBodyOfAWindowOfEveryBarMovesNothing) {
  // Zoomed out until the window shows every bar: the thumb fills the track.
  for (int i = 0; i < 20 && cut_->GetMainPane()->GetEndIndex() - cut_->GetMainPane()->GetStartIndex() < 120; ++i) {
    Key(40);
  }
  CDrawTechKLine* main = cut_->GetMainPane();
  ASSERT_EQ(main->GetEndIndex() - main->GetStartIndex(), 120);
  const QRect thumb = cut_->GetThumbRect();
  ASSERT_FALSE(thumb.isEmpty());
  ASSERT_EQ(cut_->RangeModeAt(thumb.center()), CCutTechAnalysis::RangeDragMode::kBody);
  ASSERT_TRUE(cut_->BeginRangeDrag(thumb.center(), &view_));
  for (int dx : {-200, -1, 1, 300}) cut_->DragRangeMove(thumb.center() + QPoint(dx, 0));
  EXPECT_FALSE(cut_->EndRangeDrag(false));
  EXPECT_EQ(main->GetStartIndex(), 0);
}

TEST(TechPagePeriods, MinutePeriodsAndAdjustedModes) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  const foundation::CStockRecord stock = techpage::PageStock(0x1101, "600000");
  struct Case {
    int period;
    int custom;  // the user-defined period's unit kind: 0 days, 1 minutes
    bool minutes;
    bool adjusted;
  };
  const Case cases[] = {
      {1, 0, true, false}, {5, 0, true, false}, {6, 0, false, true}, {8, 0, false, true},
      {9, 0, false, true}, {9, 1, true, true},
  };
  config.SetFlags(0x40000 | 0x80000, 0);
  for (const Case& c : cases) {
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, c.period, 0, 0, nullptr);
    if (c.custom != 0) cut.SetCustomPeriod(c.custom, 5);
    EXPECT_EQ(cut.IsMinutePeriod(), c.minutes) << c.period << "/" << c.custom;
    cut.DataSource().SetFlags(static_cast<std::uint32_t>(marketdata::kAdjustForward));
    EXPECT_EQ(cut.IsForwardAdjusted(), c.adjusted) << c.period;
    EXPECT_FALSE(cut.IsBackwardAdjusted()) << c.period;
    cut.DataSource().SetFlags(static_cast<std::uint32_t>(marketdata::kAdjustBackward));
    EXPECT_EQ(cut.IsBackwardAdjusted(), c.adjusted) << c.period;
  }
  // Fixed fault: forward adjustment asked for the backward display bit too, which 前复权 clears,
  // so a page adjusted forward never showed it. The on bit alone is enough; without it nothing.
  config.ClearFlags(0x80000, 0);
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
  cut.DataSource().SetFlags(static_cast<std::uint32_t>(marketdata::kAdjustForward));
  EXPECT_TRUE(cut.IsForwardAdjusted());
  config.ClearFlags(0x40000, 0);
  EXPECT_FALSE(cut.IsForwardAdjusted());
}

}  // namespace
}  // namespace charts
