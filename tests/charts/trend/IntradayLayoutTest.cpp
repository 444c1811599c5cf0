// The intraday cut's layout by lower kind, the dividers, the cursor keys moving the cursor point,
// End and Home stepping the lower kind, the value points of the series and a picture with the
// cursor on.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "childframe/KeyboardWizard.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/controls/Pictures.h"

namespace {

using charts::CCutStockTrend;
using intraday_answers::Point;

int Height(const charts::CZQBase* pane) { return pane != nullptr ? pane->GetObjectRect().height() : -1; }

TEST_F(IntradayCutTest, EachLowerKindSharesTheHeightAndLinksTheDividers) {
  struct Case {
    int kind;
    int height;
    int trend, volume, bottom;
    bool secondLinked;
    bool firstLinked = true;
  };
  // The volume kind leaves one row between trend and volume; the others stack three panes.
  const Case cases[] = {
      {charts::kLowerVolume, 301, 200, 100, -1, false},
      {charts::kLowerBuySell, 301, 150, 75, 76, true},
      {charts::kLowerVolumeRatio, 301, 150, 75, 76, true},
      {charts::kLowerNewsList, 301, 150, 75, 76, true},
      {charts::kLowerBuySell, 400, 200, 100, 100, true},
      // The total holdings stack under the volume; their kind links no divider.
      {charts::kLowerOpenInterest, 301, 150, 75, 76, false, false},
  };
  for (const Case& c : cases) {
    CCutStockTrend cut(QRect(0, 0, 600, c.height), &view, &stock, 0);
    cut.SetLowerKind(c.kind, false);
    cut.RecalcLayout(QRect(0, 0, 600, c.height), &view, 0);
    EXPECT_EQ(Height(cut.TrendPane()), c.trend) << c.kind;
    EXPECT_EQ(Height(cut.VolumePane()), c.volume) << c.kind;
    charts::CZQMinuteFigure* lower = cut.LowerPane();
    EXPECT_EQ(lower == cut.VolumePane() ? -1 : Height(lower), c.bottom) << c.kind;
    EXPECT_TRUE(lower->IsVisible()) << c.kind;
    EXPECT_EQ(cut.Divider(1)->HasPanes(), c.secondLinked) << c.kind;
    if (c.secondLinked) {
      EXPECT_TRUE(cut.Divider(1)->IsLinkedPane(lower->GetId(), false)) << c.kind;
      EXPECT_EQ(cut.Divider(1)->GetObjectRect().top(), c.trend + c.volume) << c.kind;
    }
    // The first divider joins trend and volume at the trend's bottom.
    EXPECT_EQ(cut.Divider(0)->IsLinkedPane(cut.TrendPane()->GetId(), true), c.firstLinked) << c.kind;
    EXPECT_EQ(cut.Divider(0)->GetObjectRect().top(), c.trend) << c.kind;
  }

  // Laid out again with the proportions kept, the panes keep their shares of a taller cut.
  CCutStockTrend cut(QRect(0, 0, 600, 301), &view, &stock, 0);
  cut.SetLowerKind(charts::kLowerBuySell, false);
  cut.RecalcLayout(QRect(0, 0, 600, 301), &view, 0);
  cut.RecalcLayout(QRect(0, 0, 600, 602), &view, 1);
  EXPECT_EQ(Height(cut.TrendPane()), 300);
  EXPECT_EQ(Height(cut.VolumePane()), 150);
  EXPECT_EQ(Height(cut.BuySellPane()), 152);
}

// A futures contract's holdings lie over its volume bars, without a title of their own over the
// volume's; as the lower kind of their own they stand under the volume with their title.
TEST_F(IntradayCutTest, AFuturesContractsHoldingsLieOverItsVolumeBarsWithoutATitle) {
  foundation::CStockRecord contract;
  contract.SetCode(foundation::StockCode{0x4402, "au2506"});
  contract.SetName("黄金2506");
  contract.SetPreviousClose(560);
  CCutStockTrend cut(QRect(0, 0, 600, 301), &view, &contract, 0);
  cut.RecalcLayout(QRect(0, 0, 600, 301), &view, 0);
  charts::CDrawTTotalHold* hold = cut.TotalHoldPane();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->IsVisible());
  EXPECT_EQ(hold->GetObjectRect(), cut.VolumePane()->GetObjectRect());
  EXPECT_TRUE(hold->IsOverVolume());
  cut.SetLowerKind(charts::kLowerOpenInterest, false);
  cut.RecalcLayout(QRect(0, 0, 600, 301), &view, 0);
  EXPECT_EQ(cut.LowerPane(), hold);
  EXPECT_FALSE(hold->IsOverVolume());
  EXPECT_GT(hold->GetObjectRect().top(), cut.VolumePane()->GetObjectRect().top());
}

