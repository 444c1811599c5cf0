// The drawing style, colour and pen constants with their kind codes, and RGB.

#include <gtest/gtest.h>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/DrawingRegistration.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

TEST(StyleConstantTest, ValuesAndKinds) {
  struct Case {
    const char* name;
    double value;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"STICK", 1, 0},           {"COLORSTICK", 2, 0},          {"VOLSTICK", 4, 0},
      {"LINESTICK", 8, 0},       {"CROSSDOT", 16, 0},           {"CIRCLEDOT", 32, 0},
      {"POINTDOT", 64, 0},       {"DRAW3D", 512, 0},            {"LINEDRAW3D", 32768, 0},
      {"NOTDRAWLINE", 65536, 0}, {"NOTDRAWTEXT", 131072, 0},    {"NOTDRAWLINETEXT", 196608, 0},
      {"NOTTABLE", 524288, 0},   {"NOTDRAW", 1048576, 0},       {"NOTMAXMIN", 1073741824, 0},
      {"COLORBLACK", 0, 1},      {"COLORRED", 255, 1},          {"COLORGREEN", 65280, 1},
      {"COLORBLUE", 16711680, 1}, {"COLORYELLOW", 65535, 1},    {"COLORCYAN", 16776960, 1},
      {"COLORMAGENTA", 16744703, 1}, {"COLORWHITE", 16777215, 1}, {"COLORGRAY", 12632256, 1},
      {"COLORBROWN", 128, 1},    {"SOLID", 0, 2},               {"DASH", 1, 2},
      {"DOT", 2, 2},             {"DASHDOT", 3, 2},             {"DASHDOTDOT", 4, 2},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BodyCall call;
    call.target.barIndex = -5;
    EXPECT_EQ(call.Run(DrawingBody(row.name), false), row.value);
    EXPECT_EQ(call.target.barIndex, row.kind);
    // Without a record for the kind the value alone comes back.
    formula::FormulaValue storage(kUnsetResult);
    formula::FormulaValue* given = DrawingBody(row.name)(&storage, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ((given != nullptr ? *given : storage).GetValue(), row.value);
  }
}

TEST(StyleConstantTest, RgbComposesTheLowBytes) {
  struct Case {
    std::vector<Arg> args;
    double expected;
    std::int32_t kind;
    std::int32_t status;
  };
  const Case cases[] = {
      {{Num(255), Num(0), Num(0)}, 255, 1, formula::kBodyStatusUnset},
      {{Num(0), Num(0), Num(255)}, 16711680, 1, formula::kBodyStatusUnset},
      {{Num(128), Num(128), Num(128)}, 8421504, 1, formula::kBodyStatusUnset},
      {{Num(256), Num(0), Num(0)}, 0, 1, formula::kBodyStatusUnset},
      {{Num(-1), Num(0), Num(0)}, 255, 1, formula::kBodyStatusUnset},
      {{Num(12.9), Num(0), Num(0)}, 12, 1, formula::kBodyStatusUnset},
      {{Num(1), Num(2)}, 0, -5, formula::kBodyStatusUnset},
      {{}, 0, -5, formula::kBodyStatusFailed},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.expected);
    BodyCall call;
    call.target.barIndex = -5;
    AddArgs(call, row.args);
    EXPECT_EQ(call.Run(DrawingBody("RGB")), row.expected);
    EXPECT_EQ(call.target.barIndex, row.kind);
    EXPECT_EQ(call.status, row.status);
  }
}

}  // namespace
}  // namespace formulatest
