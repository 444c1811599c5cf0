#pragma once
// The markup of rich tips: plain text with angle-bracket tags for font style ("b", "i", "u", "s"),
// colours ("ct", "cti", "cb", "cbi"), alignment ("al", "al_l", "al_c", "al_r"), line breaks ("br"),
// tabs ("t"), rules ("hr", a width or a percentage of the text width) and pictures ("icon", "bmp";
// "img" and "ilst" name pictures that do not exist and draw nothing). "<<" is a literal "<".
//
// A text is laid out line by line twice: measuring records each line's width and height, drawing
// places the lines by those records (bottom-aligned text, centred or right-aligned lines).

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <array>
#include <cstdint>
#include <vector>

#include "controls/skin/DrawGuards.h"

class QPainter;

namespace controls {

class CTooltipMarkup {
 public:
  static constexpr int kPaletteSize = 26;
  static constexpr int kDefaultTextColour = 17;
  static constexpr int kDefaultBackColour = 18;
  using Palette = std::array<ColorRef, kPaletteSize>;

  CTooltipMarkup();

  void SetDefaultFont(const QFont& font) { m_defaultFont = font; }
  const QFont& DefaultFont() const { return m_defaultFont; }
  void SetPalette(const Palette& palette) { m_palette = palette; }
  const Palette& GetPalette() const { return m_palette; }
  Palette& GetPalette() { return m_palette; }

  // Measures (measureOnly) or draws the text in the rectangle; returns the widest line and the total
  // height. Drawing needs a measuring pass over the same text before it.
  QSize DrawMarkup(QPainter& painter, const QRect& rect, const QString& text, bool measureOnly);

  // What the last measuring pass recorded, one entry per line.
  const std::vector<int>& LineWidths() const { return m_lineWidths; }
  const std::vector<int>& LineHeights() const { return m_lineHeights; }

  // A number as the tags read it: "0x" hexadecimal, a leading 0 octal, else decimal, up to the
  // first other character.
  static std::uint32_t ParseNumber(const QString& text);

 private:
  struct Pass;
  struct Tag;
  Tag ReadTag(const QString& text, qsizetype& at) const;
  void Run(Pass& pass, const QString& run);
  void Break(Pass& pass, int count);
  void Tab(Pass& pass, int count);
  void Rule(Pass& pass, const Tag& tag);
  void Picture(Pass& pass, const Tag& tag);
  void ApplyTag(Pass& pass, const Tag& tag);
  void Align(Pass& pass);

  QFont m_defaultFont;
  Palette m_palette{};
  std::vector<int> m_lineWidths;
  std::vector<int> m_lineHeights;
};

}  // namespace controls
