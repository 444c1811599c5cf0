#pragma once
// Drawing helpers shared by tables, panels and charts: numbers whose digits after the point use a
// second font, trend marks, signed values in their trend colour, gradients and shaded bars.
// Rectangles are in the painter's coordinates; a rectangle's right and bottom edges are
// exclusive (QRect(left, top, width, height)).

#include <cstdint>
#include <string_view>

#include <QtCore/QRect>
#include <QtCore/QSize>

class QFont;
class QPainter;

namespace settings {

class CSysConfig;
using ColorRef = std::uint32_t;

// Text-drawing format flags.
namespace text_format {
inline constexpr std::uint32_t kLeft = 0x0;
inline constexpr std::uint32_t kCenter = 0x1;
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kVCenter = 0x4;
inline constexpr std::uint32_t kBottom = 0x8;
inline constexpr std::uint32_t kSingleLine = 0x20;
inline constexpr std::uint32_t kAlignmentMask = 0xF;
}  // namespace text_format

// Draws the text in the rectangle by the format; the text in the painter's font.
void DrawFormattedText(QPainter& painter, const QRect& rect, std::string_view text, std::uint32_t format);

// Draws a number whose digits after the first "." use the fraction font (the point itself is not
// drawn) and a trailing "%" the painter's font. Without a "." in the first `length` bytes (-1: all),
// without a fraction font or without the single-line flag the text is drawn whole. `useTextOut`
// draws at points instead of into rectangles. Returns the x at which the text starts.
int DrawSplitNumber(QPainter& painter, std::string_view text, int length, const QRect& rect,
                    std::uint32_t format, const QFont* fractionFont, bool useTextOut);
QSize MeasureSplitNumber(const QPainter& painter, std::string_view text, int length, const QFont* fractionFont);

// Trend-mark style: low 16 bits the direction (0 falling), high 16 bits the shape 0 to 5
// (triangle, arrow, right triangle, wide arrow, box, letter).
constexpr std::uint32_t TrendMarkStyle(int shape, bool rising) {
  return (static_cast<std::uint32_t>(shape) << 16) | (rising ? 1u : 0u);
}
// Draws one glyph at the rectangle's top-left corner.
void DrawTrendMark(QPainter& painter, const QRect& rect, ColorRef colour, std::uint32_t style);

struct SignedTextOptions {
  ColorRef colour = 0xFFFFFFFF;  // 0xFFFFFFFF: by the sign, from the configuration's colours
  bool drawMark = true;
  bool drawText = true;
  bool keepSign = false;
  bool rightAligned = false;
  int rightLimit = 0;
  int bottom = 0;
  std::uint32_t format = 0;          // 0: plain text at (x, y)
  ColorRef background = 0xFFFFFFFF;  // 0xFFFFFFFF: none
};
// Draws a signed number in its trend colour ("上涨", "下跌", "平盘") with a trend mark 10 pixels to
// its left; the first character is the sign. Returns the text width (0 for an empty text).
int DrawSignedText(QPainter& painter, const CSysConfig& config, std::string_view text, int x, int y,
                   const SignedTextOptions& options);

// One-pixel strips from `from` to `to`, left to right (horizontal) or top to bottom.
void GradientFillRect(QPainter& painter, QRect rect, ColorRef from, ColorRef to, bool horizontal);
// One-pixel lines from the start colour to the end colour: direction 0 horizontal lines top to
// bottom, 1 vertical lines left to right. The gradient spans the whole rectangle; the clip
// rectangle, when given, limits the lines drawn.
void DrawGradientLines(QPainter& painter, const QRect& rect, int direction, float endColour,
                       ColorRef start, const QRect* clip);
// A bar: style 2 split gradient, 1 three-dimensional column, otherwise a vertical gradient from
// the second colour (top) to the colour (bottom).
void DrawShadedBar(QPainter& painter, const QRect& rect, int style, float colour, ColorRef second);
// A filled triangle of size c with its apex at (x, y -/+ c), in the current pen and brush.
void DrawTriangle(QPainter& painter, int x, int y, int size, bool up);

}  // namespace settings
