// The intraday trend cut of one instrument in a view: its panes by page and style, the request set
// of each mode, the trend answers of a stock and an index filling the points, pushes extending
// them, answers of other requesters left alone, and a picture of the cut.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <functional>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "childframe/RequestBatch.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteReader.h"
#include "marketdata/StockLookup.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/charts/figures/SegmentStudyFixture.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/controls/Pictures.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/support/TestFolder.h"
#include "views/CZQBaseView.h"

namespace {

using charts::CCutStockTrend;
using intraday_answers::Point;

TEST_F(IntradayCutTest, StylesChooseThePanesAndTheSeriesStartEmpty) {
  CCutStockTrend full(QRect(0, 0, 600, 400), &view, &stock, 0);
  EXPECT_EQ(full.PointsPerDay(), 241);
  EXPECT_EQ(full.Series().Capacity(), 241);
  EXPECT_EQ(full.Series().Count(), 0);
  EXPECT_EQ(full.PrevClose(), 10000);
  EXPECT_EQ(full.Panes().size(), 7u);
  ASSERT_NE(full.Divider(0), nullptr);
  EXPECT_EQ(full.Divider(0)->GetId(), charts::kFirstDividerId);
  EXPECT_TRUE(full.Series().LineSet(1).HasLine(charts::kEtfLineIopv));
  // Kind 49 shows the buy/sell force, kind 51 the total holdings.
  full.SetLowerKind(charts::kLowerBuySell, false);
  EXPECT_EQ(full.LowerPane(), full.BuySellPane());
  full.SetLowerKind(charts::kLowerOpenInterest, false);
  ASSERT_NE(full.TotalHoldPane(), nullptr);
  EXPECT_EQ(full.LowerPane(), full.TotalHoldPane());

  // A compact cut keeps the minute volume whatever it is asked, has no top buttons and titles
  // itself with the market's date.
  CCutStockTrend compact(QRect(0, 0, 300, 200), &view, &stock, charts::kTrendStyleCompact);
  compact.SetLowerKind(charts::kLowerVolumeRatio, false);
  EXPECT_EQ(compact.LowerKind(), charts::kLowerVolume);
  EXPECT_TRUE(compact.GetButtonStrip()->Buttons().empty());
  EXPECT_EQ(compact.Title(), "2024/01/05 五");

  // Without a view there are no panes; the same instrument again only notifies.
  CCutStockTrend bare(QRect(), nullptr, &stock, 0);
  EXPECT_TRUE(bare.Panes().empty());
  EXPECT_EQ(bare.ChangeStock(&stock), 0);
  EXPECT_EQ(bare.ChangeStock(nullptr), -1);
}

// The fault: the intraday trend pane was no main price figure, and its page-file form (nothing)
// stood in for its list of studies, so the lines drawn on it were never written to the
// instrument's drawn-lines file. They are now kept per instrument and come back
// with it; a compact trend in a panel keeps none.
TEST_F(IntradayCutTest, LinesDrawnOnTheTrendPaneAreKeptWithTheInstrument) {
  studyfixture::ScopedSegmentMaker maker;
  std::string path;
  {
    CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
    FillDay(cut, 120, QRect(0, 0, 600, 400));
    charts::CDrawTStockTrend* pane = cut.TrendPane();
    ASSERT_EQ(pane->GetId(), charts::kMainFigureId);
    path = pane->DrawLinesPath(stock);
    ASSERT_FALSE(path.empty());
    view.SetDrawTool(static_cast<int>(charts::kToolSegment));
    pane->HitTest(pane->GetPainterRect().center(), &view, true, 1);
    view.SetDrawTool(0);
    ASSERT_EQ(pane->Studies().size(), 1u);
    // Its anchors are prices near the day's (9.90 .. 10.19) and minutes, placed back where drawn.
    const QRect drawn(pane->GetPainterRect().left() + 50, pane->GetPainterRect().top() + 30, 200, 60);
    const charts::StudyAnchors anchors = pane->RectToAnchors(drawn);
    EXPECT_GT(anchors.firstValue, anchors.secondValue);
    EXPECT_GT(anchors.secondValue, 9000.0);
    EXPECT_LT(anchors.firstValue, 11000.0);
    EXPECT_LT(anchors.firstTime, anchors.secondTime);
    const std::optional<QRect> placed = pane->AnchorsToRect(anchors);
    ASSERT_TRUE(placed.has_value());
    EXPECT_NEAR(placed->top(), drawn.top(), 1);
    EXPECT_NEAR(placed->bottom(), drawn.bottom(), 1);
    // What a committed study asks of its figure.
    EXPECT_TRUE(pane->LoadSaveDrawLines(nullptr, true));
    EXPECT_TRUE(testsupport::FileExists(path));
    // Another instrument shows none of them; back on the stock they come back.
    EXPECT_EQ(cut.ChangeStock(&index), 1);
    EXPECT_TRUE(pane->Studies().empty());
    EXPECT_EQ(cut.ChangeStock(&stock), 1);
    EXPECT_EQ(pane->Studies().size(), 1u);
    ClearPage();
  }
  // A page opened anew on the stock shows them.
  CCutStockTrend again(QRect(0, 0, 600, 400), &view, &stock, 0);
  EXPECT_EQ(again.TrendPane()->Studies().size(), 1u);
  CCutStockTrend compact(QRect(0, 0, 300, 200), &view, &stock, charts::kTrendStyleCompact);
  EXPECT_NE(compact.TrendPane()->GetId(), charts::kMainFigureId);
  EXPECT_TRUE(compact.TrendPane()->Studies().empty());
  EXPECT_FALSE(compact.TrendPane()->LoadSaveDrawLines(&stock, true));
}

// The view hears which instrument the cut shows, also when it is asked for the one it shows.
TEST_F(IntradayCutTest, TheViewIsToldWhichInstrumentTheCutShows) {
  struct CShownView : views::CZQBaseView {
    void OnStockShown(const foundation::CStockRecord& shown) override { codes.push_back(shown.GetCodeText()); }
    std::vector<std::string> codes;
  } page;
  CCutStockTrend cut(QRect(0, 0, 600, 400), &page, &stock, 0);
  page.codes.clear();
  EXPECT_EQ(cut.ChangeStock(&index), 1);
  EXPECT_EQ(cut.ChangeStock(&index), 0);
  EXPECT_EQ(cut.ChangeStock(nullptr), -1);
  EXPECT_EQ(page.codes, (std::vector<std::string>{"1A0001", "1A0001"}));
}

TEST_F(IntradayCutTest, EachModeBuildsItsRequests) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  struct Case {
    int kind;
    std::vector<std::uint16_t> side;
  };
  for (const Case& c : {Case{charts::kLowerBuySell, {0x0303, 0x060B}}, Case{charts::kLowerOpenInterest, {0x060B}},
                        Case{charts::kLowerVolume, {0x060B}}}) {
    cut.SetLowerKind(c.kind, false);
    childframe::RequestList requests;
    childframe::StockItemList items;
    const childframe::RequestBuffer main = cut.BuildRequests(nullptr, 3, 0, &requests, &items);
    ASSERT_EQ(main.size(), 28u);
    EXPECT_EQ(foundation::PacketTypeOf(main), 0x0E06) << c.kind;
    EXPECT_EQ(foundation::PacketKeyOf(main), cut.RequestKey());
    EXPECT_EQ(Types(requests), c.side) << c.kind;
  }

