// The output lines of indicator formulas in their line styles, the selection marks of the
// selected line and the hit tests of lines and price bars.

#include <QtCore/QLine>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <climits>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"

namespace charts {
namespace {

using drawing::Trunc;
namespace ls = line_style;

bool IsWholeRegionKind(std::uint8_t kind) { return kind == 9 || kind == 10 || kind == 13 || kind == 14 || kind == 19; }

// The signed bar distance of DRAWLINE and DRAWSL: low byte in the first mode byte.
int BarDistance(const formula::DrawCommand& command) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(command.param1 | (command.param2 << 8)));
}

}  // namespace

void CIndicatorPainter::PixelToValue(QPoint point, float& x, float& y) const {
  x = static_cast<float>((point.x() - m_plot.left()) * m_unitX + m_x0);
  y = static_cast<float>((PlotBottom() - point.y()) * m_unitY + m_y0);
}

void CIndicatorPainter::MoveToValue(float x, float y) { m_penAt = MapValuePoint(x, y); }

void CIndicatorPainter::LineToValue(float x, float y) {
  const QPoint to = MapValuePoint(x, y);
  Line(m_penAt.x(), m_penAt.y(), to.x(), to.y());
  m_penAt = to;
}

void CIndicatorPainter::DrawSymbolAtValue(float x, float y, int kind, int size) {
  const QPoint at = MapValuePoint(x, y);
  DrawSymbol(at.x(), at.y(), kind, size);
}

int CIndicatorPainter::DrawSelectionMark(int x, int y, int& lastX, int gap) {
  if (gap >= x - lastX) return 0;
  DrawSymbolAtValue(static_cast<float>(x), static_cast<float>(y), 2048, 6);
  lastX = x;
  return 1;
}

