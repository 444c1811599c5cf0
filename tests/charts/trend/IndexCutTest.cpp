// The index cuts: their minute answers and requests, the code-list rows that extend the day, the
// layout of the combined cut and its titles, and a picture of the breadth cut.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CCutMajorIndexADLBBI.h"
#include "charts/trend/CCutSHSZIndex.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/TrendCutMakers.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "tests/controls/Pictures.h"
#include "tests/charts/trend/MinuteRows.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "views/CZQBaseView.h"

namespace {

using charts::MinuteDay;

const foundation::StockCode kIndexCode(0x1100, "1A0001");

// One minute of an answer: price, cumulative volume and the type's indicator fields.
struct AnswerPoint {
  std::int32_t price;
  std::int32_t total;
  std::int32_t a = 0;
  std::int32_t b = 0;
};

std::vector<std::byte> MinuteAnswer(std::uint16_t type, std::uint32_t key, const std::vector<AnswerPoint>& points,
                                    std::int32_t open, int statedCount = -1) {
  const std::size_t size = type == 0x0703 ? 8 : type == 0x0704 ? 12 : 16;
  std::vector<std::byte> answer(100 + points.size() * size);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(type);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, kIndexCode);
  writer.Seek(16);
  writer.WriteI32LE(open);
  writer.Seek(96);
  writer.WriteU16LE(static_cast<std::uint16_t>(statedCount < 0 ? points.size() : statedCount));
  writer.Seek(100);
  for (const AnswerPoint& point : points) {
    writer.WriteI32LE(point.price);
    writer.WriteI32LE(point.total);
    if (type == 0x0704) writer.WriteI32LE(point.a);
    if (type == 0x0705) {
      writer.WriteU16LE(0);
      writer.WriteI16LE(static_cast<std::int16_t>(point.a));
      writer.WriteI16LE(static_cast<std::int16_t>(point.b));
      writer.WriteU16LE(0);
    }
    if (type == 0x0706) {
      writer.WriteI32LE(point.a);
      writer.WriteI32LE(point.b);
    }
  }
  return answer;
}

// A code-list answer with the real-time row of the index at a minute.
std::vector<std::byte> CodeListRow(int minute, std::int32_t price, std::int32_t total, std::int32_t adl) {
  return minuterows::CodeListRow(kIndexCode, minute, price, static_cast<std::uint32_t>(total), {adl});
}

CommEvent Complete(const std::vector<std::byte>& answer) { return minuterows::CompleteEvent(answer); }

TEST(MinuteDayTest, AMinuteAnswerFillsTheDay) {
  struct Case {
    const char* what;
    std::int32_t open;
    std::vector<AnswerPoint> points;
    std::vector<std::int32_t> prices;
    std::vector<std::int32_t> volumes;
    std::int32_t lastTotal;
  };
  const Case cases[] = {
      {"a first minute without trade takes the open", 3010, {{0, 0}, {3020, 100}}, {3010, 3020}, {0, 100}, 100},
      {"without an open the previous close", 0, {{0, 0}, {3020, 100}}, {3000, 3020}, {0, 100}, 100},
      {"a later empty minute repeats the one before", 0, {{3020, 100}, {0, 0}, {3030, 150}}, {3020, 3020, 3030},
       {100, 0, 50}, 150},
      {"a cumulative volume of 0 leaves the last total", 0, {{3020, 100}, {3025, 0}}, {3020, 3025}, {100, 0}, 100},
  };
  for (const Case& c : cases) {
    MinuteDay day;
    day.Allocate(241, MinuteDay::Indicator::kNone);
    ASSERT_TRUE(day.TakeMinuteAnswer(MinuteAnswer(0x0703, 1, c.points, c.open), 3000)) << c.what;
    ASSERT_EQ(day.DataCount(), static_cast<int>(c.prices.size())) << c.what;
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
      EXPECT_EQ(day.Records()[i].price, c.prices[i]) << c.what << " " << i;
      EXPECT_EQ(day.Volumes()[i], c.volumes[i]) << c.what << " " << i;
    }
    EXPECT_EQ(day.LastTotalVolume(), c.lastTotal) << c.what;
  }
}

