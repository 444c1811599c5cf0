#include "charts/painter/PixelColumns.h"

#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <algorithm>

namespace charts {

bool PixelColumns::Batchable(const QPainter& painter, const QPen& pen) {
  return pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 && pen.brush().style() == Qt::SolidPattern &&
         pen.color().alpha() == 255 && !painter.testRenderHint(QPainter::Antialiasing) &&
         painter.transform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
         painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void PixelColumns::AddSpan(QPainter& painter, int x, int y1, int y2, QRgb colour) {
  if (!m_spans.empty() && x != m_x) Flush(painter);
  m_x = x;
  m_spans.push_back(Span{std::min(y1, y2), std::max(y1, y2), colour});
}

void PixelColumns::Flush(QPainter& painter) {
  if (m_spans.empty()) return;
  // A later span paints over an earlier one: from the last span back, each draws only the rows
  // no later span has covered.
  m_covered.clear();
  for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
    int from = span->top;
    auto fill = [&](int top, int bottom) {
      if (top <= bottom) painter.fillRect(m_x, top, 1, bottom - top + 1, QColor::fromRgb(span->colour));
    };
    for (const Span& covered : m_covered) {
      if (covered.bottom < from) continue;
      if (covered.top > span->bottom) break;
      fill(from, covered.top - 1);
      from = covered.bottom + 1;
    }
    fill(from, span->bottom);
    // Join the span into the covered rows, keeping them sorted and disjoint.
    Span joined{span->top, span->bottom, 0};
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
