#include "formula/bridges/SharedRecords.h"

namespace formula {

void MenuItemRecord::CopyNumbers(const MenuItemRecord* other) {
  if (other == nullptr) return;
  id = other->id;
  count = other->count;
  children = other->children;
  type = other->type;
}

KeyboardEntryPlacement PlaceKeyboardEntry(std::int32_t left, std::int32_t right, std::int32_t bottom, void* owner) {
  KeyboardEntryPlacement placement;
  placement.left = left;
  placement.right = right;
  placement.top = bottom;
  placement.bottom = bottom;
  placement.owner = owner;
  placement.options = kKeyboardEntryBelow | kKeyboardEntryOwned;
  return placement;
}

HostRequestBlock MakeKeyboardEntryRequest(const std::string* typed, const KeyboardEntryPlacement* placement) {
  HostRequestBlock block;
  ResetRequestBlock(block, kRequestKeyboardEntry);
  block.first = typed;
  block.second = placement;
  return block;
}

void BlockReportStore::Clear() {
  m_items.clear();
  m_names.clear();
  m_rawBlocks.clear();
  m_statistics.clear();
}

}  // namespace formula
