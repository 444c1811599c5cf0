#include "foundation/AsciiText.h"

#include <gtest/gtest.h>

namespace foundation {

namespace {

using Parts = std::vector<std::string>;

TEST(HexListTest, EntriesReadUpToTheFirstNonHexCharacter) {
  const struct {
    Parts list;
    std::uint16_t code;
    bool found;
  } cases[] = {
      {{"1101"}, 0x1101, true},
      {{"11zz"}, 0x11, true},
      {{"11zz"}, 0x1100, false},
      {{"4100", "8100"}, 0x8100, true},
      {{"abCD"}, 0xABCD, true},
      {{"12345"}, 0x2345, true},  // cut to 16 bits
      {{"x1101"}, 0x0000, true},  // no digit reads as 0
      {{"x1101"}, 0x1101, false},
      {{""}, 0x0000, true},
      {{}, 0x0000, false},
      {{" 1101"}, 0x1101, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsCodeInHexList(c.list, c.code), c.found);
  }
}

}  // namespace

}  // namespace foundation
