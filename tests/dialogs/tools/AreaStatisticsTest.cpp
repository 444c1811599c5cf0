// The interval statistics: the quantity texts, the minutes of an interval, the tick split into
// active buying and selling with its big orders, the pie shares and labels, the tick request and
// answers, the bar sums, and the two forms of the dialog.

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <cstring>
#include <limits>

#include "controls/ListCtrl.h"
#include "controls/TabCtrl.h"
#include "dialogs/tools/AreaStatistics.h"
#include "dialogs/tools/AreaStatisticsDlg.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/CurrentStock.h"

namespace {

using namespace dialogs;
using area::TickRecord;
namespace ai = area_ids;

TEST(AreaFormatQuantity, ShowsVolumesAndAmountsInTheirUnits) {
  const struct {
    std::int64_t value;
    int unit;
    bool amount;
    const char* text;
    double shown;
  } cases[] = {
      {123456, 1, false, "12.35万", 123500},        {999, 1, false, "999", 999},
      {9999, 1, false, "9999", 9999},               {10000, 1, false, "1.00万", 10000},
      {100000000, 1, false, "1.00亿", 100000000},   {2500, 1000, false, "250.00万", 2500000},
      {5, 1000, false, "5000", 5000},               {12, 1000, false, "1.20万", 12000},
      {5, 1, true, "5000.00", 5000},                {50, 1, true, "5.00万", 50000},
      {100000, 1, true, "1.00亿", 100000000},       {100000000, 1, true, "1.00千亿", 100000000000.0},
      {0, 1, false, "0", 0},                        {0, 1, true, "0.00", 0},
  };
  for (const auto& c : cases) {
    std::string text = "wrong";
    const double shown = area::FormatQuantity(text, c.value, c.unit, c.amount);
    EXPECT_EQ(text, c.text) << c.value << " unit " << c.unit << (c.amount ? " amount" : " volume");
    EXPECT_DOUBLE_EQ(shown, c.shown) << c.value << " unit " << c.unit;
  }
}

TEST(AreaMinutes, CountTheTradingMinutesOfAnInterval) {
  const struct {
    int start;
    int end;
    int expected;
  } cases[] = {
      {930, 1500, 241}, {1305, 1400, 56}, {930, 1130, 121}, {1300, 1500, 121},
      {1129, 1301, 3},  {1400, 1000, 0},  {1000, 1000, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(area::IntervalMinutes(c.start, c.end, 240), c.expected) << c.start << "-" << c.end;
  EXPECT_EQ(area::IntervalMinutes(0, 0, 240), 241) << "no start time: the whole day";
  EXPECT_EQ(area::IntervalMinutes(-1, -1, 330), 331);
  const std::pair<int, int> minutes[] = {{0, 570}, {121, 691}, {122, 781}, {241, 900}};
  for (const auto& [index, minute] : minutes) EXPECT_EQ(area::TickMinuteOfDay(index), minute) << index;
}

TickRecord Tick(int index, int price, std::uint32_t cumulative, int bid) {
  TickRecord tick;
  tick.minute = static_cast<std::int16_t>(index);
  tick.price = price;
  tick.volume = cumulative;
  tick.bid = bid;
  tick.ask = price + 1;
  return tick;
}

TEST(AreaTickStats, SplitsTradesAtTheBidFromTheOthersAndBigFromSmall) {
  // Volumes in shares, cumulative; lot 100 and a threshold of 500 lots.
  const std::vector<TickRecord> ticks = {
      Tick(0, 1000, 50000, 999),     // 500 lots, not at the bid: big active buying
      Tick(1, 999, 99900, 999),      // 499 lots at the bid: small active selling
      Tick(2, 0, 99900, 998),        // no trade price, no volume
      Tick(130, 1010, 149900, 1010), // 500 lots at the bid: big active selling (13:09)
      Tick(200, 1005, 150000, 1000), // 1 lot: small active buying
  };
  area::TickStatsInput input;
  input.ticks = ticks;
  input.lotSize = 100;
  input.threshold = 500;
  input.priceUnit = 100;
  input.month = 3;
  input.day = 1;
  area::TickStats stats;
  ASSERT_TRUE(area::CalcTickStats(input, stats));
  EXPECT_EQ(stats.count, 5);
  EXPECT_EQ(stats.first, 1000);
  EXPECT_EQ(stats.last, 1005);
  EXPECT_EQ(stats.highest, 1010);
  EXPECT_EQ(stats.lowest, 999) << "a price of 0 is no lowest price";
  EXPECT_EQ(stats.totalVolume, 1500);
  EXPECT_EQ(stats.bigVolume[0], 500);
  EXPECT_EQ(stats.bigCount[0], 1);
  EXPECT_EQ(stats.smallVolume[0], 1);
  EXPECT_EQ(stats.bigVolume[1], 500);
  EXPECT_EQ(stats.smallVolume[1], 499);
  EXPECT_EQ(stats.smallCount[1], 1);
  EXPECT_EQ(stats.smallCount[0], 2) << "the tick without a price counts, with no volume";
  ASSERT_EQ(stats.bigOrders.size(), 2u);
  EXPECT_EQ(stats.bigOrders[0].direction, "主买");
  EXPECT_EQ(stats.bigOrders[0].time, " 09:30");
  EXPECT_EQ(stats.bigOrders[0].date, "03/01");
  EXPECT_EQ(stats.bigOrders[1].direction, "主卖");
  EXPECT_EQ(stats.bigOrders[1].time, " 13:09");
  EXPECT_EQ(stats.bigOrders[1].volume, 500);
  EXPECT_EQ(stats.bigOrders[1].priceUnit, 100);
}

TEST(AreaTickStats, TakesOnlyTheTicksOfTheIntervalAndOwnVolumesOfHongKong) {
  const std::vector<TickRecord> ticks = {Tick(0, 1000, 100000, 0), Tick(60, 1001, 150000, 0), Tick(150, 1002, 180000, 0)};
  area::TickStatsInput input;
  input.ticks = ticks;
  input.lotSize = 100;
  input.startTime = 1000;
  input.endTime = 1400;
  area::TickStats stats;
  ASSERT_TRUE(area::CalcTickStats(input, stats));
  EXPECT_EQ(stats.count, 2);
  EXPECT_EQ(stats.first, 1001);
  EXPECT_EQ(stats.totalVolume, 500 + 300) << "the differences are taken against the tick before, inside or not";
  input.ownVolumes = true;
  ASSERT_TRUE(area::CalcTickStats(input, stats));
  EXPECT_EQ(stats.totalVolume, 1500 + 1800);
  input.startTime = 1430;
  input.endTime = 1500;
  EXPECT_FALSE(area::CalcTickStats(input, stats)) << "no tick in the interval";
  // Another market's sessions map the indices.
  input.startTime = 1000;
  input.endTime = 1030;
  input.minuteOf = [](int index) { return 600 + index; };
  ASSERT_TRUE(area::CalcTickStats(input, stats));
  EXPECT_EQ(stats.count, 1);
  EXPECT_EQ(stats.first, 1000);
}

TEST(AreaTickStats, ExactlyTheThresholdIsABigOrder) {
  const struct {
    std::uint32_t shares;
    int threshold;
    bool big;
  } cases[] = {{50000, 500, true}, {49900, 500, false}, {49999, 500, false}, {100, 1, true}, {0, 0, true}};
  for (const auto& c : cases) {
    const std::vector<TickRecord> ticks = {Tick(5, 1000, c.shares, 0)};
    area::TickStatsInput input;
    input.ticks = ticks;
    input.threshold = c.threshold;
    area::TickStats stats;
    ASSERT_TRUE(area::CalcTickStats(input, stats));
    EXPECT_EQ(stats.bigCount[0], c.big ? 1 : 0) << c.shares << " shares, threshold " << c.threshold;
    EXPECT_EQ(stats.bigOrders.size(), c.big ? 1u : 0u);
  }
}

TEST(AreaPie, SharesLeaveTheRestAsUnknownAndLabelsNeedRoom) {
  area::TickStats stats;
  stats.totalVolume = 1000;
  stats.bigVolume = {335, 165};
  stats.smallVolume = {335, 165};
  EXPECT_EQ(area::PieShares(stats), (std::array<int, 5>{33, 33, 16, 16, 2}));
  stats.totalVolume = 0;
  EXPECT_EQ(area::PieShares(stats), (std::array<int, 5>{}));
  stats.totalVolume = 10;
  stats.bigVolume = {10, 0};
  stats.smallVolume = {0, 0};
  EXPECT_EQ(area::PieShares(stats), (std::array<int, 5>{100, 0, 0, 0, 0}));
  const struct {
    int share;
    int width;
    double chord;
    bool shown;
  } labels[] = {{10, 20, 39.0, false}, {10, 20, 40.0, true}, {50, 200, 1.0, true}, {49, 30, 59.9, false}};
  for (const auto& c : labels) EXPECT_EQ(area::PieLabelShown(c.share, c.width, c.chord), c.shown) << c.share;
}

// A tick answer: type, tag, key, count at 16 and the records from 20.
std::vector<std::byte> TickAnswer(std::uint32_t key, std::int32_t count, const std::vector<TickRecord>& ticks,
                                  std::uint16_t type = 0x0601) {
  std::vector<std::byte> bytes(20 + ticks.size() * TickRecord::kSize, std::byte{0});
  std::memcpy(bytes.data(), &type, 2);
  std::memcpy(bytes.data() + 4, &key, 4);
  std::memcpy(bytes.data() + 16, &count, 4);
  for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i].Write(bytes.data() + 20 + i * TickRecord::kSize);
  return bytes;
}

TEST(AreaTickAnswer, TakesOnlyWholeRecordsOfItsOwnKey) {
  const std::vector<TickRecord> ticks = {Tick(1, 1000, 100, 999), Tick(2, 1001, 300, 1000), Tick(3, 1002, 600, 1)};
  const std::vector<std::byte> answer = TickAnswer(77, 3, ticks);
  const std::vector<TickRecord> read = area::ReadTickAnswer(answer, 77);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].price, 1001);
  EXPECT_EQ(read[1].volume, 300u);
  EXPECT_EQ(read[1].bid, 1000);
  EXPECT_EQ(read[2].minute, 3);
  // Every prefix: only the records it holds whole, nothing past its end.
  for (std::size_t n = 0; n <= answer.size(); ++n) {
    const std::vector<std::byte> prefix(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(n));
    const std::size_t expected = n < 20 ? 0 : (n - 20) / TickRecord::kSize;
    EXPECT_EQ(area::ReadTickAnswer(prefix, 77).size(), expected) << n << " bytes";
  }
  const struct {
    const char* what;
    std::vector<std::byte> bytes;
    std::size_t taken;
  } cases[] = {
      {"another key", TickAnswer(78, 3, ticks), 0},
      {"another type", TickAnswer(77, 3, ticks, 0x0602), 0},
      {"96-byte records", TickAnswer(77, 1, ticks, 0x0607), 0},
      {"count 0", TickAnswer(77, 0, ticks), 0},
      {"negative count", TickAnswer(77, -5, ticks), 0},
      {"count beyond the bytes", TickAnswer(77, 0x7FFFFFFF, ticks), 3},
      {"count below the records", TickAnswer(77, 2, ticks), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(area::ReadTickAnswer(c.bytes, 77).size(), c.taken) << c.what;
}

TEST(AreaTickRequest, AsksForTheDaysTicksOfTheInstrument) {
  const foundation::StockCode code(0x1101, "600000");
  const std::vector<std::byte> request = area::BuildTickRequest(9, 0x12345678, code);
  ASSERT_EQ(request.size(), area::kTickRequestBytes);
  EXPECT_EQ(foundation::PacketTypeOf(request), 0x0601);
  EXPECT_EQ(foundation::PacketTagOf(request), 9);
  EXPECT_EQ(foundation::PacketKeyOf(request), 0x12345678u);
  const auto u16 = [&request](std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<int>(request[at]) | std::to_integer<int>(request[at + 1]) << 8);
  };
  EXPECT_EQ(u16(16), 0xFFF0);
  EXPECT_EQ(u16(18), 0);
  EXPECT_EQ(u16(28), 0xFFFF);
  EXPECT_EQ(u16(30), 0);
  const auto codeBytes = code.ToBytes();
  EXPECT_EQ(std::memcmp(request.data() + 8, codeBytes.data(), 8), 0);
  EXPECT_EQ(std::memcmp(request.data() + 20, codeBytes.data(), 8), 0);
}

std::vector<marketdata::DayRecord> Bars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    bar.date = static_cast<std::uint32_t>(20240301 + i);
    bar.open = 1000 + i;
    bar.close = 1100 + i;
    bar.high = 1200 + i;
    bar.low = 900 + i;
    bar.volume = 1000;
    bar.amount = 100;
  }
  return bars;
}

