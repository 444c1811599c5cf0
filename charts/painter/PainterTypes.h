#pragma once
// The records the indicator painter draws from: its bands and margins, the items and lines of a
// title, the icon points, the raster operations of stretched bitmaps and the legend font that every painter shares.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "settings/CColorItem.h"

namespace charts {

inline constexpr double kPainterInvalid = 2147483647.0;

// One band record: size in pixels, the label line height, a third integer.
struct AxisInfo {
  std::int32_t size = 0;
  std::int32_t second = 0;
  std::int32_t third = 0;
};

struct PainterMargins {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One coloured item of a title line: the painters draw them (DrawTitle, DrawTitleItems), the
// figures, trend panes and quote panels build them in lists.
struct IndicatorTitleItem {
  IndicatorTitleItem() = default;
  IndicatorTitleItem(std::string itemText, double itemValue, settings::ColorRef itemColour, std::int32_t valueFormat,
                     std::uint16_t styleBits)
      : text(std::move(itemText)), value(itemValue), colour(itemColour), decimals(valueFormat), flags(styleBits) {}
  // A text alone in its colour.
  IndicatorTitleItem(std::string itemText, settings::ColorRef itemColour)
      : text(std::move(itemText)), colour(itemColour) {}

  std::string text;
  double value = 0.0;  // 0: no value is drawn
  settings::ColorRef colour = 0;  // of the text, the value and its arrow
  std::int32_t decimals = 0;  // of the value
  std::uint16_t flags = 0;  // 0x1 arrow before the value, 0x2 highlighted background
};

// The title record of a pane.
struct PaneTitle {
  std::string name;
  std::string second;
  std::string parameters;
  std::uint16_t flags = 0;
  settings::ColorRef colour = 0;
};

// One output line of a formula as the title line reads it.
struct TitleLine {
  std::string name;
  std::span<const double> values;
  std::uint32_t style = 0;
  settings::ColorRef colour = 0;
  int penStyle = 0;
  int penWidth = 1;
  int decimals = -1;  // the DEC attribute; -1 when the line has none
};

// One icon point of the star field.
struct IconPoint {
  double x = 0;
  double y = 0;
  std::uint8_t kind = 0;
  std::uint16_t flags = 0;
};

// The raster operations of StretchBitmap: copy, and, or, exclusive or of the source with the buffer.
enum class RasterOp : std::uint32_t { kCopy = 0x00CC0020, kAnd = 0x008800C6, kPaint = 0x00EE0086, kInvert = 0x00660046 };

// The legend font that every painter shares: set up once, by the first painter made; its height
// (negative: pixels) and weight change in place before each use (SetFontSize).
struct LegendFontRecord {
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charset = 1;
  std::string face = "宋体";
};
LegendFontRecord& SharedLegendFont();

}  // namespace charts
