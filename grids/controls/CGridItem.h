#pragma once
// CGridItem: the grid control's item descriptor. The grid copies an item into a cell, or fills one
// from a cell, by the item mask; the mask and text-format words and the two colours are reached
// through pointers that the item does not own, so that many items can share one word (a column's
// header item points into the column's entry of the column-property table).

#include <cstdint>
#include <string>

#include "settings/CColorItem.h"

namespace grids {

// Item mask bits: which parts of an item the grid transfers.
inline constexpr std::int32_t kItemText = 0x01;
inline constexpr std::int32_t kItemNotTransferred = 0x02;
inline constexpr std::int32_t kItemData = 0x04;
inline constexpr std::int32_t kItemState = 0x08;
inline constexpr std::int32_t kItemBackColor = 0x10;
inline constexpr std::int32_t kItemTextColor = 0x20;
inline constexpr std::int32_t kItemFormat = 0x40;
// Text, item data, both colours and text format.
inline constexpr std::int32_t kDefaultItemMask = 117;

// Text format flags (as the text is drawn in a cell). Where both kFormatCenter and kFormatRight are
// set, the text is centred.
inline constexpr std::int32_t kFormatCenter = 0x01;
inline constexpr std::int32_t kFormatRight = 0x02;
inline constexpr std::int32_t kFormatVCenter = 0x04;
inline constexpr std::int32_t kFormatWordBreak = 0x10;
inline constexpr std::int32_t kFormatSingleLine = 0x20;
// Right-aligned, vertically centred, single line: the format of data cells.
inline constexpr std::int32_t kDefaultCellFormat = 0x26;
// Centred, vertically centred, word break: the format of header cells.
inline constexpr std::int32_t kDefaultHeaderFormat = 0x15;

// "No colour set": the colour an item gives when it has no colour pointer.
inline constexpr settings::ColorRef kClrDefault = 0xFF000000;

class CGridItem {
 public:
  // Every field cleared, every pointer null.
  CGridItem() = default;
  CGridItem(const CGridItem&) = default;
  CGridItem& operator=(const CGridItem&) = default;
  virtual ~CGridItem() = default;

  // The word behind the mask pointer, or kDefaultItemMask without one.
  std::int32_t GetMask() const { return mask != nullptr ? *mask : kDefaultItemMask; }
  // The word behind the format pointer, or kDefaultCellFormat without one.
  std::int32_t GetFormat() const { return format != nullptr ? *format : kDefaultCellFormat; }
  // The colours behind the colour pointers, or kClrDefault without one.
  settings::ColorRef GetBackColor() const { return backColor != nullptr ? *backColor : kClrDefault; }
  settings::ColorRef GetTextColor() const { return textColor != nullptr ? *textColor : kClrDefault; }

  std::int32_t row = 0;
  std::int32_t column = 0;
  std::int32_t* mask = nullptr;  // the item-mask word, not owned
  std::uint32_t state = 0;
  std::int32_t* format = nullptr;  // the text-format word, not owned
  std::string text;
  std::int32_t reserved = 0;
  settings::ColorRef* backColor = nullptr;  // not owned
  settings::ColorRef* textColor = nullptr;  // not owned
  std::uintptr_t data = 0;  // item data: a pointer or a number the item's owner chooses
};

}  // namespace grids
