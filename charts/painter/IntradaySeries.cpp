// The intraday series commands: integer series scaled between a minimum and a maximum, drawn as
// lines (price line, scaled line), sticks from the bottom edge coloured by the price direction,
// and bars up and down from the middle of the drawing region.

#include <QtGui/QPainter>
#include <algorithm>
#include <climits>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"

namespace charts {
namespace {

using drawing::Trunc;

constexpr std::int32_t kNoRecordValue = INT_MAX;

bool IntradayValid(std::int32_t v) { return v != INT_MAX && v != INT_MIN; }

}  // namespace

void CIndicatorPainter::DrawIntradaySticks(const ScaledSeries& series, SeriesSpan<std::int32_t> values,
                                           const std::function<std::optional<std::int32_t>(std::int32_t)>& direction,
                                           const settings::CColorItem* up, const settings::CColorItem* down) {
  QPainter* p = m_painter;
  if (p == nullptr || series.minimum >= series.maximum || !values.Usable() || !series.positions.Usable()) return;
  const QPen oldPen = p->pen();
  const QPen upPen = drawing::ItemPen(up);
  const QPen downPen = drawing::ItemPen(down);
  p->setPen(upPen);
  bool rising = true;
  const double range = static_cast<double>(series.maximum) - series.minimum;
  const int h = m_plot.height();
  const int left = m_plot.left();
  const std::int32_t count = std::min(values.count, series.positions.count);
  for (std::int32_t i = 0; i < count; ++i) {
    const float x = series.positions.data[i].x;
    if (!IsValid(x)) continue;
    if (i > 0) {
      const std::optional<std::int32_t> now = direction(i);
      const std::optional<std::int32_t> before = direction(i - 1);
      if (now && before) {
        // Pens change only where the direction turns.
        if (*now < *before) {
          if (rising) p->setPen(downPen);
          rising = false;
        } else {
          if (!rising) p->setPen(upPen);
          rising = true;
        }
      }
    }
    const std::int32_t v = values.data[i];
    if (v == series.minimum || !IntradayValid(v)) continue;
    const float wx = x - static_cast<float>(left);
    MoveToValue(wx, 1);
    LineToValue(wx, static_cast<float>(Trunc(h * (v - static_cast<double>(series.minimum)) / range + 0.5) - 1));
  }
  p->setPen(oldPen);
}

void CIndicatorPainter::DrawScaledSticks(const ScaledSeries& series, SeriesSpan<TrendRecord> directions,
                                         SeriesSpan<std::int32_t> values, const settings::CColorItem* up,
                                         const settings::CColorItem* down) {
  DrawIntradaySticks(series, values, [&directions](std::int32_t i) -> std::optional<std::int32_t> {
    if (directions.data == nullptr || i < 0 || i >= directions.count) return std::nullopt;
    // A copy first: the records are packed, their prices not aligned.
    return static_cast<std::int32_t>(directions.data[i].price);
  }, up, down);
}

void CIndicatorPainter::DrawScaledSticksByValues(const ScaledSeries& series, SeriesSpan<std::int32_t> directions,
                                                 SeriesSpan<std::int32_t> values, const settings::CColorItem* up,
                                                 const settings::CColorItem* down) {
  DrawIntradaySticks(series, values, [&directions](std::int32_t i) -> std::optional<std::int32_t> {
    if (directions.data == nullptr || i < 0 || i >= directions.count) return std::nullopt;
    return directions.data[i];
  }, up, down);
}

void CIndicatorPainter::DrawCentredBars(SeriesSpan<BarX> positions, SeriesSpan<std::int32_t> values,
                                        std::int32_t magnitude, const settings::CColorItem* up,
                                        const settings::CColorItem* down) {
  QPainter* p = m_painter;
  if (p == nullptr || !values.Usable()) return;
  const QPen oldPen = p->pen();
  const QPen upPen = drawing::ItemPen(up);
  const QPen downPen = drawing::ItemPen(down);
  p->setPen(upPen);
  const int middle = m_plot.top() + (PlotBottom() - m_plot.top()) / 2;
  const int h = m_plot.height();
  for (std::int32_t i = 0; i < values.count; ++i) {
    const std::int32_t v = values.data[i];
    if (v == kNoRecordValue) continue;
    if (magnitude == 0) break;
    if (positions.data == nullptr || i >= positions.count || !IsValid(positions.data[i].x) || v == 0) continue;
    const int x = Trunc(positions.data[i].x);
    const int y = middle - Trunc(h * static_cast<double>(v) / magnitude + 0.5);
    // The bar covers the middle line and the pixels up to y (the end pixel is drawn).
    p->setPen(v > 0 ? upPen : downPen);
    Line(x, middle, x, y);
  }
  p->setPen(oldPen);
}

void CIndicatorPainter::DrawIntradayLine(const ScaledSeries& series, std::int32_t count,
                                         const std::function<std::int32_t(std::int32_t)>& price,
                                         const std::function<bool(std::int32_t)>& marked,
                                         const settings::CColorItem* line, settings::ColorRef colourWord,
                                         int legendRow, const std::string* legend) {
  QPainter* p = m_painter;
  if (p == nullptr || count <= 0 || !series.positions.Usable()) return;
  const QPen oldPen = p->pen();
  p->setPen(drawing::ItemPen(line));
  int lastMark = 0;
  const double range = static_cast<double>(series.maximum) - series.minimum;
  const int h = m_plot.height();
  const int left = m_plot.left();
  bool havePrevious = false;
  float previousX = 0, previousY = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t v = price(i);
    if (v == kNoRecordValue) {
      // A record without a value breaks the line: the next point starts a new piece.
      havePrevious = false;
      continue;
    }
    if (series.maximum == series.minimum) break;
    if (!IntradayValid(v) || i >= series.positions.count || !IsValid(series.positions.data[i].x)) continue;
    const float wx = series.positions.data[i].x - static_cast<float>(left);
    const float y = static_cast<float>(Trunc(h * (v - static_cast<double>(series.minimum)) / range));
    if (havePrevious) {
      MoveToValue(previousX, previousY);
      LineToValue(wx, y);
      if (marked && i > 0 && marked(i - 1)) DrawSymbolAtValue(wx, static_cast<float>(m_plot.top()), 8192, 10);
    }
    if (colourWord != 0 && marked) DrawSelectionMark(Trunc(wx), Trunc(y), lastMark, m_plot.width() / 10);
    previousX = wx;
    previousY = y;
    havePrevious = true;
  }
  if ((series.style & line_style::kExtendRight) != 0 && havePrevious) {
    MoveToValue(previousX, previousY);
    LineToValue(static_cast<float>(m_plot.width()), previousY);
  }
  if (m_legend && legendRow > 0 && legend != nullptr) DrawLegendItem(colourWord, legendRow, *legend);
  p->setPen(oldPen);
}

void CIndicatorPainter::DrawTrendLine(const ScaledSeries& series, SeriesSpan<TrendRecord> records,
                                      const settings::CColorItem* line, settings::ColorRef colourWord, int legendRow,
                                      const std::string* legend) {
  if (!records.Usable()) return;
  DrawIntradayLine(series, records.count, [&records](std::int32_t i) { return records.data[i].price; },
                   [&records](std::int32_t i) { return (records.data[i].flags & 1) != 0; }, line, colourWord,
                   legendRow, legend);
}

void CIndicatorPainter::DrawScaledLine(const ScaledSeries& series, SeriesSpan<std::int32_t> values,
                                       const settings::CColorItem* line, settings::ColorRef colourWord, int legendRow,
                                       const std::string* legend) {
  if (!values.Usable()) return;
  DrawIntradayLine(series, values.count, [&values](std::int32_t i) { return values.data[i]; }, nullptr, line, colourWord,
                   legendRow, legend);
}

}  // namespace charts
