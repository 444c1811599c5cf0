#pragma once
// Small records that pages, tables, frames and dialogs all over the program pass between them.
// Each holds nothing beyond its own fields.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler/HostRecords.h"

namespace formula {

// A text with a pointer beside it: a sector entry of a condition task's instrument list (the
// sector's value and name) and the entries of lists that keep an object per caption.
struct ObjectPair {
  std::string text;
  void* pointer = nullptr;
};

// One item of the menus that pages build from tables: command id, count, text, type and the
// item's sub-list (not owned).
struct MenuItemRecord {
  MenuItemRecord() = default;
  // Stores the numbers and the sub-list; the text stays empty.
  MenuItemRecord(std::int32_t commandId, std::int32_t itemCount, void* subList, std::int16_t itemType)
      : id(commandId), count(itemCount), type(itemType), children(subList) {}
  // Takes id, count, sub-list and type of another item, not its text.
  void CopyNumbers(const MenuItemRecord* other);

  std::int32_t id = 0;
  std::int32_t count = 0;
  std::string text;
  std::int16_t type = 0;
  void* children = nullptr;
};

// Names and values kept side by side (the key/value lists of settings pages and reports).
struct StringArrayPair {
  void Clear() {
    names.clear();
    values.clear();
  }

  std::vector<std::string> names;
  std::vector<std::string> values;
};

// Option bits of KeyboardEntryPlacement.
inline constexpr std::uint16_t kKeyboardEntryBelow = 0x0004;
inline constexpr std::uint16_t kKeyboardEntryOwned = 0x0008;
// The host request that opens the keyboard entry window for a typed character.
inline constexpr std::uint16_t kRequestKeyboardEntry = 0x600;

// Where the keyboard entry window opens for a typed character: the lower edge of the window that
// opens it (screen coordinates), that window, and option bits. Handed to the formula editor library
// as word 1 of a request of kind kRequestKeyboardEntry whose word 0 points to the typed text.
struct KeyboardEntryPlacement {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  void* owner = nullptr;
  std::uint16_t options = 0;
  std::array<std::uint8_t, 21> reserved{};
};

// The placement below a window whose rectangle spans left..right and ends at bottom: its lower
// edge (top equal to bottom), the window as owner, both option bits set.
KeyboardEntryPlacement PlaceKeyboardEntry(std::int32_t left, std::int32_t right, std::int32_t bottom, void* owner);
// The request block that opens the entry window: word 0 the typed text, word 1 the placement.
HostRequestBlock MakeKeyboardEntryRequest(const std::string* typed, const KeyboardEntryPlacement* placement);

// The store of the hot-sector report: the report's block items, their names, the raw blocks
// received for it and the statistics objects computed from them. Each kind of item is owned.
class BlockReportStore {
 public:
  // The base of the stored items and statistics objects (the report defines them).
  class Item {
   public:
    virtual ~Item() = default;
  };

  ~BlockReportStore() { Clear(); }
  // Deletes every item and statistics object, empties the name map and frees the raw blocks.
  void Clear();

  std::vector<std::unique_ptr<Item>>& Items() { return m_items; }
  std::map<std::string, std::int32_t>& Names() { return m_names; }
  std::vector<std::vector<std::byte>>& RawBlocks() { return m_rawBlocks; }
  std::vector<std::unique_ptr<Item>>& Statistics() { return m_statistics; }

 private:
  std::vector<std::unique_ptr<Item>> m_items;
  std::map<std::string, std::int32_t> m_names;
  std::vector<std::vector<std::byte>> m_rawBlocks;
  std::vector<std::unique_ptr<Item>> m_statistics;
};

}  // namespace formula
