#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/builtins/indicators/WeightedBodies.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/signals/SignalBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/PhaseBarsFixture.h"

namespace formulatest {
namespace {

using namespace formula;

TEST(KavenTest, WeighsTheNewestValuesMost) {
  const double twoThirds = 2.0 / 3.0;
  const SeriesCase rows[] = {
      {"three closes", &BuiltinKAVEN, {Ser({10, 11, 12}), Num(3)}, {kNone, kNone, (10 + 22 + 36) / 6.0}},
      {"a missing value takes no weight", &BuiltinKAVEN, {Ser({10, kNone, 12}), Num(3)},
       {kNone, kNone, (10 + 24) / 3.0}},
      {"a window of 1 copies from the first value", &BuiltinKAVEN, {Ser({kNone, 5, 6}), Num(1)}, {kNone, 5, 6}},
      {"a window of 0 copies too", &BuiltinKAVEN, {Ser({kNone, 5, 6}), Num(0)}, {kNone, 5, 6}},
      {"a negative window copies too", &BuiltinKAVEN, {Ser({kNone, 5, 6}), Num(-4)}, {kNone, 5, 6}},
      {"the window may come first", &BuiltinKAVEN, {Num(2), Ser({3, 6, 9})}, {kNone, 5, 8}},
      {"a series window starts at its first value", &BuiltinKAVEN, {Ser({1, 2, 3, 4}), Ser({kNone, kNone, 2, 2})},
       {kNone, kNone, 2 + twoThirds, 3 + twoThirds}},
      {"a series window of 1 copies even a missing value", &BuiltinKAVEN, {Ser({1, kNone, 3}), Ser({1, 1, 1})},
       {1, kNone, 3}},
      {"a series window reaching before bar 0 averages nothing", &BuiltinKAVEN, {Ser({1, 2, 3}), Ser({5, 5, 2})},
       {kNone, kNone, 2 + twoThirds}},
      {"a window longer than the series computes nothing", &BuiltinKAVEN, {Ser({1, 2, 3}), Num(10)},
       {kNone, kNone, kNone}},
      {"a missing window computes nothing", &BuiltinKAVEN, {Ser({1, 2, 3}), Num(kNone)}, {kNone, kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
  const ScalarCase failures[] = {
      {"without arguments", &BuiltinKAVEN, {}, 3, kNone, 0},
      {"with one argument", &BuiltinKAVEN, {Ser({1, 2, 3})}, 3, kNone},
      {"two numbers", &BuiltinKAVEN, {Num(1), Num(3)}, 3, kNone},
      {"without bars", &BuiltinKAVEN, {Ser({1, 2, 3}), Num(2)}, 0, kNone},
  };
  for (const ScalarCase& row : failures) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

void SetBars(BodyCall& call) {
  call.source.bars = static_cast<std::int32_t>(kPhaseClose.size());
  call.source.SetField(kSeriesHigh, kPhaseHigh);
  call.source.SetField(kSeriesLow, kPhaseLow);
  call.source.SetField(kSeriesClose, kPhaseClose);
}

TEST(KavenbTest, DrawsTheSameStopLineAsTheTradingSignalWithItsOwnKind) {
  for (const double start : {0.0, 3.0, 6.0}) {
    SCOPED_TRACE(start);
    BodyCall stop;
    SetBars(stop);
    stop.Series(kPhaseClose).Scalar(start);
    ASSERT_EQ(stop.Run(&BuiltinKAVENB), SeriesResult);
    EXPECT_TRUE(stop.target.TestFlags(SeriesFlagDrawing));
    BodyCall signal;
    SetBars(signal);
    signal.Series(kPhaseClose).Scalar(start);
    ASSERT_EQ(signal.Run(&BuiltinBUYSELL), SeriesResult);
    EXPECT_TRUE(SeriesNear(stop.Values(), signal.Values()));
    for (std::int32_t i = 0; i < 10; ++i) {
      std::string expected = CommandAt(signal, i);
      if (expected != "-") expected[0] = '6';
      EXPECT_EQ(CommandAt(stop, i), expected) << "bar " << i;
    }
  }
  // From bar 0: the highs of bars 0 to 2, the first marked as the falling phase's first.
  BodyCall call;
  SetBars(call);
  call.Series(kPhaseClose).Scalar(0);
  ASSERT_EQ(call.Run(&BuiltinKAVENB), SeriesResult);
  const std::vector<double> values = call.Values();
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[1], 11);
  EXPECT_EQ(values[2], 12);
  EXPECT_EQ(CommandAt(call, 0), "6/2/1/0");
  EXPECT_EQ(CommandAt(call, 1), "6/2/0/0");
  EXPECT_DOUBLE_EQ(values[3], 12 + 0.02 * (kPhaseLow[2] - 12));
}

TEST(KavenbTest, StartsAfterTheStartBarAndFailsBeforeTheFirst) {
  BodyCall late;
  SetBars(late);
  late.Series(kPhaseClose).Scalar(8);
  ASSERT_EQ(late.Run(&BuiltinKAVENB), SeriesResult);
  const std::vector<double> values = late.Values();
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(values[i], kNone) << "bar " << i;
  const double entry = 14;  // the highest high of bars 5 to 8
  EXPECT_DOUBLE_EQ(values[9], entry + 0.02 * (kPhaseLow[8] - entry));
  EXPECT_EQ(CommandAt(late, 9), "6/2/1/0");

  // A start before the first bar used to read before the bars.
  const ScalarCase rows[] = {
      {"a negative start", &BuiltinKAVENB, {Ser({1, 2, 3, 4}), Num(-1)}, 4, kNone, 0},
      {"without arguments", &BuiltinKAVENB, {}, 4, kNone, 0},
      {"a number for X", &BuiltinKAVENB, {Num(4), Num(0)}, 4, kNone},
      {"a missing X", &BuiltinKAVENB, {Num(kNone), Num(0)}, 4, kNone},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call;
    SetBars(call);
    AddArgs(call, row.args);
    const double yielded = call.Run(row.body);
    EXPECT_EQ(yielded, row.expected);
    EXPECT_EQ(call.status, row.expectedStatus);
  }
}

}  // namespace
}  // namespace formulatest