TEST(LowerKindStepTest, EndAndHomeStepThroughTheKinds) {
  struct Case {
    bool forward;
    bool futures;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {true, false, {48, 49, 53, 50, 48}},
      {true, true, {48, 51, 49, 53, 50, 48}},
      {false, false, {48, 50, 49, 53, 48}},
      {false, true, {48, 50, 49, 53, 51, 48}},
      {true, false, {52, 52}},
  };
  for (const Case& c : cases) {
    for (std::size_t n = 0; n + 1 < c.kinds.size(); ++n) {
      EXPECT_EQ(charts::NextLowerKind(c.kinds[n], c.forward, c.futures), c.kinds[n + 1])
          << c.forward << c.futures << " from " << c.kinds[n];
    }
  }
}

class IntradayCursorTest : public IntradayCutTest {
 protected:
  void Fill(CCutStockTrend& cut, int count) { FillDay(cut, count, QRect(0, 0, 600, 400)); }
  void TearDown() override {
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
    settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
    IntradayCutTest::TearDown();
  }
};

TEST_F(IntradayCursorTest, KeysMoveTheCursorWithinTheSeries) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  Fill(cut, 90);
  ASSERT_EQ(cut.Series().Count(), 90);
  const std::uint32_t ctrl = childframe::kKeyModifierCtrl;
  const int quarter = std::max(1, cut.TrendPane()->GetVisibleCount() / 4);
  struct Step {
    int key;
    std::uint32_t flags;
    int taken;
    int cursor;
  };
  const Step script[] = {
      {charts::kTrendKeyRight, 0, 1, 0},  // the cursor appears at the first visible point
      {charts::kTrendKeyRight, 0, 1, 1},
      {charts::kTrendKeyRight, ctrl, 1, 1 + quarter},
      {charts::kTrendKeyEnd, ctrl, 1, 89},
      {charts::kTrendKeyRight, 0, 1, 89},  // never past the last point
      {charts::kTrendKeyHome, ctrl, 1, 0},
      {charts::kTrendKeyLeft, 0, 0, 0},  // nothing before the first point
      {charts::kTrendKeyEscape, 0, 1, -1},
      {charts::kTrendKeyLeft, 0, 1, 89},  // from no cursor Left starts at the last point
  };
  for (const Step& s : script) {
    EXPECT_EQ(cut.OnCursorKey(s.key, 1, s.flags, &view), s.taken) << s.key;
    EXPECT_EQ(cut.CursorBar(), s.cursor) << s.key;
  }
  const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "intraday-trend-cursor");

  // Without a cursor End steps the lower kind on a stock.
  cut.OnCursorKey(charts::kTrendKeyEscape, 1, 0, &view);
  for (int kind : {49, 53, 50, 48}) {
    EXPECT_EQ(cut.OnCursorKey(charts::kTrendKeyEnd, 1, 0, &view), 1);
    EXPECT_EQ(cut.LowerKind(), kind);
  }
}

TEST_F(IntradayCursorTest, ValuePointsExistOnlyForHeldPoints) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  Fill(cut, 241);
  ASSERT_EQ(cut.Series().Count(), 241);
  struct Case {
    int position;
    charts::CZQMinuteFigure* pane;
    int result;
  };
  const Case cases[] = {{0, cut.TrendPane(), 1},      {240, cut.TrendPane(), 1}, {241, cut.TrendPane(), 0},
                        {-1, cut.TrendPane(), 0},     {240, cut.VolumePane(), 1}, {241, cut.VolumePane(), 0},
                        {10, nullptr, 0}};
  for (const Case& c : cases) {
    QPoint point(-5, -5);
    EXPECT_EQ(cut.GetValuePoint(c.position, point, c.pane), c.result) << c.position;
    if (c.result == 1) EXPECT_TRUE(cut.GetObjectRect().contains(point)) << c.position;
  }
  // The cursor is never set past the last point.
  cut.SetCursorPoint(500, -1, &view);
  EXPECT_EQ(cut.CursorBar(), 240);
}

