// The drawing built-ins whose commands span several bars or the pane: lines, regions,
// backgrounds and the chip distribution.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formula/builtins/drawing/LineDrawingBodies.h"
#include "foundation/ProgramPaths.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using Dump = std::vector<std::string>;

struct LineCase {
  const char* label;
  formula::BuiltinBody body;
  std::vector<Arg> args;
  std::vector<double> values;
  Dump commands;
};

TEST(LineDrawingTest, LinesRegionsAndBackgrounds) {
  using namespace formula;
  std::vector<double> farStart(302, 0.0);
  std::vector<double> farEnd(302, 0.0);
  farStart[0] = 1;
  farEnd[300] = 1;
  std::vector<double> farValues(302, kNone);
  farValues[0] = 1;
  const LineCase cases[] = {
      {"DRAWLINE ends at the next end condition; an end bar starts no line; no end keeps distance 0",
       &BuiltinDRAWLINE,
       {Ser({0, 0, 1, 0, 1, 1, 0}), Ser({10, 11, 12, 13, 14, 15, 16}), Ser({0, 0, 0, 0, 1, 0, 0}),
        Ser({20, 21, 22, 23, 24, 25, 26}), Num(1)},
       {kNone, kNone, 12, kNone, kNone, 15, kNone},
       {"2=12 2 2 0 1 24 []", "5=15 2 0 0 1 0 []"}},
      {"DRAWLINE stores a distance of 300 in two bytes", &BuiltinDRAWLINE,
       {Ser(farStart), Ser(std::vector<double>(302, 1.0)), Ser(farEnd), Ser(std::vector<double>(302, 2.0)), Num(0)},
       farValues,
       {"0=1 2 44 1 0 2 []"}},
      {"DRAWSL: distance from the length, direction byte, -10 x slope", &BuiltinDRAWSL,
       {Ser({1, 0}), Ser({8, 9}), Num(0.5), Num(20), Num(1)},
       {8, kNone},
       {"0=8 8 20 0 1 -5 []"}},
      {"FILLRGN roles 1, 0, 2 over a run and 3 outside", &BuiltinFILLRGN,
       {Ser({0, 0, 0, 1, 1, 0, 0, 0}), Ser({1, 2, 3, 4, 5, 6, 7, 8}), Ser({10, 20, 30, 40, 50, 60, 70, 80})},
       {kNone, 2, 3, 4, 5, 6, 7, 8},
       {"2=3 16 3 0 0 30 [2,20,3,30,-,-]", "3=4 16 1 0 0 40 [3,30,4,40,2,20]",
        "4=5 16 2 0 0 50 [4,40,5,50,6,60]", "6=7 16 3 0 0 70 [6,60,7,70,-,-]",
        "7=8 16 3 0 0 80 [7,70,8,80,-,-]"}},
      {"FILLRGN: a one-bar run at bar 1 ends with role 2", &BuiltinFILLRGN,
       {Ser({0, 1, 0}), Ser({1, 2, 3}), Ser({4, 5, 6})},
       {kNone, 2, 3},
       {"1=2 16 2 0 0 5 [1,4,2,5,3,6]"}},
      {"DRAWGBK marks run starts and the end of a run a false bar closed", &BuiltinDRAWGBK,
       {Ser({1, 1, 0, 1})},
       {1, 1, 0, 1},
       {"0=1 21 1 0 0 0 [-]", "1=1 21 2 3 0 0 [-]", "3=1 21 1 0 0 0 [-]"}},
      {"DRAWGBK with three values carries them", &BuiltinDRAWGBK,
       {Ser({0, 2}), Num(5), Num(6), Num(7)},
       {0, 2},
       {"1=2 21 1 0 0 0 [5,6,7,-]"}},
      {"DRAWGBKFOX carries its three values where the condition holds", &BuiltinDRAWGBKFOX,
       {Ser({1, 0}), Ser({1, 2}), Ser({3, 4}), Ser({5, 6})},
       {5, 6},
       {"0=5 14 0 0 0 0 [1,3,5]"}},
      {"ANGLELINE marks only the last bar", &BuiltinANGLELINE,
       {Ser({1, 1, 1}), Ser({4, 5, 6}), Ser({0, 0, 0}), Ser({7, 8, 9})},
       {4, 5, 6},
       {"2=6 10 0 0 0 9 []"}},
  };
  for (const LineCase& row : cases) {
    SCOPED_TRACE(row.label);
    BodyCall call(BarsOf(row.args));
    AddArgs(call, row.args);
    ASSERT_EQ(call.Run(row.body), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), row.values));
    EXPECT_EQ(DumpCommands(call.target), row.commands);
  }
}

