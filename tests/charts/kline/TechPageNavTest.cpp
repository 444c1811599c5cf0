// The K-line page's navigation: default area heights, the range bar's thumb, the period key's
// cycle, the cursor keys and the zoom stack, the value texts of the cursor bar, the time labels of
// minute bars, the menus of a right click and the range-bar drag by mouse events.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineCutMakers.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "marketdata/StockLookup.h"
#include "settings/CSysConfig.h"
#include "frame/CommandUi.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kHome = 36;
constexpr int kEnd = 35;
constexpr int kEscape = 27;
constexpr std::uint32_t kCtrl = childframe::kKeyModifierCtrl;

foundation::CStockRecord NavRecord(foundation::MarketType type, const char* code) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(type, code));
  record.SetName("样本");
  return record;
}

TEST(TechPageLayout, DefaultAreaHeightsInUnitsOfTheCut) {
  struct Case {
    int height;
    int areas;
    std::vector<std::pair<int, int>> spans;  // top, height
  };
  const Case cases[] = {
      {900, 1, {{0, 900}}},
      // (900 / 8) × 5 for the upper of two.
      {900, 2, {{0, 560}, {560, 340}}},
      // A unit of 100: six units, then 125 one pixel lower, then the rest.
      {900, 3, {{0, 600}, {601, 125}, {727, 173}}},
      // A unit of 900 / 8 = 112: five units, one unit each, the rest.
      {900, 4, {{0, 560}, {561, 112}, {674, 112}, {787, 113}}},
      {0, 3, {}},
      {900, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    for (const AreaSpan& span : DefaultAreaSpans(c.height, c.areas)) got.emplace_back(span.top, span.height);
    EXPECT_EQ(got, c.spans) << c.height << "/" << c.areas;
  }
}

TEST(TechPageLayout, ALaidOutCutTakesTheDefaultHeightsWithFivePixelDividers) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  const foundation::CStockRecord stock = NavRecord(0x1101, "600000");
  CCutTechAnalysis cut(QRect(0, 0, 800, 920), nullptr, &stock, 3, 6, 0, 0, nullptr);
  cut.SetRectInView(QRect(0, 0, 800, 920), nullptr);
  ASSERT_EQ(cut.PaneAreas().size(), 3u);
  const int top = cut.PaneAreas()[0]->GetObjectRect().top();
  const int height = cut.PaneAreas()[2]->GetObjectRect().bottom() + 1 - top;
  const std::vector<AreaSpan> spans = DefaultAreaSpans(height, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cut.PaneAreas()[i]->GetObjectRect().top() - top, spans[i].top) << i;
    EXPECT_EQ(cut.PaneAreas()[i]->GetObjectRect().height(), spans[i].height) << i;
  }
  for (std::size_t d = 0; d < 2; ++d) EXPECT_EQ(cut.Dividers()[d]->GetObjectRect().height(), 5) << d;
}

TEST(TechPageAxis, TheThumbIsProportionalAtLeast18PixelsAndStaysOnItsTrack) {
  struct Case {
    int first;
    int end;
    int count;
    int left;
    int width;
  };
  const QRect track(10, 100, 500, 17);
  const Case cases[] = {
      {0, 100, 1000, 10, 50},
      {0, 100, 10000, 10, 18},
      {900, 1000, 1000, 460, 50},
      // At the very end the least width moves the thumb left to end on the track's right edge.
      {9900, 10000, 10000, 492, 18},
      {0, 1000, 1000, 10, 500},
  };
  for (const Case& c : cases) {
    const QRect thumb = RangeThumbRect(track, c.first, c.end, c.count);
    EXPECT_EQ(thumb.left(), c.left) << c.first << "/" << c.count;
    EXPECT_EQ(thumb.width(), c.width) << c.first << "/" << c.count;
    EXPECT_LE(thumb.right(), track.right()) << c.first << "/" << c.count;
  }
  EXPECT_TRUE(RangeThumbRect(track, 0, 100, 0).isEmpty());
  EXPECT_TRUE(RangeThumbRect(track, 50, 50, 100).isEmpty());
  EXPECT_TRUE(RangeThumbRect(QRect(), 0, 10, 100).isEmpty());
}