TEST(MinuteDayTest, RecordCountsAreBoundedByTheAxisAndByTheBytes) {
  MinuteDay day;
  day.Allocate(3, MinuteDay::Indicator::kAdl);
  const std::vector<AnswerPoint> five = {{3001, 1, 5}, {3002, 2, 0}, {3003, 3, 7}, {3004, 4}, {3005, 5}};
  ASSERT_TRUE(day.TakeMinuteAnswer(MinuteAnswer(0x0704, 1, five, 0), 3000));
  EXPECT_EQ(day.DataCount(), 3);
  // An ADL of 0 repeats the one before.
  EXPECT_EQ(day.IndicatorValues(), (std::vector<std::int32_t>{5, 5, 7}));
  // A count that claims more records than the bytes hold reads only those present.
  MinuteDay wide;
  wide.Allocate(241, MinuteDay::Indicator::kNone);
  ASSERT_TRUE(wide.TakeMinuteAnswer(MinuteAnswer(0x0703, 1, {{3001, 1}, {3002, 2}}, 0, 60000), 3000));
  EXPECT_EQ(wide.DataCount(), 2);
  std::vector<std::byte> shortAnswer(99);
  EXPECT_FALSE(wide.TakeMinuteAnswer(shortAnswer, 3000));
}

TEST(MinuteDayTest, AnIndicatorAnswerOfEachKindFillsItsSeries) {
  MinuteDay longShort;
  longShort.Allocate(241, MinuteDay::Indicator::kLongShort);
  ASSERT_TRUE(longShort.TakeMinuteAnswer(MinuteAnswer(0x0705, 1, {{3001, 1, 30, 12}, {3002, 2, 5, 9}}, 0), 3000));
  EXPECT_EQ(longShort.IndicatorValues()[0], 18);
  EXPECT_EQ(longShort.IndicatorValues()[1], -4);
  MinuteDay buySell;
  buySell.Allocate(241, MinuteDay::Indicator::kBuySell);
  ASSERT_TRUE(buySell.TakeMinuteAnswer(MinuteAnswer(0x0706, 1, {{3001, 1, 70, 40}, {3002, 2, 0, 0}}, 0), 3000));
  EXPECT_EQ(buySell.IndicatorValues()[1], 70);
  EXPECT_EQ(buySell.SecondValues()[1], 40);
}

TEST(MinuteDayTest, AnUpdatePastTheDataFillsTheGapWithTheLastMinute) {
  MinuteDay day;
  day.Allocate(241, MinuteDay::Indicator::kAdl);
  ASSERT_TRUE(day.TakeMinuteAnswer(MinuteAnswer(0x0704, 1, {{3001, 10, 4}, {3002, 20, 5}, {3003, 30, 6}}, 0), 3000));
  charts::MinuteUpdate update;
  update.minute = 5;
  update.price = 3010;
  update.totalVolume = 45;
  update.adl = 9;
  ASSERT_TRUE(day.TakeUpdate(update));
  EXPECT_EQ(day.DataCount(), 6);
  for (int minute : {3, 4}) {
    EXPECT_EQ(day.Records()[static_cast<std::size_t>(minute)].price, 3003) << minute;
    EXPECT_EQ(day.Volumes()[static_cast<std::size_t>(minute)], 0) << minute;
    EXPECT_EQ(day.IndicatorValues()[static_cast<std::size_t>(minute)], 6) << minute;
  }
  EXPECT_EQ(day.Records()[5].price, 3010);
  EXPECT_EQ(day.Volumes()[5], 15);
  // The same minute again adds the volume since.
  update.price = 3012;
  update.totalVolume = 50;
  ASSERT_TRUE(day.TakeUpdate(update));
  EXPECT_EQ(day.DataCount(), 6);
  EXPECT_EQ(day.Records()[5].price, 3012);
  EXPECT_EQ(day.Volumes()[5], 20);
  update.minute = 241;
  EXPECT_FALSE(day.TakeUpdate(update));
}

