#pragma once
// Batches the densest drawing of the painter: one-pixel-wide vertical spans of solid colours (the
// sticks and bars of a chart with more bars than pixel columns). The spans of one pixel column
// are kept until the column changes and then cut to the parts that stay visible, so a column
// that many bars cover is filled once per colour run; the picture is the one drawing each span
// on its own with a one-pixel solid pen gives.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QRgb>
#include <vector>

class QImage;
class QLine;
class QPainter;
class QPen;

namespace charts {

class PixelColumns {
 public:
  // Whether the painter and the pen draw a line exactly on the pixels the batches fill: a solid
  // pen one pixel wide, no antialiasing, no transform beyond a move.
  static bool Batchable(const QPainter& painter, const QPen& pen);

  // Where spans and segments can be written straight into the pixels of the image being painted
  // (see DirectTarget in the source); an empty rectangle when the painter must draw them.
  struct Target {
    QImage* image = nullptr;
    QPoint offset;
    QRect allowed;
  };
  static Target TargetOf(QPainter& painter);

  // Draws the segments with the painter's pen as drawLines would (each segment whole, both ends
  // included); the pen must be one Batchable accepts. Segments well inside the image are written
  // straight into its pixels, the rest go to the painter. `target`: the painter's, taken before.
  static void DrawLines(QPainter& painter, const QLine* lines, int count, const Target* target = nullptr);

  // A batch of drawing whose painter keeps its device, transform and clip throughout: its target
  // is taken once, at the start, for every flush and every DrawLines of the batch.
  void BeginBatch(QPainter& painter);
  void EndBatch() { m_batchPainter = nullptr; }
  // The target taken for the batch of the painter; null outside one.
  const Target* BatchTarget(const QPainter& painter) const { return m_batchPainter == &painter ? &m_batchTarget : nullptr; }

  // The span from y1 to y2 (both included, either order) in column x.
  void AddSpan(QPainter& painter, int x, int y1, int y2, const QColor& colour);
  // Draws what is kept.
  void Flush(QPainter& painter);
  bool Empty() const { return m_spans.empty(); }

 private:
  struct Span {
    int top = 0, bottom = 0;
    QColor colour;
  };
  int m_x = 0;
  std::vector<Span> m_spans;
  struct Rows {
    int top = 0, bottom = 0;
  };
  // The rows covered by later spans while a column is drawn, sorted and disjoint.
  std::vector<Rows> m_covered;
  const QPainter* m_batchPainter = nullptr;
  Target m_batchTarget;
};

}  // namespace charts
