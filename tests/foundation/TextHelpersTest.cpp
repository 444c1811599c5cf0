#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

namespace foundation {

namespace {

using Parts = std::vector<std::string>;

struct SplitCase {
  const char* text;
  const char* separator;
  Parts expected;
};

TEST(SplitStringTest, KeepsEveryPieceAndAlwaysTheLast) {
  const SplitCase cases[] = {
      {"a;;b;", ";", {"a", "", "b", ""}},
      {"", ";", {""}},
      {";", ";", {"", ""}},
      {";a", ";", {"", "a"}},
      {"abc", ";", {"abc"}},
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
      {"a\nb\r\nc", "\r\n", {"a\nb", "c"}},
      {"aaa", "aa", {"", "a"}},  // occurrences do not overlap
      {"中，文，", "，", {"中", "文", ""}},
      {"abc", "", {"abc"}},  // an empty separator cuts nothing
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.separator);
    Parts parts = {"stale", "stale"};
    EXPECT_EQ(SplitString(c.text, c.separator, parts), static_cast<int>(c.expected.size()));
    EXPECT_EQ(parts, c.expected);
  }
}

TEST(SplitFieldsTest, LeavesOutTheEmptyLastPart) {
  const SplitCase cases[] = {
      {"a;b;", ";", {"a", "b"}},
      {"a;;b", ";", {"a", "", "b"}},
      {";a", ";", {"", "a"}},
      {";;", ";", {"", ""}},
      {";", ";", {""}},
      {"a;;", ";", {"a", ""}},
      {"abc", ";", {"abc"}},
      {"a\r\nb\nc\r\n", "\r\n", {"a", "b\nc"}},  // a lone line feed stays inside its part
      {"x\x01y\x01", "\x01", {"x", "y"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.separator);
    Parts parts = {"stale"};
    EXPECT_EQ(SplitFields(c.text, parts, c.separator), static_cast<int>(c.expected.size()));
    EXPECT_EQ(parts, c.expected);
  }
}

TEST(SplitFieldsTest, EmptyTextOrSeparatorLeavesTheArrayUntouched) {
  Parts parts = {"kept"};
  EXPECT_EQ(SplitFields("", parts, ";"), 0);
  EXPECT_EQ(parts, Parts{"kept"});
  EXPECT_EQ(SplitFields("a;b", parts, ""), 0);
  EXPECT_EQ(parts, Parts{"kept"});
}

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
