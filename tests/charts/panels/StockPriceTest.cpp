// The volume-at-price chart: how trades are booked by price and side, its tick requests, the tick
// answers read within their bytes and only for its instrument, the cursor keys, and its picture.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "tests/charts/trend/MinuteRows.h"

namespace {

using charts::CDrawRStockPrice;
using charts::PriceTick;

const foundation::StockCode kPriceCode(0x1101, "600000");
const foundation::StockCode kOtherPriceCode(0x1101, "600004");

class StockPriceTest : public testing::Test {
 protected:
  StockPriceTest() : chart(QRect(0, 0, 240, 400), QMargins(60, 30, 30, 40)) {
    stock.SetCode(kPriceCode);
    stock.SetPreviousClose(10000);
    chart.SetStock(&stock, 1, nullptr);
  }

  std::vector<std::pair<std::int32_t, std::pair<std::int64_t, std::int64_t>>> Booked() const {
    std::vector<std::pair<std::int32_t, std::pair<std::int64_t, std::int64_t>>> out;
    for (const auto& entry : chart.Entries()) out.push_back({entry.price, {entry.buy, entry.sell}});
    return out;
  }

  // A 0x0601 answer of the current tag: count at 16, 24-byte ticks from 20.
  static std::vector<std::byte> TickAnswer(const foundation::StockCode& code, const std::vector<PriceTick>& ticks,
                                           std::int32_t statedCount = -1) {
    std::vector<std::byte> answer(20 + 24 * ticks.size());
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(0x0601);
    writer.WriteI8(childframe::AdvanceRequestTag(0));
    writer.Seek(8);
    foundation::WriteStockCode(writer, code);
    writer.WriteI32LE(statedCount < 0 ? static_cast<std::int32_t>(ticks.size()) : statedCount);
    for (const PriceTick& tick : ticks) {
      writer.WriteI32LE(570);
      writer.WriteI32LE(tick.price);
      writer.WriteU32LE(tick.volume);
      writer.WriteI32LE(tick.bid);
      writer.WriteI32LE(tick.ask);
      writer.WriteI32LE(0);
    }
    return answer;
  }

