#include <gtest/gtest.h>

#include <vector>

#include "formula/builtins/indicators/CostBodies.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/indicators/ParabolicBodies.h"
#include "formula/builtins/indicators/TurningBodies.h"
#include "formula/builtins/indicators/TurningPoints.h"
#include "formula/builtins/indicators/WeightedBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/DataSourceAccess.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

// The list as "bar:price" pairs, prices as floats.
std::vector<std::pair<std::int32_t, float>> Pairs(const std::vector<TurningPoint>& points) {
  std::vector<std::pair<std::int32_t, float>> pairs;
  for (const TurningPoint& point : points) pairs.emplace_back(point.bar, point.price);
  return pairs;
}

using PairList = std::vector<std::pair<std::int32_t, float>>;

TEST(TurningPointsTest, DetectorFindsTheConfirmedTurns) {
  struct Row {
    const char* label;
    std::vector<double> line;
    float threshold;
    ReversalForm form;
    PairList expected;
  };
  const Row rows[] = {
      {"both moves above 10 %", {10, 12, 10, 12}, 10, ReversalForm::kPercent,
       {{0, 10}, {0, 10}, {1, 12}, {2, 10}, {3, 12}}},
      {"a fall of exactly 10 % of the lower price is not above 10 %", {11, 10}, 10, ReversalForm::kPercent,
       {{0, 11}, {1, 10}}},
      {"a fall just above 10 % is a peak", {11, 9.9}, 10, ReversalForm::kPercent, {{0, 11}, {0, 11}, {1, 9.9f}}},
      {"a line starting at 0 is one leg", {0, 5, 1, 5}, 10, ReversalForm::kPercent, {{0, 0}, {3, 5}}},
      {"a constant line is one flat leg", {7, 7, 7}, 10, ReversalForm::kPercent, {{0, 7}, {2, 7}}},
      {"one bar", {7}, 10, ReversalForm::kPercent, {{0, 7}}},
      {"the earliest of equal highs stands", {10, 12, 12, 10}, 10, ReversalForm::kPercent,
       {{0, 10}, {0, 10}, {1, 12}, {3, 10}}},
      {"absolute moves of 2 above 1.5", {10, 12, 10, 12}, 1.5f, ReversalForm::kAbsolute,
       {{0, 10}, {0, 10}, {1, 12}, {2, 10}, {3, 12}}},
      {"absolute moves of exactly 2 are not above 2", {10, 12, 10, 12}, 2, ReversalForm::kAbsolute,
       {{0, 10}, {3, 12}}},
      // Missing values used to take part as 2147483647 and made every bar a turn.
      {"leading missing values are left out", {kNone, kNone, 10, 12, 10, 12}, 10, ReversalForm::kPercent,
       {{2, 10}, {2, 10}, {3, 12}, {4, 10}, {5, 12}}},
      {"a missing value inside is passed over", {10, 12, kNone, 10, 12}, 10, ReversalForm::kPercent,
       {{0, 10}, {0, 10}, {1, 12}, {3, 10}, {4, 12}}},
      {"the line ends at its last value", {10, 12, 10, kNone}, 10, ReversalForm::kPercent,
       {{0, 10}, {0, 10}, {1, 12}, {2, 10}}},
      {"no value at all", {kNone, kNone}, 10, ReversalForm::kPercent, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(Pairs(DetectTurningPoints(row.line, row.threshold, row.form)), row.expected);
  }
}

// A hand-walked close series for ZIG(3, 5): turns at bars 2 (trough at 0 confirmed), 3 (peak at
// 2), 5 (trough at 4) and 8 (peak at 6); the line ends at bar 9.
const std::vector<double> kWalk = {10, 10.4, 11, 10.2, 9.8, 10.6, 11.5, 11.2, 10.5, 10.9};

struct SelectorRow {
  const char* label;
  BuiltinBody body;
  double threshold;
  double ordinal;  // kNone: a call of two arguments
  std::vector<double> expected;
};

// Runs a row on a source whose close is kWalk, naming the close by its selector 3.
::testing::AssertionResult RunsOnTheCloses(const SelectorRow& row) {
  BodyCall call(static_cast<std::int32_t>(kWalk.size()));
  call.source.SetField(kSeriesClose, kWalk);
  call.Scalar(3).Scalar(row.threshold);
  if (row.ordinal != kNone) call.Scalar(row.ordinal);
  const double yielded = call.Run(row.body);
  if (yielded != SeriesResult) return ::testing::AssertionFailure() << "yielded " << yielded;
  return SeriesNear(call.Values(), row.expected, 1e-6);
}

TEST(TurningBodiesTest, DrawsFromTheTurnsOfAFixedSeries) {
  const double third = 1.0 / 3.0;
  const SelectorRow rows[] = {
      {"ZIG(3, 5)", &BuiltinZIG, 5, kNone, {10, 10.5, 11, 10.4, 9.8, 10.65, 11.5, 11.3, 11.1, 10.9}},
      {"FLATZIG(3, 5)", &BuiltinFLATZIG, 5, kNone, {1, 0.5, 0, 0.5, 1, 0.5, 0, third, 2 * third, kNone}},
      {"PEAK(3, 5, 1)", &BuiltinPEAK, 5, 1, {kNone, kNone, 11, 11, 11, 11, 11.5, 11.5, 11.5, 11.5}},
      {"PEAK(3, 5, 2)", &BuiltinPEAK, 5, 2, {kNone, kNone, kNone, kNone, kNone, kNone, 11, 11, 11, 11}},
      {"PEAKBARS(3, 5, 1)", &BuiltinPEAKBARS, 5, 1, {kNone, kNone, 0, 1, 2, 3, 0, 1, 2, 3}},
      {"PEAKBARS(3, 5, 2)", &BuiltinPEAKBARS, 5, 2, {kNone, kNone, kNone, kNone, kNone, kNone, 4, 5, 6, 7}},
      // The end of the line closes the last range and counts from the trough before it.
      {"TROUGH(3, 5, 1)", &BuiltinTROUGH, 5, 1, {kNone, kNone, kNone, kNone, 9.8, 9.8, 9.8, 9.8, 9.8, 9.8}},
      {"TROUGHBARS(3, 5, 1)", &BuiltinTROUGHBARS, 5, 1, {kNone, kNone, kNone, kNone, 0, 1, 2, 3, 4, 5}},
      // M = 1.5 starts at the first peak (trunc(M - 1) = 0) and then reaches back by trunc(m - 0.5).
      {"a fractional ordinal", &BuiltinPEAK, 5, 1.5, {kNone, kNone, 11, 11, 11, 11, 11, 11, 11, 11}},
      {"a threshold above every move is one straight leg", &BuiltinZIG, 1000, kNone,
       {10, 10.1, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8, 10.9}},
      {"ZIGA(3, 0.7)", &BuiltinZIGA, 0.7, kNone, {10, 10.5, 11, 10.4, 9.8, 10.65, 11.5, 11.3, 11.1, 10.9}},
      {"PEAKA(3, 0.7, 1)", &BuiltinPEAKA, 0.7, 1, {kNone, kNone, 11, 11, 11, 11, 11.5, 11.5, 11.5, 11.5}},
      {"TROUGHBARSA(3, 0.7, 1)", &BuiltinTROUGHBARSA, 0.7, 1, {kNone, kNone, kNone, kNone, 0, 1, 2, 3, 4, 5}},
      {"FLATZIGA(3, 0.7)", &BuiltinFLATZIGA, 0.7, kNone, {1, 0.5, 0, 0.5, 1, 0.5, 0, third, 2 * third, kNone}},
  };
  for (const SelectorRow& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsOnTheCloses(row));
  }
}