TEST(AreaBarStats, SumTheMarkedBarsAndRefuseIndicesOutsideThem) {
  const std::vector<marketdata::DayRecord> bars = Bars(20);
  area::BarStats stats;
  ASSERT_TRUE(area::CalcBarStats(bars, 5, 15, stats));
  EXPECT_EQ(stats.count, 10);
  EXPECT_EQ(stats.first, 1005) << "bar 5's open";
  EXPECT_EQ(stats.last, 1114) << "bar 14's close";
  EXPECT_EQ(stats.highest, 1214);
  EXPECT_EQ(stats.lowest, 905);
  EXPECT_EQ(stats.volume, 10000);
  EXPECT_EQ(stats.amount, 1000);
  EXPECT_TRUE(area::CalcBarStats(bars, 0, 20, stats)) << "the end index may be the number of bars";
  const std::pair<int, int> refused[] = {{0, 21}, {-1, 5}, {5, 5}, {6, 5}, {0, 0}, {25, 30}};
  for (const auto& [first, end] : refused) {
    stats.count = 99;
    EXPECT_FALSE(area::CalcBarStats(bars, first, end, stats)) << first << "-" << end;
    EXPECT_EQ(stats.count, 0);
  }
  EXPECT_FALSE(area::CalcBarStats({}, 0, 1, stats));
}

