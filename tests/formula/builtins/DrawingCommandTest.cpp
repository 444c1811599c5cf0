// The drawing built-ins that mark chosen bars: the values of the target and the commands attached
// to them, dumped one line per command as "bar=value kind p1 p2 p3 number [values] text".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/builtins/drawing/DrawingBodies.h"
#include "foundation/ProgramPaths.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using Dump = std::vector<std::string>;

struct DrawingCase {
  const char* label;
  formula::BuiltinBody body;
  std::int32_t bars;
  std::vector<Arg> args;
  std::vector<double> values;
  Dump commands;
};

void ExpectDrawing(const DrawingCase& row) {
  SCOPED_TRACE(row.label);
  BodyCall call(row.bars);
  AddArgs(call, row.args);
  ASSERT_EQ(call.Run(row.body), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), row.values));
  EXPECT_EQ(DumpCommands(call.target), row.commands);
  EXPECT_TRUE(call.target.TestFlags(formula::SeriesFlagDrawing));
}

TEST(DrawingCommandTest, MarkingBodiesFillValuesAndCommands) {
  using namespace formula;
  const std::vector<double> rising = {0, 1, 0, 1, 0};
  const std::vector<double> high = {5, 6, 7, 8, 9};
  const DrawingCase cases[] = {
      {"DRAWTEXT with two series keeps the price everywhere, texts at the rising bars", &BuiltinDRAWTEXT, 5,
       {Ser(rising), Ser(high), Txt("涨")},
       {5, 6, 7, 8, 9},
       {"1=6 3 0 0 0 0 [] 涨", "3=8 3 0 0 0 0 [] 涨"}},
      {"DRAWTEXT with a scalar condition marks every bar where the price exists", &BuiltinDRAWTEXT, 4,
       {Num(0), Ser({1, kNone, 3, 4}), Txt("x")},
       {1, kNone, 3, 4},
       {"0=1 3 0 0 0 0 [] x", "2=3 3 0 0 0 0 [] x", "3=4 3 0 0 0 0 [] x"}},
      {"DRAWTEXT with a scalar price marks only the true bars", &BuiltinDRAWTEXT, 3,
       {Ser({1, 0, kNone}), Num(7), Txt("y")},
       {7, kNone, kNone},
       {"0=7 3 0 0 0 0 [] y"}},
      {"DRAWICON keeps the low byte of the icon number", &BuiltinDRAWICON, 3,
       {Ser({1, 0, 1}), Ser({2, 3, 4}), Num(259)},
       {2, 3, 4},
       {"0=2 1 3 0 0 0 []", "2=4 1 3 0 0 0 []"}},
      {"POLYLINE skips bars without a price", &BuiltinPOLYLINE, 4,
       {Ser({1, 0, 1, 1}), Ser({1, 2, kNone, 4})},
       {1, kNone, kNone, 4},
       {"0=1 4 0 0 0 0 []", "3=4 4 0 0 0 0 []"}},
      {"POLYLINE with the arguments swapped takes the series as the condition", &BuiltinPOLYLINE, 3,
       {Num(5), Ser({0, 1, 1})},
       {kNone, 5, 5},
       {"1=5 4 0 0 0 0 []", "2=5 4 0 0 0 0 []"}},
      {"STICKLINE with two scalar prices alternates them", &BuiltinSTICKLINE, 4,
       {Ser({1, 1, 1, 1}), Num(10), Num(20), Num(2), Num(0)},
       {20, 10, 20, 10},
       {"0=20 5 2 0 0 10 [2]", "1=10 5 2 0 0 20 [2]", "2=20 5 2 0 0 10 [2]", "3=10 5 2 0 0 20 [2]"}},
      {"STICKLINE with two series needs both prices and keeps the width unrounded", &BuiltinSTICKLINE, 3,
       {Ser({1, 1, 0}), Ser({1, kNone, 3}), Ser({2, 2, 4}), Num(0.5), Num(1)},
       {1, kNone, kNone},
       {"0=1 5 0 1 0 2 [0.5]"}},
      {"STICKLINE with one series prices from it and numbers from the scalar", &BuiltinSTICKLINE, 2,
       {Ser({1, 1}), Ser({kNone, 3}), Num(9), Num(-1), Num(300)},
       {kNone, 3},
       {"0=- 5 255 44 0 9 [-1]", "1=3 5 255 44 0 9 [-1]"}},
      {"DRAWNUMBER formats the number with the decimals of its bar", &BuiltinDRAWNUMBER, 3,
       {Ser({1, 1, 0}), Ser({4, 5, 6}), Ser({10.256, kNone, 1}), Ser({2, 0, 2})},
       {4, 5, kNone},
       {"0=4 15 0 0 0 0 [] 10.26", "1=5 15 0 0 0 0 []"}},
      {"DRAWNUMBER of a number constant has empty texts", &BuiltinDRAWNUMBER, 2,
       {Ser({1, 1}), Ser({4, 5}), Num(5), Num(2)},
       {4, 5},
       {"0=4 15 0 0 0 0 []", "1=5 15 0 0 0 0 []"}},
      {"PARTLINE takes the price itself as the previous one at bar 0", &BuiltinPARTLINE, 3,
       {Ser({1, 0, 1}), Ser({3, 4, 6})},
       {3, kNone, 6},
       {"0=3 22 0 0 0 3 [3,3]", "2=6 22 0 0 0 4 [4,6]"}},
      {"PKLINE puts a candle on every bar, also without a close", &BuiltinPKLINE, 2,
       {Ser({1, 2}), Ser({3, 4}), Ser({0.5, 1}), Ser({2, kNone})},
       {2, kNone},
       {"0=2 11 0 0 0 0 [1,3,0.5]", "1=- 11 0 0 0 0 [2,4,1]"}},
      {"PKLINE stores the style byte of a fifth argument", &BuiltinPKLINE, 1,
       {Num(1), Num(3), Num(0), Num(2), Num(1)},
       {2},
       {"0=2 11 1 0 0 0 [1,3,0]"}},
      {"VERTLINE(0) gives zeros without commands", &BuiltinVERTLINE, 3, {Num(0)}, {0, 0, 0}, {}},
      {"VERTLINE copies the condition and marks the true bars", &BuiltinVERTLINE, 3,
       {Ser({2, kNone, 0})},
       {2, kNone, 0},
       {"0=2 17 2 0 0 0 []"}},
  };
  for (const DrawingCase& row : cases) ExpectDrawing(row);
}