  // Compact: the day trend of day 0, 0x0309 for the major index (its average comes as a ratio).
  struct Compact {
    const foundation::CStockRecord* record;
    std::uint16_t type;
    bool ratio;
  };
  for (const Compact& c : {Compact{&index, 0x0309, true}, Compact{&stock, 0x0304, false}}) {
    CCutStockTrend compact(QRect(0, 0, 300, 200), &view, c.record, charts::kTrendStyleCompact);
    childframe::StockItemList items;
    const childframe::RequestBuffer request = compact.BuildRequest(nullptr, 3, 0, items);
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(foundation::PacketTypeOf(request), c.type);
    EXPECT_EQ(compact.AverageFromRatio(), c.ratio);
  }

  // The ETF view: the first line set's 0x0306 with the second set's 0x0308 beside it.
  cut.SetLowerKind(charts::kLowerSecondTrend, false);
  childframe::RequestList lineSets;
  childframe::StockItemList lineItems;
  EXPECT_EQ(foundation::PacketTypeOf(cut.BuildRequests(nullptr, 3, 0, &lineSets, &lineItems)), 0x0306);
  EXPECT_EQ(Types(lineSets), (std::vector<std::uint16_t>{0x0308}));

  // Tick mode: one 0x0305.
  CCutStockTrend ticks(QRect(0, 0, 600, 400), &view, &stock, charts::kTrendStyleTick);
  childframe::StockItemList items;
  EXPECT_EQ(foundation::PacketTypeOf(ticks.BuildRequest(nullptr, 3, 0, items)), 0x0305);
}

