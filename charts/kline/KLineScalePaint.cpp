// The K-line figure's vertical side and its painting: the value range aligned to the rows, values
// to pixels, the percentages of the visible window, the vertical scale drag, the cursor value box
// in the title line, the grid and scale labels, the bars and lines of the main kind, the snapshot
// around one bar, and the trend panes' scale.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/kline/TechBars.h"
#include "formula/compiler/FormulaLine.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr int kPaintBackgroundColour = 4;
constexpr int kPaintFrameColour = 21;
constexpr int kPaintGridColour = 31;
constexpr int kPaintTextColour = 25;
constexpr int kPaintTitleColour = 6;
// The pixels kept free at the top and bottom when a value is mapped to y.
constexpr int kVerticalMargin = 1;
// The no-value markers a range can hold.
constexpr double kNoValueHigh = 2147483647.0;
constexpr double kNoValueLow = -2147483648.0;
// Display option: period separators; they keep 20 pixels apart.
constexpr std::uint32_t kPeriodSeparatorOption = 4;
constexpr int kSeparatorGap = 20;
// The pixels between a title text and the next figure's texts, and between a scale label and the plot.
constexpr int kTitleGap = 4;
constexpr int kLabelGap = 3;
// The style of a figure drawn over another one (an overlaid instrument or main-chart formula).
constexpr std::uint32_t kOverlayFigureStyle = 0x40000;

std::string FormatNumber(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), value);
  return text;
}

}  // namespace

void CDrawTechKLine::SetRange(double max, double min) {
  m_rangeMax = max;
  m_rangeMin = min;
  if (max == kRangeMaxUnset || min == kRangeMinUnset || max < min) return;
  // Prices (whole units) end on a whole number of units above the minimum; the values of an
  // indicator keep their span, which may well be below one unit.
  const bool wholeUnits = m_mainChart == nullptr || m_mainChart->IsPriceChart();
  const double span = wholeUnits ? std::trunc(max - min) : max - min;
  if (m_rowCount > 0) m_valuePerRow = span / m_rowCount;
  m_rangeMax = min + span;
}

int CDrawTechKLine::ValueToY(double value) const {
  const QRect area = GetPainterRect();
  const int top = area.top();
  const int bottom = area.top() + area.height();
  double min = m_rangeMin;
  double max = m_rangeMax;
  if (m_upsideDown) std::swap(min, max);
  int y = bottom;
  if (max != min) {
    y = bottom - static_cast<int>((value - min) * area.height() / (max - min));
  }
  if (y <= top) y = top + kVerticalMargin;
  if (y >= bottom) y = bottom - kVerticalMargin;
  return y;
}

double CDrawTechKLine::GetFirstVisibleOpen() const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (m_firstPoint < 0 || m_firstPoint >= static_cast<int>(bars.size()) || m_painter == nullptr) return kNoValueHigh;
  const int end = std::min(GetEndIndex(), static_cast<int>(bars.size()));
  for (int i = m_firstPoint; i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if (!m_painter->RejectsBar(&bar)) return bar.open;
  }
  return kNoValueHigh;
}

bool CDrawTechKLine::GetPercentRange(double& highPercent, double& lowPercent) const {
  highPercent = 0;
  lowPercent = 0;
  double high = 0;
  double low = 0;
  const double reference = GetFirstVisibleOpen();
  if (reference == kNoValueHigh || std::abs(reference) < 0.001) return false;
  if (!PriceRange(m_firstPoint, GetEndIndex(), high, low)) return false;
  highPercent = (high - reference) * 100 / reference;
  lowPercent = (low - reference) * 100 / reference;
  return true;
}