TEST_F(IntradayCursorTest, TheFloatingBoxShowsTheMinuteUnderTheCrossCursor) {
  std::vector<std::uint32_t> modes;
  std::vector<std::vector<std::string>> filled;
  charts::InstallFloatBoxMaker([&modes](std::uint32_t mode, charts::CCutBase*) {
    modes.push_back(mode);
    auto box = std::make_unique<charts::CZQDrawObj>(QRect(0, 0, 64, 120));
    box->SetVisibleByte(0);
    return box;
  });
  charts::InstallFloatBoxFiller([&filled](charts::CZQDrawObj*, const std::vector<std::string>& values, views::CZQView*) {
    filled.push_back(values);
  });
  {
    CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
    Fill(cut, 90);
    // A share asks for the minute layout; the box waits for the cross cursor.
    ASSERT_EQ(modes, std::vector<std::uint32_t>{2});
    ASSERT_NE(cut.FloatBox(), nullptr);
    cut.SetCursorPoint(0, -1, &view);
    EXPECT_TRUE(filled.empty());
    EXPECT_FALSE(cut.FloatBox()->IsVisible());

    settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
    cut.SetCursorPoint(5, -1, &view);
    ASSERT_EQ(filled.size(), 1U);
    EXPECT_TRUE(cut.FloatBox()->IsVisible());
    // Date, time, price, change, average price and volume; a price below the previous close is
    // marked "-", and so is its change.
    const std::vector<std::string>& values = filled.back();
    ASSERT_EQ(values.size(), 6U);
    EXPECT_EQ(values[0], " 01/05");
    EXPECT_EQ(values[1], " 09:35");
    const std::int32_t price = cut.Series().Points()[5].price;
    ASSERT_LT(price, cut.PrevClose());
    char text[32];
    std::snprintf(text, sizeof text, "-%.2f", price / 1000.0);
    EXPECT_EQ(values[2], text);
    std::snprintf(text, sizeof text, "-%.2f", (cut.PrevClose() - price) / 1000.0);
    EXPECT_EQ(values[3], text);
    // The volume is in hands, as in the title's "量:", never in shares.
    std::snprintf(text, sizeof text, "%d", cut.Series().Volumes()[5] / 100);
    ASSERT_GT(cut.Series().Volumes()[5], 100);
    EXPECT_EQ(values[5].substr(1), text);
    // The mouse moving the cross cursor over another minute refills the box.
    const QRect trend = cut.TrendPane()->GetObjectRect();
    cut.OnMouseMove(0, static_cast<int>(cut.TrendPane()->GetPointX(10)), trend.center().y(), &view);
    ASSERT_EQ(filled.size(), 2U);
    EXPECT_EQ(filled.back()[1], " 09:40");
    EXPECT_EQ(cut.TimeLabelText(), "01/05-09:40");
    // The box stands over the trend pane's left edge; removing the cursor hides it.
    EXPECT_EQ(cut.FloatBox()->GetObjectRect().top(), cut.TrendPane()->GetObjectRect().top() + 14);
    // Laid out again at other sizes, the cut keeps the box at its own size beside the trend pane:
    // never spread across the panes.
    for (const QRect& rect : {QRect(0, 0, 700, 480), QRect(0, 30, 500, 360)}) {
      cut.SetRectInView(rect, &view);
      EXPECT_EQ(cut.FloatBox()->GetObjectRect(), QRect(0, cut.TrendPane()->GetObjectRect().top() + 14, 64, 120)) << rect.y();
      EXPECT_TRUE(cut.FloatBox()->IsVisible());
    }
    cut.SetCursorPoint(-1, -1, &view);
    EXPECT_FALSE(cut.FloatBox()->IsVisible());
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
  }
  charts::InstallFloatBoxMaker({});
  charts::InstallFloatBoxFiller({});
}