TEST_F(IntradayCutTest, MultiDayAsksOnlyForTheDaysNotHeld) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  cut.AddStyle(charts::kTrendStyleMultiDay);
  cut.SetDayCount(3);
  for (const std::int32_t date : {20240104, 20240103}) {
    charts::TrendDayInfo block;
    block.date = date;
    block.preClose = 10000;
    block.pointCount = 2;
    const std::vector<std::byte> points = intraday_answers::DayAnswer(0x0304, 0, kStock, date, 10000,
                                                                      {{10010, 10}, {10020, 20}});
    ASSERT_TRUE(cut.MergeDayAnswer(block, std::span(points).subspan(140), 20));
  }
  ASSERT_EQ(cut.Days().size(), 2u);
  struct Case {
    bool today;
    std::vector<std::int32_t> days;
  };
  for (const Case& c : {Case{false, {-3}}, Case{true, {0, -3}}}) {
    cut.SetRequestToday(c.today);
    childframe::RequestList requests;
    childframe::StockItemList items;
    EXPECT_TRUE(cut.BuildRequests(nullptr, 3, 0, &requests, &items).empty());
    std::vector<std::int32_t> days;
    for (const childframe::RequestBuffer& request : requests) {
      EXPECT_EQ(request.size(), 40u);
      platform::ByteReader reader(request);
      std::int32_t day = 0;
      reader.Seek(28);
      reader.ReadI32LE(day);
      days.push_back(day);
    }
    EXPECT_EQ(days, c.days);
  }
  // Two days fewer: the oldest goes with its points, and nothing is asked.
  const int capacity = cut.Series().Capacity();
  EXPECT_TRUE(cut.TrimDays(1));
  EXPECT_EQ(cut.Days().size(), 1u);
  EXPECT_EQ(cut.Days()[0].date, 20240104);
  EXPECT_EQ(cut.Series().Capacity(), capacity - cut.PointsPerDay());
}

TEST_F(IntradayCutTest, TrendAnswersFillThePointsAndPushesExtendThem) {
  struct Case {
    const char* what;
    const foundation::CStockRecord* record;
    std::int32_t base;
    std::size_t rowBytes;
  };
  for (const Case& c : {Case{"a stock", &stock, 10000, 112}, Case{"an index", &index, 3000000, 80}}) {
    CCutStockTrend cut(QRect(0, 0, 600, 400), &view, c.record, 0);
    cut.AttachToView(&view, true);
    view.SetMainObject(&cut);
    cut.SetRectInView(QRect(0, 0, 600, 400), &view);
    std::vector<Point> points;
    for (int minute = 0; minute < 90; ++minute) {
      points.push_back({c.base + c.base / 1000 * ((minute % 30) - 10), 1000u * static_cast<std::uint32_t>(minute + 1)});
    }
    const foundation::StockCode code = c.record->Code();
    const auto today = intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), code, points, c.base);
    const CommEvent event = IntradayAnswer(today);
    cut.OnCommData(&event, &view);
    ASSERT_EQ(cut.Series().Count(), 90) << c.what;
    EXPECT_EQ(cut.TrendPane()->DataCount(), 90) << c.what;
    EXPECT_EQ(cut.VolumePane()->DataCount(), 90) << c.what;

    // A push for minute 95 fills 90 to 94 with the last point and writes 95.
    const auto row = intraday_answers::RealTimeAnswer(code, 95, c.base + 5, 92000, 300, c.rowBytes);
    const CommEvent push = IntradayAnswer(row);
    cut.OnCommData(&push, &view);
    EXPECT_EQ(cut.Series().Count(), 96) << c.what;
    EXPECT_EQ(cut.Series().Points()[94].price, cut.Series().Points()[89].price) << c.what;
    EXPECT_EQ(cut.Series().Points()[95].price, c.base + 5) << c.what;
    EXPECT_EQ(cut.Series().Volumes()[95], 2000) << c.what;
    EXPECT_EQ(cut.TrendPane()->DataCount(), 96) << c.what;

    // An answer of another requester, or for another instrument, changes nothing.
    const auto other = intraday_answers::TodayAnswer(0x0E06, cut.RequestKey() + 1, code, {{1, 1}}, 1);
    const CommEvent foreign = IntradayAnswer(other);
    cut.OnCommData(&foreign, &view);
    EXPECT_EQ(cut.Series().Count(), 96) << c.what;
    // Every truncated answer is read within its bytes.
    const auto tickList = intraday_answers::TickAnswer(cut.RequestKey(), code, {{930, 100, 10}, {931, 101, 20}});
    const auto dayTrend = intraday_answers::DayAnswer(0x0304, cut.RequestKey(), code, 20240104, 990, points);
    for (const std::vector<std::byte>* whole : {&row, &today, &tickList, &dayTrend}) {
      for (std::size_t length = 1; length < whole->size(); ++length) {
        const std::vector<std::byte> prefix(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(length));
        const CommEvent truncated = IntradayAnswer(prefix);
        cut.OnCommData(&truncated, &view);
        ASSERT_LE(cut.Series().Count(), cut.Series().Capacity());
      }
    }

    if (c.record == &stock) {
      const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
      testpictures::Keep(picture, "intraday-trend-cut");
      int white = 0;
      QRect trend = cut.TrendPane()->GetPainterRect();
      view.LogicalToDeviceRect(trend);
      trend = trend.intersected(picture.rect());
      for (int y = trend.top(); y <= trend.bottom(); ++y) {
        for (int x = trend.left(); x <= trend.right(); ++x) white += picture.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
      }
      EXPECT_GT(white, 50);
    }
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
  }
}