class IndexCutTest : public ::testing::Test {
 protected:
  IndexCutTest() {
    settings::GetSysConfig()->LoadDefaults();
    view.resize(640, 480);
    view.show();
    view.OnActivateView(true);
    stock.SetCode(kIndexCode);
    stock.SetPreviousClose(3000);
  }
  views::CZQBaseView view;
  foundation::CStockRecord stock;
};

TEST_F(IndexCutTest, PageCodesChooseTheBottomPaneAndTheRequest) {
  struct Case {
    int pageCode;
    std::uint16_t type;
    bool adlPane;
  };
  const Case cases[] = {{21, 0x0704, true}, {30, 0x0704, true}, {22, 0x0705, false}, {31, 0x0705, false},
                        {23, 0x0706, false}, {32, 0x0706, false}, {5, 0x0703, false}};
  for (const Case& c : cases) {
    charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 400), &view, &stock, c.pageCode);
    EXPECT_EQ(cut.RequestType(), c.type) << c.pageCode;
    EXPECT_EQ(dynamic_cast<charts::CDrawTMajorIndexADL*>(cut.IndicatorPane()) != nullptr, c.adlPane) << c.pageCode;
    childframe::StockItemList items;
    const auto request = cut.BuildRequest(nullptr, 7, 0, items);
    ASSERT_EQ(request.size(), 28u);
    EXPECT_EQ(static_cast<std::uint16_t>(std::to_integer<int>(request[0]) | std::to_integer<int>(request[1]) << 8), c.type);
    EXPECT_EQ(std::to_integer<int>(request[2]), 7);
    EXPECT_EQ(foundation::PacketKeyOf(request), cut.RequestKey());
    EXPECT_EQ(std::memcmp(request.data() + 8, request.data() + 20, 8), 0);
    EXPECT_EQ(items.size(), 1u);
  }
}

TEST_F(IndexCutTest, AnIndexAnswerAndItsUpdatesDrawTheBreadthCut) {
  charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 440), &view, &stock, 21);
  cut.SetTimeAxis(241);
  cut.AttachToView(&view, true);
  view.SetMainObject(&cut);
  cut.SetRectInView(QRect(0, 0, 600, 440), &view);

  std::vector<AnswerPoint> points;
  for (int minute = 0; minute < 120; ++minute) {
    points.push_back({3000 + (minute % 40) - 10 + minute / 4, 1000 * (minute + 1) + (minute % 7) * 90, 200 - minute});
  }
  const auto answer = MinuteAnswer(0x0704, cut.RequestKey(), points, 2995);
  const CommEvent event = Complete(answer);
  cut.OnCommData(&event, &view);
  ASSERT_EQ(cut.Day().DataCount(), 120);
  // 1.5 % of the previous close rounds up to 2 %.
  EXPECT_EQ(cut.TrendPane()->HalfRange(), 60);

  const auto row = CodeListRow(125, 3030, cut.Day().LastTotalVolume() + 2500, -50);
  const CommEvent update = Complete(row);
  cut.OnCommData(&update, &view);
  EXPECT_EQ(cut.Day().DataCount(), 126);
  EXPECT_EQ(cut.Day().Records()[123].price, cut.Day().Records()[119].price);
  EXPECT_EQ(cut.Day().IndicatorValues()[125], -50);

  // An answer for another requester changes nothing.
  const auto other = MinuteAnswer(0x0704, cut.RequestKey() + 1, {{3100, 1}}, 0);
  const CommEvent foreign = Complete(other);
  cut.OnCommData(&foreign, &view);
  EXPECT_EQ(cut.Day().DataCount(), 126);

  const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "index-breadth-cut");
  // The price line in the trend pane and volume bars in the middle pane.
  auto countColour = [&](QRect area, QRgb colour) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) found += picture.pixel(x, y) == colour ? 1 : 0;
    }
    return found;
  };
  QRect trend = cut.TrendPane()->GetPainterRect();
  QRect volume = cut.VolumePane()->GetPainterRect();
  view.LogicalToDeviceRect(trend);
  view.LogicalToDeviceRect(volume);
  EXPECT_GT(countColour(trend.intersected(picture.rect()), qRgb(255, 255, 255)), 50);
  EXPECT_GT(countColour(volume.intersected(picture.rect()), qRgb(255, 255, 84)) +
                countColour(volume.intersected(picture.rect()), qRgb(0, 255, 255)),
            50);
}

