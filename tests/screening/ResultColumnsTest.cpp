// Result columns: the keys the engine hands out, the evaluation of a column at a bar and over a
// list of instruments into a result row, and the numbers of automation variants.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formula/bridges/CalcRequest.h"
#include "foundation/CalcResults.h"
#include "screening/ResultColumns.h"

namespace {

formula::ColumnEvaluator Column(const char* name, double value, std::int32_t status) {
  formula::ColumnEvaluator column;
  column.name = name;
  column.arguments = std::make_unique<std::vector<double>>(std::vector<double>{1.0, 2.0});
  column.callback = [value, status](formula::CExpressionBase*, const std::vector<double>* arguments, std::int32_t,
                                    const std::vector<foundation::CStockRecord>*, std::int32_t* out) {
    *out = status;
    return arguments != nullptr && arguments->size() == 2 ? value : foundation::kCalcNoValue;
  };
  return column;
}

TEST(ResultColumns, RegisteredColumnsTakeTheNextKeys) {
  foundation::CalcResultHolder holder;
  std::vector<formula::ColumnEvaluator> columns;
  columns.push_back(Column("A", 1, 1));
  columns.push_back(Column("B", 2, 1));
  screening::ColumnKeyCounter().store(screening::kRunColumnKey);
  screening::ColumnKeys keys;
  ASSERT_TRUE(screening::RegisterResultColumns(&holder, columns, &keys));
  EXPECT_EQ(keys.first, screening::kRunColumnKey);
  EXPECT_EQ(keys.end, screening::kRunColumnKey + 2);
  ASSERT_EQ(holder.Columns().size(), 2U);
  EXPECT_EQ(holder.Columns()[1].key, screening::kRunColumnKey + 1);
  EXPECT_EQ(holder.Columns()[1].title, "B");
  EXPECT_FALSE(screening::RegisterResultColumns(nullptr, columns, &keys));
  // Keyed: each keeps its key; one item gives no last key.
  foundation::CalcResultHolder keyed;
  ASSERT_TRUE(screening::RegisterResultColumnsKeyed(&keyed, std::span(columns).first(1), &keys));
  EXPECT_EQ(keys.first, screening::kRunColumnKey);
  EXPECT_EQ(keys.end, 0);
}

TEST(ResultColumns, EvaluationStoresValidValuesOnly) {
  foundation::CalcResultHolder holder;
  formula::ColumnEvaluator value = Column("V", 12.5, 1);
  value.key = 7;
  EXPECT_EQ(screening::EvaluateAt(value, &holder, 3, nullptr), 1);
  ASSERT_NE(holder.FindValue(7), nullptr);
  EXPECT_DOUBLE_EQ(*holder.FindValue(7), 12.5);
  holder.ResetValues();
  EXPECT_DOUBLE_EQ(*holder.FindValue(7), foundation::kCalcNoValue) << "the key stays, its value reset";
  formula::ColumnEvaluator text = Column("T", 41.6, screening::kStatusText);
  text.key = 8;
  screening::EvaluateAt(text, &holder, 0, nullptr);
  EXPECT_EQ(*holder.FindText(8), "42");
  formula::ColumnEvaluator invalid = Column("I", foundation::kCalcNoValue, 1);
  invalid.key = 9;
  screening::EvaluateAt(invalid, &holder, 0, nullptr);
  EXPECT_EQ(holder.FindValue(9), nullptr);
  EXPECT_EQ(screening::EvaluateAt(value, nullptr, 0, nullptr), -1);
  // Over a list: an index names an instrument; the arguments reach every call.
  std::vector<foundation::CStockRecord> list(2);
  list[1].SetCode(foundation::StockCode(0x1101, "600010"));
  formula::ColumnEvaluator pick = Column("P", 1.0, 1);
  pick.key = 10;
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(screening::EvaluateList(pick, &holder, &list, nullptr), 1);
    ASSERT_NE(holder.FindText(10), nullptr) << call;
    EXPECT_EQ(*holder.FindText(10), "600010");
  }
  formula::ColumnEvaluator outside = Column("O", 5.0, 3);
  outside.key = 11;
  EXPECT_EQ(screening::EvaluateList(outside, &holder, &list, nullptr), 3) << "index outside the list";
  EXPECT_EQ(holder.FindText(11), nullptr);
  formula::ColumnEvaluator number = Column("N", 99.0, screening::kStatusListValue);
  number.key = 12;
  EXPECT_EQ(screening::EvaluateList(number, &holder, &list, nullptr), 1);
  EXPECT_DOUBLE_EQ(*holder.FindValue(12), 99.0);
  // A copy has arguments of its own.
  formula::ColumnEvaluator copy;
  copy.CopyFrom(pick);
  ASSERT_NE(copy.arguments, nullptr);
  EXPECT_NE(copy.arguments.get(), pick.arguments.get());
  EXPECT_EQ(*copy.arguments, *pick.arguments);
}

TEST(ResultColumns, VariantsByTheirTypes) {
  const auto variant = [](std::uint16_t type, auto value) {
    screening::VariantValue made;
    made.type = type;
    std::memcpy(made.bytes.data(), &value, sizeof value);
    return made;
  };
  struct Case {
    screening::VariantValue value;
    double expected;
  };
  const Case cases[] = {
      {variant(2, std::int16_t{-5}), -5},           {variant(11, std::int16_t{-1}), -1},
      {variant(18, std::uint16_t{65535}), 65535},   {variant(3, std::int32_t{-70000}), -70000},
      {variant(19, std::uint32_t{4000000000U}), 4000000000.0},
      {variant(4, 1.5F), 1.5},                      {variant(5, 2.25), 2.25},
      {variant(6, std::int64_t{123456}), 12.3456},  {variant(16, std::int8_t{-3}), -3},
      {variant(17, std::uint8_t{200}), 200},        {variant(20, std::int64_t{-9}), -9},
      {variant(21, std::uint64_t{9}), 9},           {variant(8, std::int32_t{7}), 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(screening::VariantToNumber(c.value), c.expected) << c.value.type;
}

}  // namespace
