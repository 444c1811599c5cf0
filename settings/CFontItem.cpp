#include "settings/CFontItem.h"

#include <utility>

namespace settings {

CFontItem::CFontItem(std::int16_t id, std::unique_ptr<CItemFont> font, std::string name)
    : id(id), font(std::move(font)), name(std::move(name)) {}

void CFontItem::Set(std::int16_t newId, std::unique_ptr<CItemFont> newFont, std::string_view newName,
                    FontItemList* list) {
  id = newId;
  font = std::move(newFont);
  name = std::string(newName);
  if (list == nullptr) return;
  list->items.push_back(this);
  std::unique_ptr<CItemFont> copy = font ? CItemFont::Create(font->Logical()) : nullptr;
  list->defaults.push_back(std::make_unique<CFontItem>(id, std::move(copy), name));
}

const QFont& CFontItem::GetFont() const { return font ? font->Font() : SharedDefaultFont().Font(); }

const CItemFont& SharedDefaultFont() {
  // Made on first use: fonts need the application object, which does not exist yet when the
  // configuration object is built.
  static const std::unique_ptr<CItemFont> font = CItemFont::Create(MakeLogFont("楷体_GB2312", 18, kFontStyleBold));
  return *font;
}

}  // namespace settings
