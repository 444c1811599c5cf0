// Server texts are cut to what a user reads, on character boundaries.

#include <gtest/gtest.h>

#include "foundation/ServerText.h"

namespace {

TEST(ServerTextTest, TextsAreCutToTheirBoundOnCharacterBoundaries) {
  const std::string megabyte(1 << 20, 'x');
  const struct Row {
    const char* what;
    std::string text;
    std::size_t maxChars;
    std::string bounded;
  } rows[] = {
      {"empty", "", 3, ""},
      {"within the bound", "用户或密码错误", 7, "用户或密码错误"},
      {"one character over", "用户或密码错误", 6, "用户或密码错…"},
      {"ASCII", "abcdef", 4, "abcd…"},
      {"a lone continuation byte counts as one", "\x80\x80\x80", 2, "\x80\x80…"},
      {"a lead byte without its continuation counts as one", "\xE7\x94" "ab", 2, "\xE7\x94…"},
      {"a megabyte", megabyte, foundation::kServerTextChars, std::string(foundation::kServerTextChars, 'x') + "…"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(foundation::BoundServerText(row.text, row.maxChars), row.bounded) << row.what;
  }
  EXPECT_EQ(foundation::BoundServerText(megabyte).size(), foundation::kServerTextChars + std::string("…").size());
}

}  // namespace
