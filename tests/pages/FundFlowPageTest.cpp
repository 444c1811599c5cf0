#include "pages/CViewTopPage.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstring>
#include <random>
#include <vector>

#include "pages/PageFile.h"
#include "platform/Archive.h"

namespace {

using pages::CViewTopPage;
using pages::kFundFlowRecordBytes;

// One fund-flow record: the key, the four buy shares and the four sell shares.
std::array<std::byte, kFundFlowRecordBytes> Record(std::int32_t key, std::array<float, 4> buy, std::array<float, 4> sell) {
  std::array<std::byte, kFundFlowRecordBytes> record{};
  std::memcpy(record.data(), &key, sizeof key);
  std::memcpy(record.data() + pages::kFundFlowBuyAt, buy.data(), sizeof buy);
  std::memcpy(record.data() + pages::kFundFlowSellAt, sell.data(), sizeof sell);
  return record;
}

marketdata::DayRecord Bar(std::uint32_t date, std::int32_t amount, std::uint32_t volume) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.amount = amount;
  bar.volume = volume;
  return bar;
}

// A linked chart's block 103 made of records, and the record handed over for a bar.
struct LinkedChart {
  std::vector<std::byte> series;
  marketdata::DayRecord bar;
  int cutStandIn = 0;
  charts::LinkedBarRecord Link() {
    charts::LinkedBarRecord record;
    record.cut = reinterpret_cast<const views::CViewObject*>(&cutStandIn);
    record.findSeries = [this](std::uint16_t id) {
      return id == pages::kFundFlowSeriesId ? std::span<const std::byte>(series) : std::span<const std::byte>();
    };
    record.bar = &bar;
    return record;
  }
  void Add(const std::array<std::byte, kFundFlowRecordBytes>& record) {
    series.insert(series.end(), record.begin(), record.end());
  }
};

settings::CodeRecord Kind(std::int32_t kind) {
  settings::CodeRecord record;
  record.kind = kind;
  record.code = foundation::StockCode(0x1101, "600000");
  return record;
}

