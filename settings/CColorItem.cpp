#include "settings/CColorItem.h"

#include <utility>

namespace settings {

QColor ToQColor(ColorRef colour) {
  return QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
}

CColorItem::CColorItem(ColorRef colour, std::int32_t penStyle, std::int32_t penWidth)
    : colour(colour), penStyle(penStyle), penWidth(penWidth) {}

CColorItem::CColorItem(std::int16_t id, ColorRef colour, std::string name, std::int32_t penStyle,
                       std::int32_t penWidth)
    : id(id), colour(colour), penStyle(penStyle), penWidth(penWidth), name(std::move(name)) {}

void CColorItem::Set(std::int16_t newId, ColorRef newColour, std::string_view newName,
                     ColorItemList* list, std::int32_t newPenStyle, std::int32_t newPenWidth) {
  id = newId;
  colour = newColour;
  name = std::string(newName);
  penStyle = newPenStyle;
  penWidth = newPenWidth;
  if (list == nullptr) return;
  list->items.push_back(this);
  list->defaults.push_back(std::make_unique<CColorItem>(*this));
}

void CColorItem::Assign(const CColorItem* source) {
  if (source == nullptr) {
    id = -1;
    colour = 0xFFFF00;
    penStyle = 1;
    penWidth = 1;
    return;
  }
  id = source->id;
  colour = source->colour;
  penStyle = source->penStyle;
  penWidth = source->penWidth;
  name = source->name;
}

}  // namespace settings