TEST(TechPageKeys, ThePeriodKeyCycle) {
  // From 1 minute through 5, 15, 30, 60, 180 minutes, day, week, month, multi-day and back: F8
  // skips no period.
  std::vector<int> steps;
  int period = 1;
  for (int i = 0; i < 10; ++i) steps.push_back(period = NextPeriodByKey(period));
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 10, 6, 7, 8, 9, 1}));
  EXPECT_EQ(NextPeriodByKey(10), 6);  // 180 minutes to day
  EXPECT_EQ(NextPeriodByKey(0), 6);
  EXPECT_EQ(NextPeriodByKey(42), 6);
}

TEST(TechPageValues, VolumeAndAmountTextsWithTheirUnits) {
  struct Volume {
    std::int64_t volume;
    std::string text;
  };
  const Volume volumes[] = {
      {1234567, "+123万"}, {1000000000, "+10亿"}, {999999, "+999999"}, {1000000, "+100万"}, {500, "+500"},
  };
  for (const Volume& v : volumes) EXPECT_EQ(BarVolumeText(v.volume), v.text) << v.volume;
  struct Amount {
    std::int64_t amount;
    int decimals;
    std::string text;
  };
  const Amount amounts[] = {
      {150000, 2, "+1.50亿"}, {12, 2, "+1万"}, {99999, 2, "+9999万"}, {200000000, 2, "+2.00千亿"},
      {150000, 3, "+1.500亿"}, {9, 2, "+9"},
  };
  for (const Amount& a : amounts) EXPECT_EQ(BarAmountText(a.amount, a.decimals), a.text) << a.amount;
}

TEST(TechPageValues, DataWindowTextsByMarketClass) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  struct Case {
    foundation::MarketType type;
    std::size_t count;
    bool volume;
  };
  const Case cases[] = {
      // Date, four prices, volume, amount, change, turnover and amplitude.
      {0x1101, 10, true},
      // Foreign exchange: date, four prices, change and amplitude; no volume or amount.
      {0x8001, 7, false},
      // Futures: the open interest in the amount's place, no turnover.
      {0x4001, 9, true},
  };
  marketdata::DayRecord bar;
  bar.date = 20261215;
  bar.open = bar.low = bar.close = 10000;
  bar.high = 10500;
  bar.volume = 1234567;
  bar.amount = 150000;
  for (const Case& c : cases) {
    const foundation::CStockRecord stock = NavRecord(c.type, "600000");
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
    const std::vector<std::string> texts = cut.BarValueTexts(bar, 9800);
    ASSERT_EQ(texts.size(), c.count) << c.type;
    EXPECT_EQ(texts[0], "+261215");
    EXPECT_EQ(texts[5] == "+123万", c.volume) << c.type;
    // The amplitude last, in per cent of the close before.
    EXPECT_NE(texts.back().find('%'), std::string::npos) << c.type;
  }
  // The first bar has no close before it: no direction on its prices and no amplitude.
  const foundation::CStockRecord stock = NavRecord(0x1101, "600000");
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
  const std::vector<std::string> texts = cut.BarValueTexts(bar, 0);
  EXPECT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[4][0], ' ');
}

TEST(TechPageAxis, MinuteBarsGetTimeLabels) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  const foundation::CStockRecord stock = NavRecord(0x1101, "600000");
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 2, 0, 0, nullptr);
  ASSERT_EQ(cut.PeriodType(), 2);
  std::vector<marketdata::DayRecord> bars;
  for (int minute : {935, 940, 945}) {
    marketdata::DayRecord bar;
    bar.date = *marketdata::MakeMinuteDateKey(2026, 12, 15, minute / 100, minute % 100);
    bar.open = bar.high = bar.low = bar.close = 10000;
    bars.push_back(bar);
  }
  cut.TakeBars(*cut.MainData(), bars);
  std::string text;
  EXPECT_EQ(cut.NextTimeLabel(0, &text), 0);
  EXPECT_EQ(text, "15/09:35");
  EXPECT_EQ(cut.NextTimeLabel(2, &text), 2);
  EXPECT_EQ(text, "15/09:45");
  EXPECT_EQ(cut.NextTimeLabel(3, &text), -1);
  EXPECT_EQ(cut.FormatTipDate(bars[1].date), "12/15 09:40");
}

