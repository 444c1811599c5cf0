#include <gtest/gtest.h>

#include <vector>

#include "formula/builtins/indicators/ParabolicBodies.h"
#include "formula/builtins/DataSourceAccess.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

struct ParabolicBars {
  std::vector<double> high;
  std::vector<double> low;
  std::vector<double> close;
};

void SetParabolicBars(BodyCall& call, const ParabolicBars& bars) {
  call.source.bars = static_cast<std::int32_t>(bars.close.size());
  call.source.SetField(kSeriesHigh, bars.high);
  call.source.SetField(kSeriesLow, bars.low);
  call.source.SetField(kSeriesClose, bars.close);
}

// ParabolicBars that move by `step` per bar, the low 1 below the high and the close halfway.
ParabolicBars Trend(int count, double first, double step) {
  ParabolicBars bars;
  for (int i = 0; i < count; ++i) {
    bars.high.push_back(first + step * i);
    bars.low.push_back(first + step * i - 1);
    bars.close.push_back(first + step * i - 0.5);
  }
  return bars;
}

std::vector<double> RunStop(BuiltinBody body, const ParabolicBars& bars, const std::vector<Arg>& args) {
  BodyCall call;
  SetParabolicBars(call, bars);
  AddArgs(call, args);
  EXPECT_EQ(call.Run(body), SeriesResult);
  return call.Values();
}

TEST(ParabolicTest, ARisingRunClosesInOnThePreviousHigh) {
  // SAR(3, 2, 20): the run starts at bar 2 from the lowest low of bars 0 to 2, then moves by 0.02,
  // 0.04, 0.06 of the distance to the high before.
  const std::vector<double> values = RunStop(&BuiltinSAR, Trend(6, 10, 1), {Num(3), Num(2), Num(20)});
  const double s3 = 9 + 0.02 * (12 - 9);
  const double s4 = s3 + 0.04 * (13 - s3);
  const double s5 = s4 + 0.06 * (14 - s4);
  EXPECT_TRUE(SeriesNear(values, {kNone, kNone, 9, s3, s4, s5}, 1e-7));
}

TEST(ParabolicTest, TheAccelerationGrowsInSinglePrecisionUpToTheLimit) {
  // SAR(10, 2, 20) on a falling line: bar 9 starts at the highest high of bars 0 to 9, and each
  // later bar makes a new low, so the stop moves by af times the distance to the low before.
  const ParabolicBars bars = Trend(25, 100, -1);
  const std::vector<double> stop = RunStop(&BuiltinSAR, bars, {Num(10), Num(2), Num(20)});
  for (int i = 0; i < 9; ++i) EXPECT_EQ(stop[i], kNone) << "bar " << i;
  EXPECT_EQ(stop[9], 100);
  float af = 0.0f;
  for (int i = 10; i < 25; ++i) {
    af += 0.02f;
    if (af > 0.2f) af = 0.2f;
    const double used = (stop[i] - stop[i - 1]) / (bars.low[i - 1] - stop[i - 1]);
    EXPECT_NEAR(used, static_cast<double>(af), 1e-12) << "bar " << i;
  }
  // The tenth step stays just below the limit; the eleventh reaches it.
  const double tenth = (stop[19] - stop[18]) / (bars.low[18] - stop[18]);
  const double eleventh = (stop[20] - stop[19]) / (bars.low[19] - stop[19]);
  EXPECT_LT(tenth, static_cast<double>(0.2f) - 1e-8);
  EXPECT_NEAR(eleventh, static_cast<double>(0.2f), 1e-12);
}

