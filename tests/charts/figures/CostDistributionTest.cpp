// The moving cost distribution: its settings record in the profile, the age groups, the
// computation over a pane of bars (no overflow, no rows past the buffer) and offscreen pictures of
// the three modes.

#include "charts/figures/CostDistribution.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <numeric>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "foundation/IniStore.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace charts {
namespace {

using marketdata::DayRecord;

// Bars whose prices wander between 8 and 12 yuan (in thousandths) with rising volume.
std::vector<DayRecord> WanderingBars(int count, std::uint32_t volume) {
  std::vector<DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    DayRecord& bar = bars[static_cast<std::size_t>(i)];
    const int centre = 10000 + static_cast<int>(1800 * std::sin(i / 17.0));
    bar.date = 20240101 + static_cast<std::uint32_t>(i);
    bar.high = centre + 300 + (i % 5) * 40;
    bar.low = centre - 300 - (i % 3) * 50;
    bar.open = centre - 50;
    bar.close = centre + 60;
    bar.volume = volume + static_cast<std::uint32_t>(i) * 1000;
  }
  return bars;
}

double BandSum(const CostDistributionResult& result, int band) {
  const auto& rows = result.bands[static_cast<std::size_t>(band)];
  return std::accumulate(rows.begin(), rows.begin() + result.rows, 0.0);
}

TEST(CostDistribution, AgeGroupsOfTheDefaultSpansAndTheFiveBands) {
  const MoveCostData settings;
  const std::span<const std::int32_t> spans(settings.daysAgo.data(), 10);
  struct Case {
    int daysBefore;
    int group;
  } spanCases[] = {{0, 0}, {9, 0}, {10, 1}, {15, 1}, {20, 1}, {21, 2}, {95, 9}, {100, 9}, {101, 10}, {150, 10}};
  const int c = 400;
  for (const Case& row : spanCases) {
    EXPECT_EQ(CostSpanGroup(c - row.daysBefore, c, 0, spans), row.group) << row.daysBefore << " days";
  }
  // Five bands over N = 100: 21 bars each (100 / 5 + 1).
  const Case bandCases[] = {{0, 4}, {20, 4}, {21, 3}, {41, 3}, {42, 2}, {84, 0}, {100, 0}};
  for (const Case& row : bandCases) {
    EXPECT_EQ(CostFiveBandGroup(c - row.daysBefore, c, 100), row.group) << row.daysBefore << " days";
  }
  EXPECT_EQ(CostSpanGroup(c, c, 0, {}), -1);
}

TEST(CostDistribution, SettingsRoundTripThroughTheProfileAndRefuseOtherLengths) {
  const std::string before = settings::GetProfileFilePath();
  const std::string profile = testsupport::ProgramFolder() + "Setting/FennoStar.ini";
  settings::SetProfileFilePath(profile);
  const MoveCostData defaults;
  MoveCostData& held = GetMoveCostData();
  held = defaults;
  held.spread = 2;
  held.daysAgo = {3, 7, 30, 60, -1, -1, -1, -1, -1, -1};
  held.daysAgoCount = 4;
  held.daysWithin[9] = 0x7F00FF80;
  const std::array<std::byte, MoveCostData::kSize> saved = held.ToBytes();
  ASSERT_TRUE(SaveMoveCostData());
  const std::string stored = platform::ReadProfileString(profile, kCostDataSection, kCostDataKey, "");
  ASSERT_EQ(stored.size(), 296u);
  EXPECT_EQ(stored.substr(0, 2), "CA");  // 2: low half then high half
  const std::vector<std::byte> decoded = foundation::DecodeLetterPairs(stored);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), saved.begin(), saved.end()));

  held = defaults;
  ASSERT_EQ(LoadMoveCostData(), 1);
  EXPECT_EQ(held.ToBytes(), saved);

  // A shortened, a lengthened and an empty value leave the held record as it is.
  for (const std::string& value : {stored.substr(0, 294), stored + "AA", std::string("AB")}) {
    held = defaults;
    platform::WriteProfileString(profile, kCostDataSection, kCostDataKey, value);
    EXPECT_EQ(LoadMoveCostData(), 0) << value.size();
    EXPECT_EQ(held.ToBytes(), defaults.ToBytes());
  }
  platform::DeleteProfileKey(profile, kCostDataSection, kCostDataKey);
  EXPECT_EQ(LoadMoveCostData(), 0);

  // Counts beyond ten never index past the spans.
  MoveCostData wild;
  wild.daysAgoCount = 1000;
  wild.daysWithinCount = -5;
  EXPECT_EQ(wild.DaysAgoCount(), 10);
  EXPECT_EQ(wild.DaysWithinCount(), 0);
  settings::SetProfileFilePath(before);
}