TEST_F(IndexCutTest, TheBuySellPageDrawsItsAnswerInTheBuySellForcePane) {
  // The makers the terminal installs at start-up give the page its bottom pane.
  charts::InstallTrendCutMakers();
  charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 440), &view, &stock, 23);
  charts::RemoveTrendCutMakers();
  auto* pane = dynamic_cast<charts::CDrawTBuySellForce*>(cut.IndicatorPane());
  ASSERT_NE(pane, nullptr);
  cut.SetTimeAxis(241);
  cut.AttachToView(&view, true);
  view.SetMainObject(&cut);
  cut.SetRectInView(QRect(0, 0, 600, 440), &view);
  std::vector<AnswerPoint> points;
  for (int minute = 0; minute < 90; ++minute) {
    points.push_back({3000 + minute % 20, 1000 * (minute + 1), 60000 + (minute % 13) * 2000, 70000 - (minute % 9) * 3000});
  }
  const auto answer = MinuteAnswer(0x0706, cut.RequestKey(), points, 2995);
  const CommEvent event = Complete(answer);
  cut.OnCommData(&event, &view);
  ASSERT_EQ(pane->DataCount(), 90);
  EXPECT_EQ(pane->RangeMax(), 84000);
  EXPECT_EQ(pane->LegendPoint(), 89);
  // The legend follows the cursor, in the pane's value unit.
  cut.MoveCursor(1, &view);
  std::vector<std::string> legend;
  for (const auto& item : pane->LegendItems()) legend.push_back(item.text);
  const int unit = pane->PriceUnit();
  EXPECT_EQ(legend, (std::vector<std::string>{"买卖力道   ", " 买量：" + std::to_string(62000 / unit),
                                              " 卖量：" + std::to_string(67000 / unit),
                                              " 差量：" + std::to_string(62000 / unit - 67000 / unit)}));

  const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "index-buy-sell-force-cut");
  EXPECT_NE(pane->ZeroLine(), -1);
}

TEST_F(IndexCutTest, CursorKeysWalkThePointsAndZoomStaysInItsRange) {
  charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 400), &view, &stock, 21);
  cut.SetTimeAxis(241);
  const auto answer = MinuteAnswer(0x0704, cut.RequestKey(), {{3001, 1}, {3002, 2}, {3003, 3}, {3004, 4}}, 0);
  const CommEvent event = Complete(answer);
  cut.OnCommData(&event, nullptr);
  struct Step {
    int key;
    std::uint32_t flags;
    int cursor;
  };
  // Hidden: Left starts at the last point with data; then one point at a time, Home and End.
  const Step steps[] = {{37, 0, 3}, {37, 0, 2}, {39, 0, 3}, {39, 0, 3}, {36, 0, 0}, {35, 0, 3}, {27, 0, -1}};
  for (const Step& step : steps) {
    cut.OnCursorKey(step.key, 1, step.flags, nullptr);
    EXPECT_EQ(cut.CursorIndex(), step.cursor) << step.key;
  }
  for (int i = 0; i < 10; ++i) cut.OnKeyDown(38, 0, nullptr);
  EXPECT_EQ(cut.ZoomLevel(), 7);
  for (int i = 0; i < 10; ++i) cut.OnKeyDown(40, 0, nullptr);
  EXPECT_EQ(cut.ZoomLevel(), 0);
}

