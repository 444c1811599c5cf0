#include "settings/DrawHelpers.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "settings/CSysConfig.h"
#include "settings/LineTextCache.h"

namespace settings {
namespace {

using namespace text_format;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int TextWidth(const QFont& font, std::string_view text) { return LineTextWidth(font, text); }

int Alignment(std::uint32_t format) {
  int flags = 0;
  if ((format & kRight) != 0) {
    flags |= Qt::AlignRight;
  } else if ((format & kCenter) != 0) {
    flags |= Qt::AlignHCenter;
  } else {
    flags |= Qt::AlignLeft;
  }
  if ((format & kBottom) != 0) {
    flags |= Qt::AlignBottom;
  } else if ((format & kVCenter) != 0) {
    flags |= Qt::AlignVCenter;
  } else {
    flags |= Qt::AlignTop;
  }
  if ((format & kSingleLine) != 0) flags |= Qt::TextSingleLine;
  return flags;
}

// A colour handed over as a floating-point number.
ColorRef ColourFromFloat(float value) {
  if (!std::isfinite(value) || value < 0.0f || value >= 4294967296.0f) return 0;
  return static_cast<ColorRef>(value);
}

int HorizontalPlace(const QRect& rect, int width, std::uint32_t format) {
  int left = rect.left();
  if ((format & kRight) != 0) {
    left = rect.left() + rect.width() - width;
  } else if ((format & kCenter) != 0) {
    left += (rect.width() - width) / 2;
  }
  return left < rect.left() ? rect.left() : left;
}

void FillPolygon(QPainter& painter, const QPolygon& polygon, ColorRef colour, bool outline) {
  painter.save();
  painter.setPen(outline ? QPen(ToQColor(colour), 1) : QPen(Qt::NoPen));
  painter.setBrush(ToQColor(colour));
  painter.drawPolygon(polygon);
  painter.restore();
}

QPolygon Points(std::initializer_list<QPoint> points, int dx = 0, int dy = 0) {
  QPolygon polygon;
  for (const QPoint& point : points) polygon << point + QPoint(dx, dy);
  return polygon;
}

}  // namespace

void DrawFormattedText(QPainter& painter, const QRect& rect, std::string_view text, std::uint32_t format) {
  // One line that fits its rectangle is drawn from a kept layout, where the painter would lay it
  // out again on each call.
  if ((format & kSingleLine) != 0 && DrawLineTextIn(painter, rect, Alignment(format), text)) return;
  painter.drawText(rect, Alignment(format), ToQString(text));
}

QSize MeasureSplitNumber(const QPainter& painter, std::string_view text, int length, const QFont* fractionFont) {
  if (length >= 0 && static_cast<std::size_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  const QFont& font = painter.font();
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || fractionFont == nullptr) {
    return QSize(TextWidth(font, text), LineTextMetrics(font).height);
  }
  std::string_view fraction = text.substr(point + 1);
  if (fraction.find('%') != std::string_view::npos && !fraction.empty()) fraction.remove_suffix(1);
  const int width = TextWidth(font, text.substr(0, point)) + TextWidth(*fractionFont, fraction);
  const int height = std::max(LineTextMetrics(font).height, LineTextMetrics(*fractionFont).height);
  return QSize(width, height);
}

int DrawSplitNumber(QPainter& painter, std::string_view text, int length, const QRect& rect,
                    std::uint32_t format, const QFont* fractionFont, bool useTextOut) {
  if (length >= 0 && static_cast<std::size_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  const QFont font = painter.font();
  const LineMetrics metrics = LineTextMetrics(font);
  const int textHeight = metrics.height;
  QRect place = rect;
  int top = rect.top();
  if ((format & kBottom) != 0) {
    top = rect.top() + rect.height() - textHeight;
  } else if ((format & kVCenter) != 0) {
    top += (rect.height() - textHeight) / 2;
  }
  if (top < rect.top()) top = rect.top();
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || fractionFont == nullptr || (format & kSingleLine) == 0) {
    const int left = HorizontalPlace(rect, TextWidth(font, text), format);
    if (useTextOut) {
      DrawLineText(painter, left, top + metrics.ascent, text);
    } else {
      DrawFormattedText(painter, place, text, format);
    }
    return left;
  }
  const std::string_view integer = text.substr(0, point);
  std::string_view fraction = text.substr(point + 1);
  const bool percent = fraction.find('%') != std::string_view::npos;
  if (percent && !fraction.empty()) fraction.remove_suffix(1);
  const int integerWidth = TextWidth(font, integer);
  const int fractionWidth = TextWidth(*fractionFont, fraction);
  const int percentWidth = percent ? TextWidth(font, "%") : 0;
  const int start = HorizontalPlace(rect, integerWidth + fractionWidth + percentWidth, format);
  const std::uint32_t pieceFormat = format & ~kAlignmentMask;
  const int height = rect.top() + rect.height() - top;
  // The painter's font changes only where a piece's font is another.
  const QFont* current = &font;
  const auto draw = [&](const QFont& pieceFont, std::string_view piece, int x, int extra) {
    if (&pieceFont != current) painter.setFont(pieceFont);
    current = &pieceFont;
    if (useTextOut) {
      DrawLineText(painter, x, top + LineTextMetrics(pieceFont).ascent, piece);
    } else {
      DrawFormattedText(painter, QRect(x, top, rect.left() + rect.width() - x + extra, height), piece, pieceFormat);
    }
  };
  draw(font, integer, start, 0);
  draw(*fractionFont, fraction, start + integerWidth, 0);
  if (percent) draw(font, "%", start + integerWidth + fractionWidth, 4);
  if (current != &font) painter.setFont(font);
  return start;
}

void DrawTrendMark(QPainter& painter, const QRect& rect, ColorRef colour, std::uint32_t style) {
  const bool rising = (style & 0xFFFF) != 0;
  const int shape = static_cast<int>(style >> 16);
  const int x = rect.left();
  const int y = rect.top();
  switch (shape) {
    case 0:
      FillPolygon(painter, rising ? Points({{x, y + 8}, {x + 8, y + 8}, {x + 4, y}})
                                  : Points({{x, y + 2}, {x + 8, y + 2}, {x + 4, y + 10}}),
                  colour, true);
      break;
    case 1:
      FillPolygon(painter, rising ? Points({{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}, x, y)
                                  : Points({{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}, x, y),
                  colour, false);
      break;
    case 2:
      FillPolygon(painter, Points({{x, y}, {x + 4, y + 4}, {x, y + 8}}), colour, true);
      break;
    case 3:
      FillPolygon(painter,
                  rising ? Points({{x, y + 6}, {x + 3, y + 6}, {x + 3, y + 12}, {x + 9, y + 12}, {x + 9, y + 6},
                                   {x + 12, y + 6}, {x + 6, y}})
                         : Points({{x, y + 6}, {x + 6, y + 12}, {x + 12, y + 6}, {x + 9, y + 6}, {x + 9, y},
                                   {x + 3, y}, {x + 3, y + 6}}),
                  colour, false);
      break;
    case 4:
      if (rising) FillPolygon(painter, Points({{x + 2, y + 2}, {x + 2, y + 8}, {x + 8, y + 8}, {x + 8, y + 1}}), colour, true);
      break;
    case 5: {
      painter.save();
      painter.setPen(ToQColor(colour));
      DrawFormattedText(painter, rect.adjusted(0, -1, 0, 0), rising ? "B" : "S", kVCenter | kSingleLine);
      painter.restore();
      break;
    }
    default:
      break;
  }
}

int DrawSignedText(QPainter& painter, const CSysConfig& constConfig, std::string_view text, int x, int y,
                   const SignedTextOptions& options) {
  if (text.empty()) return 0;
  CSysConfig& config = const_cast<CSysConfig&>(constConfig);
  const char first = text.front();
  const bool hasMark = first == '+' || first == '-';
  const bool rising = first == '+';
  ColorRef colour = options.colour;
  if (colour == 0xFFFFFFFF) {
    colour = rising ? config.Color(9).colour : (first == '-' ? config.Color(10).colour : config.Color(11).colour);
  }
  const QPen previous = painter.pen();
  if (!options.keepSign) text.remove_prefix(1);
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(ToQString(text));
  const int height = metrics.height();
  if (options.rightAligned) x -= width;
  if (options.drawMark && hasMark) {
    const int markY = options.bottom > 0 ? y + (options.bottom - y - 10) / 2 : y + (height - 10) / 2;
    DrawTrendMark(painter, QRect(x - 10, markY, 10, 10), colour, TrendMarkStyle(0, rising));
  }
  if (options.drawText) {
    painter.setPen(ToQColor(colour));
    if (options.format == 0) {
      painter.drawText(QPoint(x, y + metrics.ascent()), ToQString(text));
    } else {
      const int right = std::min(x + width, options.rightLimit);
      const QRect area(QPoint(x, y), QPoint(right - 1, options.bottom - 1));
      if (options.background != 0xFFFFFFFF && area.isValid() && !area.isEmpty()) {
        painter.fillRect(area.adjusted(0, 2, 0, -2), ToQColor(options.background));
      }
      DrawFormattedText(painter, area, text, options.format);
    }
  }
  painter.setPen(previous);
  return width;
}

void GradientFillRect(QPainter& painter, QRect rect, ColorRef from, ColorRef to, bool horizontal) {
  rect = rect.normalized();
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const int length = horizontal ? rect.width() : rect.height();
  const int start = horizontal ? rect.left() : rect.top();
  if (start < 0) return;
  const int channels[3][2] = {{ColorRed(from), ColorRed(to)}, {ColorGreen(from), ColorGreen(to)},
                              {ColorBlue(from), ColorBlue(to)}};
  for (int i = 0; i < length; ++i) {
    int value[3];
    for (int c = 0; c < 3; ++c) value[c] = channels[c][0] + i * (channels[c][1] - channels[c][0]) / length;
    const QColor colour(value[0], value[1], value[2]);
    if (horizontal) {
      painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), colour);
    } else {
      painter.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), colour);
    }
  }
}