TEST(AreaBarStats, ASumPastThirtyTwoBitsGoesOverToThousands) {
  std::vector<marketdata::DayRecord> bars = Bars(3);
  bars[0].volume = 2000000000u;
  bars[1].volume = 2000000000u;
  bars[2].volume = 4000000000u;  // past the signed range on its own
  bars[0].amount = 2000000000;
  bars[1].amount = 1000;
  area::BarStats stats;
  ASSERT_TRUE(area::CalcBarStats(bars, 0, 3, stats));
  EXPECT_TRUE(stats.volumeThousands);
  EXPECT_EQ(stats.volume, 2000000 + 2000000 + 4000000);
  EXPECT_FALSE(stats.amountThousands);
  EXPECT_EQ(stats.amount, 2000001100);
  std::string text;
  area::FormatQuantity(text, stats.volume, 1000, false);
  EXPECT_EQ(text, "80.00亿");
  // The weighted price divides by the volume in thousands without a further division.
  stats = {};
  stats.volume = 2000;
  stats.amount = 30000;
  stats.volumeThousands = true;
  EXPECT_DOUBLE_EQ(area::WeightedAveragePrice(stats, 100, 0x1101), 30000.0 / 100 / 2000);
  stats.volumeThousands = false;
  EXPECT_DOUBLE_EQ(area::WeightedAveragePrice(stats, 100, 0x1101), 30000.0 / 100 / 2);
  EXPECT_DOUBLE_EQ(area::WeightedAveragePrice(stats, 100, 0x2101), 30000.0 / 100 / 2 / 1000);
  EXPECT_DOUBLE_EQ(area::WeightedAveragePrice(stats, 100, 0x1103), 30000.0 / 100 / 2 / 10);
  stats.volume = 0;
  EXPECT_DOUBLE_EQ(area::WeightedAveragePrice(stats, 100, 0x1101), 0.0);
  stats.volume = 500000;
  EXPECT_DOUBLE_EQ(area::TurnoverPercent(stats, 20000, 100), 500.0 * 1000 / (2.0 * 100));
  EXPECT_DOUBLE_EQ(area::TurnoverPercent(stats, 50, 100), 500.0 * 1000 / (100 * 50.0));
  EXPECT_DOUBLE_EQ(area::TurnoverPercent(stats, 0, 100), 0.0);
}