TEST(FundFlowPage, NetValuesOfTheClassesFollowTheSharesAndTheBar) {
  const auto record = Record(20240102, {0.6f, 0.2f, 0.1f, 0.1f}, {0.25f, 0.25f, 0.25f, 0.25f});
  const struct {
    std::int32_t kind;
    std::array<const char*, 4> labels;
  } rows[] = {
      {pages::kFundFlowAmountKind, {"350.00", "-50.00", "-150.00", "-150.00"}},
      // The volume kind takes the bar's volume (20 000) instead of its amount.
      {pages::kFundFlowVolumeKind, {"700.00", "-100.00", "-300.00", "-300.00"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    const auto values = pages::FundFlowValues(record, Bar(20240102, 10000, 20000), row.kind);
    const pages::FundFlowLayout layout = pages::LayoutFundFlowChart(QRect(0, 0, 630, 300), 12, values);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(layout.labels[k], row.labels[k]) << k;
  }
}

TEST(FundFlowPage, ZeroLineAndScaleFollowTheSignsOfTheValues) {
  const QRect r(0, 20, 630, 300);
  const int d = 12;
  const int top = r.top() + 3 * d;
  const int height = r.height() - 6 * d;
  const struct {
    const char* name;
    std::array<double, 4> values;
    int zeroY;
    std::array<const char*, 4> scale;
  } rows[] = {
      {"all positive", {300, 600, 900, 150}, top + height, {"9.00", "6.00", "3.00", "0.00"}},
      {"all negative", {-300, -600, -900, -150}, top, {"0.00", "-3.00", "-6.00", "-9.00"}},
      // No data yet: every scale text is 0.00 and no bar has a height.
      {"all zero", {0, 0, 0, 0}, top + height, {"0.00", "0.00", "0.00", "0.00"}},
      {"both signs", {600, -300, 0, 0}, top + height * 600 / 900, {"6.00", "3.00", "0.00", "-3.00"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const pages::FundFlowLayout layout = pages::LayoutFundFlowChart(r, d, row.values);
    EXPECT_EQ(layout.zeroY, row.zeroY);
    EXPECT_EQ(layout.scaleX, r.left() + r.width() * 12 / 63);
    for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(layout.scaleTexts[j], row.scale[j]) << j;
    for (std::size_t k = 0; k < 4; ++k) {
      // Every bar stays within the plot.
      if (layout.bars[k].height() <= 0) continue;
      EXPECT_GE(layout.bars[k].top(), top) << k;
      EXPECT_LE(layout.bars[k].bottom(), top + height) << k;
    }
  }
}

TEST(FundFlowPage, TakesTheLinkedBarOnlyFromWholeRecordsOfItsDate) {
  CViewTopPage page;
  page.ChangeCode(Kind(pages::kFundFlowAmountKind), false, false, 0, false);
  EXPECT_EQ(page.Title(), "锐进实时监控");
  LinkedChart chart;
  chart.Add(Record(20240102, {0.6f, 0.2f, 0.1f, 0.1f}, {0.25f, 0.25f, 0.25f, 0.25f}));
  chart.Add(Record(20240103, {0.1f, 0.1f, 0.2f, 0.6f}, {0.25f, 0.25f, 0.25f, 0.25f}));
  ASSERT_EQ(chart.series.size(), 240u);

  // A bar without a record, another flag, no cut: nothing taken.
  chart.bar = Bar(20240104, 10000, 0);
  charts::LinkedBarRecord link = chart.Link();
  EXPECT_EQ(page.OnLinkedData(0, &link), 0);
  chart.bar = Bar(20240103, 10000, 0);
  link = chart.Link();
  EXPECT_EQ(page.OnLinkedData(1, &link), 0);
  EXPECT_EQ(page.OnLinkedData(0, nullptr), 0);
  charts::LinkedBarRecord noCut = chart.Link();
  noCut.cut = nullptr;
  EXPECT_EQ(page.OnLinkedData(0, &noCut), 0);

  // Two records of 120 bytes: the second bar's record is found.
  EXPECT_EQ(page.OnLinkedData(0, &link), 1);
  EXPECT_EQ(page.BarRecord().date, 20240103u);
  const std::string shown = page.Describe();
  EXPECT_NE(shown.find("time=20240103"), std::string::npos) << shown;
  EXPECT_EQ(page.TimeText(), "时间: 20240103");
  EXPECT_NE(shown.find("values=-150.00|-150.00|-50.00|350.00"), std::string::npos) << shown;

  // 250 bytes are no whole number of records: the picture stays.
  chart.series.resize(250);
  chart.bar = Bar(20240102, 10000, 0);
  link = chart.Link();
  EXPECT_EQ(page.OnLinkedData(0, &link), 0);
  EXPECT_EQ(page.BarRecord().date, 20240103u);

  // A new instrument clears the bars until the next bar comes.
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600036"));
  stock.SetName("招商银行");
  EXPECT_EQ(page.SetPageStock(&stock, 0), 0);
  EXPECT_EQ(page.PageStock()->Name(), "招商银行");
  EXPECT_EQ(page.GetCodeRecord()->code.GetCodeText(), "600036");
  for (std::byte b : page.FundFlowRecord()) ASSERT_EQ(b, std::byte{0});
  EXPECT_NE(page.Describe().find("values=0.00|0.00|0.00|0.00"), std::string::npos) << page.Describe();
}

TEST(FundFlowPage, KindTextShowsTheTitleOnlyAndAsksForNothing) {
  CViewTopPage page;
  page.ChangeCode(Kind(pages::kFundFlowTextKind), false, false, 0, false);
  EXPECT_EQ(page.Title(), "指标实时解盘");
  EXPECT_EQ(page.Describe(), "120 指标实时解盘 []");
  childframe::StockItemList items;
  EXPECT_TRUE(page.BuildRequest(1, 0, items).empty());
  // Another kind keeps the title.
  page.ChangeCode(Kind(36), false, false, 0, false);
  EXPECT_EQ(page.Title(), "指标实时解盘");
}

// Drawn on black: the title strip on top for every kind, the chart below it only for the amount
// and volume kinds.
TEST(FundFlowPage, KindTextDrawsItsTitleStripAlone) {
  const struct {
    std::int32_t kind;
    bool chart;
  } rows[] = {{pages::kFundFlowTextKind, false}, {pages::kFundFlowAmountKind, true}, {pages::kFundFlowVolumeKind, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    CViewTopPage page;
    page.resize(400, 300);
    page.ChangeCode(Kind(row.kind), false, false, 0, false);
    page.SetPageStock(nullptr, 0);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      page.OnPreDraw(painter);
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(48, 48, 48));
    EXPECT_EQ(image.pixelColor(2, 19), QColor(48, 48, 48));
    int drawn = 0;
    for (int y = 20; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(drawn > 0, row.chart) << drawn;
  }
}

TEST(FundFlowPage, PagePartComesBackAndAShortPartIsRefused) {
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  platform::Archive store;
  {
    CViewTopPage page;
    page.ChangeCode(Kind(pages::kFundFlowVolumeKind), false, false, 0, false);
    ASSERT_TRUE(page.Serialize(store));
  }
  const std::vector<std::byte> bytes(store.Bytes().begin(), store.Bytes().end());
  {
    platform::Archive load(bytes);
    load.SetLoadVersion(pages::kPageFileVersion);
    CViewTopPage page;
    ASSERT_TRUE(page.Serialize(load));
    EXPECT_EQ(page.Kind(), pages::kFundFlowVolumeKind);
    EXPECT_EQ(page.Title(), "锐进分类统计");
    EXPECT_EQ(page.GetCodeRecord()->code.GetCodeText(), "600000");
  }
  // Cut short anywhere inside the page's own part (after the base's), the load fails.
  platform::Archive baseOnly;
  {
    CViewTopPage page;
    ASSERT_TRUE(page.CViewCutPage::Serialize(baseOnly));
  }
  const std::size_t base = baseOnly.Bytes().size();
  ASSERT_LT(base, bytes.size());
  for (std::size_t cut = base; cut < bytes.size(); ++cut) {
    platform::Archive load(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    load.SetLoadVersion(pages::kPageFileVersion);
    CViewTopPage page;
    EXPECT_FALSE(page.Serialize(load)) << cut;
  }
}

TEST(FundFlowPage, RandomSeriesAndSharesStayWithinTheirBytes) {
  std::mt19937 random(7);
  CViewTopPage page;
  page.ChangeCode(Kind(pages::kFundFlowAmountKind), false, false, 0, false);
  for (int round = 0; round < 200; ++round) {
    LinkedChart chart;
    chart.series.resize(random() % 4 * kFundFlowRecordBytes + (round % 3 == 0 ? random() % 7 : 0));
    for (std::byte& b : chart.series) b = static_cast<std::byte>(random());
    chart.bar = Bar(static_cast<std::uint32_t>(random()), static_cast<std::int32_t>(random()), static_cast<std::uint32_t>(random()));
    if (chart.series.size() >= 4) std::memcpy(chart.series.data(), &chart.bar.date, 4);
    charts::LinkedBarRecord link = chart.Link();
    page.OnLinkedData(0, &link);
    const pages::FundFlowLayout layout =
        pages::LayoutFundFlowChart(QRect(0, 20, 400, 300), 12, pages::FundFlowValues(page.FundFlowRecord(), page.BarRecord(), page.Kind()));
    for (const std::string& label : layout.labels) EXPECT_FALSE(label.empty());
  }
}

}  // namespace