TEST_F(IndexCutTest, TheCombinedCutStacksTwoIndicesAndTitlesThemInTheirOwnUnit) {
  charts::CCutSHSZIndex cut(QRect(0, 0, 600, 600), &view);
  cut.RecalcLayout(QRect(0, 0, 600, 600), nullptr, 0);
  EXPECT_EQ(cut.TrendPane(0)->GetObjectRect().height(), 200);
  EXPECT_EQ(cut.VolumePane(0)->GetObjectRect().height(), 100);
  EXPECT_EQ(cut.TrendPane(1)->GetObjectRect().height(), 200);
  EXPECT_EQ(cut.VolumePane(1)->GetObjectRect().height(), 100);
}

class CombinedIndexTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数", 3000000)})), 1);
    ASSERT_EQ(Build(Shenzhen({Instrument(0x1200, "2A01  ", "深证成指", 10500000)})), 1);
  }
};

TEST_F(CombinedIndexTest, TitlesShowTheLastValueAndChangeInTheColourOfTheMove) {
  views::CZQBaseView view;
  charts::CCutSHSZIndex cut(QRect(0, 0, 600, 600), &view);
  ASSERT_TRUE(cut.RecordsFound());
  ASSERT_GT(cut.Day(0).Capacity(), 0);
  struct Case {
    int index;
    std::int32_t last;
    const char* value;
    const char* change;
    int colourItem;
  };
  const Case cases[] = {{0, 3000000, "3000.00", "0.00", 11},
                        {0, 2970500, "2970.50", "29.50", 10},
                        {1, 10612340, "10612.34", "112.34", 9}};
  for (const Case& c : cases) {
    std::vector<std::byte> answer(100 + 8);
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(0x0703);
    writer.WriteI8(childframe::AdvanceRequestTag(0));
    writer.WriteU8(0);
    writer.WriteU32LE(cut.TrendPane(c.index)->RequestKey());
    foundation::WriteStockCode(writer, cut.IndexRecord(c.index)->Code());
    writer.Seek(96);
    writer.WriteU16LE(1);
    writer.Seek(100);
    writer.WriteI32LE(c.last);
    writer.WriteI32LE(100);
    const CommEvent event = Complete(answer);
    cut.OnCommData(&event, nullptr);
    ASSERT_EQ(cut.Day(c.index).DataCount(), 1) << c.value;
    charts::CCutSHSZIndex::TitleValues title;
    ASSERT_TRUE(cut.IndexTitle(c.index, title));
    EXPECT_EQ(title.value, c.value);
    EXPECT_EQ(title.change, c.change);
    EXPECT_EQ(title.colourItem, c.colourItem) << c.value;
  }
}

}  // namespace

namespace {

// A base view that keeps what the charts hand to its data window and tip.
class RecordingView : public views::CZQBaseView {
 public:
  void ShowCursorValues(const std::vector<std::string>& texts, int flag) override {
    values = texts;
    valuesFlag = flag;
  }
  int ShowChartTip(int id, const std::string& title, const std::string& time, const std::string& value) override {
    tipId = id;
    tipTexts = {title, time, value};
    return 1;
  }
  std::vector<std::string> values;
  int valuesFlag = 0;
  int tipId = 0;
  std::vector<std::string> tipTexts;
};

int BottomOf(const charts::CZQBase* object) { return object->GetObjectRect().y() + object->GetObjectRect().height(); }

TEST_F(IndexCutTest, DividersLieBetweenThePanesOfBothIndexCuts) {
  charts::CCutMajorIndexADLBBI breadth(QRect(0, 0, 600, 440), &view, &stock, 21);
  breadth.SetRectInView(QRect(0, 0, 600, 440), nullptr);
  const struct {
    int n;
    const charts::CZQBase* above;
    const charts::CZQBase* below;
  } breadthDividers[] = {{0, breadth.TrendPane(), breadth.VolumePane()}, {1, breadth.VolumePane(), breadth.IndicatorPane()}};
  for (const auto& d : breadthDividers) {
    SCOPED_TRACE(d.n);
    const charts::CDrawHorzSplitter* divider = breadth.Divider(d.n);
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->GetId(), charts::kFirstDividerId + static_cast<std::uint32_t>(d.n));
    EXPECT_EQ(divider->GetFirstPane(true), static_cast<std::int64_t>(d.above->GetId()));
    EXPECT_EQ(divider->GetFirstPane(false), static_cast<std::int64_t>(d.below->GetId()));
    EXPECT_EQ(divider->GetObjectRect().top(), BottomOf(d.above));
    EXPECT_EQ(divider->GetObjectRect().height(), charts::kDividerHeight);
  }
  // Without an indicator pane the cut has no dividers.
  charts::CCutMajorIndexADLBBI plain(QRect(0, 0, 600, 440), &view, &stock, 5);
  EXPECT_EQ(plain.Divider(0), nullptr);