void CIndicatorPainter::DrawFormulaLine(std::uint32_t style, SeriesSpan<BarX> positions,
                                        SeriesSpan<formula::FormulaValue> values, float barWidth, float barPitch,
                                        const FormulaLineColours& colours, std::int32_t lineIndex,
                                        const GroupLayout* group, const OutputSeries* whole) {
  QPainter* p = m_painter;
  if (p == nullptr || (style & ls::kNotDrawLine) != 0 || !positions.Usable() || !values.Usable()) return;
  const std::int64_t start = values.first;
  const std::int64_t end = start + values.count;
  if (start < 0 || start >= end) return;

  const QPen oldPen = p->pen();
  const QBrush oldBrush = p->brush();
  const QPen linePen = drawing::ItemPen(colours.line);
  const QPen upPen = drawing::ItemPen(colours.up);
  const QPen downPen = drawing::ItemPen(colours.down);
  const QBrush upBrush(drawing::ItemColour(colours.upFill));
  const QBrush downBrush(drawing::ItemColour(colours.downFill));
  const bool bySign = (style & (ls::kVolStick | ls::kColorStick)) != 0;
  p->setPen(bySign ? upPen : linePen);
  if (bySign) p->setBrush(upBrush);
  const settings::CColorItem* shading = bySign ? colours.up : colours.line;
  const settings::ColorRef lineColour = colours.line != nullptr ? colours.line->GetColor() : 0xFFFFFF;
  const bool filledSticks = colours.line != nullptr && colours.line->penStyle == -100;
  bool up = true;
  bool havePrevious = false;
  float previousX = 0, previousY = 0, previousSecond = 0;
  bool firstPolyline = true;
  int lastMark = 0;
  const int left = m_plot.left();
  const int gap = m_plot.width() / 10;
  const int shift = group != nullptr && lineIndex != 0 ? group->memberWidth * lineIndex : 0;
  const float y0 = static_cast<float>(ValueToY(0));
  // With solid one-pixel pens the sticks of a series denser than the pixel columns fill each
  // column once, and the segments of a plain line go out in one call (each segment still drawn
  // whole, as a polyline would drop the tip pixel of every peak), the segments inside one pixel
  // column joined into the one vertical line they cover; the selected line keeps its marks
  // between the segments and draws segment by segment.
  const bool batch = !IsCurrentId(lineIndex) && (style & ls::kDrawing) == 0 && PixelColumns::Batchable(*p, linePen) &&
                     PixelColumns::Batchable(*p, upPen) && PixelColumns::Batchable(*p, downPen);
  m_batchColumns = batch;
  if (batch) m_columns.BeginBatch(*p);
  const bool selected = IsCurrentId(lineIndex);
  const bool barRects = selected || bySign || (style & (ls::kDrawing | ls::kDraw3D)) != 0;
  QColor stickColour = (bySign ? upPen : linePen).color();
  std::vector<QLine> run;
  if (batch) run.reserve(static_cast<std::size_t>(std::min<std::int64_t>(end - start, 4096)));
  bool inRun = false, inColumn = false;
  QPoint runEnd;
  int columnTop = 0, columnBottom = 0;
  auto closeColumn = [&] {
    if (inColumn) run.emplace_back(runEnd.x(), columnTop, runEnd.x(), columnBottom);
    inColumn = false;
  };
  auto extendRun = [&](QPoint to) {
    if (to.x() != runEnd.x()) {
      closeColumn();
      run.emplace_back(runEnd, to);
    } else if (!inColumn) {
      inColumn = true;
      columnTop = std::min(runEnd.y(), to.y());
      columnBottom = std::max(runEnd.y(), to.y());
    } else {
      columnTop = std::min(columnTop, to.y());
      columnBottom = std::max(columnBottom, to.y());
    }
    runEnd = to;
  };
  auto drawRun = [&] {
    closeColumn();
    if (!run.empty()) PixelColumns::DrawLines(*p, run.data(), static_cast<int>(run.size()), m_columns.BatchTarget(*p));
    run.clear();
    inRun = false;
  };
  auto stick = [&](float sx, float top, float bottom) {
    if (!batch) {
      MoveToValue(sx, top);
      LineToValue(sx, bottom);
      return;
    }
    const QPoint a = MapValuePoint(sx, top);
    const QPoint b = MapValuePoint(sx, bottom);
    VerticalLine(a.x(), a.y(), b.y(), stickColour);
  };

  // A bar rectangle in world coordinates, mapped corner by corner.
  auto drawBarRect = [&](int l, int top, int r, int bottom, bool shaded, settings::ColorRef colour, bool doubled) {
    const QPoint a = MapValuePoint(static_cast<float>(l), static_cast<float>(top));
    const QPoint b = MapValuePoint(static_cast<float>(r), static_cast<float>(bottom));
    if (a.y() == b.y()) {
      Line(a.x(), a.y() - 1, b.x(), a.y() - 1);
    } else if (a.x() == b.x() && batch && !doubled) {
      VerticalLine(a.x(), a.y(), b.y(), stickColour);
    } else if (a.x() == b.x()) {
      FlushColumns();
      const QPolygon outline({a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a});
      p->drawPolyline(outline);
      if (doubled) p->drawPolyline(outline.translated(-2, -2));
    } else if (shaded) {
      FlushColumns();
      Draw3DBar(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()), colour,
                static_cast<int>(style));
    } else {
      FlushColumns();
      p->drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1)));
    }
  };
  auto positionX = [&](std::int64_t index, float& x) {
    if (index < 0 || index >= positions.count) return false;
    x = positions.data[index].x;
    return IsValid(x);
  };

  // The heights of all values first, in a loop of their own: their divisions overlap there, and
  // the drawing below only reads them.
  m_lineHeights.resize(static_cast<std::size_t>(end - start));
  float* const heights = m_lineHeights.data();
  const formula::FormulaValue* const from = values.data + start;
  const std::int64_t n = end - start;
  if (const double span = m_max - m_min; !MapsLogarithmically() && span != 0) {
    // ValueToY's straight scale, without a branch in the loop.
    const double h = m_plot.height();
    const double low = m_min;
    for (std::int64_t k = 0; k < n; ++k) heights[k] = static_cast<float>(h * (from[k].GetValue() - low) / span);
  } else {
    for (std::int64_t k = 0; k < n; ++k) heights[k] = static_cast<float>(ValueToY(from[k].GetValue()));
  }
  for (std::int64_t i = start; i < end; ++i) {
    const formula::FormulaValue& value = values.data[i];
    if (value.GetValue() == formula::InvalidValue) {
      havePrevious = false;
      drawRun();
      continue;
    }
    float x = 0;
    if (!positionX(i, x)) continue;
    const float wx = x - static_cast<float>(left);
    const float y = m_lineHeights[static_cast<std::size_t>(i - start)];
    // The bar's rectangle, for the styles that draw or mark one.
    int barLeft = 0, barRight = 0, rectLow = 0, rectHigh = 0;
    if (barRects) {
      barLeft = Trunc(wx - barWidth / 2) + shift;
      barRight = Trunc(static_cast<float>(barLeft - shift) + barWidth) + shift;
      rectLow = Trunc(std::min(y, y0));
      rectHigh = Trunc(std::max(y, y0)) + 1;
    }

    if ((style & ls::kDrawing) != 0) {
      const formula::DrawCommand* command = value.GetCommand();
      AttachmentBar bar;
      bar.style = style;
      bar.lineIndex = lineIndex;
      bar.lineColour = colours.line;
      bar.value = value.GetValue();
      bar.command = command;
      bar.bar = static_cast<std::int32_t>(i);
      bar.barWidth = barWidth;
      bar.barPitch = barPitch;
      bar.whole = whole;
      bar.barRect = WorldRect{barLeft, rectHigh, barRight, rectLow};
      bar.positions = positions;
      bar.end = static_cast<std::int32_t>(end);
      if (command == nullptr || IsWholeRegionKind(command->kind)) {
        if (DrawWholeRegionKind(bar, positions, values) != 0) break;
      } else {
        bool draw = true;
        auto height = [this](double v) { return static_cast<float>(ValueToY(v)); };
        switch (command->kind) {
          case 2:
          case 8: {
            const std::int64_t other = i + BarDistance(*command);
            float ox = 0;
            // Bars before the first position or past the last one have no point.
            if (other >= end || !positionX(other, ox)) {
              draw = false;
              break;
            }
            bar.p1 = MapValuePoint(wx, y);
            bar.p2 = MapValuePoint(ox - static_cast<float>(left), command->kind == 2 ? height(command->number) : y);
            break;
          }
          case 5:
            bar.p1 = MapValuePoint(wx, y);
            bar.p2 = MapValuePoint(wx, height(command->number));
            break;
          case 17:
            bar.p1 = MapValuePoint(wx, y);
            break;
          case 4:
            bar.p1 = MapValuePoint(wx, y);
            // The first polyline point of every paint starts the line; the engine's record stays as it was.
            bar.firstPoint = firstPolyline;
            firstPolyline = false;
            break;
          case 11:
          case 22:
            break;
          case 16: {
            float px = 0;
            if (command->valueCount < 4 || command->values == nullptr || !positionX(i - 1, px)) {
              draw = false;
              break;
            }
            const formula::FormulaValue* a = command->values;
            const float pw = px - static_cast<float>(left);
            bar.p1 = MapValuePoint(pw, height(a[0]));
            bar.p2 = MapValuePoint(pw, height(a[1]));
            bar.p3 = MapValuePoint(wx, height(a[2]));
            bar.p4 = MapValuePoint(wx, height(a[3]));
            float ex = 0;
            if (command->param1 == 1 && i >= 2 && command->valueCount >= 6 && positionX(i - 2, ex)) {
              bar.p1 = MapValuePoint(ex - static_cast<float>(left), height(a[4]));
              bar.p2 = MapValuePoint(ex - static_cast<float>(left), height(a[5]));
            } else if (command->param1 == 2 && i + 1 < end && command->valueCount >= 6 && positionX(i + 1, ex)) {
              bar.p1 = MapValuePoint(ex - static_cast<float>(left), height(a[4]));
              bar.p2 = MapValuePoint(ex - static_cast<float>(left), height(a[5]));
            } else if (command->param1 == 3) {
              bar.p1 = MapValuePoint(wx, y);
              bar.p2 = havePrevious && i > 0 ? MapValuePoint(previousX, previousY) : bar.p1;
            }
            previousX = wx;
            previousY = y;
            havePrevious = true;
            break;
          }
          case 18: {
            const float second = height(command->number);
            bar.p2 = MapValuePoint(wx, y);
            bar.p4 = MapValuePoint(wx, second);
            if (havePrevious && i > 0) {
              bar.p1 = MapValuePoint(previousX, previousY);
              bar.p3 = MapValuePoint(previousX, previousSecond);
            } else {
              bar.p1 = bar.p2;
              bar.p3 = bar.p4;
            }
            previousX = wx;
            previousY = y;
            previousSecond = second;
            havePrevious = true;
            break;
          }
          default:
            bar.p2 = MapValuePoint(wx, y);
            bar.p1 = havePrevious && i > 0 ? MapValuePoint(previousX, previousY) : bar.p2;
            previousX = wx;
            previousY = y;
            havePrevious = true;
            break;
        }
        if (draw) DrawAttachmentAtBar(bar);
      }
    } else if (bySign) {
      const bool barUp = (style & ls::kColorStick) != 0
                             ? value.GetValue() >= 0
                             : m_owner != nullptr && m_owner->IsUpBar(positions.first + static_cast<int>(i));
      if (barUp != up) {
        up = barUp;
        p->setPen(up ? upPen : downPen);
        p->setBrush(up ? upBrush : downBrush);
        stickColour = (up ? upPen : downPen).color();
        shading = up ? colours.up : colours.down;
      }
      const settings::ColorRef shade = shading != nullptr ? shading->GetColor() : 0xFFFFFF;
      if ((style & ls::kVolStick) != 0 || filledSticks || (style & ls::kDraw3D) != 0) {
        drawBarRect(barLeft, rectHigh, barRight, rectLow, (style & ls::kDraw3D) != 0, shade, false);
      } else {
        stick(wx, y, y0);
      }
    } else if ((style & ls::kDraw3D) != 0) {
      drawBarRect(barLeft, Trunc(y0), barRight, Trunc(y), true, lineColour, true);
    } else if ((style & ls::kLineStick) != 0) {
      MoveToValue(wx, y);
      LineToValue(wx, y0);
      if (havePrevious && i > 0) {
        MoveToValue(previousX, previousY);
        LineToValue(wx, y);
      }
      previousX = wx;
      previousY = y;
      havePrevious = true;
    } else if ((style & ls::kStick) != 0) {
      stick(wx, y, y0);
    } else {
      if (havePrevious && i > 0) {
        if ((style & ls::kCrossDot) != 0) {
          DrawSymbolAtValue(previousX, previousY, 1, 4);
        } else if ((style & ls::kCircleDot) != 0) {
          DrawSymbolAtValue(previousX, previousY, 8, Trunc(barWidth));
        } else if ((style & ls::kPointDot) != 0) {
          DrawSymbolAtValue(previousX, previousY, 128, 1);
        } else if ((style & ls::kLineDraw3D) != 0) {
          const QPoint a = MapValuePoint(previousX, previousY);
          const QPoint b = MapValuePoint(wx, y);
          if (a.y() == b.y()) {
            Line(a.x(), a.y() - 1, b.x(), b.y() - 1);
          } else {
            Draw3DBar(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()),
                      lineColour, static_cast<int>(style));
          }
        } else if (batch) {
          if (!inRun) runEnd = MapValuePoint(previousX, previousY);
          inRun = true;
          extendRun(MapValuePoint(wx, y));
        } else {
          MoveToValue(previousX, previousY);
          LineToValue(wx, y);
        }
      }
      previousX = wx;
      previousY = y;
      havePrevious = true;
    }
    if (selected) DrawSelectionMark(barLeft, Trunc(y), lastMark, gap);
  }
  drawRun();
  FlushColumns();
  m_batchColumns = false;
  m_columns.EndBatch();

  if ((style & ls::kZeroLine) != 0) {
    p->setPen(linePen);
    const int zero = MapValuePoint(0, static_cast<float>(ValueToY(0))).y();
    Line(m_plot.left(), zero, PlotRight(), zero);
  }
  p->setPen(oldPen);
  p->setBrush(oldBrush);
}

