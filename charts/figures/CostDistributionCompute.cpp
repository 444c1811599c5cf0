#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charts/figures/CostDistribution.h"

namespace charts {
namespace {

// The pixel row of a value on a plot of height rows: truncated toward zero like the integer
// conversion of the drawing, bounded so that far values stay far without overflowing.
std::int64_t RowOfValue(double value, const CostPlot& plot, double span) {
  const double row = plot.height * (plot.max - value) / span;
  return static_cast<std::int64_t>(std::clamp(std::trunc(row), -4.0e9, 4.0e9));
}

double SumOfBand(const std::array<double, CostDistributionResult::kRows>& band, int from, int to) {
  double sum = 0.0;
  for (int r = from; r < to; ++r) sum += band[static_cast<std::size_t>(r)];
  return sum;
}

}  // namespace

int ComputeCostDistribution(std::span<const marketdata::DayRecord> bars, CostDistributionRecord& state,
                            const CostPlot& plot, double capital, int cursor, const MoveCostData& settings,
                            CostMode mode, CostDistributionResult& result) {
  state.valid = 0;
  const int count = static_cast<int>(bars.size());
  if (count == 0 || cursor < 0 || cursor >= count || plot.height <= 0) return 0;
  const int c = cursor;

  int spanCount = 0;
  std::span<const std::int32_t> spans;
  if (mode == CostMode::kFlame) {
    spanCount = settings.DaysAgoCount();
    spans = std::span<const std::int32_t>(settings.daysAgo.data(), static_cast<std::size_t>(spanCount));
  } else if (mode == CostMode::kActivity) {
    spanCount = settings.DaysWithinCount();
    spans = std::span<const std::int32_t>(settings.daysWithin.data(), static_cast<std::size_t>(spanCount));
  }
  if ((mode == CostMode::kFlame || mode == CostMode::kActivity) && spanCount == 0) return 0;

  // The turnover period: the bars back from the cursor whose volume reaches the circulating capital.
  int n = 0;
  if (capital >= 0) {
    int i = c;
    double sum = 0.0;
    while (i > 0) {
      sum += bars[static_cast<std::size_t>(i)].volume;
      if (sum >= capital) break;
      --i;
    }
    n = c - i;
  } else {
    n = state.defaultDays;
    if (n <= 0) return 0;
  }
  const int start = std::max(c - n, 0);
  state.maximum = 1.0;
  result.ClearBands();
  result.mode = mode;
  result.spanCount = spanCount;
  result.spans.fill(-1);
  std::copy(spans.begin(), spans.end(), result.spans.begin());

  // Rows past the buffer are cut: the plot keeps its scale, the distribution ends at its last row.
  const int height = plot.height;
  const int rows = std::min(height, CostDistributionResult::kRows);
  result.rows = rows;
  const double span = plot.max - plot.min > 1 ? plot.max - plot.min : 1.0;
  const bool even = settings.spread == 2;

  for (int i = c; i >= start && i >= 0 && i < count; --i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    std::int64_t t = RowOfValue(bar.high, plot, span);
    std::int64_t u = RowOfValue(bar.low, plot, span);
    const std::int64_t volume = bar.volume;
    const std::int64_t w = even ? volume / std::max<std::int64_t>(u - t + 1, 1) : volume;
    if (t > height || u < 0) continue;
    t = std::max<std::int64_t>(t, 0);
    u = std::min<std::int64_t>(u, height);

    int g = -1;
    if (mode == CostMode::kActivity || mode == CostMode::kFlame) {
      g = CostSpanGroup(i, c, start, spans);
    } else if (mode == CostMode::kFiveBands) {
      g = CostFiveBandGroup(i, c, n);
    }
    if (g < 0 || g >= CostDistributionResult::kBands) break;
    auto& band = result.bands[static_cast<std::size_t>(g)];

    const std::int64_t last = std::min<std::int64_t>(u, rows);
    if (even) {
      for (std::int64_t r = t; r < last; ++r) band[static_cast<std::size_t>(r)] += static_cast<double>(w);
      continue;
    }
    // 64-bit weights: a day's volume times four times the rows cannot overflow them.
    const std::int64_t width = u - t;
    const std::int64_t middle = (t + u) / 2;
    for (std::int64_t r = t; r < std::min(middle, last); ++r) {
      band[static_cast<std::size_t>(r)] += static_cast<double>((w * 4 * (r - t) / width) / width);
    }
    for (std::int64_t r = middle; r < last; ++r) {
      band[static_cast<std::size_t>(r)] += static_cast<double>((w * 4 * (u - r) / width) / width);
    }
  }

  // Each band takes the older (flame, five bands) or younger (activity) bands into it.
  int total = 0;
  for (int r = 0; r < rows; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (mode == CostMode::kFlame) {
      for (int k = spanCount - 1; k >= 0; --k) result.bands[static_cast<std::size_t>(k)][row] += result.bands[static_cast<std::size_t>(k + 1)][row];
    } else if (mode == CostMode::kFiveBands) {
      for (int k = 3; k >= 0; --k) result.bands[static_cast<std::size_t>(k)][row] += result.bands[static_cast<std::size_t>(k + 1)][row];
    } else if (mode == CostMode::kActivity) {
      for (int k = 0; k < spanCount; ++k) result.bands[static_cast<std::size_t>(k + 1)][row] += result.bands[static_cast<std::size_t>(k)][row];
    }
  }
  if (mode == CostMode::kActivity) total = spanCount;
  const auto& totalBand = result.bands[static_cast<std::size_t>(total)];
  for (int r = 0; r < rows; ++r) state.maximum = std::max(state.maximum, totalBand[static_cast<std::size_t>(r)]);

  result.ClearSummary();
  const marketdata::DayRecord& cursorBar = bars[static_cast<std::size_t>(c)];
  result.date = cursorBar.date;
  const int closeRow = static_cast<int>(std::clamp<std::int64_t>(RowOfValue(cursorBar.close, plot, span), 0, rows));
  const double above = SumOfBand(totalBand, 0, closeRow);
  const double below = SumOfBand(totalBand, closeRow, rows);
  if (above + below != 0) result.profitable = static_cast<float>(below / (above + below));
  result.closeRow = static_cast<float>(closeRow);

  if (mode == CostMode::kFlame) {
    const double all = SumOfBand(result.bands[0], 0, rows);
    for (int k = 1; k <= spanCount; ++k) {
      const double part = SumOfBand(result.bands[static_cast<std::size_t>(k)], 0, rows);
      if (part == 0) break;
      result.flame[static_cast<std::size_t>(k - 1)] = static_cast<float>(part / all * 100);
    }
  } else if (mode == CostMode::kActivity) {
    const double all = SumOfBand(totalBand, 0, rows);
    for (int k = 0; k < spanCount; ++k) {
      const double part = SumOfBand(result.bands[static_cast<std::size_t>(k)], 0, rows);
      if (part == all) break;
      result.activity[static_cast<std::size_t>(k)] = static_cast<float>(part / all * 100);
    }
  }
  state.valid = 1;
  return 1;
}

}  // namespace charts
