#pragma once
// CFontItem: one font of the configuration, owning its font object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/CItemFont.h"

namespace settings {

class CFontItem;

// The listed font items, in the order they were set, and the owned default copies.
struct FontItemList {
  std::vector<CFontItem*> items;
  std::vector<std::unique_ptr<CFontItem>> defaults;
};

class CFontItem {
 public:
  CFontItem() = default;
  CFontItem(std::int16_t id, std::unique_ptr<CItemFont> font, std::string name);
  CFontItem(const CFontItem&) = delete;
  CFontItem& operator=(const CFontItem&) = delete;

  // Stores the id, takes the font and stores the name. With a list, appends this item to it and to
  // its defaults a new item of the same id and name whose font is made anew from this item's
  // logical font (no font when this item has none or making it fails).
  void Set(std::int16_t id, std::unique_ptr<CItemFont> font, std::string_view name, FontItemList* list);

  // The item's font, or the shared default font ("楷体_GB2312", 18, bold) when it has none.
  const QFont& GetFont() const;
  // The item's own font object; null when it has none.
  CItemFont* GetItemFont() const { return font.get(); }
  // Replaces the font (the old one is deleted).
  void SetItemFont(std::unique_ptr<CItemFont> newFont) { font = std::move(newFont); }

  std::int16_t id = -1;
  std::unique_ptr<CItemFont> font;
  std::string name;
};

// The shared default font of items without one.
const CItemFont& SharedDefaultFont();

}  // namespace settings
