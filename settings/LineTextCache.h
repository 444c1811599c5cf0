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

// Draws the text in the painter's font and pen with the left end of its baseline at (x, baseline),
// as QPainter::drawText(QPoint(x, baseline), text) does.
void DrawLineText(QPainter& painter, int x, int baseline, std::string_view text);

// Draws the text in the painter's font and pen inside the rectangle as QPainter::drawText(rect,
// flags, text) does for one line (flags: Qt's alignment flags), cut at the rectangle where it
// does not fit; returns false, drawing nothing, for text that is empty or more than one line.
bool DrawLineTextIn(QPainter& painter, const QRect& rect, int alignment, std::string_view text);

}  // namespace settings