  charts::CCutSHSZIndex combined(QRect(0, 0, 600, 600), &view);
  combined.RecalcLayout(QRect(0, 0, 600, 600), nullptr, 0);
  const int tops[] = {200, 300, 500};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(combined.Divider(n), nullptr);
    EXPECT_EQ(combined.Divider(n)->GetObjectRect().top(), tops[n]);
    EXPECT_EQ(combined.Divider(n)->GetId(), charts::kFirstDividerId + static_cast<std::uint32_t>(n));
  }
  EXPECT_EQ(combined.Divider(1)->GetFirstPane(true), static_cast<std::int64_t>(combined.VolumePane(0)->GetId()));
  EXPECT_EQ(combined.Divider(1)->GetFirstPane(false), static_cast<std::int64_t>(combined.TrendPane(1)->GetId()));
}

TEST_F(IndexCutTest, TheCursorFollowsTheMouseAndShowsItsValuesInTheDataWindow) {
  RecordingView recording;
  charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 440), &recording, &stock, 21);
  cut.SetTimeAxis(241);
  cut.SetRectInView(QRect(0, 0, 600, 440), nullptr);
  const auto answer = MinuteAnswer(0x0704, cut.RequestKey(), {{3001, 10}, {2990, 25}, {3012, 45}, {3004, 60}}, 0);
  const CommEvent event = Complete(answer);
  cut.OnCommData(&event, nullptr);
  ASSERT_EQ(cut.Day().DataCount(), 4);
  charts::CDrawTMajorIndexTrend* trend = cut.TrendPane();
  const int y = trend->GetPainterRect().center().y();
  auto xOf = [&](int index) { return static_cast<int>(trend->GetPointX(index)); };

  // With the cross cursor off the mouse only chooses the active pane.
  settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
  cut.HitTest(QPoint(xOf(2), y), &recording, false, 0);
  EXPECT_EQ(cut.ActivePane(), trend);
  EXPECT_EQ(cut.CursorIndex(), -1);
  settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
  cut.HitTest(QPoint(xOf(2), y), &recording, false, 0);
  EXPECT_EQ(cut.CursorIndex(), 2);
  // A point beyond the data leaves the cursor where it is.
  cut.HitTest(QPoint(xOf(100), y), &recording, false, 0);
  EXPECT_EQ(cut.CursorIndex(), 2);
  // A handle moves the cursor to the point under the position, within the data.
  EXPECT_EQ(cut.MoveHandle(1, QPoint(xOf(1), y), &recording), 1);
  EXPECT_EQ(cut.CursorIndex(), 1);
  cut.MoveHandle(1, QPoint(xOf(50), y), &recording);
  EXPECT_EQ(cut.CursorIndex(), 1);
  settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);

  // The data window has the time, price, change against the previous close and volume.
  ASSERT_EQ(recording.values.size(), 4u);
  EXPECT_EQ(recording.valuesFlag, 1);
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&kIndexCode));
  const int decimals = std::clamp<int>(settings::GetPriceDecimals(kIndexCode), 0, 6);
  char price[32], change[32];
  std::snprintf(price, sizeof price, "%.*f", decimals, 2990.0 / unit);
  std::snprintf(change, sizeof change, "%.*f", decimals, -10.0 / unit);
  EXPECT_EQ(recording.values[1], price);
  EXPECT_EQ(recording.values[2], change);
  EXPECT_EQ(recording.values[3], "15");
  EXPECT_TRUE(cut.CursorValues(4).empty());
}