int CIndicatorPainter::HitTestWorld(std::uint32_t style, QPoint point, int l, int t, int r, int b, int extra) {
  auto map = [this](int x, int y) {
    const QPoint mapped = MapValuePoint(static_cast<float>(x), static_cast<float>(y));
    return QPoint(x == -1 ? -1 : mapped.x(), y == -1 ? -1 : mapped.y());
  };
  const QPoint first = map(l, t);
  const QPoint second = map(r, b);
  QRect area;
  area.setCoords(first.x(), first.y(), second.x(), second.y());
  return HitTest(style, point, area, extra);
}

int CIndicatorPainter::HitTestFormulaLine(std::uint32_t style, QPoint point, SeriesSpan<BarX> positions,
                                          SeriesSpan<formula::FormulaValue> values,
                                          SeriesSpan<marketdata::DayRecord> prices, int barWidth, std::int32_t lineId,
                                          int extra, const GroupLayout* group) {
  if ((style & ls::kNotDrawLine) != 0 || !positions.Usable() || !values.Usable() || values.first < 0) return -1;
  const int left = m_plot.left();
  int lastLeft = INT_MIN;
  bool havePrevious = false;
  int previousX = 0, previousY = 0;
  const std::int64_t end = std::min<std::int64_t>(values.count, positions.count);
  for (std::int64_t i = values.first; i < end; ++i) {
    const double value = values.data[i].GetValue();
    if (value == formula::InvalidValue) {
      havePrevious = false;
      continue;
    }
    const float x = positions.data[i].x;
    if (!IsValid(x)) continue;
    const int barLeft = Trunc(x - static_cast<float>(left) - static_cast<float>(barWidth / 2));
    if (barLeft == lastLeft) continue;
    lastLeft = barLeft;
    const int wx = Trunc(x - static_cast<float>(left));
    const int y = Trunc(ValueToY(value));
    int y0 = Trunc(ValueToY(0));
    int result = 0;
    if ((style & ls::kHighLow) != 0) {
      if (!prices.Usable()) return -1;
      if (value == 0 || i >= prices.count) continue;
      const marketdata::DayRecord& record = prices.data[i];
      result = HitTestWorld(style, point, barLeft, Trunc(ValueToY(record.high)), barLeft + barWidth,
                            Trunc(ValueToY(record.low)), extra);
    } else if ((style & (ls::kVolStick | ls::kDraw3D)) != 0) {
      if (y0 < 0) y0 = 0;
      const int move = group != nullptr && (lineId & 0xFFFF) != 0 && (style & ls::kDraw3D) != 0
                           ? group->memberWidth * (lineId & 0xFFFF)
                           : 0;
      result = HitTestWorld(style, point, barLeft + move, y, barLeft + barWidth + move, y0, extra);
    } else if ((style & (ls::kColorStick | ls::kStick)) != 0) {
      result = HitTestWorld(style, point, wx, y, wx, y0, extra);
    } else if ((style & ls::kLineStick) != 0) {
      result = HitTestWorld(style, point, wx, y, wx, y0, extra);
      if (result == 0 && havePrevious && i > 0) result = HitTestWorld(0, point, previousX, previousY, wx, y, extra);
    } else if (havePrevious) {
      result = (style & (ls::kCrossDot | ls::kCircleDot | ls::kPointDot)) != 0
                   ? HitTestWorld(style, point, previousX, previousY, -1, -1, extra)
                   : HitTestWorld(style, point, previousX, previousY, wx, y, extra);
    }
    previousX = wx;
    previousY = y;
    havePrevious = true;
    if (result == 2) return -1;
    if (result == 1) {
      if ((style & ls::kKeepSelection) == 0) SetCurrentId(lineId);
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CIndicatorPainter::HitTestPriceBars(std::uint32_t style, QPoint point, SeriesSpan<BarX> positions,
                                        SeriesSpan<marketdata::DayRecord> records, int barWidth) {
  if (!positions.Usable() || !records.Usable() || records.first < 0) return -1;
  const int left = m_plot.left();
  int lastLeft = INT_MIN;
  for (std::int64_t n = records.first; n < records.count; ++n) {
    const std::int64_t k = n - records.first;
    if (k >= positions.count) break;
    const marketdata::DayRecord& record = records.data[n];
    const float x = positions.data[k].x;
    if (!drawing::ValidDate(record.date) || !IsValid(x)) continue;
    const int barLeft = Trunc(x - static_cast<float>(left) - static_cast<float>(barWidth / 2));
    if (barLeft == lastLeft) continue;
    lastLeft = barLeft;
    const int result = HitTestWorld(style, point, barLeft, Trunc(ValueToY(record.open)), barLeft + barWidth,
                                    Trunc(ValueToY(record.close)), static_cast<int>(n));
    if (result == 2) return -1;
    if (result == 1) {
      if ((style & ls::kKeepSelection) == 0) SetCurrentId(kPriceBarsId);
      return static_cast<int>(n);
    }
  }
  return -1;
}

}  // namespace charts