TEST(TurningBodiesTest, SmallCasesOfEveryBody) {
  const std::vector<double> updown = {10, 12, 10, 12};
  const SeriesCase rows[] = {
      {"ZIG on a series follows every turn", &BuiltinZIG, {Ser(updown), Num(10)}, {10, 12, 10, 12}},
      {"FLATZIG leaves the last bar", &BuiltinFLATZIG, {Ser(updown), Num(10)}, {1, 0, 1, kNone}},
      {"PEAK counts the end from the peak before it", &BuiltinPEAK, {Ser(updown), Num(10), Num(1)},
       {kNone, 12, 12, 12}},
      {"PEAKBARS", &BuiltinPEAKBARS, {Ser(updown), Num(10), Num(1)}, {kNone, 0, 1, 2}},
      {"PEAKA", &BuiltinPEAKA, {Ser(updown), Num(1.5), Num(1)}, {kNone, 12, 12, 12}},
      {"PEAKBARSA", &BuiltinPEAKBARSA, {Ser(updown), Num(1.5), Num(1)}, {kNone, 0, 1, 2}},
      {"FLATZIGA with no turn above 2", &BuiltinFLATZIGA, {Ser(updown), Num(2)}, {1, 2.0 / 3.0, 1.0 / 3.0, kNone}},
      {"TROUGHA", &BuiltinTROUGHA, {Ser(updown), Num(1.5), Num(1)}, {kNone, kNone, 10, 10}},
      {"a line starting at 0 is straight", &BuiltinZIG, {Ser({0, 4, 1, 6}), Num(10)}, {0, 2, 4, 6}},
      {"one bar stays empty", &BuiltinZIG, {Ser({7}), Num(10)}, {kNone}},
      // One peak and a falling last leg: two entries, the range loop writes nothing.
      {"PEAK of an ordinal past the one peak", &BuiltinPEAK, {Ser({10, 12, 10}), Num(5), Num(2)},
       {kNone, kNone, kNone}},
      // Leading missing values once started the line at 2147483647.
      {"a line with leading missing values starts at its first value", &BuiltinZIG,
       {Ser({kNone, kNone, 10, 12, 10, 12}), Num(10)}, {kNone, kNone, 10, 12, 10, 12}},
      {"a missing value inside lies on the leg", &BuiltinZIG, {Ser({10, 12, kNone, 10, 12}), Num(10)},
       {10, 12, 11, 10, 12}},
      {"a line without values draws nothing", &BuiltinZIG, {Ser({kNone, kNone}), Num(10)}, {kNone, kNone}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row, 1e-6));
  }
}