TEST(ParabolicTest, TurnsOnTheBarAfterACloseMeetsTheStop) {
  // h = 2. Bar 1 starts rising from the lowest low of bars 0 and 1; bar 2 closes at the stop of
  // bar 1, so bar 3 starts falling from the highest high of bars 2 and 3; bar 4 makes no new low;
  // bar 5 closes at the stop of bar 4, so bar 6 starts rising from the lowest low of bars 5 and 6.
  ParabolicBars bars;
  bars.high = {10, 11, 12, 12, 12, 12.5, 12.2};
  bars.low = {9, 10, 11, 11, 11, 11, 11.2};
  bars.close = {9.5, 10.5, 9, 11.5, 11.5, 12, 11.6};
  EXPECT_TRUE(SeriesNear(RunStop(&BuiltinSAR, bars, {Num(2), Num(2), Num(20)}), {kNone, 9, 9.04, 12, 12, 12, 11},
                         1e-7));
  EXPECT_TRUE(
      SeriesNear(RunStop(&BuiltinSARTURN, bars, {Num(2), Num(2), Num(20)}), {kNone, 1, 0, -1, -1, -1, 1}));

  // N = 1: close[0] > close[0] fails, so bar 0 starts falling at its own high.
  const std::vector<double> first = RunStop(&BuiltinSAR, bars, {Num(1), Num(2), Num(20)});
  EXPECT_EQ(first[0], 10);
  const std::vector<double> firstTurns = RunStop(&BuiltinSARTURN, bars, {Num(1), Num(2), Num(20)});
  EXPECT_EQ(firstTurns[0], -1);

  // Of a series N only bar 0 counts.
  EXPECT_TRUE(SeriesNear(RunStop(&BuiltinSAR, bars, {Ser({2, 5, 5, 5, 5, 5, 5}), Num(2), Num(20)}),
                         {kNone, 9, 9.04, 12, 12, 12, 11}, 1e-7));
}

TEST(ParabolicTest, AWindowOfAllTheBarsWritesTheLastBarOnly) {
  const ParabolicBars bars = Trend(10, 10, 1);  // closes rise: the run starts rising at the lowest low
  const std::vector<double> values = RunStop(&BuiltinSAR, bars, {Num(10), Num(2), Num(20)});
  EXPECT_TRUE(SeriesNear(values, {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 9}));
}

TEST(ParabolicTest, ParametersAtTheEdgesOfTheirRanges) {
  // Compared in single precision: 0.05f, 0.01f and 0.8f lie just outside the double bounds.
  const ParabolicBars bars = Trend(12, 10, 1);
  for (const auto& [label, step, limit] : std::vector<std::tuple<const char*, double, double>>{
           {"step 0.1 %", 0.1, 20}, {"step 4.9 %", 4.9, 20}, {"limit 2 %", 2, 2}, {"limit 79 %", 2, 79}}) {
    SCOPED_TRACE(label);
    BodyCall call;
    SetParabolicBars(call, bars);
    AddArgs(call, {Num(3), Num(step), Num(limit)});
    EXPECT_EQ(call.Run(&BuiltinSAR), SeriesResult);
  }
  // A bad parameter used to come back as the number 37 or 999, which was then plotted.
  const ScalarCase rows[] = {
      {"without arguments", &BuiltinSAR, {}, 12, 0, 0},
      {"with two arguments", &BuiltinSAR, {Num(10), Num(2)}, 12, 0, 0},
      {"without bars", &BuiltinSAR, {Num(10), Num(2), Num(20)}, 0, kNone},
      {"a window longer than the bars", &BuiltinSAR, {Num(10), Num(2), Num(20)}, 9, kNone, 0},
      {"a window of 0", &BuiltinSAR, {Num(0), Num(2), Num(20)}, 12, kNone, 0},
      {"a negative window", &BuiltinSAR, {Num(-3), Num(2), Num(20)}, 12, kNone, 0},
      {"a missing window", &BuiltinSAR, {Num(kNone), Num(2), Num(20)}, 12, kNone, 0},
      {"step 5 %", &BuiltinSAR, {Num(10), Num(5), Num(20)}, 12, kNone, 0},
      {"step 0.09 %", &BuiltinSAR, {Num(10), Num(0.09), Num(20)}, 12, kNone, 0},
      {"a missing step", &BuiltinSAR, {Num(10), Num(kNone), Num(20)}, 12, kNone, 0},
      {"limit 1 %", &BuiltinSAR, {Num(10), Num(2), Num(1)}, 12, kNone, 0},
      {"limit 80 %", &BuiltinSAR, {Num(10), Num(2), Num(80)}, 12, kNone, 0},
      {"a missing limit", &BuiltinSAR, {Num(10), Num(2), Num(kNone)}, 12, kNone, 0},
      {"SARTURN with a window longer than the bars", &BuiltinSARTURN, {Num(13), Num(2), Num(20)}, 12, kNone, 0},
      {"SARTURN with step 5 %", &BuiltinSARTURN, {Num(10), Num(5), Num(20)}, 12, kNone, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

}  // namespace
}  // namespace formulatest
