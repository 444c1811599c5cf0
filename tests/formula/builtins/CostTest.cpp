#include <gtest/gtest.h>

#include <vector>

#include "formula/builtins/indicators/CostBodies.h"
#include "formula/builtins/indicators/CostDistribution.h"
#include "formula/builtins/DataSourceAccess.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFactsFixture.h"

namespace formulatest {
namespace {

using namespace formula;

constexpr std::int32_t kVolume = 5;

class FactsEnvironment : public testing::Environment {
 public:
  void SetUp() override { InstallSourceFactReaders(*FakeFactReaders()); }
};
[[maybe_unused]] testing::Environment* const g_facts = testing::AddGlobalTestEnvironment(new FactsEnvironment);

struct Bars {
  std::vector<double> high;
  std::vector<double> low;
  std::vector<double> volume;
};

void SetBars(BodyCall& call, const Bars& bars) {
  call.source.bars = static_cast<std::int32_t>(bars.high.size());
  call.source.SetField(kSeriesHigh, bars.high);
  call.source.SetField(kSeriesLow, bars.low);
  call.source.SetField(kVolume, bars.volume);
}

// Three bars each 101 buckets of 0.01 wide, starting 0.5 apart. Without a capital figure and
// without a stock the capital is 1, so each bar replaces the whole distribution by its own range:
// half of it lies below the 51st bucket of the bar.
const Bars kThreeBars = {{11.01, 11.51, 12.01}, {10, 10.5, 11}, {1000, 1000, 1000}};

std::vector<double> RunCost(BuiltinBody body, const Bars& bars, const Arg& argument, const SourceFacts& facts = {}) {
  BodyCall call;
  SetBars(call, bars);
  const ScopedSourceFacts scoped(call, facts);
  AddArgs(call, {argument});
  EXPECT_EQ(call.Run(body), SeriesResult);
  return call.Values();
}

TEST(CostDistributionTest, TheGridFollowsThePriceRange) {
  struct Row {
    double lowest;
    double highest;
    float scale;
    std::int32_t buckets;
    std::int32_t base;
  };
  const Row rows[] = {
      {8, 12, 100, 410, 800},      {10, 25, 50, 760, 500},    {10, 40, 20, 610, 200},
      {10, 60, 10, 510, 100},      {100, 600, 1, 510, 100},   {100, 5100, 0.01f, 60, 1},
      {0, 300000, 0.01f, 2010, 0},  // the high is capped at 200000 and the low raised to 0.001
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.highest);
    const std::vector<FormulaValue> high = {FormulaValue(row.highest), FormulaValue(row.lowest + 1)};
    const std::vector<FormulaValue> low = {FormulaValue(row.lowest + 1), FormulaValue(row.lowest)};
    CostDistribution distribution;
    ASSERT_TRUE(distribution.Build(high.data(), low.data(), 2, 1.0f));
    EXPECT_EQ(distribution.GetScale(), row.scale);
    EXPECT_EQ(distribution.GetBucketCount(), row.buckets);
    EXPECT_EQ(distribution.GetBase(), row.base);
  }
  // No prices, or no capital: no grid.
  CostDistribution distribution;
  EXPECT_FALSE(distribution.Build(nullptr, nullptr, 0, 1.0f));
  const std::vector<FormulaValue> prices = {FormulaValue(10.0), FormulaValue(12.0)};
  EXPECT_FALSE(distribution.Build(prices.data(), prices.data(), 2, 0.0f));
  EXPECT_FALSE(distribution.Build(prices.data(), prices.data(), 2, -3.0f));
}

TEST(CostTest, ReadsThePriceBelowAShareOfTheDistribution) {
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, kThreeBars, Num(50)), {10.5, 11.0, 11.5}, 1e-6));
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, kThreeBars, Num(0)), {10, 10, 10}, 1e-6));
  // The whole distribution ends at its top bucket, even where the float sum stays a hair short.
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, kThreeBars, Num(100)), {11.0, 11.5, 12.0}, 1e-6));

  // Without volume the distribution stays empty: COST is 0 until the first bar with volume.
  const Bars quietStart = {kThreeBars.high, kThreeBars.low, {0, 1000, 1000}};
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, quietStart, Num(50)), {0, 11.0, 11.5}, 1e-6));

  // A bar narrower than half a bucket changes nothing.
  const Bars narrow = {{11.01, 10.504, 12.01}, {10, 10.5, 11}, {1000, 1000, 1000}};
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, narrow, Num(50)), {10.5, 10.5, 11.5}, 1e-6));

  // Something other than a stock without a capital figure also counts the capital as 1.
  SourceFacts future;
  future.hasStock = true;
  future.stock = Stock(0x4001, "IF0001");
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinCOST, kThreeBars, Num(50), future), {10.5, 11.0, 11.5}, 1e-6));
}

