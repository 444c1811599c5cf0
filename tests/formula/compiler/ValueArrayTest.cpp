#include "formula/compiler/ValueArray.h"

#include <gtest/gtest.h>

#include "formula/compiler/HostAllocator.h"

namespace formula {
namespace {

// An array of `count` entries numbered 0, 1, 2, ... inside a capacity of 1800.
void MakeNumbered(ValueArray& array, std::int32_t count) {
  ASSERT_NE(array.Create(count, 0, kValueArrayReserve), nullptr);
  for (std::int32_t i = 0; i < count; ++i) array.GetValues()[i].SetValue(i);
}

TEST(ValueArray, CreateTakesTheReserveOrMore) {
  ValueArray small;
  ASSERT_NE(small.Create(100, 0, kValueArrayReserve), nullptr);
  EXPECT_EQ(small.GetCapacity(), 1800);
  EXPECT_EQ(small.GetCount(), 100);
  EXPECT_EQ(small.GetValues()[99].GetValue(), InvalidValue);
  ValueArray large;
  ASSERT_NE(large.Create(2000, 0, kValueArrayReserve), nullptr);
  EXPECT_EQ(large.GetCapacity(), 3800);
  EXPECT_EQ(large.GetCount(), 2000);
}

TEST(ValueArray, GrowingWithKeepMovesTheEntriesInUse) {
  ValueArray array;
  MakeNumbered(array, 1500);
  array.GetValues()[10].AttachCommand(nullptr, true);
  ASSERT_NE(array.Resize(2000, 1500, true), nullptr);
  EXPECT_EQ(array.GetCapacity(), 3800);
  EXPECT_EQ(array.GetCount(), 2000);
  EXPECT_EQ(array.GetValues()[1499].GetValue(), 1499.0);
  EXPECT_NE(array.GetValues()[10].GetCommand(), nullptr);  // commands move along
  for (std::int32_t i = 1500; i < 2000; ++i) EXPECT_EQ(array.GetValues()[i].GetValue(), InvalidValue);
}

TEST(ValueArray, KeepWithinCapacityFillsOnlyTheNewTail) {
  ValueArray array;
  MakeNumbered(array, 100);
  FormulaValue* before = array.GetValues();
  array.GetValues()[150].SetValue(42.0);  // a stale entry beyond the count
  ASSERT_EQ(array.Resize(200, 100, true), before);
  EXPECT_EQ(array.GetValues()[99].GetValue(), 99.0);
  EXPECT_EQ(array.GetValues()[150].GetValue(), InvalidValue);
}

TEST(ValueArray, ShrinkingOrSameCountClearsEntries) {
  ValueArray array;
  MakeNumbered(array, 1500);
  ASSERT_NE(array.Resize(1000, 1500, true), nullptr);
  EXPECT_EQ(array.GetCount(), 1000);
  for (std::int32_t i = 0; i < 1000; ++i) ASSERT_EQ(array.GetValues()[i].GetValue(), InvalidValue) << i;

  MakeNumbered(array, 300);
  ASSERT_NE(array.Resize(300, 300, false), nullptr);
  EXPECT_EQ(array.GetValues()[299].GetValue(), InvalidValue);
}

TEST(ValueArray, ResizeWithoutKeep) {
  ValueArray array;
  MakeNumbered(array, 100);
  ASSERT_NE(array.Resize(50, 100, false), nullptr);
  EXPECT_EQ(array.GetCount(), 50);
  EXPECT_EQ(array.GetValues()[0].GetValue(), InvalidValue);
  ASSERT_NE(array.Resize(5000, 50, false), nullptr);
  EXPECT_EQ(array.GetCapacity(), 6800);
  EXPECT_EQ(array.GetValues()[4999].GetValue(), InvalidValue);
}

TEST(ValueArray, RefusedCountsChangeNothing) {
  ValueArray array;
  MakeNumbered(array, 10);
  for (std::int32_t count : {0, -3, kMaxHostValues}) {
    EXPECT_EQ(array.Resize(count, 10, true), nullptr) << count;
    EXPECT_EQ(array.GetCount(), 10) << count;
    EXPECT_EQ(array.GetValues()[9].GetValue(), 9.0) << count;
  }
  // The caller's old count is not trusted beyond the capacity.
  ASSERT_NE(array.Resize(4000, 4000, false), nullptr);
  EXPECT_GE(array.GetCapacity(), 4000);
}

// After Free, which keeps the capacity, a resize within it set a count without any entries.
TEST(ValueArray, FreedArrayIsMadeAnewOnResize) {
  ValueArray array;
  MakeNumbered(array, 10);
  array.Free();
  EXPECT_TRUE(array.IsEmpty());
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 1800);  // kept
  // A count within the old capacity must still get entries, not a count without values.
  ASSERT_NE(array.Resize(20, 0, true), nullptr);
  EXPECT_EQ(array.GetCount(), 20);
  EXPECT_EQ(array.GetValues()[19].GetValue(), InvalidValue);
  array.Free();
  ASSERT_NE(array.Resize(20, 0, false), nullptr);
  EXPECT_FALSE(array.IsEmpty());
}

}  // namespace
}  // namespace formula