// The fault: a panel of the page switched by the user (or a bar beside a Level-2 page) sent its own
// batch while today's trend was on its way, and the trend, no longer of the newest batch, was
// dropped: the chart stayed empty for good. Today's trend of the cut's own request and instrument
// is taken while the chart holds no point; anything else of an older batch is still dropped.
TEST_F(IntradayCutTest, TodaysTrendArrivingAfterALaterBatchStillFillsAnEmptyChart) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  cut.AttachToView(&view, true);
  view.SetMainObject(&cut);
  cut.SetRectInView(QRect(0, 0, 600, 400), &view);
  const foundation::StockCode code = stock.Code();
  const auto late = [](const std::vector<std::byte>& answer) {
    std::vector<std::byte> older = answer;
    older[2] = static_cast<std::byte>(static_cast<std::uint8_t>(childframe::AdvanceRequestTag(0) - 1));
    return older;
  };
  struct Case {
    const char* what;
    std::vector<std::byte> answer;
    int count;  // points after it
  };
  const std::vector<Point> first{{10010, 100}, {10020, 300}, {10030, 600}};
  const Case cases[] = {
      {"another requester's", late(intraday_answers::TodayAnswer(0x0E06, cut.RequestKey() + 1, code, first, 10000)), 0},
      {"another instrument's", late(intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), index.Code(), first, 10000)), 0},
      {"a day's trend", late(intraday_answers::DayAnswer(0x0304, cut.RequestKey(), code, 20240104, 9900, first)), 0},
      {"its own, into the empty chart", late(intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), code, first, 10000)), 3},
      {"its own again, over the points", late(intraday_answers::TodayAnswer(0x0301, cut.RequestKey(), code, {{1, 1}}, 1)), 3},
  };
  for (const Case& c : cases) {
    const CommEvent event = IntradayAnswer(c.answer);
    cut.OnCommData(&event, &view);
    EXPECT_EQ(cut.Series().Count(), c.count) << c.what;
  }
  EXPECT_EQ(cut.Series().Points()[2].price, 10030);
  EXPECT_EQ(cut.TrendPane()->DataCount(), 3);
  view.SetMainObject(nullptr);
  view.RemoveAllObjects();
}

TEST_F(IntradayCutTest, SideAnswersAndTheTickListReachTheirPanes) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  cut.SetLowerKind(charts::kLowerBuySell, false);
  const auto sums = intraday_answers::SideAnswer(0x0303, cut.RequestKey(), kStock, 300, 7);
  const CommEvent event = IntradayAnswer(sums);
  cut.OnCommData(&event, &view);
  EXPECT_EQ(cut.Series().Count(), 241);
  EXPECT_EQ(cut.BuySellPane()->DataCount(), 241);
  EXPECT_EQ(cut.BuySellPane()->SeriesValue(1, 0), 14);

  CCutStockTrend ticks(QRect(0, 0, 600, 400), &view, &stock, charts::kTrendStyleTick);
  const auto list = intraday_answers::TickAnswer(ticks.RequestKey(), kStock, {{930, 100, 10}, {931, 101, 20}});
  const CommEvent tickEvent = IntradayAnswer(list);
  ticks.OnCommData(&tickEvent, &view);
  EXPECT_EQ(ticks.Series().Count(), 2);
  // The same list for a cut not in tick mode is not taken.
  cut.OnCommData(&tickEvent, &view);
  EXPECT_EQ(cut.Series().Count(), 241);
}

