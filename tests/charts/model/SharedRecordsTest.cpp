// The small records and helpers that chart objects share: the hover tip and the state words.

#include <gtest/gtest.h>

#include "charts/model/ChartTipInfo.h"
#include "charts/model/StateFlags.h"

namespace charts {
namespace {

TEST(SharedRecordsTest, ATipStartsEmptyWithoutAPosition) {
  const ChartTipInfo tip;
  EXPECT_EQ(tip.kind, 0);
  EXPECT_TRUE(tip.title.empty());
  EXPECT_TRUE(tip.valueText.empty());
  EXPECT_TRUE(tip.timeText.empty());
  EXPECT_TRUE(tip.cursorValueText.empty());
  EXPECT_EQ(tip.position, QPoint(-1, -1));
}

TEST(SharedRecordsTest, AddFlags16OrsIntoTheWordItReturns) {
  std::uint16_t word = 0x0101;
  EXPECT_EQ(AddFlags16(word, 0x8002), &word);
  EXPECT_EQ(word, 0x8103);
  EXPECT_EQ(*AddFlags16(word, 0), 0x8103);
}

}  // namespace
}  // namespace charts
