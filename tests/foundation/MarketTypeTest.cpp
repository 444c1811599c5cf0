#include "foundation/MarketType.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace foundation {

namespace {

struct NibbleCase {
  MarketType type;
  MarketType marketClass;
  MarketType exchange;
  MarketType group;
  MarketType subType;
};

TEST(MarketTypeTest, NibbleHelpersSplitTheSixteenBits) {
  const NibbleCase cases[] = {
      {0x0000, 0x0000, 0x0000, 0x0000, 0x0},
      {0x1101, 0x1000, 0x0100, 0x1100, 0x1},
      {0x1234, 0x1000, 0x0200, 0x1230, 0x4},
      {0x110F, 0x1000, 0x0100, 0x1100, 0xF},
      {0x8123, 0x8000, 0x0100, 0x8120, 0x3},
      {0xFFFF, 0xF000, 0x0F00, 0xFFF0, 0xF},
      {0x5E4A, 0x5000, 0x0E00, 0x5E40, 0xA},
  };
  for (const NibbleCase& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMarketClass(c.type), c.marketClass);
    EXPECT_EQ(GetMarketExchange(c.type), c.exchange);
    EXPECT_EQ(GetMarketGroup(c.type), c.group);
    EXPECT_EQ(GetMarketSubType(c.type), c.subType);
    EXPECT_EQ(GetMarketSubTypeIndex(c.type), c.subType);
  }
}

TEST(MarketTypeTest, ForexClassComparesEqualToItsSixteenBitValue) {
  // A sign-extended class (0xFFFF8000) would differ from 0x8000 in an int comparison.
  const int asInt = GetMarketClass(0x8123);
  EXPECT_EQ(asInt, 0x8000);
  EXPECT_TRUE(GetMarketClass(0x8123) == kMarketClassForex);
  EXPECT_TRUE(IsSameMarketClass(0x8123, 0x8300));
  EXPECT_FALSE(IsSameMarketClass(0x8123, 0x4100));
}

TEST(MarketTypeTest, IndexOrOtherStockNeedsStockClassExchangeAndSubType) {
  const struct {
    MarketType type;
    bool expected;
  } cases[] = {
      {0x1100, true},  {0x110E, true},  {0x1200, true},
      {0x1000, false},  // no exchange
      {0x100E, false},  // no exchange
      {0x1101, false},  {0x110D, false}, {0x110F, false},
      {0x2100, false},  // another class
      {0x4100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsIndexOrOtherStock(c.type), c.expected);
  }
}

TEST(MarketTypeTest, SubType9OnlyInStockClass) {
  EXPECT_TRUE(IsStockSubType9(0x1109));
  EXPECT_TRUE(IsStockSubType9(0x1209));
  EXPECT_FALSE(IsStockSubType9(0x1108));
  EXPECT_FALSE(IsStockSubType9(0x4109));
  EXPECT_FALSE(IsStockSubType9(0x8109));
}

TEST(MarketTypeTest, ClassAndGroupNames) {
  EXPECT_EQ(GetMarketClassName(0x1101), "股票");
  EXPECT_EQ(GetMarketClassName(0x2300), "港股");
  EXPECT_EQ(GetMarketClassName(0x4100), "期货");
  EXPECT_EQ(GetMarketClassName(0x5E40), "外盘");
  EXPECT_EQ(GetMarketClassName(0x8100), "外汇");
  EXPECT_EQ(GetMarketClassName(0x3100), "");

  const struct {
    MarketType type;
    const char* name;
  } cases[] = {
      {0x1101, "国内股票-上证证券"},  // the sub-type does not count
      {0x1200, "国内股票-深证证券"},
      {0x4410, "期货-lme盘"},
      {0x4400, "期货-黄金期货"},
      {0x51A3, "国际指数-中国台湾"},
      {0x5E60, "外盘-纽约商品交易所电子盘"},
      {0x8300, "外汇-期汇"},
      {0x4690, "4690"},  // no name: the market type in hexadecimal
      {0x1400, "1400"},
      {0xF000, "f000"},
      {0x5EC5, "5ec5"},
      {0x7001, "7001"},
      {0x0000, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMarketGroupName(c.type), c.name);
  }
}

TEST(MarketTypeTest, EveryNamedGroupIsAGroupWithAClassName) {
  int named = 0;
  for (int type = 0; type <= 0xFFFF; type += 0x10) {
    const std::string_view name = FindMarketGroupName(static_cast<MarketType>(type));
    if (name.empty()) continue;
    ++named;
    SCOPED_TRACE(type);
    EXPECT_FALSE(GetMarketClassName(static_cast<MarketType>(type)).empty());
  }
  EXPECT_EQ(named, 69);
}

TEST(MarketTypeTest, ClassWords) {
  const struct {
    MarketType type;
    const char* word;
  } cases[] = {{0x8100, "货币"}, {0x8300, "货币"}, {0x4100, "合约"}, {0x5E40, "合约"},
               {0x1101, "股票"}, {0x2100, "股票"}, {0x0000, "股票"}, {0xF000, "股票"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetMarketClassWord(c.type), c.word);
  }
  EXPECT_TRUE(IsSameMarketClass(0x1101, 0x1200));
  EXPECT_FALSE(IsSameMarketClass(0x1101, 0x2101));
}

}  // namespace

}  // namespace foundation