// Week and multi-day bars are labelled at each new month, so that a page of less than a year shows
// an axis; month bars at each new year.
TEST(TechPageAxis, WeekAndMultiDayBarsGetMonthLabelsMonthBarsYearLabels) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  const foundation::CStockRecord stock = NavRecord(0x1101, "600000");
  const struct {
    int period;
    std::vector<std::string> labels;
  } cases[] = {{kPeriodWeek, {"2024/03", "2024/04", "2025/01"}},
               {kPeriodCustom, {"2024/03", "2024/04", "2025/01"}},
               {kPeriodMonth, {"2024", "2025"}}};
  for (const auto& c : cases) {
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, c.period, 0, 0, nullptr);
    std::vector<marketdata::DayRecord> bars;
    for (std::uint32_t date : {20240301u, 20240308u, 20240405u, 20240412u, 20250103u}) {
      marketdata::DayRecord bar;
      bar.date = date;
      bar.open = bar.high = bar.low = bar.close = 10000;
      bars.push_back(bar);
    }
    cut.TakeBars(*cut.MainData(), bars);
    std::vector<std::string> labels;
    std::string text;
    for (int i = cut.NextTimeLabel(0, &text); i >= 0; i = cut.NextTimeLabel(i + 1, &text)) labels.push_back(text);
    EXPECT_EQ(labels, c.labels) << c.period;
  }
}

// A daily page of the first local share in an offscreen view, with four pane areas.
class TechPageNav : public testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    ASSERT_FALSE(HasFatalFailure());
    config_.LoadDefaults();
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
    InstallKLineCutMakers();
    view_.resize(900, 640);
    view_.show();
    view_.OnActivateView(true);
    ASSERT_TRUE(view_.ShowMainCut(views::MainCut::kKLine, shares[0], 0));
    cut_ = dynamic_cast<CCutTechAnalysis*>(view_.GetMainObject());
    ASSERT_NE(cut_, nullptr);
    Layout();
    ASSERT_GT(cut_->GetBarCount(), 200);
    main_ = cut_->GetMainPane();
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    view_.ReleaseContents();
    RemoveKLineCutMakers();
    formula::SetPublishedMaps({});
    // The page's requests wait for the batch timer: none may outlive the store's records.
    childframe::DiscardPendingBatches();
    storeformula::CloseSampleStore();
  }
  void Layout() {
    QRect rect;
    view_.GetDrawRect(rect);
    cut_->SetRectInView(rect, &view_);
  }
  void Give(std::uint32_t paneId, const std::string& name, const std::string& text, std::uint32_t style = 0) {
    techpage::GiveFormulaToPane(*cut_, view_, source_, expressions_, paneId, name, text, style);
  }
  int Key(int key, std::uint32_t flags = 0) { return cut_->OnCursorKey(key, 1, flags, &view_); }
  bool CrossCursorOn() const { return config_.TestFlags(kCrossCursorOn, 0); }
  void Mouse(QEvent::Type type, QPoint logical, Qt::MouseButtons buttons) {
    QPoint device = logical;
    view_.LogicalToDevice(device);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(device), QPointF(view_.mapToGlobal(device)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view_, &event);
  }

  formula::ScopedHostAllocator allocator_;
  formula::CFormulaNameMap formulas_;
  bool published_ = [this] {
    formula::SetPublishedMaps({&formulas_, nullptr, storeformula::FilledRegistry()});
    return true;
  }();
  settings::CSysConfig config_;
  settings::ScopedSysConfig scope_{&config_};
  views::CZQBaseView view_;
  CCutTechAnalysis* cut_ = nullptr;
  CDrawTechKLine* main_ = nullptr;
  formula::CZQDataSource source_;
  std::vector<std::unique_ptr<formula::CExpression>> expressions_;
};

