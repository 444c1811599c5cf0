#include "formula/compiler/FullWidth.h"

#include <gtest/gtest.h>

namespace formula {
namespace {

TEST(FullWidth, MatchersTakeBothForms) {
  struct Case {
    FormulaSymbol symbol;
    const char* text;
    std::size_t length;
  };
  const Case cases[] = {
      {FormulaSymbol::kPlus, "+", 1},          {FormulaSymbol::kPlus, "＋", 3},
      {FormulaSymbol::kMinus, "－1", 3},       {FormulaSymbol::kTimes, "＊", 3},
      {FormulaSymbol::kDivide, "／", 3},       {FormulaSymbol::kExclamation, "！", 3},
      {FormulaSymbol::kCaret, "＾", 3},        {FormulaSymbol::kAmpersand, "＆", 3},
      {FormulaSymbol::kOpenParen, "(", 1},     {FormulaSymbol::kOpenParen, "（", 3},
      {FormulaSymbol::kCloseParen, "）", 3},   {FormulaSymbol::kOpenBracket, "【", 3},
      {FormulaSymbol::kCloseBracket, "】", 3}, {FormulaSymbol::kBar, "｜", 3},
      {FormulaSymbol::kSemicolon, "；", 3},    {FormulaSymbol::kComma, "，", 3},
      {FormulaSymbol::kColon, "：", 3},        {FormulaSymbol::kGreater, "＞", 3},
      {FormulaSymbol::kGreater, "》", 3},      {FormulaSymbol::kGreater, "〉", 3},
      {FormulaSymbol::kLess, "<", 1},          {FormulaSymbol::kLess, "《", 3},
      {FormulaSymbol::kLess, "〈", 3},         {FormulaSymbol::kEqual, "＝", 3},
      {FormulaSymbol::kPoint, "．", 3},        {FormulaSymbol::kPoint, "。", 3},
      {FormulaSymbol::kDollar, "＄", 3},       {FormulaSymbol::kHash, "＃", 3},
      {FormulaSymbol::kSpace, " ", 1},         {FormulaSymbol::kSpace, "\u3000", 3},
      {FormulaSymbol::kDoubleQuote, "\"", 1},  {FormulaSymbol::kDoubleQuote, "＂", 3},
      {FormulaSymbol::kDoubleQuote, "“", 3},   {FormulaSymbol::kDoubleQuote, "”", 3},
      {FormulaSymbol::kSingleQuote, "'", 1},   {FormulaSymbol::kSingleQuote, "‘", 3},
      {FormulaSymbol::kSingleQuote, "’", 3},   {FormulaSymbol::kSingleQuote, "＇", 3},
      // Almost: another symbol, a Chinese character, a cut character, the end of the text.
      {FormulaSymbol::kPlus, "-", 0},          {FormulaSymbol::kOpenParen, "）", 0},
      {FormulaSymbol::kLess, "》", 0},         {FormulaSymbol::kComma, "中", 0},
      {FormulaSymbol::kComma, "\xEF\xBC", 0},  {FormulaSymbol::kPlus, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchSymbol(c.symbol, c.text, 0), c.length) << c.text;
  }
  EXPECT_EQ(MatchOpenParen("MA（C", 2), 3u);
  EXPECT_EQ(MatchOpenParen("MA（C", 99), 0u);
}

TEST(FullWidth, CharacterConversions) {
  struct Case {
    const char* in;
    const char* letter;  // after ToAsciiLetter
    bool isLetter;
    const char* digit;   // after ToAsciiDigit
    bool isDigit;
  };
  const Case cases[] = {
      {"Ａ", "A", true, "Ａ", false},
      {"Ｚ", "Z", true, "Ｚ", false},
      {"ｍ", "M", true, "ｍ", false},
      {"a", "A", false, "a", false},
      {"０", "０", false, "0", true},
      {"９", "９", false, "9", true},
      {"．", "．", false, ".", false},
      {"。", "。", false, ".", false},
      {"中", "中", false, "中", false},
      {"7", "7", false, "7", false},
  };
  for (const Case& c : cases) {
    std::string letter = c.in;
    EXPECT_EQ(ToAsciiLetter(letter), c.isLetter) << c.in;
    EXPECT_EQ(letter, c.letter) << c.in;
    std::string digit = c.in;
    EXPECT_EQ(ToAsciiDigit(digit), c.isDigit) << c.in;
    EXPECT_EQ(digit, c.digit) << c.in;
  }
}

TEST(FullWidth, TextNormalisation) {
  struct Case {
    const char* in;
    const char* digits;  // ConvertFullWidthDigits
    const char* word;    // NormaliseWord
  };
  const Case cases[] = {
      {"１２．５", "12.5", "12.5"},
      {"３。１４", "3.14", "3.14"},
      {"ＭＡ５", "ＭＡ5", "MA5"},
      {"ma（ｃ）", "ma（ｃ）", "MA（C）"},
      {"均线ＭＡ", "均线ＭＡ", "均线MA"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertFullWidthDigits(c.in), c.digits) << c.in;
    EXPECT_EQ(NormaliseWord(c.in), c.word) << c.in;
  }
  // A character made of the tail of one full-width digit and the head of the next stays as it is.
  const std::string odd = "\xBC\x90\xEF";
  EXPECT_EQ(ConvertFullWidthDigits(odd), odd);
  EXPECT_EQ(FindCharacterInTable(kFullWidthDigits, "\xBC\x91"), -1);
}

TEST(FullWidth, CharacterClasses) {
  EXPECT_EQ(IsNumberCharacter(".", 0), 1u);
  EXPECT_EQ(IsNumberCharacter("５", 0), 3u);
  EXPECT_EQ(IsNumberCharacter("。", 0), 3u);
  EXPECT_EQ(IsNumberCharacter("5", 0), 0u);  // ASCII digits are the caller's test
  EXPECT_EQ(IsNumberCharacter("中", 0), 0u);

  EXPECT_TRUE(IsWordStartCharacter("均线", 0));
  EXPECT_TRUE(IsWordStartCharacter("Ｍ", 0));
  EXPECT_FALSE(IsWordStartCharacter("（", 0));
  EXPECT_FALSE(IsWordStartCharacter("“", 0));
  EXPECT_FALSE(IsWordStartCharacter("\u3000", 0));
  EXPECT_FALSE(IsWordStartCharacter("M", 0));
  EXPECT_FALSE(IsWordStartCharacter("\xE5", 0));

  EXPECT_TRUE(IsSignContextCharacter("（", 0));
  EXPECT_TRUE(IsSignContextCharacter("〈", 0));
  EXPECT_FALSE(IsSignContextCharacter("）", 0));
  EXPECT_FALSE(IsSignContextCharacter("(", 0));
}

// A word swallowed the full-width character after it, so "MA（C，5）" read the name "MA（C，5）"
// and the formula failed with an unknown name.
TEST(FullWidth, WordEndsBeforeFullWidthSymbols) {
  struct Case {
    const char* text;
    std::size_t start;
    std::size_t end;
  };
  const Case cases[] = {
      {"MA（C，5）", 0, 2},
      {"MA（C，5）", 5, 6},  // C before the full-width comma
      {"均线：MA", 0, 6},
      {"ＭＡ５ ", 0, 9},
      {"ABC\u3000D", 0, 3},
      {"X1_2", 0, 2},
      {"中文名称+1", 0, 12},
      {"AB\xE5", 0, 2},  // a cut character ends the word
      {"", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanWordEnd(c.text, c.start), c.end) << c.text << " @" << c.start;
}

TEST(FullWidth, Utf8CharacterLengths) {
  EXPECT_EQ(Utf8CharLength("a", 0), 1u);
  EXPECT_EQ(Utf8CharLength("é", 0), 2u);
  EXPECT_EQ(Utf8CharLength("中", 0), 3u);
  EXPECT_EQ(Utf8CharLength("😀", 0), 4u);
  EXPECT_EQ(Utf8CharLength("\xE4\xB8", 0), 1u);
  EXPECT_EQ(Utf8CharLength("\xE4\x41\x41", 0), 1u);
  EXPECT_EQ(Utf8CharLength("\xFF", 0), 1u);
  EXPECT_EQ(Utf8CharLength("a", 1), 0u);
}

}  // namespace
}  // namespace formula