// Fault pinned: the history day opened with the cursor labels of the day shown before (today's
// last minute and price). A day change takes the cursor away.
TEST_F(IntradayCutTest, ThePastDayComesWithoutTheCursorOfTheDayBefore) {
  {
    CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
    FillDay(cut, 90, QRect(0, 0, 600, 400));
    settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
    cut.SetCursorPoint(80, -1, &view);
    ASSERT_FALSE(cut.TimeLabelText().empty());
    ASSERT_NE(cut.CursorState(), 0);
    ASSERT_TRUE(cut.SetCutHistoryDay(20241213));
    EXPECT_TRUE(cut.TimeLabelText().empty());
    EXPECT_TRUE(cut.ValueLabelText().empty());
    EXPECT_EQ(cut.CursorState(), 0);
    EXPECT_EQ(cut.CursorBar(), -1);
    ClearPage();
  }
}

TEST_F(IntradayCutTest, AxisTextsFollowTheMode) {
  CCutStockTrend day(QRect(0, 0, 600, 400), &view, &stock, 0);
  CCutStockTrend compact(QRect(0, 0, 300, 200), &view, &stock, charts::kTrendStyleCompact);
  CCutStockTrend ticks(QRect(0, 0, 600, 400), &view, &stock, charts::kTrendStyleTick);
  std::vector<intraday_answers::Tick> list;
  for (int n = 0; n < 60; ++n) list.push_back({static_cast<std::int16_t>(n / 2), 10000 + n, 10});
  const auto answer = intraday_answers::TickAnswer(ticks.RequestKey(), kStock, list);
  const CommEvent event = IntradayAnswer(answer);
  ticks.OnCommData(&event, &view);
  ASSERT_EQ(ticks.Series().Count(), 60);
  struct Case {
    CCutStockTrend* cut;
    int position;
    int kind;
    const char* text;
  };
  const Case cases[] = {
      {&day, 0, 3, "09:30"},          {&day, 0, 1, "01/05-09:30"}, {&day, 241, 3, ""},
      {&day, -1, 1, ""},              {&compact, 0, 0, "0930"},    {&compact, 121, 1, "13:01"},
      {&ticks, 0, 2, "0"},            {&ticks, 57, 2, "57"},       {&ticks, 60, 2, ""},
      {&ticks, 3, 1, "01/05-09:31"},  {&ticks, 3, 3, "01050931"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(c.cut->FormatAxisText(text, c.position, 0.0, c.kind), c.text) << c.position << " " << c.kind;
  }
}

// A view whose list of instruments is the given records, stepped forward or back with wrapping.
class ListView : public views::CZQBaseView {
 public:
  foundation::CStockRecord* StepInstrument(const foundation::CStockRecord*, bool forward) override {
    if (list.empty()) return nullptr;
    const int size = static_cast<int>(list.size());
    position = ((forward ? position + 1 : position - 1) % size + size) % size;
    return list[static_cast<std::size_t>(position)];
  }
  std::vector<foundation::CStockRecord*> list;
  int position = 0;
};

TEST_F(IntradayCutTest, QuickPagingAsksOnceForTheLastInstrument) {
  ListView pages;
  pages.resize(640, 480);
  CCutStockTrend cut(QRect(0, 0, 600, 400), &pages, &stock, 0);
  childframe::DiscardPendingBatches();
  // Without a list the key is not taken.
  EXPECT_EQ(cut.OnCursorKey(34, 1, 0, &pages), 0);
  pages.list = {&stock, &index};
  EXPECT_EQ(cut.OnCursorKey(34, 1, 0, &pages), 1);
  EXPECT_EQ(cut.OnCursorKey(34, 1, 0, &pages), 1);
  EXPECT_EQ(cut.OnCursorKey(33, 1, 0, &pages), 1);
  EXPECT_TRUE(cut.GetStockRecord()->Code() == index.Code());
  // Nothing is asked at once; one request follows the last press.
  EXPECT_EQ(childframe::PendingBatchCount(), 0u);
  QElapsedTimer clock;
  clock.start();
  while (childframe::PendingBatchCount() == 0 && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(childframe::PendingBatchCount(), 1u);
  childframe::DiscardPendingBatches();
}

}  // namespace
