#include "formula/compiler/FormulaValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NumericConversion.h"
#include "tests/formula/compiler/FormulaTestSupport.h"

namespace formula {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

TEST(NumericConversion, Int32TruncatesOrGivesLowest) {
  struct Case {
    double in;
    std::int32_t out;
  };
  const Case cases[] = {
      {0.0, 0},
      {-1.9, -1},
      {1.9, 1},
      {2147483647.0, 2147483647},
      {2147483647.9, 2147483647},
      {-2147483648.0, kMin32},
      {-2147483648.9, kMin32},  // truncates into range
      {2147483648.0, kMin32},   // first double past the top
      {-2147483649.0, kMin32},
      {1e300, kMin32},
      {kNaN, kMin32},
      {kInf, kMin32},
      {-kInf, kMin32},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToInt32(c.in), c.out) << c.in;
}

TEST(NumericConversion, Int64TruncatesOrGivesLowest) {
  struct Case {
    double in;
    std::int64_t out;
  };
  const Case cases[] = {
      {-7.5, -7},
      {4294967296.0 + 2147483647.0, 6442450943LL},
      {9223372036854774784.0, 9223372036854774784LL},  // largest double below 2^63
      {9223372036854775808.0, kMin64},
      {-9223372036854775808.0, kMin64},
      {-1e19, kMin64},
      {kNaN, kMin64},
      {-kInf, kMin64},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToInt64(c.in), c.out) << c.in;
}

TEST(FormulaValue, ReservedNumbersAreExactIntegers) {
  EXPECT_EQ(InvalidValue, 2147483647.0);
  EXPECT_EQ(SeriesResult, 1610612735.0);
  EXPECT_EQ(LowestValue, -2147483648.0);
  EXPECT_EQ(GetInvalidInt(), 0x7FFFFFFF);
  EXPECT_EQ(GetSeriesResultInt(), 0x5FFFFFFF);
  EXPECT_EQ(GetLowestInt(), static_cast<std::int32_t>(0x80000000u));
  FormulaValue fresh;
  EXPECT_EQ(fresh.GetValue(), InvalidValue);
  EXPECT_EQ(fresh.GetCommand(), nullptr);
}

TEST(FormulaValue, ValidityFollowsTheLow32BitsOfTheTruncation) {
  struct Case {
    double value;
    bool valid;
    double orZero;
  };
  const Case cases[] = {
      {2147483647.0, false, 0.0},
      {2147483647.9, false, 0.0},
      {2147483646.0, true, 2147483646.0},
      {2147483648.0, true, 2147483648.0},
      {SeriesResult, true, SeriesResult},
      {LowestValue, true, LowestValue},
      {4294967296.0 + 2147483647.0, false, 0.0},  // same low 32 bits as InvalidValue
      {-kInf, true, -kInf},
      {0.0, true, 0.0},
  };
  for (const Case& c : cases) {
    const FormulaValue value(c.value);
    EXPECT_EQ(value.IsValid(), c.valid) << c.value;
    EXPECT_EQ(value.ValueOrZero(), c.orZero) << c.value;
  }
  EXPECT_EQ(FormulaValue().ValueOrZero(), 0.0);
  EXPECT_EQ(FormulaValue(-7.9).ToInt(), -7);
  EXPECT_EQ(FormulaValue(kNaN).ToInt(), kMin64);
}

TEST(FormulaValue, OperatorsWorkOnRawNumbers) {
  const FormulaValue invalid;
  const FormulaValue one(1.0);
  const FormulaValue zero(0.0);
  const FormulaValue sum = invalid + 1;
  EXPECT_EQ(sum.GetValue(), 2147483648.0);
  EXPECT_TRUE(sum.IsValid());
  EXPECT_FALSE(!invalid);
  EXPECT_TRUE(invalid && one);
  EXPECT_TRUE(zero || one);
  EXPECT_FALSE(zero || 0.0);
  EXPECT_TRUE(!zero);
  EXPECT_EQ(1.0 / zero, kInf);
  int integerZero = 0;
  EXPECT_TRUE(std::isnan(zero / integerZero));
  EXPECT_EQ(one * 3 - 1, 2.0);
  EXPECT_TRUE(2u < FormulaValue(2.5));
  EXPECT_TRUE(one == 1);
  EXPECT_TRUE(1 == one);
  const FormulaValue nan(kNaN);
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < one);
  EXPECT_FALSE(nan >= one);
  EXPECT_TRUE(nan != nan);
}

TEST(FormulaValue, CompoundAssignmentKeepsTheCommand) {
  FormulaValue value(2.0);
  ASSERT_NE(value.AttachCommand(nullptr, true), nullptr);
  const DrawCommand* command = value.GetCommand();
  value += 3.0;
  value *= 2.0;
  value /= 5.0;
  value = 7.0;
  EXPECT_EQ(value.GetValue(), 7.0);
  EXPECT_EQ(value.GetCommand(), command);
}

