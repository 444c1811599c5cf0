#include "foundation/TextSplit.h"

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

}  // namespace

}  // namespace foundation
