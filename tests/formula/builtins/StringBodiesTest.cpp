// The text functions on Chinese and plain texts: lengths, positions and cuts in GBK bytes that
// never split a character; the instrument texts and the bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/text/StringBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "tests/formula/builtins/LibraryBodyFixture.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

// "涨停ABC" is 7 bytes in GBK: two characters of two bytes, then three letters.
const std::string kRise = "涨停ABC";

struct TextCase {
  const char* name;
  std::vector<Arg> args;
  std::string expected;
};

TEST(StringBodiesTest, TextResultsOnChineseText) {
  const TextCase cases[] = {
      {"STRLEFT", {Txt(kRise), Num(4)}, "涨停"},
      {"STRLEFT", {Txt(kRise), Num(3)}, "涨"},
      {"STRLEFT", {Txt(kRise), Num(1)}, ""},
      {"STRLEFT", {Txt(kRise), Num(0)}, ""},
      {"STRLEFT", {Txt(kRise), Num(-2)}, ""},
      {"STRLEFT", {Txt(kRise), Num(7)}, kRise},
      {"STRLEFT", {Txt(kRise), Num(9)}, kRise},
      {"STRLEFT", {Txt("ABCDE"), Num(2)}, "AB"},
      {"STRLEFT", {Txt("ABCDE"), Ser({2, 9})}, "AB"},
      {"STRRIGHT", {Txt(kRise), Num(3)}, "ABC"},
      {"STRRIGHT", {Txt(kRise), Num(4)}, "ABC"},
      {"STRRIGHT", {Txt(kRise), Num(5)}, "停ABC"},
      {"STRRIGHT", {Txt(kRise), Num(7)}, kRise},
      {"STRRIGHT", {Txt(kRise), Num(-1)}, ""},
      {"STRMID", {Txt(kRise), Num(3), Num(2)}, "停"},
      {"STRMID", {Txt(kRise), Num(2), Num(3)}, "停"},
      {"STRMID", {Txt(kRise), Num(0), Num(3)}, "涨"},
      {"STRMID", {Txt(kRise), Num(5), Num(99)}, "ABC"},
      {"STRMID", {Txt(kRise), Num(8), Num(1)}, ""},
      {"STRMID", {Txt(kRise), Num(1), Num(-1)}, ""},
      {"STRMID", {Txt("ABCDE"), Num(2), Num(3)}, "BCD"},
      {"STRMID", {Txt("ABCDE"), Num(6), Num(3)}, ""},
      {"LOWERSTR", {Txt(kRise)}, "涨停abc"},
      {"UPPERSTR", {Txt("涨停abc")}, kRise},
      {"LTRIM", {Txt(" \t涨 ")}, "涨 "},
      {"RTRIM", {Txt(" 涨\t\r\n")}, " 涨"},
      {"LTRIM", {Num(5)}, ""},
  };
  for (const TextCase& row : cases) {
    SCOPED_TRACE(std::string(row.name) + " -> " + row.expected);
    BodyCall call(3);
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(LibraryBody(row.name)), formula::SeriesResult);
    EXPECT_EQ(call.target.GetTextAt(0), row.expected);
    // The text sits on slot 0 alone; every number is missing.
    EXPECT_TRUE(SeriesNear(call.Values(), {kNone, kNone, kNone}));
    EXPECT_FALSE(call.target.HasTextAt(1));
  }
}

struct NumberCase {
  const char* name;
  std::vector<Arg> args;
  double expected;
};