// A value with a command that has a text and three values.
void FillCommand(FormulaValue& value) {
  DrawCommand* command = value.AttachCommand(nullptr, true);
  ASSERT_NE(command, nullptr);
  command->kind = 3;
  command->param1 = 1;
  command->param2 = 2;
  command->param3 = 3;
  command->number = 4.5;
  const std::string text = "买入";
  command->SetText(&text);
  ASSERT_NE(command->AllocateValues(3), nullptr);
  for (int i = 0; i < 3; ++i) command->values[i].SetValue(10.0 + i);
}

TEST(FormulaValue, CopyFromMakesAnIndependentCommand) {
  FormulaValue source(1.5);
  FillCommand(source);
  {
    FormulaValue copy(-1.0);
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetValue(), 1.5);
    ASSERT_NE(copy.GetCommand(), nullptr);
    EXPECT_NE(copy.GetCommand(), source.GetCommand());
    EXPECT_NE(copy.GetCommand()->text, source.GetCommand()->text);
    EXPECT_NE(copy.GetCommand()->values, source.GetCommand()->values);
    EXPECT_EQ(copy.GetText(), "买入");
    EXPECT_EQ(copy.GetCommand()->kind, 3);
    EXPECT_EQ(copy.GetCommand()->param3, 3);
    EXPECT_EQ(copy.GetCommand()->number, 4.5);
    ASSERT_EQ(copy.GetCommand()->valueCount, 3);
    EXPECT_EQ(copy.GetCommand()->values[2].GetValue(), 12.0);
    copy.ReleaseCommand();
  }
  EXPECT_EQ(source.GetText(), "买入");
  ASSERT_EQ(source.GetCommand()->valueCount, 3);
  EXPECT_EQ(source.GetCommand()->values[1].GetValue(), 11.0);
}

TEST(FormulaValue, CopyFromNullOrPlainValue) {
  FormulaValue target(3.0);
  FillCommand(target);
  target.CopyFrom(nullptr);
  EXPECT_EQ(target.GetValue(), 3.0);
  EXPECT_NE(target.GetCommand(), nullptr);
  const FormulaValue plain(8.0);
  target.CopyFrom(&plain);
  EXPECT_EQ(target.GetValue(), 8.0);
  EXPECT_EQ(target.GetCommand(), nullptr);
  // A copy of its own command stays intact (the old one goes only after the copy is made).
  FillCommand(target);
  target.AttachCommand(target.GetCommand(), false);
  EXPECT_EQ(target.GetText(), "买入");
}

TEST(FormulaValue, CopyConstructionAndAssignmentCopyNumbersOnly) {
  FormulaValue source(2.0);
  FillCommand(source);
  const FormulaValue copy(source);
  EXPECT_EQ(copy.GetValue(), 2.0);
  EXPECT_EQ(copy.GetCommand(), nullptr);
  FormulaValue assigned(5.0);
  FillCommand(assigned);
  const DrawCommand* own = assigned.GetCommand();
  assigned = source;
  EXPECT_EQ(assigned.GetValue(), 2.0);
  EXPECT_EQ(assigned.GetCommand(), own);
  FormulaValue moved(std::move(assigned));
  EXPECT_EQ(moved.GetCommand(), own);
  EXPECT_EQ(assigned.GetCommand(), nullptr);  // NOLINT: the moved-from value is checked on purpose
}

TEST(FormulaValue, AttachCommandCreatesOrOnlyReleases) {
  FormulaValue value;
  DrawCommand* command = value.AttachCommand(nullptr, true);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->kind, 0);
  EXPECT_EQ(command->number, 0.0);
  EXPECT_EQ(command->text, nullptr);
  EXPECT_EQ(command->values, nullptr);
  EXPECT_EQ(command->valueCount, 0);
  EXPECT_EQ(value.AttachCommand(nullptr, false), nullptr);
  EXPECT_EQ(value.GetCommand(), nullptr);
  EXPECT_EQ(value.GetText(), "");
}

TEST(FormulaValue, CommandsAreFreedThroughTheHostPair) {
  ScopedHostAllocator counting(formulatest::CountingAllocator::Pair());
  const long before = formulatest::CountingAllocator::Alive();
  {
    FormulaValue value;
    FillCommand(value);
    EXPECT_EQ(formulatest::CountingAllocator::Alive(), before + 3);  // command, text, value array
    FormulaValue copy;
    copy.CopyFrom(&value);
    EXPECT_EQ(formulatest::CountingAllocator::Alive(), before + 6);
    copy.GetCommand()->ReleaseValues();
    EXPECT_EQ(copy.GetCommand()->valueCount, 0);
    EXPECT_EQ(formulatest::CountingAllocator::Alive(), before + 5);
  }
  EXPECT_EQ(formulatest::CountingAllocator::Alive(), before);
}

TEST(FormulaValue, NothingIsMadeWithoutTheHostPair) {
  ScopedHostAllocator none(nullptr);
  FormulaValue value(1.0);
  EXPECT_EQ(value.AttachCommand(nullptr, true), nullptr);
  EXPECT_EQ(value.GetCommand(), nullptr);
  DrawCommand command;
  const std::string text = "x";
  EXPECT_EQ(command.SetText(&text), nullptr);
  EXPECT_EQ(command.AllocateValues(4), nullptr);
  EXPECT_EQ(command.valueCount, 0);
}

