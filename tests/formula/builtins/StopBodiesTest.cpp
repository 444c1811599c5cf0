#include <gtest/gtest.h>

#include <vector>

#include "formula/builtins/signals/DualStopBody.h"
#include "formula/builtins/signals/VolatilityStopBody.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {
namespace {

using namespace formula;

std::vector<double> Filled(int count, double value) { return std::vector<double>(count, value); }

// The arguments of a dual-stop call over a steady rise: high and low 1 around a close that climbs
// by 0.5 a bar, no gaps, the holders filled with 77 (long) and 88 (short).
struct DualStopCall {
  double selector = 1;
  double start = 20;
  double lag = 2;
  double scale = 1;
  std::vector<double> gap;
  int bars = 40;

  std::vector<Arg> Args() const {
    std::vector<double> high, low, close;
    for (int i = 0; i < bars; ++i) {
      close.push_back(10 + 0.5 * i);
      high.push_back(close.back() + 1);
      low.push_back(close.back() - 1);
    }
    return {Num(selector), Num(start), Num(1),     Num(1),     Num(scale),
            Ser(Filled(bars, 77)), Ser(Filled(bars, 88)), Num(0),
            Ser(high),   Ser(low),   Ser(close), Ser(gap.empty() ? close : gap), Num(lag)};
  }
};

std::vector<double> RunBody(BuiltinBody body, const std::vector<Arg>& args, std::int32_t bars) {
  BodyCall call(bars);
  AddArgs(call, args);
  EXPECT_EQ(call.Run(body), SeriesResult);
  return call.Values();
}

TEST(DualStopTest, InARiseTheLongStopHoldsAndTheShortLineIsOff) {
  DualStopCall rise;
  std::vector<double> gap;
  for (int i = 0; i < rise.bars; ++i) gap.push_back(10 + 0.5 * i);
  gap[30] = kNone;  // bar 30 lacks an argument: it is passed over
  rise.gap = gap;
  const std::vector<double> longLine = RunBody(&BuiltinDualStopSystem, rise.Args(), rise.bars);
  ASSERT_EQ(longLine.size(), 40u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(longLine[i], 77) << "bar " << i;
  EXPECT_EQ(longLine[30], 77);
  double before = 0;
  for (int i = 20; i < 40; ++i) {
    if (i == 30) continue;
    const double high = 10 + 0.5 * i + 1;
    EXPECT_GT(longLine[i], 0) << "bar " << i;
    EXPECT_LE(longLine[i], high) << "bar " << i;
    if (i > 21) {
      EXPECT_GE(longLine[i], before) << "bar " << i;
    }
    before = longLine[i];
  }

  rise.selector = 0;
  const std::vector<double> shortLine = RunBody(&BuiltinDualStopSystem, rise.Args(), rise.bars);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(shortLine[i], 88) << "bar " << i;
  EXPECT_EQ(shortLine[30], 88);
  for (int i = 20; i < 40; ++i) {
    if (i != 30) {
      EXPECT_EQ(shortLine[i], 0) << "bar " << i;
    }
  }
}

TEST(DualStopTest, EarlyStartsAndLongLagsReadNoBarOutsideTheSeries) {
  // The pivots reach lag + 3 bars back: with start 0 and lag 0 the first bars keep the holder.
  DualStopCall early;
  early.start = 0;
  early.lag = 0;
  const std::vector<double> line = RunBody(&BuiltinDualStopSystem, early.Args(), early.bars);
  EXPECT_EQ(line[0], 77);
  EXPECT_EQ(line[2], 77);
  EXPECT_NE(line[3], 77);
  // A lag longer than the series computes no bar.
  DualStopCall longLag;
  longLag.lag = 1e12;
  EXPECT_EQ(RunBody(&BuiltinDualStopSystem, longLag.Args(), longLag.bars), Filled(40, 77));
}

TEST(DualStopTest, CallsThatCannotRun) {
  DualStopCall negativeLag;
  negativeLag.lag = -1;
  DualStopCall noScale;
  noScale.scale = 0;
  std::vector<Arg> twelve = DualStopCall().Args();
  twelve.pop_back();
  const ScalarCase rows[] = {
      {"twelve arguments", &BuiltinDualStopSystem, twelve, 40, kNone, 0},
      {"a negative lag", &BuiltinDualStopSystem, negativeLag.Args(), 40, kNone, 0},
      {"a scale of 0", &BuiltinDualStopSystem, noScale.Args(), 40, kNone, 0},
      {"no bars", &BuiltinDualStopSystem, DualStopCall().Args(), 0, kNone},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

// A volatility-stop call over ten bars whose high climbs by 1 from 10, the low 1 below it.
struct VolatilityCall {
  double side = 1;
  double start = 3;
  double direction = -1;
  std::vector<double> low;
  int bars = 10;

  std::vector<Arg> Args() const {
    std::vector<double> high;
    std::vector<double> lows = low;
    for (int i = 0; i < bars; ++i) high.push_back(10 + i);
    if (lows.empty()) {
      for (int i = 0; i < bars; ++i) lows.push_back(9 + i);
    }
    return {Num(side), Num(start), Num(1), Num(2), Ser(Filled(bars, 0)), Ser(Filled(bars, 5)), Ser(high),
            Num(direction), Ser(lows)};
  }
};

TEST(VolatilityStopTest, TheLowerLineHangsBelowTheHighBefore) {
  // The opening test finds the average volatility from bar 3 on above V(3): the direction is up
  // whatever the argument says, and from bar 2 the lower line is HP(i - 1) - 2.
  VolatilityCall up;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, up.Args(), up.bars), (std::vector<double>{0, 0, 9, 10, 11, 12, 13, 14, 15, 16}));
  up.side = 0;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, up.Args(), up.bars), (std::vector<double>{5, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(VolatilityStopTest, ALowBelowTheLowerLineSwitchesSides) {
  // LP(6) = 5 lies below LL(6) = 13: the upper line starts at LP(6) + 2 on bar 6. HP(7) lies
  // above it, so bar 8 switches back up from HP(7) - 2.
  VolatilityCall dip;
  for (int i = 0; i < dip.bars; ++i) dip.low.push_back(9 + i);
  dip.low[6] = 5;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, dip.Args(), dip.bars),
            (std::vector<double>{0, 0, 9, 10, 11, 12, 13, 15, 15, 16}));
  dip.side = 0;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, dip.Args(), dip.bars), (std::vector<double>{5, 5, 0, 0, 0, 0, 7, 7, 0, 0}));
}