bool CDrawTechKLine::BeginScaleDrag(double oldMin, double oldMax, int action) {
  const int height = GetPainterRect().height();
  if (m_mainChart == nullptr || height == 0) return false;
  if (action == 11) return true;
  m_stretchSpan = 0;
  m_stretchTop = m_stretchBottom = m_stretchValue = 0;
  const double perPixel = (oldMax - oldMin) / height;
  if (perPixel == 0) return false;
  const double newMax = m_mainChart->GetMaxValue();
  const double newMin = m_mainChart->GetMinValue();
  m_stretchSpan = static_cast<int>(newMax - newMin);
  if (m_stretchSpan == 0) return false;
  m_stretchTop = static_cast<float>((newMin - oldMin) / perPixel);
  m_stretchBottom = static_cast<float>(height + m_stretchTop);
  m_stretchValue = static_cast<float>(GetTruncatedValue(DisplayOption(0x40) ? m_stretchBottom : m_stretchTop) * perPixel);
  return true;
}

void CDrawTechKLine::ShiftValueRange(int pixels) {
  const int height = GetPainterRect().height();
  if (m_mainChart == nullptr || height == 0) return;
  double max = 0;
  double min = 0;
  m_mainChart->GetRange(max, min);
  // Ranges that hold a no-value marker are never shifted.
  if (max == kNoValueHigh || max == kNoValueLow || min == kNoValueHigh || min == kNoValueLow) return;
  const double shift = pixels * (max - min) / height;
  m_mainChart->SetRange(max + shift, min + shift);
  SetRange(max + shift, min + shift);
}

QRect CDrawTechKLine::GetCursorBoxRect() const {
  const QRect area = GetPainterRect();
  const int top = m_rect.top();
  const int left = area.left() + m_cursorBoxOffset;
  return QRect(QPoint(left, top), QPoint(std::max(left, m_cursorBoxRight), std::max(top, area.top() - 1)));
}

void CDrawTechKLine::DrawCursorBox(CChartDC& dc, int offset) {
  QPainter* painter = dc.Painter();
  if (!IsVisible() || m_mainChart == nullptr || painter == nullptr) return;
  if (m_drawnCursor != -1 && m_drawnCursor != m_cursorIndex) {
    painter->fillRect(GetCursorBoxRect(), ColourOf(ItemColour(kPaintBackgroundColour)));
  }
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int bar = m_cursorIndex >= 0 && m_cursorIndex < static_cast<int>(bars.size())
                      ? m_cursorIndex
                      : std::min(GetEndIndex(), static_cast<int>(bars.size())) - 1;
  std::vector<TitleItem> items;
  const MainChartKind* chartKind = m_mainChart->IsPriceChart() ? FindMainChartKindById(m_mainChart->GetKindId()) : nullptr;
  items.push_back({chartKind != nullptr ? std::string(chartKind->menuText) : m_mainChart->Formula().name,
                   ItemColour(kPaintTitleColour)});
  const int unit = m_priceUnit != 0 ? m_priceUnit : 1;
  if (bar >= 0) {
    const marketdata::DayRecord& record = bars[static_cast<std::size_t>(bar)];
    if (m_mainChart->IsPriceChart()) {
      items.push_back({BarDateText(record.date), ItemColour(kPaintTextColour)});
      const std::pair<const char*, std::int32_t> prices[] = {
          {"开:", record.open}, {"高:", record.high}, {"低:", record.low}, {"收:", record.close}};
      for (const auto& [label, value] : prices) {
        items.push_back({std::string(label) + FormatNumber(static_cast<double>(value) / unit, m_priceDecimals),
                         ItemColour(kPaintTextColour)});
      }
    }
    for (int i = 0; i < m_mainChart->LineCount(); ++i) {
      const formula::FormulaLine* line = m_mainChart->GetLine(i);
      if (line == nullptr || line->GetValues() == nullptr || bar >= line->GetCount()) continue;
      const double value = line->GetValues()[bar].GetValue();
      const bool priced = m_mainChart->IsPriceChart();
      items.push_back({line->GetName() + ":" +
                           (line->GetValues()[bar].IsValid() ? FormatNumber(priced ? value / unit : value, priced ? m_priceDecimals : 3)
                                                              : std::string("-")),
                       line->Colour().colour});
    }
  }
  m_cursorBoxOffset = offset;
  const int width = DrawTitleLine(dc, items, offset);
  m_cursorBoxRight = GetPainterRect().left() + width;
  // The box around the values of the cursor bar.
  if (m_cursorIndex >= 0) {
    painter->save();
    dc.SelectBrush(Qt::NoBrush);
    dc.SelectPen(QPen(ColourOf(ItemColour(kPaintFrameColour)), 0));
    painter->drawRect(GetCursorBoxRect().adjusted(0, 0, -1, -1));
    painter->restore();
  }
  m_drawnCursor = m_cursorIndex;
}