TEST(DrawingCommandTest, DrawTextExPlacesTheTextAtTheCloseOfItsBars) {
  BodyCall call(3);
  call.source.SetField(formula::kSeriesClose, {10, 11, 12});
  call.Series({1, 0, 1}).Scalar(2).Scalar(30).Series({5, 5, kNone}).Text("说明");
  ASSERT_EQ(call.Run(&formula::BuiltinDRAWTEXTEX), formula::SeriesResult);
  EXPECT_EQ(DumpCommands(call.target), (Dump{"0=10 23 2 0 0 5 [30] 说明"}));
  EXPECT_TRUE(SeriesNear(call.Values(), {10, kNone, kNone}));
}

TEST(DrawingCommandTest, IconPicturesStayInsideTheOutsideLibraryFolder) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"flag", folder + "flag.bmp"},
      {"../../etc/passwd", folder + "passwd.bmp"},
      {"..\\..\\boot", folder + "boot.bmp"},
      {"/tmp/x", folder + "x.bmp"},
      {"..", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BodyCall call(1);
    call.Series({1}).Series({3}).Text(row.name);
    ASSERT_EQ(call.Run(&formula::BuiltinDRAWICON), formula::SeriesResult);
    const formula::DrawCommand* command = call.target.values[0].GetCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetText(), row.expected);
  }
}

TEST(DrawingCommandTest, FailuresLeaveTheTarget) {
  using namespace formula;
  const ScalarCase cases[] = {
      {"DRAWTEXT with one argument", &BuiltinDRAWTEXT, {Ser({1})}, 1, 0.0, kBodyStatusFailed},
      {"POLYLINE without arguments", &BuiltinPOLYLINE, {}, 1, InvalidValue, kBodyStatusFailed},
      {"DRAWTEXT of two scalars", &BuiltinDRAWTEXT, {Num(1), Num(2), Txt("a")}, 1, InvalidValue},
      {"POLYLINE of two scalars", &BuiltinPOLYLINE, {Num(1), Num(2)}, 1, InvalidValue},
      {"POLYLINE without bars", &BuiltinPOLYLINE, {Ser({1}), Ser({1})}, 0, InvalidValue},
      {"STICKLINE with a scalar condition", &BuiltinSTICKLINE, {Num(1), Num(10), Num(20), Num(2), Num(0)}, 4,
       InvalidValue},
      {"STICKLINE with two of five arguments", &BuiltinSTICKLINE, {Ser({1}), Ser({1})}, 1, 0.0},
      {"DRAWNUMBER with three arguments", &BuiltinDRAWNUMBER, {Ser({1}), Ser({1}), Num(1)}, 1, 0.0,
       kBodyStatusFailed},
  };
  for (const ScalarCase& row : cases) EXPECT_TRUE(YieldsScalar(row)) << row.label;
}

TEST(DrawingCommandTest, DrawingKindWords) {
  struct Case {
    const char* word;
    std::int32_t category;
    std::int32_t code;
  };
  const Case cases[] = {
      {"icon", 4, 30}, {"ICON", 4, 30}, {"Text", 5, 31}, {"txtarray", 6, 36}, {"pie3d", 8, 35},
      {"3drect", 6, 6}, {"icons", 0, -7}, {"", 0, -7},
  };
  for (const Case& row : cases) {
    std::int32_t code = -7;
    EXPECT_EQ(formula::DrawingKindFromName(row.word, &code), row.category) << row.word;
    EXPECT_EQ(code, row.code) << row.word;
  }
}

}  // namespace
}  // namespace formulatest