TEST_F(TechPageNav, CursorKeysMoveTheCursorBarAndEscapeStepsBack) {
  const int end = main_->GetEndIndex();
  const int visible = main_->GetVisibleCount();
  // Left with the cursor hidden shows it on the last visible bar, with the cross cursor.
  EXPECT_EQ(cut_->GetCursorBar(), -1);
  EXPECT_EQ(Key(kLeft), 1);
  EXPECT_EQ(cut_->GetCursorBar(), end - 1);
  EXPECT_TRUE(CrossCursorOn());
  EXPECT_FALSE(cut_->CursorValues().empty());
  EXPECT_NE(cut_->CursorPoint(), QPoint(-1, -1));
  // A bar the page does not hold changes nothing.
  const std::vector<std::string> values = cut_->CursorValues();
  cut_->SetCursorBar(cut_->GetBarCount() + 5, 100, &view_);
  EXPECT_EQ(cut_->GetCursorBar(), end - 1);
  EXPECT_EQ(cut_->CursorValues(), values);
  // Ctrl+Left goes back by a quarter of the visible bars; Right by one.
  EXPECT_EQ(Key(kLeft, kCtrl), 1);
  EXPECT_EQ(cut_->GetCursorBar(), end - 1 - visible / 4);
  EXPECT_EQ(Key(kRight), 1);
  EXPECT_EQ(cut_->GetCursorBar(), end - visible / 4);
  // Home and End: the window's first and last bars; with Ctrl the series' first and last.
  EXPECT_EQ(Key(kHome), 1);
  EXPECT_EQ(cut_->GetCursorBar(), main_->GetStartIndex());
  EXPECT_EQ(Key(kEnd, kCtrl), 1);
  EXPECT_EQ(cut_->GetCursorBar(), cut_->GetBarCount() - 1);
  // Ctrl+Home goes to bar 0 and the window follows; Left there is not taken.
  EXPECT_EQ(Key(kHome, kCtrl), 1);
  EXPECT_EQ(cut_->GetCursorBar(), 0);
  EXPECT_EQ(main_->GetStartIndex(), 0);
  EXPECT_EQ(Key(kLeft), 0);
  // Esc with the cursor shown puts it away and is taken; a second Esc is the page's.
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_EQ(cut_->GetCursorBar(), -1);
  EXPECT_FALSE(CrossCursorOn());
  EXPECT_EQ(Key(kEscape), 0);
}

TEST_F(TechPageNav, ZoomStepsAndTheZoomStack) {
  // Up and Down step the zoom level; from level 0 Down passes the unset level to 0 again.
  EXPECT_EQ(Key(kUp), 1);
  const int level = cut_->ZoomLevel();
  EXPECT_GE(level, 0);
  const float width = main_->GetBarWidth();
  EXPECT_EQ(Key(kDown), 1);
  EXPECT_EQ(cut_->ZoomLevel(), level - 1);
  EXPECT_LT(main_->GetBarWidth(), width);
  // Every pane has the price pane's bar width and window.
  for (const auto& owned : cut_->Panes()) {
    const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsVisible()) continue;
    EXPECT_EQ(pane->GetBarWidth(), main_->GetBarWidth()) << pane->Name();
    EXPECT_EQ(pane->GetStartIndex(), main_->GetStartIndex()) << pane->Name();
  }
  // Two range zooms push two states; Esc goes back one, the back item reads accordingly.
  EXPECT_EQ(cut_->GetMenuBackText(), "返回(&B)");
  const int widthBefore = static_cast<int>(main_->GetBarWidth() * 100);
  for (int bars : {80, 40}) {
    const int last = main_->GetEndIndex() - 1;
    ASSERT_TRUE(main_->RequestZoom(main_->GetBarX(last - bars + 1), main_->GetBarX(last), 0));
    view_.MainObjectHook(kZoomKeyRange, reinterpret_cast<std::intptr_t>(&main_->GetZoomRequest()));
  }
  EXPECT_EQ(cut_->ZoomStackDepth(), 2u);
  EXPECT_EQ(cut_->GetMenuBackText(), "取消放大(&B)");
  const float zoomedTwice = main_->GetBarWidth();
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_EQ(cut_->ZoomStackDepth(), 1u);
  EXPECT_LT(main_->GetBarWidth(), zoomedTwice);
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_EQ(cut_->ZoomStackDepth(), 0u);
  EXPECT_EQ(static_cast<int>(main_->GetBarWidth() * 100), widthBefore);
  // Records that are missing or of an unknown kind change nothing; kind 5 empties the stack.
  const ZoomRequest unknown{7, 10.0f, 10.0f};
  const ZoomRequest clear{5, 0.0f, 0.0f};
  EXPECT_EQ(cut_->OnZoomRecord(kZoomKeyRange, nullptr, &view_), 0);
  EXPECT_EQ(cut_->OnZoomRecord(kZoomKeyRange, &unknown, &view_), 0);
  EXPECT_EQ(cut_->OnZoomRecord(kZoomKeyStep, &unknown, &view_), 0);
  EXPECT_EQ(cut_->OnZoomRecord(12345, &clear, &view_), 0);
  EXPECT_EQ(static_cast<int>(main_->GetBarWidth() * 100), widthBefore);
  EXPECT_EQ(cut_->OnZoomRecord(kZoomKeyStep, &clear, &view_), 1);
}