TEST(TurningBodiesTest, BadArgumentsYieldNoValue) {
  const std::vector<double> line = {10, 12, 10, 12};
  const ScalarCase rows[] = {
      {"ZIG without arguments", &BuiltinZIG, {}, 4, 0, 0},
      {"ZIG with one argument", &BuiltinZIG, {Ser(line)}, 4, 0, 0},
      {"PEAK with two arguments", &BuiltinPEAK, {Ser(line), Num(10)}, 4, 0, 0},
      {"ZIG without bars", &BuiltinZIG, {Ser(line), Num(10)}, 0, kNone},
      {"ZIG of selector 4", &BuiltinZIG, {Num(4), Num(5)}, 4, kNone, 0},
      {"ZIG of selector -1", &BuiltinZIG, {Num(-1), Num(5)}, 4, kNone, 0},
      {"ZIG of a missing selector", &BuiltinZIG, {Num(kNone), Num(5)}, 4, kNone, 0},
      {"ZIG of the close when the source has none", &BuiltinZIG, {Num(3), Num(5)}, 4, kNone},
      {"ZIG of a negative threshold", &BuiltinZIG, {Ser(line), Num(-5)}, 4, kNone, 0},
      {"ZIG of a missing threshold", &BuiltinZIG, {Ser(line), Num(kNone)}, 4, kNone, 0},
      {"ZIGA of a negative threshold", &BuiltinZIGA, {Ser(line), Num(-1)}, 4, kNone, 0},
      {"ZIG of a threshold series missing at bar 0", &BuiltinZIG, {Ser(line), Ser({kNone, 5, 5, 5})}, 4, kNone, 0},
      {"PEAK of ordinal 0", &BuiltinPEAK, {Ser(line), Num(10), Num(0)}, 4, kNone, 0},
      {"PEAK of ordinal 0.5", &BuiltinPEAK, {Ser(line), Num(10), Num(0.5)}, 4, kNone, 0},
      {"TROUGH of a negative ordinal", &BuiltinTROUGH, {Ser(line), Num(10), Num(-2)}, 4, kNone, 0},
      {"PEAKBARSA of a missing ordinal", &BuiltinPEAKBARSA, {Ser(line), Num(1), Num(kNone)}, 4, kNone, 0},
      {"LWINNER with one argument", &BuiltinLWINNER, {Num(1)}, 4, kNone, 0},
      {"LWINNER with two", &BuiltinLWINNER, {Num(1), Num(2)}, 4, 0},
      {"PWINNER with two", &BuiltinPWINNER, {Num(1), Num(2)}, 4, 0},
      {"PPART without arguments", &BuiltinPPART, {}, 4, kNone, 0},
      {"PPART with one", &BuiltinPPART, {Num(1)}, 4, 0},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(TurningBodiesTest, NoExtremeYieldsNoValueOverAnEmptyTarget) {
  for (BuiltinBody body : {&BuiltinPEAK, &BuiltinPEAKBARS}) {
    BodyCall call;
    AddArgs(call, {Ser({12, 11, 10, 9}), Num(1), Num(1)});
    call.source.bars = 4;
    EXPECT_EQ(call.Run(body), kNone);
    EXPECT_EQ(call.status, kBodyStatusUnset);
    EXPECT_TRUE(SeriesNear(call.Values(), {kNone, kNone, kNone, kNone}));
  }
  // Fewer peaks than asked, the end mark included.
  BodyCall call(4);
  AddArgs(call, {Ser({10, 12, 10, 12}), Num(10), Num(3)});
  EXPECT_EQ(call.Run(&BuiltinPEAK), kNone);
}

TEST(TurningBodiesTest, ASeriesShorterThanTheBarsReadsNoFurther) {
  // The price line counts as missing past its end.
  BodyCall call(6);
  AddArgs(call, {Ser({10, 12, 10, 12}), Num(10)});
  ASSERT_EQ(call.Run(&BuiltinZIG), SeriesResult);
  EXPECT_TRUE(SeriesNear(call.Values(), {10, 12, 10, 12, kNone, kNone}));
}

}  // namespace
}  // namespace formulatest