// ---- The dialog ----

foundation::CStockRecord Stock() {
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  stock.SetName("浦发银行");
  return stock;
}

std::string Text(const CAreaStatisticsDlg& dialog, int id) { return dialog.GetDlgItemText(id); }

TEST(AreaTickForm, ShowsTheIntervalAndRefillsTheBigOrdersOnChange) {
  const foundation::CStockRecord stock = Stock();
  CAreaStatisticsDlg dialog(&stock, {}, nullptr);
  AreaInterval interval;
  interval.startTime = 930;
  interval.endTime = 1500;
  dialog.SetInterval(interval);
  ASSERT_TRUE(dialog.Create(kAreaTickTemplate));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "浦发银行 区间统计");
  EXPECT_EQ(dialog.Threshold(), kDefaultBigOrderThreshold);
  EXPECT_FALSE(dialog.Recompute()) << "no answer yet";
  const int lot = marketdata::GetVolumeUnit(&stock.Code(), 0) > 0 ? marketdata::GetVolumeUnit(&stock.Code(), 0) : 100;
  const auto shares = [lot](std::uint32_t lots) { return lots * static_cast<std::uint32_t>(lot); };
  const std::vector<TickRecord> ticks = {Tick(0, 1000, shares(600), 999), Tick(10, 1001, shares(700), 1001),
                                         Tick(20, 1002, shares(1400), 1000)};
  EXPECT_FALSE(dialog.TakeAnswer(TickAnswer(dialog.Key() + 1, 3, ticks))) << "another dialog's answer";
  ASSERT_TRUE(dialog.TakeAnswer(TickAnswer(dialog.Key(), 3, ticks)));
  ASSERT_TRUE(dialog.Recompute());
  EXPECT_EQ(Text(dialog, ai::kFirstText + 2), "241个");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 13), "3");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 8), "466") << "1400 lots in 3 ticks";
  EXPECT_EQ(Text(dialog, ai::kFirstText + 11), "100") << "内盘: the trade at the bid";
  EXPECT_EQ(Text(dialog, ai::kFirstText + 12), "1300") << "外盘: the others";
  EXPECT_EQ(Text(dialog, ai::kFirstText + 14), "1400");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 15), "1300[2个]");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 16), "1300[2个]");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 17), "0[0个]");
  EXPECT_EQ(dialog.Shares(), (std::array<int, 5>{92, 0, 0, 7, 1}));
  auto* list = dynamic_cast<controls::CListCtrl*>(dialog.GetDlgItem(ai::kBigOrders));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0, 0), "主买");
  EXPECT_TRUE(list->topLevelItem(0)->isSelected()) << "even rows are selected";
  EXPECT_FALSE(list->topLevelItem(1)->isSelected());
  EXPECT_TRUE(list->isHidden()) << "the list shows only on 大单成交";

  // 修改: the new threshold refills the list; a text that is no number keeps the old one.
  qobject_cast<QLineEdit*>(dialog.GetDlgItem(ai::kThreshold))->setText("650");
  dialog.OnChangeThreshold();
  EXPECT_EQ(dialog.Threshold(), 650);
  EXPECT_EQ(list->GetItemCount(), 1);
  qobject_cast<QLineEdit*>(dialog.GetDlgItem(ai::kThreshold))->setText("lots");
  dialog.OnChangeThreshold();
  EXPECT_EQ(dialog.Threshold(), 650);
  EXPECT_EQ(list->GetItemCount(), 1);

  // 13:05 to 14:00.
  interval.startTime = 1305;
  interval.endTime = 1400;
  dialog.SetInterval(interval);
  const std::vector<TickRecord> afternoon = {Tick(130, 1000, shares(1), 0), Tick(140, 1000, shares(2), 0)};
  ASSERT_TRUE(dialog.TakeAnswer(TickAnswer(dialog.Key(), 2, afternoon)));
  ASSERT_TRUE(dialog.Recompute());
  EXPECT_EQ(Text(dialog, ai::kFirstText + 2), "56个");
  EXPECT_EQ(Text(dialog, ai::kFirstText + 1).substr(5), " 14:00");
}