TEST_F(TechPageNav, MenusOfARightClick) {
  const QRect axis = cut_->TimeAxisRect();
  ASSERT_FALSE(axis.isEmpty());
  const QRect plot = main_->GetPainterRect();
  struct Case {
    QPoint point;
    int menu;
  };
  const Case cases[] = {
      {axis.center(), kMenuTechPeriod},
      {plot.center(), kMenuTechPage},
  };
  for (const Case& c : cases) EXPECT_EQ(cut_->GetContextMenuId(c.point.x(), c.point.y(), &view_), c.menu);
}

TEST_F(TechPageNav, WhatThePageMenuAsksTheCut) {
  const QPoint middle = main_->GetPainterRect().center();
  EXPECT_EQ(cut_->GetPageMenuId(middle, &view_), kMenuTechPage);
  EXPECT_EQ(cut_->GetPageMenuBackText(), "返回(&B)");
  const auto state = [this](std::uint32_t command) {
    frame::CommandUi ui;
    ui.command = command;
    EXPECT_TRUE(cut_->UpdatePageCommandState(ui)) << command;
    return ui;
  };
  struct Case {
    std::uint32_t barMode;
    bool plainRadio, trendRadio, crossBars;
  };
  for (const Case& c : {Case{28749, false, true, true}, Case{28748, true, false, false}}) {
    cut_->OnCutCommand(c.barMode);
    EXPECT_EQ(state(28748).radio, c.plainRadio);
    EXPECT_EQ(state(28749).radio, c.trendRadio);
    EXPECT_EQ(state(28731).enabled, c.crossBars);
  }
  EXPECT_EQ(state(28750).enabled, false);  // no trading signals shown
  // 显隐指标 reads as what it will do.
  const frame::CommandUi indicators = state(28751);
  if (indicators.enabled.value_or(false)) {
    EXPECT_EQ(indicators.text, "隐藏指标");
    cut_->OnCutCommand(28751);
    EXPECT_EQ(state(28751).text, "显示指标");
  }
  frame::CommandUi other;
  other.command = 28716;
  EXPECT_FALSE(cut_->UpdatePageCommandState(other));
}

TEST_F(TechPageNav, TheRangeBarDragsByMouseAndEscapeKeepsTheMoves) {
  // Zoomed in, so that the window can move.
  for (int i = 0; i < 3; ++i) Key(kUp);
  view_.repaint();
  QRect thumb = cut_->GetThumbRect();
  ASSERT_FALSE(thumb.isEmpty());
  ASSERT_LT(main_->GetEndIndex() - main_->GetStartIndex(), cut_->GetBarCount());
  const QRect track = cut_->ThumbTrack();
  EXPECT_GE(thumb.width(), 18);
  EXPECT_TRUE(track.contains(thumb));
  // The thumb's edges and body.
  EXPECT_EQ(cut_->RangeModeAt(QPoint(thumb.left() + 3, thumb.center().y())), CCutTechAnalysis::RangeDragMode::kLeftEdge);
  EXPECT_EQ(cut_->RangeModeAt(QPoint(thumb.left() + thumb.width() - 6, thumb.center().y())),
            CCutTechAnalysis::RangeDragMode::kRightEdge);
  EXPECT_EQ(cut_->RangeModeAt(thumb.center()), CCutTechAnalysis::RangeDragMode::kBody);

  // The body dragged left by mouse events moves the window to earlier bars.
  const int start = main_->GetStartIndex();
  const QPoint press = thumb.center();
  Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
  ASSERT_TRUE(cut_->IsDraggingRange());
  Mouse(QEvent::MouseMove, press - QPoint(60, 0), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, press - QPoint(60, 0), Qt::NoButton);
  EXPECT_FALSE(cut_->IsDraggingRange());
  const int moved = main_->GetStartIndex();
  EXPECT_LT(moved, start);
  EXPECT_EQ(cut_->FindPane(kPaneVolume)->GetStartIndex(), moved);

  // Esc in the middle of a drag ends it; what it moved stays and later moves do nothing.
  thumb = cut_->GetThumbRect();
  const QPoint again = thumb.center();
  Mouse(QEvent::MouseButtonPress, again, Qt::LeftButton);
  ASSERT_TRUE(cut_->IsDraggingRange());
  Mouse(QEvent::MouseMove, again + QPoint(40, 0), Qt::LeftButton);
  const int before = main_->GetStartIndex();
  EXPECT_GT(before, moved);
  EXPECT_EQ(Key(kEscape), 1);
  EXPECT_FALSE(cut_->IsDraggingRange());
  Mouse(QEvent::MouseMove, again + QPoint(120, 0), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, again + QPoint(120, 0), Qt::NoButton);
  EXPECT_EQ(main_->GetStartIndex(), before);

  // A left edge dragged left shows more bars.
  thumb = cut_->GetThumbRect();
  const int visible = main_->GetEndIndex() - main_->GetStartIndex();
  const QPoint edge(thumb.left() + 2, thumb.center().y());
  ASSERT_TRUE(cut_->BeginRangeDrag(edge, &view_));
  cut_->DragRangeMove(edge - QPoint(80, 0));
  EXPECT_TRUE(cut_->EndRangeDrag(false));
  EXPECT_GT(main_->GetEndIndex() - main_->GetStartIndex(), visible);
}

