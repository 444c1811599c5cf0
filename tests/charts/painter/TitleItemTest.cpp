#include <gtest/gtest.h>

#include <vector>

#include "charts/painter/PainterTypes.h"

namespace charts {
namespace {

TEST(TitleItemTest, TheConstructorKeepsItsFiveFields) {
  std::string text = "MA5";
  const IndicatorTitleItem item(text, 12.5, 0x00FF00, 2, 0x1 | 0x2);
  text = "changed";  // the item holds its own copy
  EXPECT_EQ(item.text, "MA5");
  EXPECT_EQ(item.value, 12.5);
  EXPECT_EQ(item.colour, 0x00FF00u);
  EXPECT_EQ(item.decimals, 2);
  EXPECT_EQ(item.flags, 0x3);
  // An item of text and colour alone carries no value.
  const std::vector<IndicatorTitleItem> line = {{"分时", 0x0000FF}, {}};
  EXPECT_EQ(line[0].colour, 0x0000FFu);
  EXPECT_EQ(line[0].value, 0.0);
  EXPECT_EQ(line[0].flags, 0);
  EXPECT_TRUE(line[1].text.empty());
}

}  // namespace
}  // namespace charts
