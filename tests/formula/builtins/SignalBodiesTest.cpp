#include <gtest/gtest.h>

#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/signals/SignalBodies.h"
#include "formula/builtins/signals/SoundBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/PhaseBarsFixture.h"
#include "tests/formula/builtins/SourceFactsFixture.h"

namespace formulatest {
namespace {

using namespace formula;

class FactsEnvironment : public testing::Environment {
 public:
  void SetUp() override { InstallSourceFactReaders(*FakeFactReaders()); }
};
[[maybe_unused]] testing::Environment* const g_facts = testing::AddGlobalTestEnvironment(new FactsEnvironment);

void SetBars(BodyCall& call, const std::vector<double>& high, const std::vector<double>& low,
             const std::vector<double>& close) {
  call.source.bars = static_cast<std::int32_t>(close.size());
  call.source.SetField(kSeriesHigh, high);
  call.source.SetField(kSeriesLow, low);
  call.source.SetField(kSeriesClose, close);
}

TEST(BuySellTest, WalksBothPhasesWithTheirMarks) {
  BodyCall call;
  SetBars(call, kPhaseHigh, kPhaseLow, kPhaseClose);
  call.Series(kPhaseClose).Scalar(0);
  ASSERT_EQ(call.Run(&BuiltinBUYSELL), SeriesResult);
  EXPECT_TRUE(call.target.TestFlags(SeriesFlagDrawing));

  // Bars 0 to 2 carry the highs; from bar 3 the falling stop closes in on the low before by 0.02,
  // 0.04, ... of the distance.
  double stop = 12;
  double af = 0.02;
  const double bar3 = stop += af * (kPhaseLow[2] - stop);
  af += 0.02;
  const double falling4 = stop += af * (kPhaseLow[3] - stop);
  // Bar 4 closes above the stop: the rising phase starts there from the lowest low of bars 1 to 4.
  stop = 10;
  af = 0.02;
  const double bar5 = stop += af * (kPhaseHigh[4] - stop);
  af += 0.02;
  const double bar6 = stop += af * (kPhaseHigh[5] - stop);
  af += 0.02;
  const double bar7 = stop += af * (kPhaseHigh[6] - stop);
  af += 0.02;
  const double bar8 = stop += af * (kPhaseHigh[7] - stop);
  // Bar 8 closes below: the falling phase starts there from the highest high of bars 5 to 8 and
  // leaves bar 8 as the rising phase wrote it.
  const double bar9 = 14 + 0.02 * (kPhaseLow[8] - 14);
  ASSERT_LT(falling4, kPhaseClose[4]);
  EXPECT_TRUE(SeriesNear(call.Values(), {10, 11, 12, bar3, 10, bar5, bar6, bar7, bar8, bar9}));

  const std::vector<std::string> commands = {"7/2/1/0", "7/2/0/0", "7/2/0/0", "7/2/0/0", "-",
                                             "7/1/0/1", "7/1/0/0", "7/1/0/0", "7/1/0/2", "7/2/1/0"};
  for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(CommandAt(call, i), commands[i]) << "bar " << i;
}

TEST(BuySellTest, StartsAtTheStartBar) {
  std::vector<double> high(20), low(20), close(20);
  for (int i = 0; i < 20; ++i) {
    high[i] = 20 - i * 0.1;
    low[i] = high[i] - 1;
    close[i] = high[i] - 0.5;
  }
  BodyCall call;
  SetBars(call, high, low, close);
  call.Series(close).Scalar(10);
  ASSERT_EQ(call.Run(&BuiltinBUYSELL), SeriesResult);
  const std::vector<double> values = call.Values();
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(values[i], kNone) << "bar " << i;
  const double entry = high[7];  // the highest of bars 7 to 10
  EXPECT_DOUBLE_EQ(values[11], entry + 0.02 * (low[10] - entry));
  EXPECT_EQ(CommandAt(call, 11), "7/2/1/0");
}

TEST(BuySellTest, ReadsNoBarPastTheSourceOrBeforeTheFirst) {
  // X longer than the source's bars: the bars past them stay empty.
  BodyCall longer;
  SetBars(longer, {10, 11, 12, 13}, {9, 10, 11, 12}, {9, 10, 11, 12});
  longer.Series({1, 2, 3, 4, 5, 6}).Scalar(0);
  ASSERT_EQ(longer.Run(&BuiltinBUYSELL), SeriesResult);
  ASSERT_EQ(longer.Values().size(), 6u);
  EXPECT_EQ(longer.Values()[4], kNone);
  EXPECT_EQ(longer.Values()[5], kNone);

  // A start before the first bar used to read before the bars: the call now fails.
  BodyCall negative;
  SetBars(negative, {10, 11, 12, 13}, {9, 10, 11, 12}, {9, 10, 11, 12});
  negative.Series({1, 2, 3, 4}).Scalar(-2);
  EXPECT_EQ(negative.Run(&BuiltinBUYSELL), kNone);
  EXPECT_EQ(negative.status, 0);

  // A start at or past the end writes nothing.
  BodyCall late;
  SetBars(late, {10, 11, 12, 13}, {9, 10, 11, 12}, {9, 10, 11, 12});
  late.Series({1, 2, 3, 4}).Scalar(4);
  ASSERT_EQ(late.Run(&BuiltinBUYSELL), SeriesResult);
  EXPECT_TRUE(SeriesNear(late.Values(), {kNone, kNone, kNone, kNone}));
}

TEST(BuySellTest, ManyReversalsRunAsALoop) {
  const int bars = 200000;
  std::vector<double> high(bars), low(bars), close(bars);
  for (int i = 0; i < bars; ++i) {
    // Every other bar jumps far up or down, so the line turns at almost every bar.
    const double base = i % 2 == 0 ? 100.0 : 10.0;
    high[i] = base + 1;
    low[i] = base - 1;
    close[i] = base;
  }
  BodyCall call;
  SetBars(call, high, low, close);
  call.Series(close, true).Scalar(0);
  ASSERT_EQ(call.Run(&BuiltinBUYSELL), SeriesResult);
  EXPECT_EQ(call.Values().size(), static_cast<std::size_t>(bars));
}

TEST(SignalBodiesTest, ComputesTheSeriesOfEachRow) {
  const SeriesCase rows[] = {
      {"FILTER with a number silences N bars", &BuiltinFILTER, {Ser({1, 1, 1, 1, 1}), Num(3)}, {1, 0, 0, 0, 1}},
      {"FILTER with a series silences N - 1 bars", &BuiltinFILTER, {Ser({1, 1, 1, 1, 1}), Ser({3, 3, 3, 3, 3})},
       {1, 0, 0, 1, 0}},
      {"FILTER of 1 is X itself", &BuiltinFILTER, {Ser({1, kNone, 0, 2}), Num(1)}, {1, kNone, 0, 2}},
      {"FILTER of a negative period is X itself", &BuiltinFILTER, {Ser({1, 1, 0}), Num(-3)}, {1, 1, 0}},
      {"FILTER counts a missing signal as none", &BuiltinFILTER, {Ser({kNone, 1, 1, 1}), Num(2)}, {0, 1, 0, 0}},
      {"FILTER with the period first keeps it fractional", &BuiltinFILTER, {Num(2.5), Ser({1, 1, 1, 1, 1, 1})},
       {1, 0, 0, 0, 1, 0}},
      {"FILTER starts where the period series starts", &BuiltinFILTER, {Ser({1, 1, 1}), Ser({kNone, 2, 2})},
       {kNone, 1, 0}},
      {"FILTER of a missing period is X itself", &BuiltinFILTER, {Ser({1, 1, 0}), Num(kNone)}, {1, 1, 0}},
      {"FILTER of a period longer than the series", &BuiltinFILTER, {Ser({1, 1, 1}), Num(1e12)}, {1, 0, 0}},
      {"COUNTEX erases short runs", &BuiltinCOUNTEX, {Ser({1, 1, 0, 1, 1, 1, 0}), Num(3)},
       {kNone, kNone, kNone, 1, 2, 3, kNone}},
      {"COUNTEX erases a short run still open", &BuiltinCOUNTEX, {Ser({0, 1, 1, 1, 0, 1, 1}), Num(3)},
       {kNone, 1, 2, 3, kNone, kNone, kNone}},
      {"COUNTEX keeps a long run still open", &BuiltinCOUNTEX, {Ser({0, 1, 1, 1}), Num(3)}, {kNone, 1, 2, 3}},
      {"COUNTEX of a length 0 keeps every run", &BuiltinCOUNTEX, {Ser({1, 0, 1}), Num(0)}, {1, kNone, 1}},
      {"COUNTEX of a missing length keeps every run", &BuiltinCOUNTEX, {Ser({1, 0, 1}), Num(kNone)}, {1, kNone, 1}},
      {"COUNTEX reads the length where the run ends", &BuiltinCOUNTEX, {Ser({1, 1, 0, 1, 1, 0}), Ser({9, 9, 2, 9, 9, 3})},
       {1, 2, kNone, kNone, kNone, kNone}},
      {"COUNTEX counts a missing condition as false", &BuiltinCOUNTEX, {Ser({1, kNone, 1}), Num(1)}, {1, kNone, 1}},
  };
  for (const SeriesCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(RunsTo(row));
  }
}

TEST(SignalBodiesTest, FailedCallsYieldANumberAndLeaveTheTarget) {
  const ScalarCase rows[] = {
      {"FILTER of two numbers", &BuiltinFILTER, {Num(1), Num(3)}, 3, kNone},
      {"FILTER without bars", &BuiltinFILTER, {Ser({1, 1}), Num(3)}, 0, kNone},
      {"FILTER without arguments", &BuiltinFILTER, {}, 3, kNone, 0},
      {"FILTER with one argument", &BuiltinFILTER, {Ser({1, 1})}, 3, kNone},
      {"COUNTEX without bars", &BuiltinCOUNTEX, {Ser({1, 1}), Num(3)}, 0, kNone},
      {"COUNTEX without arguments", &BuiltinCOUNTEX, {}, 3, kNone, 0},
      {"BUYSELL without arguments", &BuiltinBUYSELL, {}, 3, kNone, 0},
      {"BUYSELL of a number", &BuiltinBUYSELL, {Num(5), Num(0)}, 3, kNone},
      {"BUYSELL of a missing value", &BuiltinBUYSELL, {Num(kNone), Num(0)}, 3, kNone},
      {"BUYSELL without bars", &BuiltinBUYSELL, {Ser({1, 2}), Num(0)}, 0, kNone},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

TEST(SignalBodiesTest, BarStatusMarksTheFirstAndLastBar) {
  for (const auto& [bars, expected] : std::vector<std::pair<int, std::vector<double>>>{
           {1, {1}}, {2, {1, 2}}, {4, {1, 0, 0, 2}}}) {
    BodyCall call(bars);
    ASSERT_EQ(call.Run(&BuiltinBARSTATUS, false), SeriesResult);
    EXPECT_TRUE(SeriesNear(call.Values(), expected)) << bars << " bars";
    EXPECT_EQ(call.status, kBodyStatusUnset);
  }
  BodyCall empty(0);
  EXPECT_EQ(empty.Run(&BuiltinBARSTATUS, false), kNone);
  EXPECT_EQ(empty.status, kBodyStatusUnset);
}

TEST(SignalBodiesTest, DataTypeAnswersThePeriodCode) {
  struct Row {
    const char* label;
    std::uint16_t periodType;
    std::uint16_t count;
    std::int32_t unit;
    std::vector<Arg> args;
    double expected;
  };
  const Row rows[] = {
      {"one minute", 1, 1, -1, {}, 3},
      {"daily", 6, 1, -1, {}, 8},
      {"monthly", 8, 1, -1, {}, 10},
      {"no period", 0, 0, -1, {}, -1},
      {"multi-day named by the call", 9, 5, 2, {Num(2), Num(5)}, 11},
      {"multi-day of another length", 9, 5, 2, {Num(2), Num(4)}, -1},
      {"multi-day without arguments", 9, 5, 2, {}, -1},
      {"multi-day with one argument", 9, 5, 2, {Num(2)}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call(3);
    SourceFacts facts;
    facts.period.periodCode = row.periodType;
    facts.period.count = row.count;
    facts.period.unit = row.unit;
    const ScopedSourceFacts scoped(call, facts);
    AddArgs(call, row.args);
    EXPECT_EQ(call.Run(&BuiltinDATATYPE, !row.args.empty()), row.expected);
    EXPECT_EQ(call.status, kBodyStatusUnset);
  }
  BodyCall noSource;
  noSource.target.dataSource = nullptr;
  EXPECT_EQ(noSource.Run(&BuiltinDATATYPE, false), kNone);
}

TEST(SignalBodiesTest, RegistersEveryBodyUnderItsName) {
  RegisterSignalBodies();
  EXPECT_EQ(FindBuiltinBody("BUYSELL"), &BuiltinBUYSELL);
  EXPECT_EQ(FindBuiltinBody("FILTER"), &BuiltinFILTER);
  EXPECT_EQ(FindBuiltinBody("COUNTEX"), &BuiltinCOUNTEX);
  EXPECT_EQ(FindBuiltinBody("BARSTATUS"), &BuiltinBARSTATUS);
  EXPECT_EQ(FindBuiltinBody("DATATYPE"), &BuiltinDATATYPE);
  EXPECT_EQ(FindBuiltinBody("PLAYSOUND"), &BuiltinPLAYSOUND);
}

}  // namespace
}  // namespace formulatest
