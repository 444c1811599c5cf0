#pragma once
// The glyph strip: one strip of 9 x 9 glyphs (bitmap 16129, magenta where nothing is drawn) whose
// four greys follow the system's button colours; a glyph is drawn by its index with the magenta
// left out. The strip loads on the first draw and stays.

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtGui/QImage>

class QPainter;

namespace controls {

inline constexpr int kBitmapGlyphStrip = 16129;

class GlyphStrip {
 public:
  static GlyphStrip& Instance();

  // Draws glyph `index` with its top-left corner at the point; nothing for an index outside the
  // strip or when the strip cannot be loaded.
  void DrawGlyph(QPainter& painter, int index, QPoint topLeft);
  QSize GlyphSize() const { return m_glyphSize; }
  int GlyphCount() const { return m_count; }

 private:
  bool Load();

  QSize m_glyphSize{16, 15};
  QImage m_strip;  // after the colour mapping, magenta already transparent
  int m_count = 0;
  bool m_tried = false;
};

}  // namespace controls