TEST(VolatilityStopTest, NothingToDoLeavesTheLineAsGiven) {
  // A start past the bars opens nothing.
  VolatilityCall late;
  late.start = 12;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, late.Args(), late.bars), Filled(10, 0));
  // The average of the volatility equals V(N) (6 bars, N = 3): the direction keeps the argument's
  // 0.5, which is neither up nor down.
  VolatilityCall undecided;
  undecided.bars = 6;
  undecided.direction = 0.5;
  undecided.side = 0;
  EXPECT_EQ(RunBody(&BuiltinVolatilityStop, undecided.Args(), undecided.bars), Filled(6, 5));

  // A start below 2 would begin the lines before the first bar.
  std::vector<Arg> eight = VolatilityCall().Args();
  eight.pop_back();
  VolatilityCall one;
  one.start = 1;
  VolatilityCall negative;
  negative.start = -4;
  const ScalarCase rows[] = {
      {"eight arguments", &BuiltinVolatilityStop, eight, 10, kNone, 0},
      {"a start of 1", &BuiltinVolatilityStop, one.Args(), 10, kNone, 0},
      {"a negative start", &BuiltinVolatilityStop, negative.Args(), 10, kNone, 0},
      {"no bars", &BuiltinVolatilityStop, VolatilityCall().Args(), 0, kNone},
  };
  for (const ScalarCase& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(YieldsScalar(row));
  }
}

}  // namespace
}  // namespace formulatest