TEST(CostDistribution, ComputationAcrossModesAndEdges) {
  const std::vector<DayRecord> bars = WanderingBars(400, 50000);
  const CostPlot plot{300, 12500.0, 7500.0};
  const MoveCostData settings;
  CostDistributionResult result;
  CostDistributionRecord state;

  // Flame: band 0 holds everything, the older bands nest inside it.
  ASSERT_EQ(ComputeCostDistribution(bars, state, plot, -1, 399, settings, CostMode::kFlame, result), 1);
  EXPECT_TRUE(IsCostStateValid(state));
  EXPECT_EQ(result.rows, 300);
  EXPECT_EQ(result.date, bars[399].date);
  for (int k = 1; k <= 10; ++k) EXPECT_LE(BandSum(result, k), BandSum(result, k - 1)) << k;
  EXPECT_GT(result.flame[0], result.flame[9]);
  EXPECT_GT(result.profitable, 0.0f);
  EXPECT_LT(result.profitable, 1.0f);
  EXPECT_GE(state.maximum, 1.0);

  // Activity: band n holds everything, the younger bands nest inside it.
  ASSERT_EQ(ComputeCostDistribution(bars, state, plot, -1, 399, settings, CostMode::kActivity, result), 1);
  for (int k = 0; k < 10; ++k) EXPECT_LE(BandSum(result, k), BandSum(result, k + 1)) << k;
  EXPECT_GT(result.activity[9], result.activity[0]);

  // A capital of 0 shares: the cursor day alone.
  ASSERT_EQ(ComputeCostDistribution(bars, state, plot, 0, 399, settings, CostMode::kFiveBands, result), 1);
  EXPECT_GT(BandSum(result, 4), 0.0);
  EXPECT_EQ(BandSum(result, 0), BandSum(result, 4));

  // Nothing computable: no bars, a cursor outside them, no spans, no default period.
  MoveCostData noSpans;
  noSpans.daysWithinCount = 0;
  CostDistributionRecord noDays;
  noDays.defaultDays = 0;
  EXPECT_EQ(ComputeCostDistribution({}, state, plot, -1, 0, settings, CostMode::kFlame, result), 0);
  EXPECT_FALSE(IsCostStateValid(state));
  EXPECT_EQ(ComputeCostDistribution(bars, state, plot, -1, 400, settings, CostMode::kFlame, result), 0);
  EXPECT_EQ(ComputeCostDistribution(bars, state, plot, -1, 399, noSpans, CostMode::kActivity, result), 0);
  EXPECT_EQ(ComputeCostDistribution(bars, noDays, plot, -1, 399, settings, CostMode::kFlame, result), 0);
}

TEST(CostDistribution, HugeVolumesTallPlotsAndFlatBars) {
  CostDistributionResult result;
  CostDistributionRecord state;
  MoveCostData settings;
  // Four billion shares a day over hundreds of rows: 32-bit weights would wrap. A day's
  // triangle adds up to about its volume.
  std::vector<DayRecord> bars = WanderingBars(60, 4000000000u);
  const double volume = std::accumulate(bars.begin(), bars.end(), 0.0,
                                        [](double sum, const DayRecord& bar) { return sum + bar.volume; });
  ASSERT_EQ(ComputeCostDistribution(bars, state, CostPlot{900, 12500.0, 7500.0}, -1, 59, settings, CostMode::kFlame,
                                    result), 1);
  EXPECT_GT(BandSum(result, 0), 0.95 * volume);
  EXPECT_LT(BandSum(result, 0), 1.05 * volume);
  // A plot taller than the buffer: the rows stop at 1000.
  ASSERT_EQ(ComputeCostDistribution(bars, state, CostPlot{1600, 12500.0, 7500.0}, -1, 59, settings, CostMode::kFlame,
                                    result), 1);
  EXPECT_EQ(result.rows, 1000);
  for (int r = 0; r < result.rows; ++r) ASSERT_GE(result.bands[0][static_cast<std::size_t>(r)], 0.0) << r;

  // A bar whose high and low fall on one row adds nothing, in either spread.
  std::vector<DayRecord> flat(1);
  flat[0].high = flat[0].low = flat[0].close = 10000;
  flat[0].volume = 1000;
  for (const int spread : {1, 2}) {
    settings.spread = spread;
    ASSERT_EQ(ComputeCostDistribution(flat, state, CostPlot{300, 12500, 7500}, -1, 0, settings, CostMode::kFlame, result), 1);
    EXPECT_EQ(BandSum(result, 0), 0.0) << spread;
  }
}

