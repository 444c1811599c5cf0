#pragma once
// The texts of formula conditions: the comparison operators, the chart periods by name, and the
// one-line descriptions of a comparison and of a condition's period that condition lists, result
// logs and the condition dialogs show.

#include <cstdint>
#include <span>
#include <string>

class QComboBox;

namespace formula {

class CFormulaCondition;

// The bar length of a period: count units of 16 days, 48 five-minute steps, 192 minutes or 224
// seconds; unit -1 an unknown period.
struct PeriodDetail {
  std::int16_t count = 0;
  std::int16_t unit = 0;

  friend bool operator==(const PeriodDetail&, const PeriodDetail&) = default;
};

inline constexpr std::int16_t kPeriodUnitDays = 16;
inline constexpr std::int16_t kPeriodUnitFiveMinutes = 48;
inline constexpr std::int16_t kPeriodUnitMinutes = 192;
inline constexpr std::int16_t kPeriodUnitSeconds = 224;
inline constexpr std::int16_t kPeriodUnitUnknown = -1;

// The period type of the user's own multi-period bars.
inline constexpr std::int32_t kMultiPeriod = 9;

// How a condition compares its formula line: an operator index into the operator table and the
// one or two operands as texts.
struct ConditionComparison {
  std::uint8_t op = 255;
  std::string value1;
  std::string value2;

  friend bool operator==(const ConditionComparison&, const ConditionComparison&) = default;
};

// Operators 0 to 5: "大于", "小于", "等于", "介于", "上穿", "下破".
inline constexpr std::uint8_t kOperatorBetween = 3;
inline constexpr std::uint8_t kOperatorCrossAfter = 6;  // crosses above after a number of bars
inline constexpr std::uint8_t kOperatorBreakAfter = 7;  // breaks below after a number of bars

// The operator table; count (when given) receives its length, 6.
std::span<const char* const> GetOperatorNames(std::int32_t* count = nullptr);

// The detail of a standard period (1 to 8 and 10); false for period 9 and any other number.
bool GetStandardPeriodDetail(std::int32_t period, PeriodDetail* detail);

// "介于10.5与20之间" and the like, the operands with redundant zeros removed. The two counted
// crossings read "5周期后上穿10" (they have no entry in the operator table); any other operator
// outside the table gives "".
std::string DescribeComparison(const ConditionComparison& comparison);
// The bar length of the period as text ("60 分钟", "7 日"): period 9 takes the condition's own
// detail, any other period its standard detail, and a period without one its name.
std::string DescribePeriod(const CFormulaCondition* condition, std::int32_t period);

// The name of periods 1 to 9 ("1分钟线" ... "多周期"), with period - 1 in index; "" and -1 for
// any other number.
std::string GetPeriodName(std::int32_t period, std::int32_t* index = nullptr);
// The period whose name is the text; 6 (day bars) when none is.
std::int32_t PeriodOfName(const std::string& name);
// Adds the nine period names to the combo box in period order.
void FillPeriodCombo(QComboBox* combo);
// For the period name "多周期": takes the count of the count field and the unit of the unit
// field ("日", "分钟", "秒"; any other text keeps the unit) into the condition's detail and
// answers 1 when the count is positive, else 0. Any other period name answers 1 and changes
// nothing.
std::int32_t ReadMultiPeriod(const std::string& periodName, const std::string& countText,
                             const std::string& unitText, CFormulaCondition* condition);

}  // namespace formula
