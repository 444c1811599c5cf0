#pragma once
// The user's indicator combinations ("我的收藏夹"): one key of that section of the application
// profile per combination, its value the combination's text: entries separated by ";", each a
// formula name optionally followed by further names, each introduced by ",". Every window that
// lists, loads or saves a combination goes through these operations.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QListWidget;

namespace frame {

inline constexpr const char* kCombinationSection = "我的收藏夹";

// One entry of a combination: a formula name and the names attached to it, in order.
struct CombinationEntry {
  CombinationEntry() = default;
  CombinationEntry(std::string formula, std::vector<std::string> attached)
      : name(std::move(formula)), further(std::move(attached)) {}
  std::string name;
  std::vector<std::string> further;
  bool operator==(const CombinationEntry&) const = default;
};

// Appends the combinations' names in file order; their number (0 without the profile or section).
int ListCombinationNames(std::vector<std::string>& names);
// With at least one name: empties the box and adds every name in order.
void FillCombinationCombo(QComboBox& combo);
// Adds every name to the list; without one, to the formula tree of the left tree bar (a branch
// "我的收藏夹") when that tree is there.
void FillCombinationList(QListWidget* list);
// How a formula tree of the left tree bar would show the names. The bar has the tabs 资讯 and 选股
// only, so the program installs none and nothing is shown (tools/uninstalled-hooks.txt).
using CombinationTreeHook = std::function<void(const std::vector<std::string>& names)>;
void InstallCombinationTree(CombinationTreeHook hook);
// Writes the combination's text; with no text the key goes. False when the profile could not be
// written (or the name cannot be a key).
bool WriteCombinationText(std::string_view name, const std::string* text);
// The text of the entries (empty names are skipped; every entry but the last is followed by ";").
std::string CombinationText(const std::vector<CombinationEntry>& entries);
// Writes the entries under the name: 0 for an empty name or a failed write, else 1.
int SaveCombination(std::string_view name, const std::vector<CombinationEntry>& entries);
// Appends one entry per non-empty part of the stored text; the array's count afterwards.
int LoadCombination(std::string_view name, std::vector<CombinationEntry>& entries);
// The entries of a text, as LoadCombination reads it.
std::vector<CombinationEntry> ParseCombinationText(std::string_view text);

}  // namespace frame
