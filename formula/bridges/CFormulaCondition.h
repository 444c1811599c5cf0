#pragma once
// One condition of screening, alarms and batch calculations: a formula, one of its output lines,
// a period and a comparison of the line with one or two values. It describes itself in the
// one-line texts that condition lists and result logs show, and keeps its archive form.

#include <cstdint>
#include <limits>
#include <string>

#include "formula/bridges/ConditionTexts.h"

namespace platform {
class Archive;
}

namespace formula {

class CExpression;

// Condition kinds that Describe knows (the low byte is also the kind of the tested formula).
inline constexpr std::int32_t kConditionKindLine = 1;
inline constexpr std::int32_t kConditionKindExplorer = 2;
inline constexpr std::int32_t kConditionKindSystem = 4;
inline constexpr std::int32_t kConditionKindColourK = 8;
inline constexpr std::int32_t kConditionKindAlarmLine = 18;
inline constexpr std::int32_t kConditionKindUnset = std::numeric_limits<std::int32_t>::min();

class CFormulaCondition {
 public:
  CFormulaCondition() = default;
  virtual ~CFormulaCondition() = default;
  CFormulaCondition(const CFormulaCondition&) = default;
  CFormulaCondition& operator=(const CFormulaCondition&) = default;

  // Copies every field of source (nothing for null).
  void CopyFrom(const CFormulaCondition* source);
  // Formula name, kind, period, line name, period detail, then the comparison. Loading changes
  // nothing unless the whole record could be read.
  bool Serialize(platform::Archive& archive);
  // Takes the period and its 4-byte detail unless the period, as a 16-bit number, is -1 or 0.
  void SetPeriod(std::int32_t period, const PeriodDetail* detail);

  // The condition as one line of text; "" for an unknown kind, and for the kinds 1, 2, 4 and 8
  // without a caption. The formula's parameter values come from the first published formula set.
  virtual std::string Describe(const std::string* caption) const;
  virtual std::int32_t Spare() const { return 0; }

  const std::string& GetFormulaName() const { return m_formulaName; }
  void SetFormulaName(const std::string& name) { m_formulaName = name; }
  std::int32_t GetKind() const { return m_kind; }
  void SetKind(std::int32_t kind) { m_kind = kind; }
  std::int16_t GetPeriod() const { return m_period; }
  const PeriodDetail& GetPeriodDetail() const { return m_detail; }
  void SetPeriodDetail(const PeriodDetail& detail) { m_detail = detail; }
  const std::string& GetLineName() const { return m_lineName; }
  void SetLineName(const std::string& name) { m_lineName = name; }
  const ConditionComparison& GetComparison() const { return m_comparison; }
  void SetComparison(const ConditionComparison& comparison) { m_comparison = comparison; }

  friend bool operator==(const CFormulaCondition&, const CFormulaCondition&) = default;

 private:
  std::string m_formulaName;
  std::int32_t m_kind = kConditionKindUnset;
  std::int16_t m_period = 64;
  PeriodDetail m_detail;
  std::string m_lineName;
  ConditionComparison m_comparison;
};

}  // namespace formula