TEST(StringBodiesTest, NumberResultsFillEveryBar) {
  const NumberCase cases[] = {
      {"STRLEN", {Txt(kRise)}, 7},
      {"STRLEN", {Txt("")}, 0},
      {"STRLEN", {Num(12)}, 0},
      {"STRTONUM", {Txt(" 12.5e1x")}, 125},
      {"STRTONUM", {Txt("涨")}, 0},
      {"STRCMP", {Txt("abc涨"), Txt("ABC涨")}, 1},
      {"STRCMP", {Txt("abc"), Txt("abd")}, 0},
      {"STRNCMP", {Txt("abc"), Txt("ABC"), Num(3)}, 0},
      {"STRNCMP", {Txt("abc"), Txt("ABC"), Num(0)}, 1},
      {"STRNCMP", {Txt("涨停x"), Txt("涨停y"), Num(4)}, 1},
      {"STRNCMP", {Txt("abx"), Txt("aby"), Num(-1)}, 0},
      {"STRFIND", {Txt("ABCabc"), Txt("C"), Num(0)}, 3},
      {"STRFIND", {Txt("ABCabc"), Txt("C"), Num(3)}, 6},
      {"STRFIND", {Txt("ABCabc"), Txt("C"), Num(7)}, 0},
      {"STRFIND", {Txt("ABCabc"), Txt("C"), Num(-1)}, 0},
      {"STRFIND", {Txt(kRise), Txt("停"), Num(0)}, 3},
      {"STRFIND", {Txt(kRise), Txt("abc"), Num(1)}, 5},
      // The second byte of 丂 in GBK is '@': a search never matches inside a character.
      {"STRFIND", {Txt("丂@"), Txt("@"), Num(0)}, 3},
  };
  for (const NumberCase& row : cases) {
    SCOPED_TRACE(row.name);
    BodyCall call(2);
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(LibraryBody(row.name)), formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), {row.expected, row.expected}));
  }
}

TEST(StringBodiesTest, BoundsAndRefusedCalls) {
  EXPECT_TRUE(RunsTo({"LBOUND", LibraryBody("LBOUND"), {Ser({kNone, kNone, kNone, 4, 5})}, {3, 3, 3, 3, 3}}));
  EXPECT_TRUE(RunsTo({"UBOUND", LibraryBody("UBOUND"), {Ser({1, 2, 3})}, {2, 2, 2}}));
  const ScalarCase cases[] = {
      {"STRLEFT with one argument", LibraryBody("STRLEFT"), {Txt("a")}, 2, formula::InvalidValue, formula::kBodyStatusFailed},
      {"STRMID with two arguments", LibraryBody("STRMID"), {Txt("a"), Num(1)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
      {"BLKNAME", LibraryBody("BLKNAME"), {}, 2, formula::InvalidValue, formula::kBodyStatusFailed},
      {"STKNAMEEX with an argument", LibraryBody("STKNAMEEX"), {Num(1)}, 2, formula::InvalidValue,
       formula::kBodyStatusFailed},
  };
  for (const ScalarCase& row : cases) EXPECT_TRUE(YieldsScalar(row)) << row.label;
  // A series without any value has no bound: every bar is missing, whatever the target held.
  for (const char* name : {"LBOUND", "UBOUND"}) {
    BodyCall empty(2);
    empty.target.Allocate(1, -1.0);
    empty.Series({kNone, kNone});
    EXPECT_EQ(empty.Run(LibraryBody(name)), formula::SeriesResult) << name;
    EXPECT_TRUE(SeriesNear(empty.Values(), {kNone, kNone})) << name;
  }
}

TEST(StringBodiesTest, MarketTexts) {
  struct Case {
    const char* name;
    std::uint16_t type;
    const char* code;
    std::string expected;
  };
  const Case cases[] = {
      {"MARKETLABEL", 0x1100, "600000", "1100"},
      {"MARKETLABEL", 0x00ab, "X", "ab"},
      {"MARKETNAME", 0x1100, "600000", "国内股票-上证证券"},
      // Without a current instrument the text is empty.
      {"MARKETLABEL", 0x1100, "", ""},
      {"MARKETNAME", 0x1100, "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.name) + " " + row.code);
    SourceCall s;
    s.source.SetField(formula::kSeriesClose, {1, 2});
    formula::StockCode stock;
    stock.marketType = row.type;
    stock.code = row.code;
    s.source.SetCurrentStock(stock, {});
    ASSERT_EQ(s.call.Run(LibraryBody(row.name)), formula::SeriesResult);
    EXPECT_EQ(s.call.target.GetTextAt(0), row.expected);
    EXPECT_EQ(s.call.target.count, 2);
  }
}

}  // namespace
}  // namespace formulatest
