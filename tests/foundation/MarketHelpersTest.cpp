#include "foundation/MarketHelpers.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// The helpers keep process-wide state: every test starts and ends with it empty.
class MarketHelpersTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ClearRestrictedMarkets();
    SetMarketFilterText("");
    SetServerCapabilityWord(0);
  }
};

TEST_F(MarketHelpersTest, RestrictedMarketsFromTheRightsEntry) {
  EXPECT_FALSE(IsMarketTypeRestricted(0x1101));
  LoadRestrictedMarkets("level=2|market=1101;8100;0;4300|other=5E40");
  const struct {
    MarketType type;
    bool restricted;
  } cases[] = {{0x1101, true}, {0x8100, true}, {0x4300, true}, {0, false},
               {0x5E40, false},  // listed under another item
               {0x1100, false}, {0x1102, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsMarketTypeRestricted(c.type), c.restricted);
  }
  // A new entry replaces the set.
  LoadRestrictedMarkets("market=2100");
  EXPECT_EQ(RestrictedMarkets(), (std::vector<MarketType>{0x2100}));
  LoadRestrictedMarkets("");
  EXPECT_TRUE(RestrictedMarkets().empty());
  LoadRestrictedMarkets("market");  // no value
  EXPECT_TRUE(RestrictedMarkets().empty());
}

TEST_F(MarketHelpersTest, FilterEntriesByCodeAndName) {
  EXPECT_FALSE(IsMarketInFilter(0x1101, ""));  // the empty filter holds nothing
  SetMarketFilterText("|1101||8100-ABC|");
  const struct {
    MarketType type;
    const char* name;
    bool in;
  } cases[] = {
      {0x1101, "", true},
      {0x1101, "whatever", true},
      {0x8100, "", false},
      {0x8100, "ABC", true},
      {0x8100, "abc", true},  // the name in any letter case
      {0x8100, "ABD", false},
      {0x1100, "", false},
      {0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.name);
    EXPECT_EQ(IsMarketInFilter(c.type, c.name), c.in);
  }
  SetMarketFilterText("|5E4A|");
  EXPECT_TRUE(IsMarketInFilter(0x5E4A, ""));  // upper-case digits
  SetMarketFilterText("x ERRORFILTER x");
  EXPECT_TRUE(IsMarketInFilter(0x4300, ""));
  EXPECT_FALSE(IsMarketInFilter(0, ""));
}

TEST_F(MarketHelpersTest, ClassWords) {
  const struct {
    MarketType type;
    const char* word;
  } cases[] = {{0x8100, "货币"}, {0x8300, "货币"}, {0x4100, "合约"}, {0x5E40, "合约"},
               {0x1101, "股票"}, {0x2100, "股票"}, {0x0000, "股票"}, {0xF000, "股票"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMarketClassWord(c.type), c.word);
  }
  EXPECT_TRUE(SameMarketClass(0x1101, 0x1200));
  EXPECT_FALSE(SameMarketClass(0x1101, 0x2101));
}

TEST_F(MarketHelpersTest, ServerPeriodsNeedTheCapabilityBit) {
  const struct {
    int kind;
    int multiplier;
    bool served;
  } cases[] = {
      {0x10, 0, true}, {0x10, 1, true}, {0x10, 7, true}, {0x10, 30, true}, {0x10, 90, true},
      {0x10, 360, true}, {0x10, 5, false}, {0x10, 2, false},
      {0x30, 0, true}, {0x30, 1, true}, {0x30, 3, true}, {0x30, 6, true}, {0x30, 12, true},
      {0x30, 2, false}, {0x30, 7, false},
      {0xC0, 0, true}, {0xC0, 1, true}, {0xC0, 5, false},
      {0x20, 1, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " x" << c.multiplier);
    SetServerCapabilityWord(0xDFFF);  // every bit but 0x2000
    EXPECT_FALSE(IsServerPeriod(c.kind, c.multiplier));
    SetServerCapabilityWord(0x2000);
    EXPECT_EQ(IsServerPeriod(c.kind, c.multiplier), c.served);
  }
}

}  // namespace
}  // namespace foundation
