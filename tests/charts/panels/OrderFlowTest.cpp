// The order-size flow panel: its requests, the two answers read only within their bytes and only
// for its own instrument, what it hands the pie chart, and the category colours of the settings.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstring>
#include <vector>

#include "charts/panels/CDrawOrderFlow.h"
#include "charts/panels/COrderFlowPie.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "platform/ByteWriter.h"
#include "platform/Profile.h"
#include "tests/charts/trend/MinuteRows.h"
#include "tests/support/TestFolder.h"
#include "views/CZQBaseView.h"

namespace {

using charts::CDrawOrderFlow;

const foundation::StockCode kFlowCode(0x1101, "600000");
const foundation::StockCode kOtherCode(0x1101, "600004");

// One 128-byte record: the buy amounts small to super-large at 32, the sell ones at 88.
void WriteFlowRecord(platform::ByteWriter& writer, const foundation::StockCode& code, std::int32_t base) {
  const std::size_t start = writer.Position();
  foundation::WriteStockCode(writer, code);
  writer.Seek(start + 32);
  for (int n = 0; n < 4; ++n) writer.WriteI32LE(base + n + 1);
  writer.Seek(start + 88);
  for (int n = 0; n < 4; ++n) writer.WriteI32LE(base + 10 + n + 1);
  writer.Seek(start + 128);
}

std::vector<std::byte> SingleAnswer(const foundation::StockCode& code, std::int32_t base,
                                   std::int8_t tag = childframe::AdvanceRequestTag(0)) {
  std::vector<std::byte> answer(20 + 128);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0B07);
  writer.WriteI8(tag);
  writer.Seek(20);
  WriteFlowRecord(writer, code, base);
  return answer;
}

std::vector<std::byte> ListAnswer(const std::vector<std::pair<foundation::StockCode, std::int32_t>>& records,
                                  std::int32_t statedCount = -1) {
  std::vector<std::byte> answer(24 + records.size() * 128);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0A0E);
  writer.Seek(20);
  writer.WriteI32LE(statedCount < 0 ? static_cast<std::int32_t>(records.size()) : statedCount);
  for (const auto& [code, base] : records) WriteFlowRecord(writer, code, base);
  return answer;
}

class OrderFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    stock.SetCode(kFlowCode);
    charts::InstallOrderFlowSink([this](views::CZQView*, std::uint16_t type, const charts::OrderFlowData& data) {
      sent.push_back(type);
      last = data;
    });
  }
  void TearDown() override { charts::InstallOrderFlowSink({}); }

  views::CZQBaseView view;
  foundation::CStockRecord stock;
  std::vector<std::uint16_t> sent;
  charts::OrderFlowData last;
};