void CDrawTechKLine::DrawScaleLabels(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const QRect area = GetPainterRect();
  if (painter == nullptr || m_rowY.size() < 2 || m_rangeMax < m_rangeMin) return;
  painter->save();
  const bool priced = m_mainChart != nullptr && m_mainChart->IsPriceChart();
  const double unit = priced && m_priceUnit != 0 ? m_priceUnit : 1.0;
  const QFontMetrics metrics = painter->fontMetrics();
  // The labels go in the wider of the two bands beside the plot (the left one on a K-line page),
  // right-aligned against the plot on the left, left-aligned after it on the right.
  const int leftBand = area.left() - m_rect.left();
  const int rightBand = m_rect.left() + m_rect.width() - (area.left() + area.width());
  const bool onLeft = leftBand >= rightBand;
  const int labelLeft = onLeft ? m_rect.left() : area.left() + area.width() + kLabelGap;
  const int labelRight = onLeft ? area.left() - kLabelGap : m_rect.left() + m_rect.width();
  const Qt::Alignment alignment = (onLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  for (std::size_t i = 0; i < m_rowY.size(); ++i) {
    const int y = m_rowY[i];
    if (i > 0 && i + 1 < m_rowY.size()) {
      dc.SelectPen(QPen(ColourOf(ItemColour(kPaintGridColour)), 0, Qt::DotLine));
      painter->drawLine(area.left(), y, area.left() + area.width() - 1, y);
    }
    const double value = (m_rangeMin + static_cast<double>(i) * m_valuePerRow) / unit;
    const QString text = QString::fromStdString(
        priced ? FormatNumber(value, m_priceDecimals)
               : IndicatorScaleLabel(value, std::max(std::abs(m_rangeMin), std::abs(m_rangeMax)) / unit, m_valuePerRow / unit));
    dc.SetTextColor(ItemColour(kPaintTextColour));
    const int textY = std::clamp(y - metrics.height() / 2, m_rect.top(), m_rect.top() + m_rect.height() - metrics.height());
    dc.DrawText(QRect(labelLeft, textY, std::max(0, labelRight - labelLeft), metrics.height()), alignment, text);
  }
  painter->restore();
}

void CDrawTechKLine::DrawPeriodSeparators(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const KLinePage* page = GetKLineData() != nullptr ? GetKLineData()->OwnerPage() : nullptr;
  if (painter == nullptr || page == nullptr || m_firstPoint < 0) return;
  const QRect area = GetPainterRect();
  const int end = GetEndIndex();
  const int skip = std::max(1, static_cast<int>(m_barWidth));
  int lastX = -kSeparatorGap;
  painter->save();
  dc.SelectPen(QPen(ColourOf(ItemColour(kPaintFrameColour)), 0, Qt::DotLine));
  for (int i = m_firstPoint; i < end;) {
    const int next = page->NextTimeLabel(i, end);
    if (next < i || next >= end) break;
    const int x = GetBarX(next);
    if (x == -1) break;
    if (x - lastX >= kSeparatorGap) {
      painter->drawLine(x, area.top(), x, area.top() + area.height() - 1);
      lastX = x;
    }
    i = next + skip;
  }
  painter->restore();
}

void CDrawTechKLine::OnDraw(CChartDC& dc, const QRect& rect) {
  if (!m_barFigure) {
    CZQMinuteFigure::OnDraw(dc, rect);
    return;
  }
  DrawBarFigure(dc, rect, -1);
}

void CDrawTechKLine::DrawBarFigure(CChartDC& dc, const QRect& rect, int replayEnd) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || !IsVisible()) return;
  // An overlay draws its lines over the figure below it, in that figure's frame and scale.
  const bool overlay = HasStyle(kOverlayFigureStyle);
  if (!overlay) {
    DrawAreaFrame(dc, false);
    DrawScaleLabels(dc);
    if (DisplayOption(kPeriodSeparatorOption)) DrawPeriodSeparators(dc);
  }
  if (m_mainChart != nullptr && !m_mainChart->IsExcludedInPeriod(this) && m_firstPoint >= 0) {
    int count = std::min(m_pointCount - m_firstPoint, m_visibleCount);
    if (replayEnd >= 0) count = std::clamp(replayEnd - m_firstPoint, 0, count);
    const QRect area = GetPainterRect();
    if (replayEnd < 0 && ShowsCostDistribution()) DrawCostDistributionInFigure(dc);
    else if (replayEnd < 0 && FeedsCostPane()) FeedCostPane(-1);
    painter->save();
    painter->setClipRect(area);
    m_mainChart->DrawLines(dc, area, this, rect, count);
    if (m_mainChart->IsPriceChart()) {
      // The price chart's own formula lines (its moving averages) over the bars.
      int number = 0;
      for (int i = 0; i < m_mainChart->LineCount(); ++i) {
        const formula::FormulaLine* line = m_mainChart->GetLine(i);
        if (line != nullptr && !line->IsEmpty()) DrawFormulaLine(dc, *line, m_firstPoint, count, m_rangeMax, m_rangeMin, number++);
      }
    }
    painter->restore();
  }
  DrawCursorBox(dc, TitleOffsetInGroup());
  if (!overlay) {
    CZQMinuteFigure::DrawExtras(dc, rect);
    LayoutPaneButtons(dc);
  }
}

