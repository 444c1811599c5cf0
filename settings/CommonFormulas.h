#pragma once
// The common indicators the user picks: a map from a formula's full name to the formula library's
// value node, with the order in which the indicators are shown and stepped through. The formula
// library keeps it current through FormulaNotify.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace settings {

// Bit of a formula's style word that marks a member of the common indicators.
inline constexpr std::uint32_t kCommonFormulaStyle = 0x2;

class CommonFormulaMap {
 public:
  // Stores name -> value; a name present already first loses its old value from the order.
  // The value goes to the end of the order.
  void SetAtOrdered(const std::string& name, void* value);
  // Removes every occurrence of the value from the order.
  void RemoveFromOrder(const void* value);
  bool RemoveKey(const std::string& name);
  // Empties the map and drops the order (the values are not the map's).
  void RemoveAllEntries();

  void* Lookup(const std::string& name) const;
  bool Contains(const std::string& name) const { return m_map.contains(name); }
  std::size_t Size() const { return m_map.size(); }
  // The order; none before the first ordered insertion.
  const std::optional<std::vector<void*>>& Order() const { return m_order; }

 private:
  std::unordered_map<std::string, void*> m_map;
  std::optional<std::vector<void*>> m_order;
};

// The common-indicator map, made empty on first use.
CommonFormulaMap* GetCommonFormulaMap();
// Destroys it (the configuration object does so when it goes).
void DestroyCommonFormulaMap();

// The name of the common indicator at an index of the order; "" when there is none or its entry
// holds no formula.
std::string GetCommonFormulaName(int index);
// The name after (forward) or before the indicator named `current` (any letter case), wrapping
// round; an unknown name gives the last (forward) or the first (backward) entry's name.
std::string GetAdjacentCommonFormulaName(std::string_view current, bool forward);

// The profile list of the indicators last used in the bottom panes of the day-chart page.
inline constexpr std::string_view kBottomIndicatorSection = "日线分析";
inline constexpr std::string_view kBottomIndicatorKey = "底部技术指标列表";

}  // namespace settings