TEST(AreaTickForm, TabsShowTheListOnlyOnBigOrders) {
  const foundation::CStockRecord stock = Stock();
  CAreaStatisticsDlg dialog(&stock, {}, nullptr);
  ASSERT_TRUE(dialog.Create(kAreaTickTemplate));
  auto* tabs = dynamic_cast<controls::CTabCtrl*>(dialog.GetDlgItem(ai::kTabs));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  QWidget* list = dialog.GetDlgItem(ai::kBigOrders);
  Q_EMIT tabs->selectionChanged(1);
  EXPECT_FALSE(list->isHidden());
  Q_EMIT tabs->selectionChanged(0);
  EXPECT_TRUE(list->isHidden());
}

TEST(AreaBarForm, ShowsTheMarkedBarsAndNothingForIndicesOutsideThem) {
  const foundation::CStockRecord stock = Stock();
  const std::vector<marketdata::DayRecord> bars = Bars(20);
  const int p = std::max(marketdata::GetPriceUnitOfCode(&stock.Code()), 1);
  const int d = settings::GetPriceDecimals(stock.Code());
  struct Case {
    int first;
    int end;
    bool shown;
  };
  for (const Case& c : {Case{5, 15, true}, Case{0, 20, true}, Case{0, 21, false}, Case{-1, 4, false}, Case{7, 7, false}}) {
    CAreaStatisticsDlg dialog(&stock, bars, 1, nullptr);
    AreaInterval interval;
    interval.startDate = 20240306;
    interval.endDate = 20240315;
    interval.first = c.first;
    interval.end = c.end;
    dialog.SetInterval(interval);
    ASSERT_TRUE(dialog.Create(kAreaBarTemplate));
    EXPECT_EQ(dialog.Recompute(), c.shown) << c.first << "-" << c.end;
    if (!c.shown) {
      EXPECT_EQ(Text(dialog, ai::kBarCount), "") << "nothing of its own drawn";
      continue;
    }
    EXPECT_EQ(Text(dialog, ai::kBarCount), std::to_string(c.end - c.first) + "个");
    EXPECT_EQ(Text(dialog, ai::kFirstText), area::PriceText(1000 + c.first, p, d));
    EXPECT_EQ(Text(dialog, ai::kFirstText + 3), area::PriceText(1100 + c.end - 1, p, d));
  }
}

}  // namespace
