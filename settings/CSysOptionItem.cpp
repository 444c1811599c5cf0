#include "settings/CSysOptionItem.h"

namespace settings {

void CSysOptionItem::Set(std::int16_t newId, std::string_view newName, std::uint32_t newKey,
                         OptionKind newKind, std::string_view newValue) {
  id = newId;
  name = std::string(newName);
  key = newKey;
  kind = newKind;
  value = std::string(newValue);
}

CSysOptionItem* OptionItemList::Add(std::unique_ptr<CSysOptionItem> item) {
  CSysOptionItem* raw = item.get();
  items.push_back(std::move(item));
  byKey.try_emplace(raw->key, raw);
  defaults.push_back(std::make_unique<CSysOptionItem>(*raw));
  return raw;
}

}  // namespace settings
