#include "formula/compiler/FormulaLine.h"

#include <gtest/gtest.h>

#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SafeFormat.h"
#include "formula/compiler/SeriesBufferPool.h"

namespace formula {
namespace {

TEST(FormulaLine, ConstructedState) {
  const FormulaLine line;
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(line.GetName(), "");
  EXPECT_EQ(line.GetFlags(), 0u);
  EXPECT_EQ(line.GetTag(), -1);
  EXPECT_EQ(line.Colour().id, -1);
  EXPECT_EQ(line.Colour().colour, 0xFFFFFFu);
  EXPECT_EQ(line.Colour().penStyle, 0);
  EXPECT_EQ(line.MinValue().GetValue(), InvalidValue);
  EXPECT_EQ(line.MaxValue().GetValue(), InvalidValue);
  EXPECT_EQ(line.GetFormat(), nullptr);
  EXPECT_EQ(line.GetAnnotation(0), nullptr);
}

TEST(FormulaLine, ResizeKeepsReserveOfAThousand) {
  FormulaLine line;
  line.Resize(500, 0);
  EXPECT_EQ(line.GetCapacity(), 1500);
  EXPECT_EQ(line.GetCount(), 500);
  for (std::int32_t i = 0; i < 1500; ++i) ASSERT_EQ(line.GetValues()[i].GetValue(), InvalidValue);
  line.GetValues()[3].SetValue(7.0);
  FormulaValue* array = line.GetValues();
  line.Resize(1200, 500);
  EXPECT_EQ(line.GetValues(), array);
  EXPECT_EQ(line.GetCount(), 1200);
  EXPECT_EQ(line.GetValues()[3].GetValue(), 7.0);
  line.Resize(1600, 1200);
  EXPECT_EQ(line.GetCapacity(), 2600);
  EXPECT_EQ(line.GetValues()[3].GetValue(), InvalidValue);
  // An old count that lies about the capacity does not leave a short array in place.
  line.Resize(5000, 5000);
  EXPECT_EQ(line.GetCapacity(), 6000);
  line.Resize(0, 5000);
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(line.GetCount(), 0);
}

// Every new line took fresh memory: a line's array, once freed, serves the thread's next line of
// the same capacity, every value InvalidValue without a command again.
TEST(FormulaLine, AFreedArrayServesTheNextLineOfTheThread) {
  ThreadSeriesCache::Clear();
  FormulaValue* freed = nullptr;
  {
    FormulaLine line;
    line.Resize(2000, 0);
    freed = line.GetValues();
    line.GetValues()[5].SetValue(3.0);
    ASSERT_NE(line.GetValues()[2999].AttachCommand(nullptr, true), nullptr);
  }
  FormulaLine next;
  next.Resize(2000, 0);
  ASSERT_EQ(next.GetValues(), freed);
  EXPECT_EQ(next.GetCapacity(), 3000);
  std::int32_t wrong = 0;
  for (std::int32_t i = 0; i < next.GetCapacity(); ++i) {
    if (next.GetValues()[i].GetValue() != InvalidValue || next.GetValues()[i].GetCommand() != nullptr) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  ThreadSeriesCache::Clear();
}

TEST(FormulaLine, NoValuesWithoutHostAllocator) {
  ScopedHostAllocator none(nullptr);
  FormulaLine line;
  line.Resize(10, 0);
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(line.GetCount(), 0);
  EXPECT_EQ(line.GetIntAt(0), 0);
  line.SetFormat("%d");
  EXPECT_EQ(line.GetFormat(), nullptr);
  double up = 1.0;
  double down = 1.0;
  EXPECT_FALSE(line.GetRangeChange(0, 10, up, down));
  EXPECT_EQ(line.FormatValue(FormulaValue(2.0)), "2.000");
}

TEST(FormulaLine, GetIntAt) {
  FormulaLine line;
  line.Resize(4, 0);
  line.GetValues()[0].SetValue(12.9);
  line.GetValues()[1].SetValue(-3.7);
  line.GetValues()[3].SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(line.GetIntAt(0), 12);
  EXPECT_EQ(line.GetIntAt(1), -3);
  EXPECT_EQ(line.GetIntAt(2), 0);  // InvalidValue
  EXPECT_EQ(line.GetIntAt(3), 0);  // NaN gives the lowest 64-bit integer, whose low 32 bits are 0
  EXPECT_EQ(line.GetIntAt(4), 0);
  EXPECT_EQ(line.GetIntAt(-1), 0);
}

// A format from the formula went to printf as it was ("%s", "%n", several conversions), and its
// argument type was picked from letters anywhere in the text.
TEST(FormulaLine, FormatValueTable) {
  struct Case {
    const char* format;  // null: no format
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, InvalidValue, ""},
      {nullptr, 3.14159, "3.142"},
      {"%d", 12.7, "12"},
      {"%.1f", 12.7, "12.7"},
      {"abc", 12.7, "12.700"},
      {"%5.2f元", 3.14159, " 3.14元"},
      {"成交%d手", -12.9, "成交-12手"},
      {"%ld", 1e10, "10000000000"},
      {"%I64d", 5.5, "5"},
      {"%x", 255.0, "ff"},
      {"%%%.0f%%", 50.0, "%50%"},
      {"%d", InvalidValue, ""},
      // A format is a user's text: anything but one numeric conversion falls back to "%.3f".
      {"%s", 1.0, "1.000"},
      {"%n", 1.0, "1.000"},
      {"%d%d", 1.0, "1.000"},
      {"%*d", 1.0, "1.000"},
      {"%.*f", 1.0, "1.000"},
      {"%p", 1.0, "1.000"},
      {"%c", 65.0, "65.000"},
      {"%", 1.0, "1.000"},
      {"%999999d", 1.0, "1.000"},
      // The argument follows the conversion, not letters elsewhere in the text.
      {"Day %.1f", 2.5, "Day 2.5"},
  };
  for (const Case& c : cases) {
    FormulaLine line;
    if (c.format != nullptr) line.SetFormat(c.format);
    EXPECT_EQ(line.FormatValue(FormulaValue(c.value)), c.expected) << (c.format ? c.format : "(none)");
  }
}

TEST(FormulaLine, FormatValueShowsTextCommandsAsTheyAre) {
  FormulaLine line;
  line.SetFormat("%d");
  FormulaValue value(1.0);
  DrawCommand* command = value.AttachCommand(nullptr, true);
  const std::string text = "%s%n 卖出";
  command->SetText(&text);
  EXPECT_EQ(line.FormatValue(value), "%s%n 卖出");
}

TEST(SafeFormat, Classify) {
  EXPECT_EQ(ClassifyNumberFormat("%d"), NumberFormatKind::kInteger);
  EXPECT_EQ(ClassifyNumberFormat("%-08.3e"), NumberFormatKind::kDouble);
  EXPECT_EQ(ClassifyNumberFormat("%%"), NumberFormatKind::kInvalid);
  EXPECT_EQ(ClassifyNumberFormat(std::string_view("%d\0%s", 5)), NumberFormatKind::kInvalid);
  EXPECT_EQ(ClassifyNumberFormat("%hhd"), NumberFormatKind::kInteger);
  EXPECT_EQ(ClassifyNumberFormat("%Lf"), NumberFormatKind::kDouble);
  EXPECT_EQ(ClassifyNumberFormat("%lls"), NumberFormatKind::kInvalid);
}

TEST(FormulaLine, RangeChange) {
  struct Case {
    std::vector<double> values;
    std::int32_t first;
    std::int32_t end;
    bool computed;
    double up;
    double down;
  };
  const Case cases[] = {
      {{10, 12, 8}, 0, 3, true, 20.0, -20.0},
      {{LowestValue, 10, 11}, 0, 3, true, 10.0, 0.0},
      {{InvalidValue, 10, InvalidValue, 5}, 0, 4, true, 0.0, -50.0},
      {{10, 12, 8}, 1, 2, true, 0.0, 0.0},
      {{0.0005, 12}, 0, 2, false, -1, -1},
      {{InvalidValue, LowestValue}, 0, 2, false, -1, -1},
      {{10, 20}, 0, 99, true, 100.0, 0.0},  // the end is held to the count
  };
  for (const Case& c : cases) {
    FormulaLine line;
    line.Resize(static_cast<std::int32_t>(c.values.size()), 0);
    for (std::size_t i = 0; i < c.values.size(); ++i) line.GetValues()[i].SetValue(c.values[i]);
    double up = -1;
    double down = -1;
    EXPECT_EQ(line.GetRangeChange(c.first, c.end, up, down), c.computed);
    EXPECT_DOUBLE_EQ(up, c.up);
    EXPECT_DOUBLE_EQ(down, c.down);
  }
}

TEST(FormulaLine, AnnotationsFlagsAndRange) {
  FormulaLine line;
  line.SetAnnotation(7, 1.0);
  line.SetAnnotation(7, 2.0);
  ASSERT_NE(line.GetAnnotation(7), nullptr);
  EXPECT_EQ(line.GetAnnotation(7)->value, 2.0);
  EXPECT_EQ(line.GetAnnotation(7)->bar, 7);
  EXPECT_EQ(line.GetAnnotation(8), nullptr);
  line.FreeAnnotations();
  EXPECT_EQ(line.GetAnnotation(7), nullptr);

  line.SetFlags(kLineFlagDrawing | kLineFlagCurve);
  line.ClearFlags(kLineFlagCurve);
  EXPECT_EQ(line.TestFlags(kLineFlagDrawing | kLineFlagCurve), kLineFlagDrawing);
  line.AssignFlags(1);
  EXPECT_EQ(line.GetFlags(), 1u);
  line.SetOptions(0x12);
  EXPECT_EQ(line.TestOptions(0x10), 0x10);

  line.ResetRange();
  EXPECT_EQ(line.MaxValue().GetValue(), LowestValue);
  EXPECT_EQ(line.MinValue().GetValue(), InvalidValue);
}

}  // namespace
}  // namespace formula
