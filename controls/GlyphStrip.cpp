#include "controls/GlyphStrip.h"

#include <QtGui/QPainter>

#include "controls/Resources.h"
#include "controls/skin/DrawGuards.h"

namespace controls {
namespace {

constexpr ColorRef kTransparent = Rgb(255, 0, 255);

}  // namespace

GlyphStrip& GlyphStrip::Instance() {
  static GlyphStrip strip;
  return strip;
}

bool GlyphStrip::Load() {
  if (!m_strip.isNull()) return true;
  if (m_tried) return false;
  m_tried = true;
  m_glyphSize = QSize(9, 9);
  QImage strip = LoadBitmapResource(kBitmapGlyphStrip).convertToFormat(QImage::Format_ARGB32);
  if (strip.isNull()) return false;
  m_count = strip.width() / m_glyphSize.width();
  // The four greys of the drawing become the user's button colours; magenta becomes see-through.
  const struct {
    ColorRef from;
    SysColor to;
  } map[] = {{Rgb(0, 0, 0), SysColor::ButtonText},
             {Rgb(128, 128, 128), SysColor::ButtonShadow},
             {Rgb(192, 192, 192), SysColor::ButtonFace},
             {Rgb(255, 255, 255), SysColor::ButtonHighlight}};
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      const ColorRef pixel = FromQColor(QColor(strip.pixel(x, y)));
      if (pixel == kTransparent || qAlpha(strip.pixel(x, y)) == 0) {
        strip.setPixel(x, y, qRgba(0, 0, 0, 0));
        continue;
      }
      for (const auto& entry : map) {
        if (pixel == entry.from) {
          strip.setPixel(x, y, ToQColor(GetSysColor(entry.to)).rgba());
          break;
        }
      }
    }
  }
  m_strip = strip;
  return true;
}

void GlyphStrip::DrawGlyph(QPainter& painter, int index, QPoint topLeft) {
  if (!Load() || index < 0 || index >= m_count) return;
  const QRect source(index * m_glyphSize.width(), 0, m_glyphSize.width(), m_glyphSize.height());
  painter.drawImage(topLeft, m_strip, source);
}

}  // namespace controls