void DrawGradientLines(QPainter& painter, const QRect& rect, int direction, float endColour, ColorRef start,
                       const QRect* clip) {
  if (direction != 0 && direction != 1) return;
  const ColorRef end = ColourFromFloat(endColour);
  int length = direction == 0 ? rect.height() : rect.width();
  if (length == 0) length = 1;
  const float step[3] = {static_cast<float>(ColorRed(start) - ColorRed(end)) / static_cast<float>(length),
                         static_cast<float>(ColorGreen(start) - ColorGreen(end)) / static_cast<float>(length),
                         static_cast<float>(ColorBlue(start) - ColorBlue(end)) / static_cast<float>(length)};
  const int origin = direction == 0 ? rect.top() : rect.left();
  const int from = direction == 0 ? (clip ? clip->top() : rect.top()) : (clip ? clip->left() : rect.left());
  const int to = direction == 0 ? (clip ? clip->top() + clip->height() : rect.top() + rect.height())
                                : (clip ? clip->left() + clip->width() : rect.left() + rect.width());
  const int startChannel[3] = {ColorRed(start), ColorGreen(start), ColorBlue(start)};
  for (int p = from; p < to; ++p) {
    int value[3];
    for (int c = 0; c < 3; ++c) {
      const int v = static_cast<int>(static_cast<float>(startChannel[c]) - static_cast<float>(p - origin) * step[c]);
      value[c] = v < 0 ? 0 : (v > 255 ? 255 : v);
    }
    const QColor colour(value[0], value[1], value[2]);
    if (direction == 0) {
      painter.fillRect(QRect(rect.left(), p, rect.width(), 1), colour);
    } else {
      painter.fillRect(QRect(p, rect.top(), 1, rect.height()), colour);
    }
  }
}

