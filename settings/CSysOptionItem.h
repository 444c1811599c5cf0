#pragma once
// CSysOptionItem: one option of the configuration. Kind 1 options are bits of the display-option
// flags (key = the bit mask); kind 2 options hold a value text edited by the settings-dialog
// control whose id is the key.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace settings {

enum class OptionKind : std::uint8_t { kFlag = 1, kValue = 2 };

// Key ranges of kind-2 options, by the control that edits them.
inline constexpr std::uint32_t kFirstTextOptionKey = 26165;
inline constexpr std::uint32_t kFirstListOptionKey = 26186;
inline constexpr std::uint32_t kFirstCheckOptionKey = 26207;
inline constexpr std::uint32_t kFirstHotKeyOptionKey = 26228;
inline constexpr std::uint32_t kLastHotKeyOptionKey = 26238;

class CSysOptionItem {
 public:
  CSysOptionItem() = default;
  CSysOptionItem(const CSysOptionItem&) = default;
  CSysOptionItem& operator=(const CSysOptionItem&) = default;

  // Stores the five values.
  void Set(std::int16_t id, std::string_view name, std::uint32_t key, OptionKind kind,
           std::string_view value);

  std::string name;
  std::int16_t id = 0;
  OptionKind kind = OptionKind::kValue;
  std::uint32_t key = 0;
  // Kind 2: the value as text (a number, a list text, "0"/"1", or a hot key as the decimal text
  // of modifiers * 65536 + key). Kind 1: stored but never read.
  std::string value;
};

// The options: the list that owns them in the order they were added, the map from key to the
// first option of that key, and the owned default copies.
struct OptionItemList {
  std::vector<std::unique_ptr<CSysOptionItem>> items;
  std::unordered_map<std::uint32_t, CSysOptionItem*> byKey;
  std::vector<std::unique_ptr<CSysOptionItem>> defaults;

  // Takes the option: appends it, enters its key unless that key has an option already, and
  // appends a copy to the defaults. Returns the option.
  CSysOptionItem* Add(std::unique_ptr<CSysOptionItem> item);
};

}  // namespace settings
