#pragma once
// CColorItem: one colour of the configuration, optionally describing a pen. Colours are kept in
// the layout of the stored files: red in the low byte, then green, then blue (0x00BBGGRR).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QtGui/QColor>

namespace settings {

using ColorRef = std::uint32_t;

// "No colour": the value callers pass where a colour may be left out.
inline constexpr ColorRef kNoColor = 0xFFFFFFFF;

constexpr ColorRef MakeColorRef(int red, int green, int blue) {
  return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int ColorRed(ColorRef colour) { return static_cast<int>(colour & 0xFF); }
constexpr int ColorGreen(ColorRef colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int ColorBlue(ColorRef colour) { return static_cast<int>((colour >> 16) & 0xFF); }
QColor ToQColor(ColorRef colour);

class CColorItem;

// The listed colour items (shown by the settings dialog and written to schemes), in the order
// they were set, and the default copies that restore-defaults copies back. The list does not own
// its items; the copies are owned.
struct ColorItemList {
  std::vector<CColorItem*> items;
  std::vector<std::unique_ptr<CColorItem>> defaults;
};

class CColorItem {
 public:
  // Unset: id -1, white, pen style 0, width 0.
  CColorItem() = default;
  // A temporary pen description.
  CColorItem(ColorRef colour, std::int32_t penStyle, std::int32_t penWidth);
  CColorItem(std::int16_t id, ColorRef colour, std::string name, std::int32_t penStyle,
             std::int32_t penWidth);
  CColorItem(const CColorItem&) = default;
  CColorItem& operator=(const CColorItem&) = default;

  // Stores the five values; with a list, appends this item to it and a copy to its defaults.
  void Set(std::int16_t id, ColorRef colour, std::string_view name, ColorItemList* list,
           std::int32_t penStyle, std::int32_t penWidth);

  ColorRef GetColor() const { return colour; }
  // Each of red, green and blue replaced by 255 minus its value; the top byte 0.
  ColorRef GetInverseColor() const { return ~colour & 0x00FFFFFF; }
  QColor GetQColor() const { return ToQColor(colour); }

  // Copies all five fields; a null source gives id -1, colour 0xFFFF00, style 1, width 1 and
  // keeps the name.
  void Assign(const CColorItem* source);

  // -1 marks a colour-only item; 0 solid and 2 dotted pens are used for lines.
  bool IsPen() const { return penStyle != -1; }

  std::int16_t id = -1;
  ColorRef colour = 0xFFFFFF;
  std::int32_t penStyle = 0;
  std::int32_t penWidth = 0;
  std::string name;
};

}  // namespace settings
