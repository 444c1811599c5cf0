#include "charts/painter/PixelColumns.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QPen>
#include <algorithm>

namespace charts {

bool PixelColumns::Batchable(const QPainter& painter, const QPen& pen) {
  return pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 && pen.brush().style() == Qt::SolidPattern &&
         pen.color().alpha() == 255 && !painter.testRenderHint(QPainter::Antialiasing) &&
         painter.transform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void PixelColumns::AddSpan(QPainter& painter, int x, int y1, int y2, const QColor& colour) {
  if (!m_spans.empty() && x != m_x) Flush(painter);
  m_x = x;
  m_spans.push_back(Span{std::min(y1, y2), std::max(y1, y2), colour});
}

namespace {

// Where the spans can be written straight into the pixels of the image being painted: an image of
// 32-bit pixels that nothing else shares, drawn without a clip other than one rectangle. The
// rectangle of device pixels that may be written then; empty when the painter must draw.
QRect DirectTarget(QPainter& painter, QImage*& image, QPoint& offset) {
  image = painter.device() != nullptr && painter.device()->devType() == QInternal::Image ? static_cast<QImage*>(painter.device())
                                                                                          : nullptr;
  if (image == nullptr || !image->isDetached() ||
      (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
      painter.paintEngine() == nullptr || painter.paintEngine()->type() != QPaintEngine::Raster) {
    return {};
  }
  offset = QPoint(static_cast<int>(painter.transform().dx()), static_cast<int>(painter.transform().dy()));
  QRect allowed = image->rect();
  if (painter.hasClipping()) {
    const QRegion clip = painter.clipRegion();
    if (clip.rectCount() != 1) return {};
    allowed &= clip.boundingRect().translated(offset);
  }
  return allowed;
}

}  // namespace

void PixelColumns::Flush(QPainter& painter) {
  if (m_spans.empty()) return;
  QImage* image = nullptr;
  QPoint offset;
  const QRect direct = DirectTarget(painter, image, offset);
  // A later span paints over an earlier one: from the last span back, each draws only the rows
  // no later span has covered.
  m_covered.clear();
  for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
    int from = span->top;
    auto fill = [&](int top, int bottom) {
      if (top > bottom) return;
      if (direct.isEmpty()) {
        painter.fillRect(m_x, top, 1, bottom - top + 1, span->colour);
        return;
      }
      // The pixels of the column written at once: what fillRect would give for an opaque colour.
      const int x = m_x + offset.x();
      if (x < direct.left() || x > direct.right()) return;
      const QRgb pixel = span->colour.rgb();
      const int from = std::max(top + offset.y(), direct.top());
      const int to = std::min(bottom + offset.y(), direct.bottom());
      for (int y = from; y <= to; ++y) reinterpret_cast<QRgb*>(image->scanLine(y))[x] = pixel;
    };
    for (const Span& covered : m_covered) {
      if (covered.bottom < from) continue;
      if (covered.top > span->bottom) break;
      fill(from, covered.top - 1);
      from = covered.bottom + 1;
    }
    fill(from, span->bottom);
    // Join the span into the covered rows, keeping them sorted and disjoint.
    Span joined{span->top, span->bottom, QColor()};
    auto first = std::lower_bound(m_covered.begin(), m_covered.end(), joined.top - 1,
                                  [](const Span& s, int row) { return s.bottom < row; });
    auto last = first;
    while (last != m_covered.end() && last->top <= joined.bottom + 1) {
      joined.top = std::min(joined.top, last->top);
      joined.bottom = std::max(joined.bottom, last->bottom);
      ++last;
    }
    m_covered.insert(m_covered.erase(first, last), joined);
  }
  m_spans.clear();
}

}  // namespace charts