void DrawShadedBar(QPainter& painter, const QRect& rect, int style, float colourValue, ColorRef second) {
  const ColorRef colour = ColourFromFloat(colourValue);
  if (style == 2) {
    const int half = rect.width() / 2;
    GradientFillRect(painter, QRect(rect.left(), rect.top(), half, rect.height()), colour / 2, colour, true);
    GradientFillRect(painter, QRect(rect.left() + half, rect.top(), rect.width() - half, rect.height()), colour,
                     colour / 2, true);
  } else if (style == 1) {
    const int d = std::abs(rect.width() / 4);
    GradientFillRect(painter, rect, colour, 0, true);
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const ColorRef face = colour & 0xF0F0F0;
    painter.save();
    painter.setPen(QPen(ToQColor(face), 1));
    painter.setBrush(ToQColor(face));
    painter.drawPolygon(Points({{right, top}, {right + d, top - d}, {left + d, top - d}, {left, top}}));
    painter.drawPolygon(Points({{right, top}, {right + d, top - d}, {right + d, bottom - d}, {right, bottom}}));
    painter.restore();
  } else {
    DrawGradientLines(painter, rect, 0, static_cast<float>(colour), second, nullptr);
  }
}

void DrawTriangle(QPainter& painter, int x, int y, int size, bool up) {
  const int h = static_cast<int>(size * 0.866);
  const int baseY = up ? y + (size + 1) / 2 : y - (size + 1) / 2;
  const QPoint apex(x, up ? y - size : y + size);
  painter.drawPolygon(Points({apex, {x - h, baseY}, {x + h, baseY}}));
}