  settings::CMainHost host;
  foundation::CStockRecord stock;
  CDrawRStockPrice chart;
};

TEST_F(StockPriceTest, TradesAreBookedByPriceAndSide) {
  // Cumulative volumes: each trade adds the difference to the last one.
  const std::vector<PriceTick> ticks = {
      {10000, 100, 10000, 10010},  // at the bid: 100 sold
      {10010, 300, 10000, 10010},  // at the ask: 200 bought
      {10005, 301, 10000, 10010},  // halfway, volume 1: the entry is made, nothing booked
      {10005, 311, 10000, 10010},  // halfway: 5 each side
      {10002, 331, 10000, 10010},  // nearer the bid: 20 sold
      {10002, 331, 10000, 10010},  // unchanged volume: nothing
      {10009, 50, 10000, 10010},   // a restart of the series: nothing, and the base is 50
      {10009, 90, 10000, 10010},   // nearer the ask: 40 bought
  };
  chart.AddTicks(ticks, true, nullptr, 0);
  using Booking = std::vector<std::pair<std::int32_t, std::pair<std::int64_t, std::int64_t>>>;
  EXPECT_EQ(Booked(), (Booking{{10010, {200, 0}}, {10009, {40, 0}}, {10005, {5, 5}}, {10002, {0, 20}},
                               {10000, {0, 100}}}));
  EXPECT_EQ(chart.CentrePrice(), 10000) << "the previous close";

  // An incremental tick books only what traded since the last one; a complete list starts again.
  const PriceTick more{10010, 120, 10000, 10010};
  chart.AddTicks(std::span<const PriceTick>(&more, 1), false, nullptr, 0);
  EXPECT_EQ(chart.Entries().front().buy, 230);
  const PriceTick fresh{9990, 10, 9990, 10000};
  chart.AddTicks(std::span<const PriceTick>(&fresh, 1), true, nullptr, 9995);
  EXPECT_EQ(Booked(), (Booking{{9990, {0, 10}}}));
  EXPECT_EQ(chart.CentrePrice(), 9995) << "a reference price given is the centre";
}

TEST_F(StockPriceTest, RequestsAndAnswersAreReadWithinTheirBytesForItsOwnInstrument) {
  childframe::StockItemList items;
  const childframe::RequestBuffer live = chart.BuildRequest(nullptr, 7, 0, items);
  ASSERT_EQ(live.size(), 28u);
  EXPECT_EQ(foundation::PacketTypeOf(live), 0x0601);
  EXPECT_EQ(foundation::PacketKeyOf(live), chart.RequestKey());
  chart.AddStyle(0x800000);
  const childframe::RequestBuffer history = chart.BuildRequest(nullptr, 7, 0, items);
  ASSERT_EQ(history.size(), 44u);
  EXPECT_EQ(foundation::PacketTypeOf(history), 0x0604);
  EXPECT_EQ(std::to_integer<int>(history[28]) | std::to_integer<int>(history[29]) << 8, 0xFFFF);
  chart.RemoveStyle(0x800000);

  const std::vector<PriceTick> ticks = {{10000, 100, 10000, 10010}, {10010, 300, 10000, 10010}};
  const auto whole = TickAnswer(kPriceCode, ticks);
  for (std::size_t size = 1; size < whole.size(); ++size) {
    const std::vector<std::byte> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const CommEvent event = minuterows::CompleteEvent(prefix);
    chart.OnCommData(&event, nullptr);
    EXPECT_LE(chart.Entries().size(), (size - 20 + 0) / 24) << size;
  }
  const struct {
    const char* what;
    std::vector<std::byte> answer;
    std::size_t entries;
  } cases[] = {
      {"the whole list", TickAnswer(kPriceCode, ticks), 2},
      {"another instrument changes nothing", TickAnswer(kOtherPriceCode, {{9000, 5, 9000, 9010}}), 2},
      {"a count beyond the bytes reads the ticks there", TickAnswer(kPriceCode, {{10020, 7, 10010, 10020}}, 1000), 1},
  };
  for (const auto& c : cases) {
    const CommEvent event = minuterows::CompleteEvent(c.answer);
    chart.OnCommData(&event, nullptr);
    EXPECT_EQ(chart.Entries().size(), c.entries) << c.what;
  }
}

TEST_F(StockPriceTest, CursorKeysWalkTheEntriesAndASingleEntryNeverShowsIt) {
  const PriceTick one{10000, 10, 10000, 10010};
  chart.AddTicks(std::span<const PriceTick>(&one, 1), true, nullptr, 0);
  EXPECT_EQ(chart.OnCursorKey(platform::vk::kUp, 0, 0, nullptr), 1);
  EXPECT_FALSE(chart.CursorShown());

  chart.AddTicks(std::vector<PriceTick>{{10000, 10, 10000, 10010}, {10010, 20, 10000, 10010}, {10020, 30, 10010, 10020}},
                 true, nullptr, 0);
  const struct {
    int key;
    int handled;
    bool shown;
    int entry;
  } steps[] = {{platform::vk::kHome, 0, false, 0},   {platform::vk::kUp, 1, true, 2},
               {platform::vk::kUp, 1, true, 1},      {platform::vk::kUp, 1, true, 0},
               {platform::vk::kUp, 1, true, 2},      {platform::vk::kDown, 1, true, 0},
               {platform::vk::kEnd, 1, true, 2},     {platform::vk::kEscape, 1, false, 2},
               {platform::vk::kEscape, 0, false, 2}, {platform::vk::kDown, 1, true, 0}};
  for (const auto& step : steps) {
    EXPECT_EQ(chart.OnCursorKey(step.key, 0, 0, nullptr), step.handled) << step.key;
    EXPECT_EQ(chart.CursorShown(), step.shown) << step.key;
    if (step.shown) EXPECT_EQ(chart.CursorEntry(), step.entry) << step.key;
  }
}

TEST_F(StockPriceTest, PictureShowsBuyLeftAndSellRightOfTheCentre) {
  chart.AddStyle(charts::kPriceFormCompact);
  chart.AddTicks(std::vector<PriceTick>{{10000, 1000, 10000, 10010},
                                        {10010, 3000, 10000, 10010},
                                        {10020, 3500, 10010, 10020},
                                        {9990, 4500, 9990, 10000}},
                 true, nullptr, 0);
  QImage image(242, 402, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    chart.OnDraw(dc, QRect());
  }
  image.save(QStringLiteral("stock-price-chart.png"));
  ASSERT_GT(chart.RowCount(), 0);
  ASSERT_GT(chart.ColumnCount(), 0);
  EXPECT_GE(chart.TopPrice(), 10020);
  EXPECT_LE(chart.BottomPrice(), 9990);
  // Count reddish pixels left of the centre and greenish ones right of it inside the grid.
  const QRect grid = chart.GridRect();
  const int centre = grid.left() + grid.width() / 2;
  int buyLeft = 0;
  int sellRight = 0;
  for (int y = grid.top(); y <= grid.bottom(); ++y) {
    for (int x = grid.left(); x <= grid.right(); ++x) {
      const QColor colour(image.pixel(x, y));
      if (colour.red() > 200 && colour.green() < 100 && x < centre) ++buyLeft;
      if (colour.green() > 200 && colour.red() < 100 && x > centre) ++sellRight;
    }
  }
  EXPECT_GT(buyLeft, 10);
  EXPECT_GT(sellRight, 10);
  // Labels carry the instrument's decimals over its price unit.
  const int unit = marketdata::GetPriceUnitOfCode(&kPriceCode);
  EXPECT_EQ(chart.PriceText(10 * unit), "10.00");
}

// The wheel inside the chart sends one cursor key per 120: -120 one Down (shown at the highest
// price first), +120 one Up; outside the chart it is not taken.
TEST_F(StockPriceTest, TheWheelMovesTheCursorOneEntryPerNotch) {
  const std::vector<PriceTick> ticks = {{10010, 100, 10000, 10010}, {10000, 200, 10000, 10010}, {9990, 300, 9990, 10000}};
  chart.AddTicks(ticks, true, nullptr, 0);
  ASSERT_EQ(chart.Entries().size(), 3u);
  const QPoint inside = chart.GetObjectRect().center();
  EXPECT_EQ(chart.OnMouseWheel(0, -120, inside.x(), inside.y(), nullptr), 1);
  EXPECT_TRUE(chart.CursorShown());
  EXPECT_EQ(chart.CursorEntry(), 0) << "the highest price";
  chart.OnMouseWheel(0, -120, inside.x(), inside.y(), nullptr);
  EXPECT_EQ(chart.CursorEntry(), 1);
  chart.OnMouseWheel(0, 120, inside.x(), inside.y(), nullptr);
  EXPECT_EQ(chart.CursorEntry(), 0);
  EXPECT_EQ(chart.OnMouseWheel(0, -120, 2000, 2000, nullptr), 0) << "outside the chart";
  EXPECT_EQ(chart.CursorEntry(), 0);
}

}  // namespace