TEST(CostDistribution, EntryColoursByMode) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  struct Case {
    std::uint32_t options;
    int index;
    settings::ColorRef colour;
  } cases[] = {
      {kCostFlameOption, 0, settings::MakeColorRef(10, 255, 0)},
      {kCostFlameOption, 3, settings::MakeColorRef(10, 56, 30)},
      {kCostActivityOption, 10, settings::MakeColorRef(10, 255, 0)},
      {kCostActivityOption, 2, settings::MakeColorRef(10, 56, 199)},
      {kCostFiveBandsOption, 13, settings::MakeColorRef(10 + 260, 20 + 260, 30 + 260)},
      {kCostFiveBandsOption, 10, config.Color(4).GetColor()},
      {0, 1, 0x123456},
  };
  for (const Case& row : cases) {
    CostColourEntry entry{static_cast<std::uint8_t>(row.index), 0x123456};
    SetCostEntryColor(entry, 10, 20, 30, row.options);
    EXPECT_EQ(entry.colour, row.colour) << row.options << " " << row.index;
  }
  CostColourTable table;
  ApplyPainterColorScheme(table, kCostFlameOption);
  ASSERT_EQ(table.entries.size(), 11u);
  EXPECT_EQ(table.base.GetColor(), config.Color(81).GetColor());
}

// The longest line of a row in the picture: the count of non-background pixels on it.
int LongestLine(const QImage& image, const QRect& plot) {
  int longest = 0;
  const QRgb background = image.pixel(0, 0);
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    int drawn = 0;
    for (int x = plot.left(); x <= plot.right(); ++x) drawn += image.pixel(x, y) != background ? 1 : 0;
    longest = std::max(longest, drawn);
  }
  return longest;
}

TEST(CostDistribution, PicturesOfTheThreeModes) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  const std::vector<DayRecord> bars = WanderingBars(400, 50000);
  const MoveCostData settings;
  struct Case {
    const char* name;
    CostMode mode;
    std::uint32_t option;
  } cases[] = {{"flame", CostMode::kFlame, kCostFlameOption},
               {"activity", CostMode::kActivity, kCostActivityOption},
               {"bands", CostMode::kFiveBands, kCostFiveBandsOption}};
  const QRect plot(10, 10, 300, 320);
  QImage sheet(2 * (plot.width() + 20), 3 * (plot.height() + 20), QImage::Format_RGB32);
  sheet.fill(Qt::darkGray);
  int row = 0;
  for (const Case& each : cases) {
    for (const std::uint32_t right : {0u, kCostRightEdgeOption}) {
      CostColourTable table;
      ApplyPainterColorScheme(table, each.option | right);
      CostDistributionResult result;
      CostDistributionRecord state;
      ASSERT_EQ(ComputeCostDistribution(bars, state, CostPlot{plot.height(), 12500, 7500}, -1, 399, settings,
                                        each.mode, result), 1);
      // The lines alone (no summary date, so no boxes) to measure, then the whole picture.
      CostDistributionResult linesOnly = result;
      linesOnly.date = 0;
      QImage image(plot.width() + 20, plot.height() + 20, QImage::Format_RGB32);
      image.fill(Qt::black);
      {
        QPainter painter(&image);
        CChartDC dc(painter);
        EXPECT_EQ(DrawCostDistribution(dc, state, table, plot, plot, 2.5e6, each.option | right, linesOnly), 1);
      }
      const int longest = LongestLine(image, plot);
      image.fill(Qt::black);
      {
        QPainter painter(&image);
        CChartDC dc(painter);
        EXPECT_EQ(DrawCostDistribution(dc, state, table, plot, plot, 2.5e6, each.option | right, result), 1);
      }
      if (right != 0) {
        // A third of the plot: 100 pixels, drawn leftwards from the right edge.
        EXPECT_EQ(longest, 100) << each.name;
      } else {
        EXPECT_GT(longest, 200) << each.name;
      }
      QPainter sheetPainter(&sheet);
      sheetPainter.drawImage((right != 0 ? 1 : 0) * (plot.width() + 20), row * (plot.height() + 20), image);
    }
    ++row;
  }
  ASSERT_TRUE(sheet.save(QStringLiteral("cost-distribution.png")));
  // Without a valid state nothing is drawn.
  QImage image(50, 50, QImage::Format_RGB32);
  QPainter painter(&image);
  CChartDC dc(painter);
  EXPECT_EQ(DrawCostDistribution(dc, CostDistributionRecord{}, GetCostColourTable(), plot, plot, 0, 0,
                                 GetCostDistribution()), 0);
}

TEST(CostDistribution, SummaryLines) {
  CostDistributionResult result;
  result.date = 20240315;
  result.profitable = 0.25f;
  struct Case {
    double circulating;
    const char* line;
  } cases[] = {{kCostMissingValue, "流通盘：-"}, {2.5e6, "流通盘：2.50亿"}, {10000, "流通盘：100.00万"}, {0, "流通盘：0.00万"}};
  for (const Case& row : cases) {
    const std::vector<std::string> lines = CostSummaryLines(result, row.circulating);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "成本分布日期：20240315");
    EXPECT_EQ(lines[1], "获利盘：25.00%");
    EXPECT_EQ(lines[2], "套牢盘：75.00%");
    EXPECT_EQ(lines[3], row.line);
  }
}

}  // namespace
}  // namespace charts