// ---- The cell drawing helpers of the configuration ----

QFont CSysConfig::MakeDecimalFont(const QFont& font) {
  QFont decimal = font;
  const QString family = font.family();
  if (family.isEmpty() || family.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0) {
    decimal.setFamily(QStringLiteral("宋体"));
  }
  if (font.pixelSize() > 0) {
    decimal.setPixelSize(std::max(1, font.pixelSize() - 2));
  } else if (font.pointSizeF() > 0) {
    decimal.setPointSizeF(std::max(1.0, font.pointSizeF() - 1.5));
  }
  decimal.setUnderline(true);
  return decimal;
}

int CSysConfig::DrawDecimalText(QPainter& painter, std::string_view text, int length, const QRect& rect,
                                std::uint32_t format, const QFont* second, bool textOut) {
  return DrawSplitNumber(painter, text, length, rect, format, second, textOut);
}

void CSysConfig::DrawArrow(QPainter& painter, const QRect& rect, ColorRef colour, std::uint32_t style) {
  DrawTrendMark(painter, rect, colour, style);
}

void CSysConfig::DrawHorzBar(QPainter& painter, const QRect& rect, float light, ColorRef colour) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const float amount = std::clamp(std::isfinite(light) ? light : 0.0f, 0.0f, 255.0f) / 255.0f;
  const auto lit = [&](int channel) { return channel + static_cast<int>(static_cast<float>(255 - channel) * amount); };
  const ColorRef bright = MakeColorRef(lit(ColorRed(colour)), lit(ColorGreen(colour)), lit(ColorBlue(colour)));
  // Lit along its middle, the bar's own colour at its top and bottom edges.
  const int half = rect.height() / 2;
  GradientFillRect(painter, QRect(rect.left(), rect.top(), rect.width(), half), colour, bright, false);
  GradientFillRect(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), bright, colour,
                   false);
}

void CSysConfig::DrawVertBar(QPainter& painter, const QRect& rect, int style, ColorRef colour) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  DrawShadedBar(painter, rect, style, static_cast<float>(colour), colour);
}

}  // namespace settings