namespace formulatest {
namespace {

TEST(TurningRegistrationTest, EveryNameGetsItsBody) {
  formula::RegisterLibraryBodies();
  const std::pair<const char*, formula::BuiltinBody> names[] = {
      {"ZIG", &formula::BuiltinZIG},         {"ZIGA", &formula::BuiltinZIGA},
      {"FLATZIG", &formula::BuiltinFLATZIG}, {"FLATZIGA", &formula::BuiltinFLATZIGA},
      {"PEAK", &formula::BuiltinPEAK},       {"PEAKBARSA", &formula::BuiltinPEAKBARSA},
      {"TROUGH", &formula::BuiltinTROUGH},   {"TROUGHBARS", &formula::BuiltinTROUGHBARS},
      {"LWINNER", &formula::BuiltinLWINNER}, {"PPART", &formula::BuiltinPPART},
      {"SAR", &formula::BuiltinSAR},         {"SARTURN", &formula::BuiltinSARTURN},
      {"COST", &formula::BuiltinCOST},       {"WINNER", &formula::BuiltinWINNER},
      {"KAVEN", &formula::BuiltinKAVEN},     {"KAVENB", &formula::BuiltinKAVENB},
  };
  for (const auto& [name, body] : names) EXPECT_EQ(formula::FindBuiltinBody(name), body) << name;
}

}  // namespace
}  // namespace formulatest