TEST_F(IndexCutTest, TitleModeAndTheHighlightOfAnEmbeddedViewMarkTheTrendPane) {
  charts::InstallIndicatorPainter();
  {
    charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 440), &view, &stock, 21);
    cut.AttachToView(&view, true);
    view.SetMainObject(&cut);
    cut.SetRectInView(QRect(0, 0, 600, 440), &view);
    charts::CIndicatorPainterBase* painter = cut.TrendPane()->Painter();
    ASSERT_NE(painter, nullptr);
    const std::uint32_t before = painter->State() & 0x20020;
    ASSERT_NE(before, 0x20020u);
    cut.SetDisplayMode(1);
    EXPECT_TRUE(cut.TitleMode());
    EXPECT_EQ(painter->State() & 0x20020, 0x20020u);
    cut.SetDisplayMode(1);
    EXPECT_EQ(painter->State() & 0x20020, 0x20020u);
    cut.SetDisplayMode(0);
    EXPECT_EQ(painter->State() & 0x20020, 0u);

    // Highlighted only in an embedded view that is active.
    const struct {
      bool embedded;
      bool active;
      bool highlighted;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
      if (c.embedded) view.SetViewFlag(views::kViewFlagSplitB, false);
      else view.ClearViewFlag(views::kViewFlagSplitB, false);
      view.OnActivateView(c.active);
      cut.Refresh(&view, 0, 0);
      EXPECT_EQ((painter->State() & 0x100000) != 0, c.highlighted) << c.embedded << c.active;
      if (c.highlighted) {
        auto* full = dynamic_cast<charts::CIndicatorPainter*>(painter);
        ASSERT_NE(full, nullptr);
        const QRect title = painter->GetTitleRect();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_EQ(full->GetHighlightRect(), title.adjusted(-1, 0, 0, 0));
        EXPECT_LE(cut.TrendPane()->GetObjectRect().top(), title.top());
        EXPECT_LT(title.bottom(), cut.TrendPane()->GetPainterRect().top());
      }
    }
    view.ClearViewFlag(views::kViewFlagSplitB, false);
    view.OnActivateView(true);
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
  }
  charts::InstallPainterMaker({});
}

TEST_F(IndexCutTest, APinnedFloatingBoxKeepsTheTopOfTheCut) {
  charts::InstallFloatBoxMaker([](std::uint32_t, charts::CCutBase*) {
    return std::make_unique<charts::CZQDrawObj>(QRect(0, 0, 120, 40));
  });
  {
    charts::CCutMajorIndexADLBBI cut(QRect(0, 0, 600, 440), &view, &stock, 21);
    cut.SetFloatBoxMode(charts::kFloatBoxPinned);
    cut.CreateFloatBox(charts::kFloatBoxPinned);
    ASSERT_NE(cut.FloatBox(), nullptr);
    cut.SetRectInView(QRect(0, 10, 600, 440), nullptr);
    EXPECT_EQ(cut.TrendPane()->GetObjectRect().top(), 10 + 40 + 1);
    // An unpinned box leaves the panes the whole cut.
    cut.SetFloatBoxMode(0);
    cut.SetRectInView(QRect(0, 10, 600, 440), nullptr);
    EXPECT_EQ(cut.TrendPane()->GetObjectRect().top(), 10);
  }
  charts::InstallFloatBoxMaker({});
}

}  // namespace
