#include "foundation/RgbText.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(ParseRgbTextTest, Table) {
  constexpr std::uint32_t kDefault = 0x123456;
  const struct {
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {"255,128", 0x0080FF},
      {"255,128,64", 0x4080FF},
      {"300,0,0", 44},          // 300 cut to 8 bits
      {"", kDefault},
      {"7", 7},
      {",,", 0},
      {"1,2,3,4", 0x030201},
      {" 10, 20 ,30", 0x1E140A},
      {"-1,0,0", 0xFF},
      {"abc,1", 0x0100},
      {"99999999999,0,0", 0xFF},  // saturates before the cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRgbText(c.text, kDefault), c.colour);
  }
}

}  // namespace
}  // namespace foundation