TEST_F(OrderFlowTest, AnswersFillTheEightValuesOfItsOwnInstrumentOnly) {
  CDrawOrderFlow panel(QRect(0, 0, 200, 200));
  panel.SetStock(&stock, &view);
  ASSERT_EQ(sent, (std::vector<std::uint16_t>{0}));

  // Both requests: the list request is the main one, the single one goes with it.
  childframe::RequestList extra;
  const childframe::RequestBuffer main = panel.BuildRequests(5, extra);
  ASSERT_EQ(main.size(), 28u);
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(std::to_integer<int>(main[0]) | std::to_integer<int>(main[1]) << 8, 0x0A0E);
  EXPECT_EQ(std::to_integer<int>(extra[0][0]) | std::to_integer<int>(extra[0][1]) << 8, 0x0B07);
  EXPECT_EQ(std::to_integer<int>(main[2]), 5);
  EXPECT_EQ(foundation::PacketKeyOf(main), panel.RequestKey());
  EXPECT_EQ(std::memcmp(main.data() + 8, main.data() + 20, 8), 0);

  struct Case {
    const char* what;
    std::vector<std::byte> answer;
    std::int32_t base;  // -1: the values stay as they were
  };
  const Case cases[] = {
      {"a single answer", SingleAnswer(kFlowCode, 100), 100},
      {"a single answer of another instrument", SingleAnswer(kOtherCode, 200), -1},
      {"a single answer of an earlier request",
       SingleAnswer(kFlowCode, 250, static_cast<std::int8_t>(childframe::AdvanceRequestTag(0) + 1)), -1},
      {"the instrument second in a list", ListAnswer({{kOtherCode, 300}, {kFlowCode, 400}}), 400},
      {"a list without the instrument", ListAnswer({{kOtherCode, 500}}), -1},
      {"a count beyond the bytes", ListAnswer({{kOtherCode, 600}}, 1000), -1},
  };
  std::int32_t expected = 0;
  for (const Case& c : cases) {
    const CommEvent event = minuterows::CompleteEvent(c.answer);
    panel.OnCommData(&event, &view);
    if (c.base >= 0) expected = c.base;
    // Super-large (the highest offset) first on each side.
    const std::array<std::int32_t, 8> values = {expected + 4,  expected + 3,  expected + 2,  expected + 1,
                                                expected + 14, expected + 13, expected + 12, expected + 11};
    EXPECT_EQ(panel.Values(), values) << c.what;
  }
  EXPECT_EQ(sent, (std::vector<std::uint16_t>{0, 0x0B07, 0x0A0E}));
  EXPECT_EQ(last.buy[0], 404);
  EXPECT_EQ(last.sell[3], 411);

  // A change of instrument sends eight zeros before any answer.
  panel.SetStock(&stock, &view);
  EXPECT_EQ(sent.back(), 0);
  EXPECT_EQ(last.buy, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(panel.Values(), (std::array<std::int32_t, 8>{}));
}

TEST_F(OrderFlowTest, EveryTruncatedAnswerIsReadWithinItsBytes) {
  CDrawOrderFlow panel(QRect(0, 0, 200, 200));
  panel.SetStock(&stock, nullptr);
  for (const auto& whole : {SingleAnswer(kFlowCode, 100), ListAnswer({{kOtherCode, 1}, {kFlowCode, 100}})}) {
    for (std::size_t size = 1; size < whole.size(); ++size) {
      std::vector<std::byte> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const CommEvent event = minuterows::CompleteEvent(prefix);
      panel.OnCommData(&event, nullptr);
      EXPECT_EQ(panel.Values(), (std::array<std::int32_t, 8>{})) << size;
    }
  }
}

TEST_F(OrderFlowTest, CategoryColoursComeFromTheSettingsOrKeepTheirDefaults) {
  const std::string path = foundation::GetAdvanceFileCfgPath();
  platform::WriteProfileString(path, "龙虎榜颜色", "特-买", "1,2,3");
  platform::WriteProfileString(path, "龙虎榜颜色", "中-卖", "40");
  platform::WriteProfileString(path, "龙虎榜颜色", "小-卖", "");
  const CDrawOrderFlow panel{QRect()};
  const auto& colours = charts::OrderFlowColours();
  EXPECT_EQ(colours[0], settings::MakeColorRef(1, 2, 3));
  EXPECT_EQ(colours[1], settings::MakeColorRef(191, 63, 63));
  EXPECT_EQ(colours[6], settings::MakeColorRef(40, 0, 0));
  EXPECT_EQ(colours[7], settings::MakeColorRef(21, 63, 63));
}

// The pie chart installed as the sink: the view's window gets the values, lies over the visible
// panel's rectangle and hides with it.
TEST_F(OrderFlowTest, PieChartWindowTakesTheValuesAndFollowsThePanel) {
  charts::InstallOrderFlowPieChart();
  view.resize(400, 400);
  EXPECT_EQ(charts::OrderFlowPieOf(&view, false), nullptr) << "made with the first values";
  {
    CDrawOrderFlow panel(QRect(10, 20, 150, 200));
    panel.SetView(&view);
    panel.SetStock(&stock, &view);
    charts::COrderFlowPieWindow* pie = charts::OrderFlowPieOf(&view, false);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->LastType(), 0);
    const auto answer = SingleAnswer(kFlowCode, 100);
    const CommEvent event = minuterows::CompleteEvent(answer);
    panel.OnCommData(&event, &view);
    EXPECT_EQ(pie->LastType(), 0x0B07);
    EXPECT_EQ(pie->Data().buy[0], 104);
    EXPECT_EQ(pie->Data().sell[3], 111);

    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    charts::CChartDC dc(painter);
    panel.OnDraw(dc, QRect());
    QRect device = panel.GetObjectRect().normalized();
    view.LogicalToDeviceRect(device);
    EXPECT_EQ(pie->geometry(), device);
    EXPECT_FALSE(pie->isHidden());
    panel.SetVisible(false, &view);
    EXPECT_TRUE(pie->isHidden());
    panel.SetVisible(true, &view);
    panel.OnDraw(dc, QRect());
    EXPECT_FALSE(pie->isHidden());
  }
  ASSERT_NE(charts::OrderFlowPieOf(&view, false), nullptr);
  EXPECT_TRUE(charts::OrderFlowPieOf(&view, false)->isHidden()) << "the panel took its window with it";
}

// Shares in per mille and the picture: one slice per amount in its colour, an outline without any.
TEST_F(OrderFlowTest, PieSharesAndSlicesFollowTheAmounts) {
  charts::OrderFlowData data;
  data.buy = {100, 0, 100, 0};
  data.sell = {200, -50, 0, 0};
  const auto& colours = charts::OrderFlowColours();
  for (int n = 0; n < 4; ++n) {
    data.buyColours[static_cast<std::size_t>(n)] = colours[static_cast<std::size_t>(n)];
    data.sellColours[static_cast<std::size_t>(n)] = colours[static_cast<std::size_t>(n + 4)];
  }
  const struct {
    int category;
    int share;
  } shares[] = {{0, 250}, {1, 0}, {2, 250}, {4, 500}, {5, 0}, {8, 0}, {-1, 0}};
  for (const auto& c : shares) EXPECT_EQ(charts::OrderFlowShare(data, c.category), c.share) << c.category;

  QImage image(200, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::PaintOrderFlowPie(painter, image.rect(), data);
  }
  image.save(QStringLiteral("order-flow-pie.png"));
  // The pie's circle fills the width above the legend: its centre is at (100, 86); the first
  // quarter (clockwise from twelve o'clock) is super-large buy, the lower half super-large sell.
  const auto colourAt = [&](int x, int y) { return charts::ColourRefOf(QColor(image.pixel(x, y))); };
  EXPECT_EQ(colourAt(130, 56), data.buyColours[0]);
  EXPECT_EQ(colourAt(70, 110), data.sellColours[0]);

  charts::OrderFlowData none;
  EXPECT_EQ(charts::OrderFlowShare(none, 0), 0);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::PaintOrderFlowPie(painter, image.rect(), none);
  }
  EXPECT_EQ(image.pixel(100, 40), QColor(Qt::black).rgb()) << "no slices without amounts";
}

}  // namespace