TEST(FormulaValue, ReleaseWithoutFreeCallbackOnlyForgets) {
  FormulaValue value;
  FillCommand(value);
  DrawCommand* command = value.GetCommand();
  std::string* text = command->text;
  {
    const HostAllocatorPair allocateOnly{&StandardHostAllocate, nullptr};
    ScopedHostAllocator noFree(&allocateOnly);
    value.ReleaseCommand();
    EXPECT_EQ(value.GetCommand(), nullptr);
    command->ReleaseText();
    command->ReleaseValues();
    EXPECT_EQ(command->text, text);
    EXPECT_NE(command->values, nullptr);
    EXPECT_EQ(command->valueCount, 0);
  }
  StandardHostFree(command, static_cast<std::int32_t>(HostBlockType::kDrawCommand));
}

TEST(DrawCommand, AllocateValuesNeedsAPositiveCount) {
  DrawCommand command;
  for (std::int32_t count : {0, -1, kMaxHostValues + 1}) {
    command.valueCount = 99;
    EXPECT_EQ(command.AllocateValues(count), nullptr) << count;
    EXPECT_EQ(command.valueCount, 0) << count;
  }
  ASSERT_NE(command.AllocateValues(2), nullptr);
  EXPECT_EQ(command.valueCount, 2);
  EXPECT_EQ(HostValueCount(command.values), 2);
  EXPECT_EQ(command.values[1].GetValue(), InvalidValue);
}

}  // namespace
}  // namespace formula

namespace formula {
namespace {

// The commands of values live beside their numbers: a value array is a plain array of doubles, and
// each way a value's life ends or moves takes its command along or frees it, never leaves it to the
// next value made at the same address.
TEST(ValueCommands, ArraysAreNumbersAndCommandsFollowTheirValues) {
  static_assert(sizeof(FormulaValue) == sizeof(double));
  ScopedHostAllocator counting(formulatest::CountingAllocator::Pair());
  const long before = formulatest::CountingAllocator::Alive();
  const std::int64_t attached = ValueCommandTable::Count();

  FormulaValue* values = HostNewValues(5);
  ASSERT_NE(values, nullptr);
  for (int i = 0; i < 5; ++i) values[i].SetValue(1.5 * i);
  const auto* numbers = reinterpret_cast<const double*>(values);
  EXPECT_EQ(numbers[4], 6.0);
  ASSERT_NE(values[1].AttachCommand(nullptr, true), nullptr);
  ASSERT_NE(values[3].AttachCommand(nullptr, true), nullptr);
  values[3].GetCommand()->kind = 7;
  EXPECT_EQ(values[0].GetCommand(), nullptr);
  EXPECT_EQ(values[2].GetCommand(), nullptr);
  EXPECT_EQ(ValueCommandTable::Count(), attached + 2);
  // Freeing the array frees the commands of its values, and only theirs.
  FormulaValue outside(2.0);
  ASSERT_NE(outside.AttachCommand(nullptr, true), nullptr);
  HostFree(values, HostBlockType::kValueArray);
  EXPECT_EQ(ValueCommandTable::Count(), attached + 1);
  EXPECT_NE(outside.GetCommand(), nullptr);

  struct Case {
    const char* how;
    void (*move)(std::vector<FormulaValue>& values);
  };
  const Case cases[] = {
      {"vector growth", [](std::vector<FormulaValue>& v) { v.reserve(v.capacity() * 4 + 8); }},
      {"move assignment", [](std::vector<FormulaValue>& v) { v[2] = std::move(v[1]); }},
      {"erase", [](std::vector<FormulaValue>& v) { v.erase(v.begin()); }},
  };
  for (const Case& c : cases) {
    std::vector<FormulaValue> line(3, FormulaValue(4.0));
    FillCommand(line[1]);
    const DrawCommand* command = line[1].GetCommand();
    c.move(line);
    const auto holder = std::find_if(line.begin(), line.end(), [&](const FormulaValue& v) { return v.GetCommand() != nullptr; });
    ASSERT_NE(holder, line.end()) << c.how;
    EXPECT_EQ(holder->GetCommand(), command) << c.how;
    EXPECT_EQ(holder->GetText(), "买入") << c.how;
    EXPECT_EQ(std::count_if(line.begin(), line.end(), [](const FormulaValue& v) { return v.GetCommand() != nullptr; }), 1)
        << c.how;
  }
  outside.ReleaseCommand();
  EXPECT_EQ(ValueCommandTable::Count(), attached);
  EXPECT_EQ(formulatest::CountingAllocator::Alive(), before);
  // A value made where a value with a command lived starts without one.
  FormulaValue* again = HostNewValues(5);
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again[i].GetCommand(), nullptr) << i;
  HostFree(again, HostBlockType::kValueArray);
}

}  // namespace
}  // namespace formula
