#include "foundation/MarketAccess.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// The restricted markets and the filter are process-wide: every test starts and ends with them empty.
class MarketAccessTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ClearRestrictedMarkets();
    SetMarketFilterText("");
  }
};

TEST_F(MarketAccessTest, RestrictedMarketsFromTheRightsEntry) {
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

TEST_F(MarketAccessTest, FilterEntriesByCodeAndName) {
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

}  // namespace
}  // namespace foundation
