// The K-line kind's state record, the truncated reading of its floats and the trading module's
// trade points.

#include <gtest/gtest.h>

#include <limits>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineViewState.h"

namespace charts {
namespace {

TEST(KLineViewStateTest, StartsWithItsTenInitialValues) {
  const KLineViewState state;
  EXPECT_EQ(state.mode, 0);
  EXPECT_EQ(state.markBar, -1);
  EXPECT_EQ(state.markValue, 0.0);
  EXPECT_EQ(state.firstBar, -1);
  EXPECT_EQ(state.lastBar, -1);
  EXPECT_EQ(state.cursorBar, -1);
  EXPECT_EQ(state.shift, 0);
  EXPECT_EQ(state.flags, 0);
  EXPECT_EQ(state.rangeMargin, 0.05f);
  EXPECT_EQ(state.spare, 0);
}

TEST(KLineViewStateTest, TruncatedValueRoundsTowardZeroAndStaysInRange) {
  const struct {
    float value;
    std::int32_t expected;
  } cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {0.0f, 0},
      {-0.5f, 0},
      {1.0e20f, std::numeric_limits<std::int32_t>::max()},
      {-1.0e20f, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetTruncatedValue(c.value), c.expected) << c.value;
}

TEST(KLineViewStateTest, TradeSignalListIsEmptyWithoutATradingLink) {
  InstallOutsideMarkers({});
  foundation::StockCode code;
  EXPECT_TRUE(GetTradeSignalList(code, PeriodBlock{}, 0x10000, 32).empty());
  // A trading link answers as the first source.
  InstallOutsideMarkers([](const foundation::StockCode&, const PeriodBlock&, std::uint32_t kind, int side,
                           int source) -> std::vector<OutsideMarker> {
    if (source != 1) return {};
    return {{20240604, std::to_string(kind) + "/" + std::to_string(side)}};
  });
  const std::vector<OutsideMarker> list = GetTradeSignalList(code, PeriodBlock{}, 0x80000, 64);
  InstallOutsideMarkers({});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "524288/64");
}

}  // namespace
}  // namespace charts
