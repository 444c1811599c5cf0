#include <gtest/gtest.h>

#include "foundation/CStockRecord.h"
#include "marketdata/CCodeIndexArray.h"
#include "marketdata/CNameIndexMap.h"

using namespace foundation;
using namespace marketdata;

namespace {

// Two different codes whose 6 characters give the same code hash.
struct CollidingCodes {
  StockCode first;
  StockCode second;
};

CollidingCodes FindCollision() {
  // "AQ" and "B0" hash alike under h * 33 + byte ('A' * 33 + 'Q' == 'B' * 33 + '0').
  return {StockCode(0x1101, "AQ0000"), StockCode(0x1101, "B00000")};
}

TEST(CodeIndexArray, CreateRefusesSizesBelowOneAndStartsEmpty) {
  CCodeIndexArray array;
  EXPECT_EQ(array.Create(0), 0);
  EXPECT_EQ(array.Create(-5), 0);
  EXPECT_EQ(array.Size(), 0);
  ASSERT_EQ(array.Create(10), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(array.GetAt(i), nullptr) << i;
  EXPECT_FALSE(array.IsValidIndex(10));
  EXPECT_FALSE(array.IsValidIndex(-1));
}

TEST(CodeIndexArray, SetAtStoresOnlyIntoEmptySlotsInside) {
  CCodeIndexArray array;
  std::int32_t value = 42;
  EXPECT_EQ(array.SetAt(0, &value), 0) << "no array yet";
  array.Create(4);
  EXPECT_EQ(array.SetAt(4, &value), 0);
  EXPECT_EQ(array.SetAt(-1, &value), 0);
  EXPECT_EQ(array.SetAt(1, nullptr), 0);
  ASSERT_EQ(array.SetAt(1, &value), 1);
  std::int32_t other = 7;
  EXPECT_EQ(array.SetAt(1, &other), 0) << "occupied slot";
  ASSERT_NE(array.GetAt(1), nullptr);
  EXPECT_EQ(*array.GetAt(1), 42);
  array.Clear();
  EXPECT_EQ(array.GetAt(1), nullptr);
  EXPECT_EQ(array.Size(), 0);
}

TEST(CodeIndexArray, HashesFollowTheStoredRule) {
  // h = h * 33 + signed byte, over the text; the code's 6 characters modulo 999999.
  EXPECT_EQ(CCodeIndexArray::TextHash("a"), 97u);
  EXPECT_EQ(CCodeIndexArray::TextHash("ab"), 97u * 33 + 98);
  EXPECT_EQ(CCodeIndexArray::TextHash(std::string_view("ab\0cd", 5)), 97u * 33 + 98);
  EXPECT_EQ(CCodeIndexArray::TextHash("\xB0"), static_cast<std::uint32_t>(-80));
  std::uint32_t h = 0;
  for (char c : std::string("600000")) h = h * 33 + static_cast<std::uint32_t>(c);
  EXPECT_EQ(CCodeIndexArray::CodeHash(StockCode(0x1101, "600000")), h % 999999);
}

// Fault pinned: a code whose slot was taken by another code answered with the other code's value.
TEST(CodeIndexArray, CollidingCodesKeepTheirOwnValues) {
  const CollidingCodes codes = FindCollision();
  ASSERT_EQ(CCodeIndexArray::CodeHash(codes.first), CCodeIndexArray::CodeHash(codes.second));
  CCodeIndexArray array;
  array.Create(999999);
  ASSERT_EQ(array.SetByCode(&codes.first, 1), 1);
  EXPECT_EQ(array.GetByCode(&codes.second), nullptr) << "never stored: not found, not the first's value";
  ASSERT_EQ(array.SetByCode(&codes.second, 2), 1);
  ASSERT_NE(array.GetByCode(&codes.first), nullptr);
  ASSERT_NE(array.GetByCode(&codes.second), nullptr);
  EXPECT_EQ(*array.GetByCode(&codes.first), 1);
  EXPECT_EQ(*array.GetByCode(&codes.second), 2);
  EXPECT_EQ(array.SetByCode(&codes.first, 3), 0) << "a key already present is refused";
  EXPECT_EQ(*array.GetByCode(&codes.first), 1);
}

TEST(CodeIndexArray, SameCharactersInTwoMarketsAreTwoKeys) {
  const StockCode shanghai(0x1100, "000001");
  const StockCode shenzhen(0x1201, "000001");
  CCodeIndexArray array;
  array.Create(999999);
  EXPECT_EQ(array.SetByCode(&shanghai, 10), 1);
  EXPECT_EQ(array.SetByCode(&shenzhen, 20), 1);
  EXPECT_EQ(*array.GetByCode(&shanghai), 10);
  EXPECT_EQ(*array.GetByCode(&shenzhen), 20);
}

TEST(CodeIndexArray, SmallArrayRefusesCodesHashedBeyondIt) {
  CCodeIndexArray array;
  array.Create(1000);
  const StockCode inside(0x1101, "00EURB");  // hashed to slot 0
  const StockCode beyond(0x1101, "600000");  // hashed to 16482
  ASSERT_LT(CCodeIndexArray::CodeHash(inside), 1000u);
  ASSERT_GE(CCodeIndexArray::CodeHash(beyond), 1000u);
  EXPECT_EQ(array.SetByCode(&beyond, 5), 0);
  EXPECT_EQ(array.GetByCode(&beyond), nullptr);
  EXPECT_EQ(array.SetByCode(&inside, 6), 1);
  EXPECT_EQ(*array.GetByCode(&inside), 6);
}

TEST(CodeIndexArray, TextsAndRecordsAndNullArguments) {
  CCodeIndexArray array;
  EXPECT_EQ(array.SetByText("abc", 1), 0) << "never created";
  EXPECT_EQ(array.GetByText("abc"), nullptr);
  array.Create(7);
  EXPECT_EQ(array.SetByText("abc", 1), 1);
  EXPECT_EQ(array.SetByText("abc", 2), 0);
  EXPECT_EQ(*array.GetByText("abc"), 1);
  EXPECT_EQ(array.GetByText("abd"), nullptr);
  EXPECT_EQ(array.SetByCode(nullptr, 1), 0);
  EXPECT_EQ(array.SetByRecord(nullptr, 1), 0);
  EXPECT_EQ(array.GetByCode(nullptr), nullptr);
  EXPECT_EQ(array.GetByRecord(nullptr), nullptr);
  // Seven slots hold seven keys whatever their hashes; the eighth is refused.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(array.SetByText("k" + std::to_string(i), 10 + i), 1) << i;
  EXPECT_EQ(array.SetByText("overflow", 99), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*array.GetByText("k" + std::to_string(i)), 10 + i) << i;
  CStockRecord record;
  record.SetCode(StockCode(0x1101, "600000"));
  CCodeIndexArray codes;
  codes.Create(999999);
  EXPECT_EQ(codes.SetByRecord(&record, 3), 1);
  EXPECT_EQ(*codes.GetByRecord(&record), 3);
}

TEST(NameIndexMap, AddFindRemoveAndCreation) {
  CNameIndexMap map;
  EXPECT_EQ(map.Add("x", 1), 0) << "not created";
  EXPECT_EQ(map.Find("x"), nullptr);
  map.Create(16);
  EXPECT_EQ(map.Add("x", 1), 1);
  EXPECT_EQ(map.Add("x", 2), 0);
  EXPECT_EQ(*map.Find("x"), 1);
  EXPECT_EQ(map.Find("X"), nullptr) << "letter case counts";
  const StockCode code(0x1101, "600000");
  EXPECT_EQ(map.Add(&code, 5), 1);
  EXPECT_EQ(*map.Find(&code), 5);
  EXPECT_EQ(*map.Find("600000"), 5);
  EXPECT_EQ(map.Add(static_cast<const StockCode*>(nullptr), 1), 0);
  EXPECT_EQ(map.Remove("x"), 1);
  EXPECT_EQ(map.Remove("x"), 0);
  EXPECT_EQ(map.Find("x"), nullptr);
  map.Clear();
  EXPECT_EQ(map.Find(&code), nullptr);
  EXPECT_EQ(map.Add("y", 1), 0) << "cleared maps must be created again";
}

}  // namespace
