#include "formula/bridges/ConditionList.h"

#include "platform/Archive.h"

namespace formula {
namespace {

// The fewest bytes a stored condition takes: five empty strings' prefixes and the numbers.
constexpr std::size_t kMinConditionBytes = 1 + 4 + 2 + 1 + 2 + 2 + 1 + 1 + 1;
// The fewest bytes a stored group takes: an empty name, the options and the condition count.
constexpr std::size_t kMinGroupBytes = 1 + 3 * 2 + 4 + 1 + 4;

// A count read from the archive that the remaining bytes can hold, at most `limit`.
bool ReadBoundedCount(platform::Archive& archive, std::size_t minBytesEach, std::uint32_t limit, std::int32_t& count) {
  if (!archive.ReadLong(count)) return false;
  return count >= 0 && static_cast<std::uint32_t>(count) <= limit &&
         static_cast<std::size_t>(count) <= archive.Remaining() / minBytesEach;
}

}  // namespace

void ConditionGroup::CopyFrom(const ConditionGroup* source) {
  if (source == nullptr || source == this) return;
  Clear();
  m_name = source->m_name;
  m_shortOptions[0] = source->m_shortOptions[0];
  m_shortOptions[1] = source->m_shortOptions[1];
  m_byteOption = source->m_byteOption;
  for (const auto& condition : source->m_conditions) {
    auto copy = std::make_unique<CFormulaCondition>();
    copy->CopyFrom(condition.get());
    m_conditions.push_back(std::move(copy));
  }
}

void ConditionGroup::AddCondition(std::unique_ptr<CFormulaCondition> condition) {
  if (condition) m_conditions.push_back(std::move(condition));
}

bool ConditionGroup::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteString(m_name);
    for (std::int16_t option : m_shortOptions) archive.WriteShort(option);
    archive.WriteLong(m_longOption);
    archive.WriteByte(m_byteOption);
    archive.WriteLong(static_cast<std::int32_t>(m_conditions.size()));
    for (const auto& condition : m_conditions) condition->Serialize(archive);
    return archive.Ok();
  }
  std::string name;
  std::int16_t options[3] = {0, 0, 0};
  std::int32_t longOption = 0;
  std::uint8_t byteOption = 0;
  std::int32_t count = 0;
  if (!archive.ReadString(name) || !archive.ReadShort(options[0]) || !archive.ReadShort(options[1]) ||
      !archive.ReadShort(options[2]) || !archive.ReadLong(longOption) || !archive.ReadByte(byteOption) ||
      !ReadBoundedCount(archive, kMinConditionBytes, kMaxGroupConditions, count)) {
    return false;
  }
  std::vector<std::unique_ptr<CFormulaCondition>> conditions;
  conditions.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto condition = std::make_unique<CFormulaCondition>();
    if (!condition->Serialize(archive)) return false;
    conditions.push_back(std::move(condition));
  }
  m_name = std::move(name);
  for (int i = 0; i < 3; ++i) m_shortOptions[i] = options[i];
  m_longOption = longOption;
  m_byteOption = byteOption;
  m_conditions = std::move(conditions);
  return true;
}

void ConditionList::CopyFrom(const ConditionList* source) {
  if (source == nullptr || source == this) return;
  Clear();
  m_name = source->m_name;
  for (const auto& group : source->m_groups) {
    auto copy = std::make_unique<ConditionGroup>();
    copy->CopyFrom(group.get());
    m_groups.push_back(std::move(copy));
  }
}

void ConditionList::AddGroup(std::unique_ptr<ConditionGroup> group) {
  if (group) m_groups.push_back(std::move(group));
}

std::int32_t ConditionList::GetLastPeriodDetail(PeriodDetail* detail) const {
  for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group) {
    const auto& conditions = (*group)->GetConditions();
    if (conditions.empty()) continue;
    if (detail != nullptr) *detail = conditions.back()->GetPeriodDetail();
    return 1;
  }
  return 0;
}

bool ConditionList::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteString(m_name);
    archive.WriteLong(static_cast<std::int32_t>(m_groups.size()));
    for (const auto& group : m_groups) group->Serialize(archive);
    return archive.Ok();
  }
  std::string name;
  std::int32_t count = 0;
  if (!archive.ReadString(name) || !ReadBoundedCount(archive, kMinGroupBytes, kMaxConditionGroups, count)) {
    return false;
  }
  std::vector<std::unique_ptr<ConditionGroup>> groups;
  groups.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto group = std::make_unique<ConditionGroup>();
    if (!group->Serialize(archive)) return false;
    groups.push_back(std::move(group));
  }
  m_name = std::move(name);
  m_groups = std::move(groups);
  return true;
}

}  // namespace formula
