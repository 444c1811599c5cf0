#include "foundation/GbkWidth.h"

#include <gtest/gtest.h>

#include "foundation/AsciiText.h"

namespace foundation {

namespace {

TEST(TextWidthTest, PrefixFitsTheGbkWidthOnCharacterBoundaries) {
  const struct {
    const char* text;
    std::size_t width;
    std::size_t prefix;
  } cases[] = {
      {"abc", 2, 2},
      {"abc", 3, 3},
      {"abc", 10, 3},
      {"中文", 3, 3},   // one character: 3 UTF-8 bytes, 2 GBK bytes
      {"中文", 4, 6},
      {"a中", 2, 1},
      {"", 5, 0},
      {"\xE4\xB8", 5, 2},  // a cut sequence at the end is kept whole, not read past
      {"\xFF" "a", 3, 2},  // a stray byte counts as one character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8PrefixForGbkWidth(c.text, c.width), c.prefix);
  }
  EXPECT_EQ(TrimWhiteSpace(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimWhiteSpace("   "), "");
}

}  // namespace

}  // namespace foundation