TEST(CostTest, BarsWithoutAPercentageAreLeftOut) {
  SourceFacts stock;
  stock.hasStock = true;
  stock.stock = Stock(0x1001, "600000");
  stock.capital = 4000;  // each bar turns a quarter of the capital over
  const std::vector<double> every = RunCost(&BuiltinCOST, kThreeBars, Num(50), stock);
  const std::vector<double> gap = RunCost(&BuiltinCOST, kThreeBars, Ser({50, kNone, 50}), stock);
  EXPECT_EQ(gap[0], every[0]);
  EXPECT_EQ(gap[1], kNone);
  // Without bar 1 the older holdings weigh more at bar 2.
  EXPECT_LT(gap[2], every[2]);
  // WINNER takes every bar in whatever its price.
  const std::vector<double> winner = RunCost(&BuiltinWINNER, kThreeBars, Ser({10.5, kNone, 11.5}), stock);
  const std::vector<double> winnerEvery = RunCost(&BuiltinWINNER, kThreeBars, Ser({10.5, 11, 11.5}), stock);
  EXPECT_EQ(winner[1], kNone);
  EXPECT_EQ(winner[2], winnerEvery[2]);
}

TEST(WinnerTest, ReadsTheShareAtOrBelowAPrice) {
  const double half = 51.0 / 101.0;  // 51 of the bar's 101 buckets
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinWINNER, kThreeBars, Ser({10.5, 11.0, 11.5})), {half, half, half}, 1e-5));
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinWINNER, kThreeBars, Num(13)), {1, 1, 1}));
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinWINNER, kThreeBars, Num(9)), {0, 0, 0}));
  // A missing price used to read as 2147483647, above every price, and so as 1.
  EXPECT_TRUE(SeriesNear(RunCost(&BuiltinWINNER, kThreeBars, Ser({kNone, 13, kNone})), {kNone, 1, kNone}));
}

TEST(CostTest, CallsThatCannotRunLeaveTheTarget) {
  struct Row {
    const char* label;
    BuiltinBody body;
    std::vector<Arg> args;
    Bars bars;
    SourceFacts facts;
    double expected;
    std::int32_t expectedStatus;
  };
  SourceFacts stock;
  stock.hasStock = true;
  stock.stock = Stock(0x1001, "600000");
  SourceFacts noCapital = stock;
  noCapital.capital = 0;
  SourceFacts negative = stock;
  negative.capital = -100;
  const Bars noVolume = {kThreeBars.high, kThreeBars.low, {}};
  const Bars noPrices = {{}, {}, kThreeBars.volume};
  const Row rows[] = {
      {"COST without arguments", &BuiltinCOST, {}, kThreeBars, {}, 0, 0},
      {"WINNER without arguments", &BuiltinWINNER, {}, kThreeBars, {}, 0, 0},
      {"COST of a negative share", &BuiltinCOST, {Num(-1)}, kThreeBars, {}, kNone, 0},
      {"COST of more than 100 %", &BuiltinCOST, {Num(100.5)}, kThreeBars, {}, kNone, 0},
      {"COST of a missing share", &BuiltinCOST, {Num(kNone)}, kThreeBars, {}, kNone, 0},
      {"WINNER of a missing price", &BuiltinWINNER, {Num(kNone)}, kThreeBars, {}, kNone, 0},
      {"a stock without a capital figure", &BuiltinCOST, {Num(50)}, kThreeBars, stock, kNone, kBodyStatusUnset},
      {"a capital of 0", &BuiltinWINNER, {Num(11)}, kThreeBars, noCapital, kNone, kBodyStatusUnset},
      {"a negative capital", &BuiltinCOST, {Num(50)}, kThreeBars, negative, kNone, kBodyStatusUnset},
      {"no volumes", &BuiltinCOST, {Num(50)}, noVolume, {}, kNone, kBodyStatusUnset},
      {"no highs and lows", &BuiltinWINNER, {Num(11)}, noPrices, {}, kNone, kBodyStatusUnset},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    BodyCall call;
    SetBars(call, row.bars);
    call.source.bars = 3;
    const ScopedSourceFacts scoped(call, row.facts);
    AddArgs(call, row.args);
    call.target.Allocate(2, -1.0);
    EXPECT_EQ(call.Run(row.body), row.expected);
    EXPECT_EQ(call.status, row.expectedStatus);
    EXPECT_TRUE(SeriesNear(call.Values(), {-1, -1}));
  }
  BodyCall empty(0);
  AddArgs(empty, {Num(50)});
  EXPECT_EQ(empty.Run(&BuiltinCOST), kNone);
}

}  // namespace
}  // namespace formulatest
