#pragma once
// Condition lists: named groups of formula conditions that screening and alarms test together.
// A group keeps a few options that the calculation engine interprets; the list keeps its groups
// in order. Both own what they hold. A list can be the target of a formula node (CExpValue with
// the condition-list style bit), so it is a formula object with an archive form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/FormulaObject.h"
#include "formula/bridges/CFormulaCondition.h"

namespace formula {

class ConditionGroup {
 public:
  ConditionGroup() = default;
  ConditionGroup(const ConditionGroup&) = delete;
  ConditionGroup& operator=(const ConditionGroup&) = delete;

  // Deletes every condition.
  void Clear() { m_conditions.clear(); }
  // Nothing for null; otherwise takes the name, the first two 16-bit options, the byte option
  // and a copy of every condition (the third 16-bit option and the 32-bit option stay).
  void CopyFrom(const ConditionGroup* source);
  // Name, three 16-bit options, the 32-bit option, the byte option, the condition count and the
  // conditions. Loading replaces the group's fields and conditions, and changes nothing unless the
  // whole group could be read.
  bool Serialize(platform::Archive& archive);

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  std::int16_t GetShortOption(std::size_t index) const { return index < 3 ? m_shortOptions[index] : 0; }
  void SetShortOption(std::size_t index, std::int16_t value) {
    if (index < 3) m_shortOptions[index] = value;
  }
  std::int32_t GetLongOption() const { return m_longOption; }
  void SetLongOption(std::int32_t value) { m_longOption = value; }
  std::uint8_t GetByteOption() const { return m_byteOption; }
  void SetByteOption(std::uint8_t value) { m_byteOption = value; }

  const std::vector<std::unique_ptr<CFormulaCondition>>& GetConditions() const { return m_conditions; }
  // Takes the condition (null is ignored).
  void AddCondition(std::unique_ptr<CFormulaCondition> condition);

 private:
  std::string m_name;
  std::int16_t m_shortOptions[3] = {0, 0, 0};
  std::int32_t m_longOption = 0;
  std::uint8_t m_byteOption = 0;
  std::vector<std::unique_ptr<CFormulaCondition>> m_conditions;
};

class ConditionList : public FormulaObject {
 public:
  ConditionList() = default;
  ConditionList(const ConditionList&) = delete;
  ConditionList& operator=(const ConditionList&) = delete;

  const char* GetRuntimeClassName() const override { return "ConditionList"; }
  // Name, group count and the groups. Loading replaces name and groups, and changes nothing
  // unless the whole list could be read.
  bool Serialize(platform::Archive& archive) override;

  // Deletes every group.
  void Clear() { m_groups.clear(); }
  // Nothing for null; otherwise takes the name and a copy of every group.
  void CopyFrom(const ConditionList* source);
  // The period detail of the last condition of the last group that has conditions, and 1; 0
  // when no group has a condition.
  std::int32_t GetLastPeriodDetail(PeriodDetail* detail) const;

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  const std::vector<std::unique_ptr<ConditionGroup>>& GetGroups() const { return m_groups; }
  // Takes the group (null is ignored).
  void AddGroup(std::unique_ptr<ConditionGroup> group);

 private:
  std::string m_name;
  std::vector<std::unique_ptr<ConditionGroup>> m_groups;
};

// Most groups of a list and conditions of a group that a file may bring.
inline constexpr std::uint32_t kMaxConditionGroups = 10000;
inline constexpr std::uint32_t kMaxGroupConditions = 10000;

}  // namespace formula