TEST_F(IntradayCutTest, TheMenuOfAStockHasNoOpenInterestAndMarksTheLowerKind) {
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &stock, 0);
  cut.SetLowerKind(charts::kLowerVolumeRatio, false);
  QMenu menu;
  for (const std::uint32_t command : {charts::kCmdLowerVolume, charts::kCmdLowerVolumeRatio, charts::kCmdLowerBuySell,
                                      charts::kCmdLowerOpenInterest}) {
    menu.addAction(QString::number(command))->setData(command);
  }
  EXPECT_EQ(cut.UpdateMenuChecks(&menu), 0);
  std::vector<std::uint32_t> commands;
  std::vector<std::uint32_t> checked;
  for (QAction* action : menu.actions()) {
    commands.push_back(action->data().toUInt());
    if (action->isChecked()) checked.push_back(action->data().toUInt());
  }
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{charts::kCmdLowerVolume, charts::kCmdLowerVolumeRatio,
                                                  charts::kCmdLowerBuySell}));
  EXPECT_EQ(checked, (std::vector<std::uint32_t>{charts::kCmdLowerVolumeRatio}));
}

// The fault: the volume-ratio pane set the day's volume in shares against the five-day base in
// lots and read a hundred times the quote panel's ratio (128.99 against 1.30). The stock's volume
// is now counted in lots (100 shares) first.
TEST_F(IntradayCutTest, TheVolumeRatioPaneCountsTheVolumeInTheBasesLots) {
  foundation::CStockRecord record = stock;
  record.SetBaseVolume(2400);
  CCutStockTrend cut(QRect(0, 0, 600, 400), &view, &record, 0);
  cut.SetLowerKind(charts::kLowerVolumeRatio, false);
  FillDay(cut, 120, QRect(0, 0, 600, 400));
  ASSERT_EQ(cut.Series().Count(), 120);
  // The quote panel's ratio: the day's lots over the base's share of the 120 points of 241.
  const double expected = cut.Series().TotalVolume() / 100.0 * 240.0 / (2400.0 * 120.0);
  ASSERT_GT(expected, 0.5);
  EXPECT_NEAR(cut.Series().Ratios()[119] / 100.0, expected, 0.011);
  EXPECT_NEAR(cut.VolumeRatioPane()->SeriesValue(0, 119) / 100.0, expected, 0.011);
  ClearPage();
}

TEST(LoadBitmapFileTest, OnlyAWholeBitmapFileIsTaken) {
  const std::string folder = testsupport::ProgramFolder();
  QImage made(4, 3, QImage::Format_RGB32);
  made.fill(Qt::red);
  ASSERT_TRUE(made.save(QString::fromStdString(folder + "Left.bmp"), "BMP"));
  testsupport::WriteFile("NotBitmap.bmp", "PK\x03\x04 not a bitmap at all");
  testsupport::WriteFile("Short.bmp", "BM12");
  QImage loaded;
  EXPECT_TRUE(charts::LoadBitmapFile(loaded, folder + "Left.bmp"));
  EXPECT_EQ(loaded.size(), QSize(4, 3));
  for (const char* name : {"NotBitmap.bmp", "Short.bmp", "Missing.bmp"}) {
    QImage kept = loaded;
    EXPECT_FALSE(charts::LoadBitmapFile(kept, folder + name)) << name;
    EXPECT_EQ(kept.size(), QSize(4, 3)) << name;
  }
}

TEST_F(IntradayCutTest, TheDeferredRequestFindsOnlyALiveCut) {
  auto waitFor = [](const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  };
  childframe::DiscardPendingBatches();
  auto cut = std::make_unique<CCutStockTrend>(QRect(0, 0, 600, 400), &view, &stock, 0);
  // Two calls within the delay ask once.
  cut->RequestDataLater();
  cut->RequestDataLater();
  EXPECT_TRUE(waitFor([] { return childframe::PendingBatchCount() == 1; }, 30000));
  childframe::DiscardPendingBatches();
  // A cut deleted before its time asks nothing.
  cut->RequestDataLater();
  cut.reset();
  EXPECT_FALSE(waitFor([] { return childframe::PendingBatchCount() != 0; }, 400));
}

}  // namespace
