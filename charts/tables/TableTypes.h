#pragma once
// The line styles and the column and row descriptors from which a text table lays out its grid,
// with the flag and style bits that the tables share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/CColorItem.h"

namespace charts {

// Descriptor flags.
namespace line_flag {
inline constexpr std::uint16_t kPercentMask = 0x00FF;  // the percentage of kPercent
inline constexpr std::uint16_t kRemainder = 0x0100;    // column: remaining width; row: not in the height
inline constexpr std::uint16_t kPaintValues = 0x0200;  // the base paints the values
inline constexpr std::uint16_t kPercent = 0x0400;      // size is a percentage of the length
inline constexpr std::uint16_t kEqualShare = 0x0800;   // size stretches to an equal share
inline constexpr std::uint16_t kRightMark = 0x1000;    // a rise/fall mark right of the value
inline constexpr std::uint16_t kTrendMark = 0x2000;    // a trend mark left of the value
inline constexpr std::uint16_t kKeepSign = 0x8000;     // the code character is shown
}  // namespace line_flag

// Table style bits.
namespace table_style {
inline constexpr std::uint32_t kHeaderBand = 0x0010;
inline constexpr std::uint32_t kGroupBand = 0x0020;
inline constexpr std::uint32_t kFillBackground = 0x0040;
inline constexpr std::uint32_t kFrameLeft = 0x0100;
inline constexpr std::uint32_t kFrameRight = 0x0200;
inline constexpr std::uint32_t kFrameTop = 0x0400;
inline constexpr std::uint32_t kFrameBottom = 0x0800;
inline constexpr std::uint32_t kFrameAny = 0x0F00;
inline constexpr std::uint32_t kRowPerLine = 0x1000;
inline constexpr std::uint32_t kCursorCell = 0x2000;
inline constexpr std::uint32_t kHeaderRow = 0x4000;
inline constexpr std::uint32_t kCaptionColumn = 0x8000;
inline constexpr std::uint32_t kHistoryDay = 0x800000;
inline constexpr std::uint32_t kLetterMarks = 0x20000000;
}  // namespace table_style

// Text alignment of a descriptor.
namespace line_align {
inline constexpr std::uint16_t kLeft = 0;
inline constexpr std::uint16_t kCentre = 1;
inline constexpr std::uint16_t kRight = 2;
}  // namespace line_align

// The pen style that draws nothing.
inline constexpr std::int32_t kNullPenStyle = 5;
// The pen style of the tables' frames (drawn inside the rectangle).
inline constexpr std::int32_t kInsideFramePenStyle = 6;

// One line style: the frame pen of a table (whose widths are also its margins) or a separator.
// The colours belong to the configuration; null is black.
struct TableLinePen {
  std::int32_t style = kNullPenStyle;
  std::int32_t widthX = 1;
  std::int32_t widthY = 1;
  const settings::CColorItem* horizontal = nullptr;
  const settings::CColorItem* vertical = nullptr;

  settings::ColorRef HorizontalColour() const { return horizontal != nullptr ? horizontal->GetColor() : 0; }
  settings::ColorRef VerticalColour() const { return vertical != nullptr ? vertical->GetColor() : 0; }
  bool DrawsNothing() const { return style == kNullPenStyle; }
};

// One column or one row of a table.
struct TableLineDesc {
  static constexpr std::size_t kCaptionBytes = 64;

  TableLineDesc() = default;
  TableLineDesc(std::uint16_t flagsIn, std::string_view captionIn, std::uint16_t alignIn,
                const settings::CColorItem* captionColourIn = nullptr,
                const settings::CColorItem* textColourIn = nullptr)
      : flags(flagsIn), captionColour(captionColourIn), textColour(textColourIn), align(alignIn) {
    SetCaption(captionIn);
  }

  // Keeps at most 64 bytes of the caption, never half a character.
  void SetCaption(std::string_view text);

  std::uint16_t flags = line_flag::kPercent;
  std::uint8_t kind = 0;
  std::int32_t size = 0;
  std::int32_t minimum = 0;
  std::string caption;
  TableLinePen pen;  // the separator after a column or under a row
  const settings::CColorItem* captionColour = nullptr;
  const settings::CColorItem* textColour = nullptr;  // null: by the value's code character
  std::uint16_t align = line_align::kLeft;

  bool Has(std::uint16_t flag) const { return (flags & flag) != 0; }
  int Percentage() const { return flags & line_flag::kPercentMask; }
};

}  // namespace charts