int CDrawTechKLine::TitleOffsetInGroup() const {
  // The figures of one area share its title line: each one's texts start after those of the
  // visible figures before it in the area.
  // A figure outside a group keeps the offset it was given.
  if (m_paneGroup == nullptr) return m_cursorBoxOffset;
  const int left = GetPainterRect().left();
  int offset = 0;
  for (const CDrawTechKLine* figure : GroupFigures()) {
    if (figure == this) break;
    if (!figure->IsVisible() || figure->MainChart() == nullptr) continue;
    offset = std::max(offset, figure->CursorBoxRight() - left + kTitleGap);
  }
  return offset;
}

void CDrawTechKLine::DrawSnapshot(CChartDC& dc, int bar, const QRect& rect) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || rect.isEmpty()) return;
  const int savedStart = m_firstPoint;
  const int savedStep = m_zoomStep;
  const float savedBar = m_barWidth;
  const float savedBody = m_bodyWidth;
  const QRect savedData = m_dataRect;
  const QMargins savedMargins = m_painter != nullptr ? m_painter->Margins() : QMargins();
  m_frozen = true;
  if (m_painter != nullptr) m_painter->SetMargins(QMargins());
  m_dataRect = rect;
  m_zoomStep = 8;
  m_barWidth = ZoomTableWidth(8, m_wideZoom);
  m_bodyWidth = m_barWidth - 1;
  LayoutBars(0);
  Scroll(nullptr, bar - (m_visibleCount - 1) / 2, kScrollWindow);
  if (m_mainChart != nullptr && m_firstPoint >= 0) {
    painter->save();
    painter->setClipRect(rect);
    m_mainChart->DrawLines(dc, rect, this, rect, std::min(m_pointCount - m_firstPoint, m_visibleCount));
    const int x = GetBarX(bar);
    if (x >= 0) {
      dc.SelectPen(QPen(ColourOf(0x0000FFFF), 1, Qt::DotLine));
      painter->drawLine(x, rect.top(), x, rect.top() + rect.height());
    }
    painter->restore();
  }
  if (m_painter != nullptr) m_painter->SetMargins(savedMargins);
  m_dataRect = savedData;
  m_zoomStep = savedStep;
  m_barWidth = savedBar;
  m_bodyWidth = savedBody;
  m_frozen = false;
  LayoutBars(1);
  Scroll(nullptr, savedStart, kScrollWindow);
}

}  // namespace charts
