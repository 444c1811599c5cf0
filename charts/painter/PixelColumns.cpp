#include "charts/painter/PixelColumns.h"

#include <QtCore/QLine>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QPen>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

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

// A 16.16 fixed-point quotient of two 26.6 lengths.
int PixelLineSlope(int numerator, int denominator) {
  if (numerator > 0x7fff || numerator < -0x7fff) {
    return static_cast<int>(static_cast<long long>(numerator) * (1 << 16) / denominator);
  }
  return numerator * (1 << 16) / denominator;
}

// The pixels the raster engine gives a one-pixel solid pen with square ends from (x1, y1) to
// (x2, y2): the segment lengthened by half a pixel at both ends, stepped along its longer axis one
// pixel at a time with the other coordinate in 16.16 fixed point taken at the pixel's middle. The
// caller makes sure every pixel lies inside the image.
void WritePixelLine(uchar* bits, qsizetype stride, int x1, int y1, int x2, int y2, QRgb pixel) {
  auto put = [bits, stride, pixel](int x, int y) {
    *reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride + static_cast<qsizetype>(x) * 4) = pixel;
  };
  if (x1 == x2 && y1 == y2) {
    put(x1, y1);
    return;
  }
  if (x1 == x2) {
    for (int y = std::min(y1, y2), last = std::max(y1, y2); y <= last; ++y) put(x1, y);
    return;
  }
  // In 26.6 fixed point, as the engine measures.
  int ax = x1 * 64, ay = y1 * 64, bx = x2 * 64, by = y2 * 64;
  if (std::abs(bx - ax) < std::abs(by - ay)) {
    if (ay > by) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int step = PixelLineSlope(bx - ax, by - ay);
    int x = ax * (1 << 10) - (step >> 1);
    ay -= 32;
    by += 32;
    int y = (ay + 32) >> 6;
    const int end = (by + 32) >> 6;
    x += ((y * 64) + (step > 0 ? 32 : 0) - ay) * step >> 6;
    for (; y < end; ++y, x += step) put(x >> 16, y);
  } else {
    if (ax > bx) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int step = PixelLineSlope(by - ay, bx - ax);
    int y = ay * (1 << 10) - (step >> 1);
    ax -= 32;
    bx += 32;
    int x = (ax + 32) >> 6;
    const int end = (bx + 32) >> 6;
    y += ((x * 64) + (step > 0 ? 32 : 0) - ax) * step >> 6;
    for (; x < end; ++x, y += step) put(x, y >> 16);
  }
}

}  // namespace

PixelColumns::Target PixelColumns::TargetOf(QPainter& painter) {
  Target target;
  target.allowed = DirectTarget(painter, target.image, target.offset);
  return target;
}

void PixelColumns::BeginBatch(QPainter& painter) {
  m_batchTarget = TargetOf(painter);
  m_batchPainter = &painter;
}

void PixelColumns::DrawLines(QPainter& painter, const QLine* lines, int count, const Target* target) {
  if (count <= 0) return;
  const Target taken = target != nullptr ? *target : TargetOf(painter);
  QImage* const image = taken.image;
  const QPoint offset = taken.offset;
  // A pixel's margin inside the target, so that no segment written here would have been cut.
  const QRect direct = taken.allowed.adjusted(1, 1, -1, -1);
  if (direct.isEmpty()) {
    painter.drawLines(lines, count);
    return;
  }
  uchar* const bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  const QRgb pixel = painter.pen().color().rgb();
  std::vector<QLine> rest;
  const int left = direct.left() - offset.x(), right = direct.right() - offset.x();
  const int top = direct.top() - offset.y(), bottom = direct.bottom() - offset.y();
  for (int i = 0; i < count; ++i) {
    const QLine& line = lines[i];
    if (std::min(line.x1(), line.x2()) >= left && std::max(line.x1(), line.x2()) <= right &&
        std::min(line.y1(), line.y2()) >= top && std::max(line.y1(), line.y2()) <= bottom) {
      WritePixelLine(bits, stride, line.x1() + offset.x(), line.y1() + offset.y(), line.x2() + offset.x(),
                     line.y2() + offset.y(), pixel);
    } else {
      rest.push_back(lines[i]);
    }
  }
  if (!rest.empty()) painter.drawLines(rest.data(), static_cast<int>(rest.size()));
}

void PixelColumns::Flush(QPainter& painter) {
  if (m_spans.empty()) return;
  const Target taken = m_batchPainter == &painter ? m_batchTarget : TargetOf(painter);
  QImage* const image = taken.image;
  const QPoint offset = taken.offset;
  const QRect direct = taken.allowed;
  // The image is not shared (see above), so its pixels are taken once rather than row by row.
  uchar* const bits = direct.isEmpty() ? nullptr : image->bits();
  const qsizetype stride = direct.isEmpty() ? 0 : image->bytesPerLine();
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
      uchar* row = bits + static_cast<qsizetype>(from) * stride + static_cast<qsizetype>(x) * 4;
      for (int y = from; y <= to; ++y, row += stride) *reinterpret_cast<QRgb*>(row) = pixel;
    };
    for (const Rows& covered : m_covered) {
      if (covered.bottom < from) continue;
      if (covered.top > span->bottom) break;
      fill(from, covered.top - 1);
      from = covered.bottom + 1;
    }
    fill(from, span->bottom);
    // Join the span into the covered rows, keeping them sorted and disjoint.
    Rows joined{span->top, span->bottom};
    auto first = std::lower_bound(m_covered.begin(), m_covered.end(), joined.top - 1,
                                  [](const Rows& s, int row) { return s.bottom < row; });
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
