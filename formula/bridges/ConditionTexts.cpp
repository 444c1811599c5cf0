#include "formula/bridges/ConditionTexts.h"

#include <QtWidgets/QComboBox>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "formula/compiler/FormulaText.h"
#include "formula/bridges/CFormulaCondition.h"
#include "marketdata/QuoteHelpers.h"

namespace formula {
namespace {

constexpr std::array<const char*, 6> kOperatorNames = {"大于", "小于", "等于", "介于", "上穿", "下破"};

constexpr std::array<const char*, 9> kPeriodNames = {"1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线",
                                                     "日线",    "周线",    "月线",     "多周期"};

std::string WholeNumberText(const std::string& text) { return std::to_string(std::atoi(text.c_str())); }

}  // namespace

std::span<const char* const> GetOperatorNames(std::int32_t* count) {
  if (count != nullptr) *count = static_cast<std::int32_t>(kOperatorNames.size());
  return kOperatorNames;
}

bool GetStandardPeriodDetail(std::int32_t period, PeriodDetail* detail) {
  if (period == kMultiPeriod) return false;
  int units = 0;
  int dataKind = 0;
  if (marketdata::GetPeriodInfo(period, units, dataKind, nullptr) == 0) return false;
  if (detail != nullptr) *detail = PeriodDetail{static_cast<std::int16_t>(units), static_cast<std::int16_t>(dataKind)};
  return true;
}

std::string DescribeComparison(const ConditionComparison& comparison) {
  const std::string value1 = TrimNumberText(comparison.value1);
  const std::string value2 = TrimNumberText(comparison.value2);
  switch (comparison.op) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
      return kOperatorNames[comparison.op] + value1;
    case kOperatorBetween:
      return kOperatorNames[kOperatorBetween] + value1 + "与" + value2 + "之间";
    case kOperatorCrossAfter:
      return WholeNumberText(comparison.value1) + "周期后上穿" + value2;
    case kOperatorBreakAfter:
      return WholeNumberText(comparison.value1) + "周期后下破" + value2;
    default:
      return {};
  }
}

std::string DescribePeriod(const CFormulaCondition* condition, std::int32_t period) {
  PeriodDetail detail;
  if (period == kMultiPeriod) {
    if (condition == nullptr) return GetPeriodName(period);
    detail = condition->GetPeriodDetail();
  } else if (!GetStandardPeriodDetail(period, &detail)) {
    return GetPeriodName(period);
  }
  char text[64];
  switch (detail.unit) {
    case kPeriodUnitDays:
      std::snprintf(text, sizeof text, "%d 日", detail.count);
      return text;
    case kPeriodUnitFiveMinutes:
      std::snprintf(text, sizeof text, "%d 分钟", 5 * static_cast<int>(detail.count));
      return text;
    case kPeriodUnitMinutes:
      std::snprintf(text, sizeof text, "%d 分钟", detail.count);
      return text;
    case kPeriodUnitSeconds:
      std::snprintf(text, sizeof text, "%d 秒", detail.count);
      return text;
    case kPeriodUnitUnknown:
      return "未知周期";
    default:
      return {};
  }
}

std::string GetPeriodName(std::int32_t period, std::int32_t* index) {
  if (period < 1 || period > static_cast<std::int32_t>(kPeriodNames.size())) {
    if (index != nullptr) *index = -1;
    return {};
  }
  if (index != nullptr) *index = period - 1;
  return kPeriodNames[static_cast<std::size_t>(period - 1)];
}

std::int32_t PeriodOfName(const std::string& name) {
  for (std::size_t i = 0; i < kPeriodNames.size(); ++i) {
    if (name == kPeriodNames[i]) return static_cast<std::int32_t>(i) + 1;
  }
  return 6;
}

void FillPeriodCombo(QComboBox* combo) {
  if (combo == nullptr) return;
  for (const char* name : kPeriodNames) combo->addItem(QString::fromUtf8(name));
}

std::int32_t ReadMultiPeriod(const std::string& periodName, const std::string& countText, const std::string& unitText,
                             CFormulaCondition* condition) {
  if (periodName != kPeriodNames[kMultiPeriod - 1]) return 1;
  if (condition == nullptr) return 0;
  PeriodDetail detail = condition->GetPeriodDetail();
  detail.count = static_cast<std::int16_t>(std::atoi(countText.c_str()));
  if (unitText == "日") {
    detail.unit = kPeriodUnitDays;
  } else if (unitText == "分钟") {
    detail.unit = kPeriodUnitMinutes;
  } else if (unitText == "秒") {
    detail.unit = kPeriodUnitSeconds;
  }
  condition->SetPeriodDetail(detail);
  return detail.count > 0 ? 1 : 0;
}

}  // namespace formula
