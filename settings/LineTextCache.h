#pragma once
// Single lines of text measured and laid out once and kept: a table draws the same prices, names
// and captions on each paint, and laying a text out costs more than drawing it. Each thread keeps
// its own entries, by font and text; the oldest are dropped together once there are many.

#include <string_view>

class QFont;
class QPainter;
class QRect;

namespace settings {

// The advance width of the text in the font, as QFontMetrics::horizontalAdvance gives it.
int LineTextWidth(const QFont& font, std::string_view text);

// The font's line height, ascent and descent as QFontMetrics gives them, kept with its lines (a
// painter's font is a new object after each change, whose metrics would be looked up again).
struct LineMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
};
LineMetrics LineTextMetrics(const QFont& font);

// Draws the text in the painter's font and pen with the left end of its baseline at (x, baseline),
// as QPainter::drawText(QPoint(x, baseline), text) does.
void DrawLineText(QPainter& painter, int x, int baseline, std::string_view text);

// Draws the text in the painter's font and pen inside the rectangle as QPainter::drawText(rect,
// flags, text) does for one line (flags: Qt's alignment flags), cut at the rectangle as it cuts a
// line that does not fit; returns false, drawing nothing, for text that is empty or more than one
// line.
bool DrawLineTextIn(QPainter& painter, const QRect& rect, int alignment, std::string_view text);

}  // namespace settings
