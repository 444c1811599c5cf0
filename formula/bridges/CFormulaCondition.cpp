#include "formula/bridges/CFormulaCondition.h"

#include <cstdio>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/FormulaText.h"
#include "formula/compiler/NameResolution.h"
#include "platform/Archive.h"

namespace formula {
namespace {

// The formula behind an entry of a published set: the formula itself or the one a node wraps.
const CExpression* FormulaOf(FormulaObject* object) {
  if (const auto* formula = dynamic_cast<const CExpression*>(object)) return formula;
  if (auto* node = dynamic_cast<CValue*>(object)) return node->GetFormula();
  return nullptr;
}

}  // namespace

void CFormulaCondition::CopyFrom(const CFormulaCondition* source) {
  if (source != nullptr && source != this) *this = *source;
}

bool CFormulaCondition::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteString(m_formulaName);
    archive.WriteLong(m_kind);
    archive.WriteShort(m_period);
    archive.WriteString(m_lineName);
    archive.WriteShort(m_detail.count);
    archive.WriteShort(m_detail.unit);
    archive.WriteByte(m_comparison.op);
    archive.WriteString(m_comparison.value1);
    archive.WriteString(m_comparison.value2);
    return archive.Ok();
  }
  CFormulaCondition loaded;
  if (!archive.ReadString(loaded.m_formulaName) || !archive.ReadLong(loaded.m_kind) ||
      !archive.ReadShort(loaded.m_period) || !archive.ReadString(loaded.m_lineName) ||
      !archive.ReadShort(loaded.m_detail.count) || !archive.ReadShort(loaded.m_detail.unit) ||
      !archive.ReadByte(loaded.m_comparison.op) || !archive.ReadString(loaded.m_comparison.value1) ||
      !archive.ReadString(loaded.m_comparison.value2)) {
    return false;
  }
  *this = std::move(loaded);
  return true;
}

void CFormulaCondition::SetPeriod(std::int32_t period, const PeriodDetail* detail) {
  const auto shortPeriod = static_cast<std::int16_t>(period);
  if (shortPeriod == -1 || shortPeriod == 0) return;
  m_period = shortPeriod;
  if (detail != nullptr) m_detail = *detail;
}

std::string CFormulaCondition::Describe(const std::string* caption) const {
  std::string parameters;
  const auto kind = static_cast<std::uint8_t>(m_kind & 0xFF);
  if (const CExpression* formula = FormulaOf(LookupFormulaByKind(GetPublishedMap(0), m_formulaName, kind))) {
    const std::string text = BuildParameterText(formula);
    if (!text.empty()) parameters = "(" + text + ")";
  }
  const std::string comparison = DescribeComparison(m_comparison);
  switch (m_kind) {
    case kConditionKindLine:
      if (caption == nullptr) return {};
      return "[" + DescribePeriod(this, m_period) + "]" + *caption + ":" + m_formulaName + parameters + "指标线" +
             m_lineName + comparison;
    case kConditionKindExplorer:
    case kConditionKindSystem:
    case kConditionKindColourK:
      if (caption == nullptr) return {};
      return "[" + DescribePeriod(this, m_period) + "]" + *caption + ":" + m_formulaName + parameters;
    case kConditionKindAlarmLine:
      return m_formulaName + ":[" + m_lineName + "]" + comparison;
    default:
      return {};
  }
}

}  // namespace formula
