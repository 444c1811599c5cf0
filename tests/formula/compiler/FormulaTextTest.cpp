#include "formula/compiler/FormulaText.h"

#include <gtest/gtest.h>

namespace formula {
namespace {

TEST(FormulaText, AsciiTests) {
  EXPECT_TRUE(IsAsciiLetter('a'));
  EXPECT_TRUE(IsAsciiLetter('Z'));
  EXPECT_FALSE(IsAsciiLetter('0'));
  EXPECT_FALSE(IsAsciiLetter(static_cast<signed char>(0xC1)));
  EXPECT_FALSE(IsAsciiLetter(0x141));
  EXPECT_TRUE(IsAsciiDigit('9'));
  EXPECT_FALSE(IsAsciiDigit('a'));
  EXPECT_FALSE(IsAsciiDigit(-48));
  EXPECT_EQ(ToUpperAscii("ma均线x"), "MA均线X");
}

TEST(FormulaText, SplitText) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,b,", ",", {"a", "b", ""}},
      {"", ",", {""}},
      {"abc", ",", {"abc"}},
      {"a::b", "::", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"中，文，", "，", {"中", "文", ""}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces = {"stale"};
    EXPECT_EQ(SplitText(c.text, c.separator, pieces), static_cast<std::int32_t>(c.pieces.size())) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(FormulaText, EnsureSemicolon) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"C", "C"}, {"", ""}, {"MA5", "MA5;"}, {"X;", "X;"}, {"X；", "X；"}, {";", ";"}, {"中", "中;"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    EnsureSemicolon(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(FormulaText, TokenizeTextTakesWholeCharacters) {
  struct Case {
    const char* text;
    std::int32_t budget;
    const char* taken;
    std::int32_t width;
    const char* rest;
  };
  const Case cases[] = {
      {"中a文", 3, "中a", 3, "文"},
      {"中a文", 2, "中", 2, ""
                            "a文"},
      {"中a文", 1, "中", 2, "a文"},  // a character is taken whole, passing the budget by one
      {"ab\tc\r\nd", 3, "abc", 3, "d"},
      {"x y", 10, "x y", 3, ""},
      {"abc", 0, "", 0, "abc"},
      {"", 5, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::int32_t budget = c.budget;
    std::string rest = "stale";
    EXPECT_EQ(TokenizeText(c.text, budget, &rest), c.taken) << c.text << " " << c.budget;
    EXPECT_EQ(budget, c.width) << c.text << " " << c.budget;
    EXPECT_EQ(rest, c.rest) << c.text << " " << c.budget;
  }
  std::int32_t budget = 4;
  EXPECT_EQ(TokenizeText(std::string_view("ab\0cd", 5), budget, nullptr), "ab");
}

TEST(FormulaText, JoinTokens) {
  EXPECT_EQ(JoinTokens("a,,b;c", ",;", "|"), "a|b|c|");
  EXPECT_EQ(JoinTokens(",,", ",", "|"), "");
  EXPECT_EQ(JoinTokens("a b", " ", ""), "ab");
  EXPECT_EQ(JoinTokens("", ",", "|"), "");
}

TEST(FormulaText, TrimNumberText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"12.500000", "12.5"}, {"10.000000", "10"}, {"0.500000", "0.5"}, {"0.000000", ""},  {"1.000000", "1"},
      {"-2.250000", "-2.25"}, {"100", "100"},     {"05", "5"},         {"0", "0"},        {"", ""},
      {"1000000.000000", "1000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimNumberText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace formula