TEST_F(TechPageNav, AFourAreaPageWithCursorTimeAxisThumbAndCaption) {
  ASSERT_EQ(cut_->SetIndicatorPaneCount(static_cast<int>(cut_->PaneAreas().size()), {}), 1);
  EXPECT_EQ(cut_->SetIndicatorPaneCount(4, {"VOL"}), 0);
  ASSERT_EQ(cut_->SetIndicatorPaneCount(4, {"VOL", "MACD", "KDJ", "RSI"}), 1);
  ASSERT_EQ(cut_->PaneAreas().size(), 4u);
  ASSERT_NE(cut_->GetSecondPane(), nullptr);
  EXPECT_EQ(cut_->GetSecondPane()->Name(), "KDJ");
  // The formulas of the page, compiled as the formula library would publish them.
  std::vector<marketdata::DayRecord> bars(cut_->MainData()->Bars().begin(), cut_->MainData()->Bars().end());
  storeformula::PrepareDayBars(source_, *cut_->GetStockRecord(), bars);
  Give(kPaneVolume, "VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);");
  Give(kPaneFirstIndicator, "MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
  Give(cut_->GetSecondPane()->GetId(), "KDJ",
       "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;");
  for (const auto& pane : cut_->Panes()) {
    if (pane->Name() == "MA") Give(pane->GetId(), "MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);", kFormulaOverMain);
  }
  ASSERT_FALSE(HasFatalFailure());
  cut_->TakeBars(*cut_->MainData(), bars);
  Layout();
  for (int i = 0; i < 2; ++i) Key(kUp);
  Key(kLeft);
  for (int i = 0; i < 12; ++i) Key(kLeft);
  view_.repaint();
  const QImage picture = view_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "kline-page-navigation");
  // The caption box is yellow; the thumb is drawn in its frame colour on the axis.
  QRect caption = cut_->GetCaptionRect();
  ASSERT_FALSE(caption.isEmpty());
  view_.LogicalToDeviceRect(caption);
  EXPECT_EQ(picture.pixel(caption.left() + 2, caption.center().y()), qRgb(255, 255, 0));
  QRect thumb = cut_->GetThumbRect();
  ASSERT_FALSE(thumb.isEmpty());
  view_.LogicalToDeviceRect(thumb);
  const QRgb fill = picture.pixel(thumb.left() + 3, thumb.top() + 3);
  EXPECT_NEAR(qRed(fill), 0x25, 8);
  EXPECT_NEAR(qBlue(fill), 0x25, 8);
  // The value label lies in the value axis left of the plot.
  EXPECT_LT(cut_->ValueLabelRect().left(), main_->GetPainterRect().left());
  // The cursor labels carry the date of the cursor bar.
  const marketdata::DayRecord& bar = cut_->MainData()->Bars()[static_cast<std::size_t>(cut_->GetCursorBar())];
  EXPECT_EQ(cut_->TimeLabelText(), cut_->FormatTipDate(bar.date));
  EXPECT_FALSE(cut_->TimeLabelRect().isEmpty());
  EXPECT_FALSE(cut_->ValueLabelText().empty());
  EXPECT_FALSE(cut_->ValueLabelRect().isEmpty());
}

}  // namespace
}  // namespace charts