TEST(LineDrawingTest, BackgroundPictureNeedsAFileInsideTheOutsideLibraryFolder) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kExternDll);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "sky.bmp") << "BM";
  std::ofstream(foundation::GetPathByKind(foundation::path_kind::kExternDll) + "../outside.bmp") << "BM";
  struct Case {
    const char* name;
    bool drawn;
  };
  const Case cases[] = {{"sky", true}, {"cloud", false}, {"../outside", false}, {"..", false}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BodyCall call(3);
    call.Series({0, 1, 2}).Text(row.name);
    const double yielded = call.Run(&formula::BuiltinDRAWBKBMP);
    if (!row.drawn) {
      EXPECT_EQ(yielded, formula::InvalidValue);
      EXPECT_EQ(call.target.count, 0);
      continue;
    }
    ASSERT_EQ(yielded, formula::SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), {0, 1, 2}));
    EXPECT_EQ(DumpCommands(call.target), (Dump{"2=2 13 2 0 0 0 [] " + folder + "sky.bmp"}));
  }
  BodyCall scalar(2);
  scalar.Scalar(1).Scalar(3);
  EXPECT_EQ(scalar.Run(&formula::BuiltinDRAWBKBMP), formula::InvalidValue);
}

// A pane of 100 rows over bars whose prices run from 0 (bar 0's low) to 100 (bar 0's high);
// every other bar spans rows 10 to 20.
class ChipTest : public testing::Test {
 protected:
  void SetBars(std::int32_t bars, double volume) {
    std::vector<double> high(bars, 90.0);
    std::vector<double> low(bars, 80.0);
    high[0] = 100.0;
    low[0] = 0.0;
    s.source.SetField(formula::kSeriesHigh, high);
    s.source.SetField(formula::kSeriesLow, low);
    s.source.SetField(kFieldVolume, std::vector<double>(bars, volume));
    s.source.SetHostContext({0, bars, bars - 1, 0, 0, 50, 100});
  }
  // CM(window, mode, style, 0, 0, 0); the buckets of the last bar's command.
  std::vector<double> Buckets(double window, double mode) {
    s.call.Scalar(window).Scalar(mode).Scalar(3).Scalar(0).Scalar(0).Scalar(0);
    EXPECT_EQ(s.call.Run(&formula::BuiltinCM), formula::SeriesResult);
    const std::int32_t last = s.call.target.count - 1;
    const formula::DrawCommand* command = last >= 0 ? s.call.target.values[last].GetCommand() : nullptr;
    if (command == nullptr || command->valueCount != formula::kChipRows) {
      ADD_FAILURE() << "no distribution at the last bar";
      return {};
    }
    EXPECT_EQ(command->kind, 9);
    EXPECT_EQ(command->param1, 3);
    number = command->number;
    std::vector<double> buckets;
    for (std::int32_t j = 0; j < formula::kChipRows; ++j) buckets.push_back(command->values[j].GetValue());
    return buckets;
  }
  static std::vector<double> Rows(std::initializer_list<std::pair<std::int32_t, double>> rows) {
    std::vector<double> buckets(formula::kChipRows, 0.0);
    for (const auto& [row, value] : rows) buckets[row] = value;
    return buckets;
  }

  SourceCall s;
  double number = 0.0;
};

TEST_F(ChipTest, EvenSpreadAddsAShareOfTheVolumeToEachRowOfTheBar) {
  SetBars(3, 110);
  const std::vector<double> buckets = Buckets(1, 1);
  EXPECT_EQ(buckets, Rows({{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10},
                           {18, 10}, {19, 10}}));
  EXPECT_EQ(number, 10);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {1, 1, 1}));
}

TEST_F(ChipTest, TriangleSpreadPeaksInTheMiddleRow) {
  SetBars(3, 100);
  const std::vector<double> buckets = Buckets(1, 0);
  EXPECT_EQ(buckets, Rows({{11, 4}, {12, 8}, {13, 12}, {14, 16}, {15, 20}, {16, 16}, {17, 12}, {18, 8}, {19, 4}}));
  EXPECT_EQ(number, 20);
}

TEST_F(ChipTest, WithoutFinanceTheWalkSpans500Bars) {
  SetBars(600, 11);
  EXPECT_EQ(Buckets(10000, 1)[15], 501);
}

TEST_F(ChipTest, TheShareCapitalEndsTheWalk) {
  SetBars(600, 11);
  s.source.finance[{"", 11151}] = 0.002;  // 20 shares: two bars of 11
  EXPECT_EQ(Buckets(10000, 1)[15], 2);
}

// A volume beyond 32 bits times four rows must not wrap the row sums.
TEST_F(ChipTest, LargeVolumesDoNotOverflow) {
  SetBars(3, 4.0e9);
  const std::vector<double> buckets = Buckets(1, 0);
  EXPECT_EQ(buckets[15], 4.0e9 * 4 * 5 / 10 / 10);
  EXPECT_EQ(number, buckets[15]);
}

TEST_F(ChipTest, AnEmptyPaneYieldsNothing) {
  SetBars(3, 110);
  s.source.SetHostContext({0, 3, 2, 0, 0, 0, 0});
  s.call.Scalar(1).Scalar(1).Scalar(3).Scalar(0).Scalar(0).Scalar(0);
  EXPECT_EQ(s.call.Run(&formula::BuiltinCM), formula::InvalidValue);
  s.source.SetHostContext({0, 0, 2, 0, 0, 50, 100});
  EXPECT_EQ(s.call.Run(&formula::BuiltinCM), formula::InvalidValue);
}

}  // namespace
}  // namespace formulatest
