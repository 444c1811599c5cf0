#include "charts/trend/CMinuteSeriesPane.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"

namespace charts {
namespace {

constexpr std::uint32_t kSeriesPaneStateBits = 0x4000;
constexpr int kSeriesPaneBackground = 4;

}  // namespace

CMinuteSeriesPane::CMinuteSeriesPane(const QRect& rect, const QMargins& margins, int seriesCount, int legendHeight,
                                     int minLegendPaneHeight)
    : CMinuteIndicatorPane(rect, margins + QMargins(0, legendHeight, 0, 0)),
      m_seriesCount(std::clamp(seriesCount, 1, 2)),
      m_minLegendPaneHeight(minLegendPaneHeight) {
  if (m_painter != nullptr) m_painter->SetState(kSeriesPaneStateBits);
}

std::int32_t CMinuteSeriesPane::SeriesValue(int n, int index) const {
  if (n < 0 || n >= m_seriesCount || index < 0 || index >= m_dataCount) return kMissingPoint;
  const std::span<const std::int32_t> series = m_series[static_cast<std::size_t>(n)];
  if (index >= static_cast<int>(series.size())) return kMissingPoint;
  return series[static_cast<std::size_t>(index)];
}

void CMinuteSeriesPane::OnUpdate(const TrendDataBlock& block, views::CZQView* view) {
  m_dataCount = std::max(0, block.pointCount);
  if (m_dataCount == 0) {
    m_max = m_min = 0;
    m_series = {};
    m_rangeStep = 0.0;
    m_legendPoint = -1;
    return;
  }
  m_legendPoint = m_dataCount - 1;
  m_series = {block.values, block.second};
  const std::int32_t oldMax = m_max;
  const std::int32_t oldMin = m_min;
  if (m_rangeFromFirstBlock && block.firstIndex <= 0) {
    const std::span<const std::int32_t> first = m_series[0];
    const int end = std::min(m_dataCount, static_cast<int>(first.size()));
    for (int index = 0; index < end; ++index) {
      if (first[static_cast<std::size_t>(index)] == kMissingPoint) continue;
      m_max = m_min = first[static_cast<std::size_t>(index)];
      break;
    }
  }
  // The range starts from the old one: it only widens while the day runs.
  for (int n = 0; n < m_seriesCount; ++n) {
    const std::span<const std::int32_t> series = m_series[static_cast<std::size_t>(n)];
    const int end = std::min(m_dataCount, static_cast<int>(series.size()));
    for (int index = std::max(0, block.firstIndex); index < end; ++index) {
      const std::int32_t value = series[static_cast<std::size_t>(index)];
      if (value == kMissingPoint) continue;
      m_max = std::max(m_max, value);
      m_min = std::min(m_min, value);
    }
  }
  if (m_max == oldMax && m_min == oldMin) {
    m_oldRect = GetPainterRect();
  } else {
    CMinuteSeriesPane::RecalAxisScalePos(1);
    m_oldRect = m_rect;
  }
  InvalidateIn(this, view);
}

void CMinuteSeriesPane::RecalAxisScalePos(int mode) {
  CDrawTechKLine::RecalAxisScalePos(mode);
  const int height = AxisHeight();
  m_axisTop = m_max;
  m_axisBottom = m_min;
  if (height > 0 && m_dataCount > 0) {
    m_rangeStep = (static_cast<double>(m_max) - m_min) / height;
    m_scale = m_rangeStep;
  }
}

void CMinuteSeriesPane::SetCursorPoint(int index, views::CZQView* view, CChartDC* dc) {
  if (index < 0) index = m_dataCount - 1;
  CDrawTechKLine::MoveCursor(index, view);
  m_legendPoint = index;
  if (dc != nullptr && m_rect.height() >= m_minLegendPaneHeight) DrawLegend(*dc);
}

int CMinuteSeriesPane::DrawablePoints() const {
  int count = m_dataCount;
  for (int n = 0; n < m_seriesCount; ++n) {
    count = std::min(count, static_cast<int>(m_series[static_cast<std::size_t>(n)].size()));
  }
  return PointsToDraw(count);
}

void CMinuteSeriesPane::DrawFrame(CChartDC& dc, const QRect&) {
  // The pane's frame, scales and time axis come from its painter, laid out as the panes above it
  // are. (CanDraw refuses line studies on these panes, not their painter: the base figure's
  // drawing would leave the painter unmeasured and the pane without its scales.)
  if (m_painter != nullptr && dc.Painter() != nullptr) {
    const QRect laidOut = GetPainterRect();
    m_painter->Prepare(dc);
    if (GetPainterRect() != laidOut) RecalAxisScalePos(0);
    m_paintResult = m_painter->Paint(dc);
    dc.Painter()->setBackgroundMode(Qt::TransparentMode);
  }
  DrawAreaFrame(dc, false);
}

QRect CMinuteSeriesPane::LegendRect() const {
  const QRect area = GetPainterRect();
  return QRect(area.x() + 1, m_rect.y(), std::max(0, area.width() - 2), std::max(0, area.y() - m_rect.y() - 1));
}

std::string CMinuteSeriesPane::LegendText(const char* label, std::int32_t value) {
  return value == 0 ? std::string(label) : std::string(label) + std::to_string(value);
}

void CMinuteSeriesPane::DrawLegend(CChartDC& dc) {
  const std::vector<TitleItem> items = LegendItems();
  if (items.empty()) return;
  if (m_legendPoint != m_legendDrawn) {
    dc.FillSolidRect(LegendRect(), ItemColour(kSeriesPaneBackground));
    ++m_legendErasures;
  }
  DrawTitleLine(dc, items);
  m_legendDrawn = m_legendPoint;
}

}  // namespace charts
