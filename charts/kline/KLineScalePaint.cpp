// The K-line figure's vertical side and its painting: the value range aligned to the rows, values
// to pixels, the percentages of the visible window, the vertical scale drag, the cursor value box
// in the title line, the grid and scale labels, the bars and lines of the main kind, the snapshot
// around one bar, and the trend panes' scale.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/kline/TechBars.h"
#include "charts/painter/CIndicatorPainter.h"
#include "formula/compiler/FormulaLine.h"
#include "settings/CurrentStock.h"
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
// The drawing attribute that gives an output line's decimals (DEC).
constexpr std::uint32_t kLineDecimalsAttribute = 0x100000;
// The style of a figure drawn over another one (an overlaid instrument or main-chart formula).
constexpr std::uint32_t kOverlayFigureStyle = 0x40000;

// The decimals an output line's value is written with: its DEC attribute, else the fallback.
int LineDecimals(const CTechAnalysisObj& chart, int line, int fallback) {
  const double places = chart.LineProperty(line, kLineDecimalsAttribute);
  return IsUsableRangeEnd(places) && places >= 0 && places < 10 ? static_cast<int>(places) : fallback;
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
  // The line studies take their values on the range the bars are drawn in (a bar figure that left
  // its value axis at 0 .. 0 stored its studies with values of 0 and never placed them).
  if (m_barFigure) SetAxisRange(m_upsideDown ? m_rangeMin : m_rangeMax, m_upsideDown ? m_rangeMax : m_rangeMin);
}

QRect CDrawTechKLine::GetPainterRect() const {
  if (!m_barFigure || m_painter == nullptr) return CZQMinuteFigure::GetPainterRect();
  return m_painter->CIndicatorPainterBase::DrawingRect();
}

int CDrawTechKLine::ValueToY(double value) const {
  const QRect area = GetPainterRect();
  const int bottom = area.top() + area.height();
  CIndicatorPainter* painter = SyncPainter();
  double low = 0;
  double high = 0;
  if (painter == nullptr || !MappedRange(low, high)) return bottom - kVerticalMargin;
  return painter->MapPoint(0, painter->ValueToY(value)).y();
}

double CDrawTechKLine::ValueAtY(int y) const {
  const QRect area = GetPainterRect();
  CIndicatorPainter* painter = SyncPainter();
  if (painter == nullptr) {
    return area.height() > 0 ? m_rangeMin + (m_rangeMax - m_rangeMin) * (area.top() + area.height() - y) / area.height()
                             : m_rangeMin;
  }
  return painter->YToValue(static_cast<double>(area.top() + area.height() - y));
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
  const int left = m_cursorBoxLeft >= 0 ? m_cursorBoxLeft : area.left() + m_cursorBoxOffset;
  return QRect(QPoint(left, top), QPoint(std::max(left, m_cursorBoxRight), std::max(top, area.top() - 1)));
}

void CDrawTechKLine::DrawCursorBox(CChartDC& dc, int offset) {
  QPainter* painter = dc.Painter();
  if (!IsVisible() || m_mainChart == nullptr || painter == nullptr) return;
  if (m_drawnCursor != -1 && m_drawnCursor != m_cursorIndex) {
    painter->fillRect(GetCursorBoxRect(), ColourOf(ItemColour(kPaintBackgroundColour)));
  }
  m_cursorBoxOffset = offset;
  CIndicatorPainter* title = SyncPainter();
  if (title == nullptr) {
    DrawMinuteCursorBox(dc, offset);
    return;
  }
  if (!title->BeginDraw(dc)) return;
  const int previous = PreviousTitleEnd();
  m_cursorBoxLeft = previous >= 0 ? previous + 1 : GetPainterRect().left() + offset;
  m_cursorBoxRight = DrawTitleThroughPainter(*title, previous >= 0 ? 0 : offset);
  title->EndDraw();
  // The box around the values of the cursor bar.
  if (m_cursorIndex >= 0 && m_cursorBoxRight > m_cursorBoxLeft) {
    painter->save();
    dc.SelectBrush(Qt::NoBrush);
    dc.SelectPen(QPen(ColourOf(ItemColour(kPaintFrameColour)), 0));
    painter->drawRect(GetCursorBoxRect().adjusted(0, 0, -1, -1));
    painter->restore();
  }
  m_drawnCursor = m_cursorIndex;
}

int CDrawTechKLine::TitleBar() const {
  const int count = static_cast<int>(FigureBars().size());
  // A replay shows the bars up to its position: the title reads the last of them (none before the
  // first step), or the cursor bar among them; the bars of the store after it are not shown yet.
  if (IsReplaying()) {
    const int replayed = std::clamp(m_replay.values[1] + GetReplayPos(), 0, count);
    return m_cursorIndex >= 0 && m_cursorIndex < replayed ? m_cursorIndex : replayed - 1;
  }
  return m_cursorIndex >= 0 && m_cursorIndex < count ? m_cursorIndex : std::min(GetEndIndex(), count) - 1;
}

void CDrawTechKLine::DrawMinuteCursorBox(CChartDC& dc, int offset) {
  // A minute pane's indicator: its name and each line's value at the cursor point, in the line's
  // colour and decimals.
  const int bar = TitleBar();
  std::vector<TitleItem> items;
  items.push_back({m_mainChart->Formula().name, ItemColour(kPaintTitleColour)});
  // The lines without decimals of their own share one number of places.
  std::vector<double> undecorated;
  for (int i = 0; i < m_mainChart->LineCount() && bar >= 0; ++i) {
    const formula::FormulaLine* line = m_mainChart->GetLine(i);
    if (line == nullptr || line->GetValues() == nullptr || bar >= line->GetCount()) continue;
    const formula::FormulaValue& value = line->GetValues()[bar];
    if (value.IsValid() && LineDecimals(*m_mainChart, i, -1) < 0) undecorated.push_back(value.GetValue());
  }
  const int shared = CIndicatorPainter::TitleDecimals(undecorated, IndicatorTitleDecimals());
  for (int i = 0; i < m_mainChart->LineCount() && bar >= 0; ++i) {
    const formula::FormulaLine* line = m_mainChart->GetLine(i);
    if (line == nullptr || line->GetValues() == nullptr || bar >= line->GetCount()) continue;
    const formula::FormulaValue& value = line->GetValues()[bar];
    const std::string text =
        value.IsValid() ? CIndicatorPainter::TitleValueText(value.GetValue(), LineDecimals(*m_mainChart, i, -1), shared)
                        : std::string("-");
    items.push_back({line->GetName() + ":" + text, line->Colour().colour});
  }
  m_cursorBoxLeft = GetPainterRect().left() + offset;
  m_cursorBoxRight = GetPainterRect().left() + DrawTitleLine(dc, items, offset);
  m_drawnCursor = m_cursorIndex;
}

int CDrawTechKLine::DrawTitleThroughPainter(CIndicatorPainter& painter, int offset) {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int bar = TitleBar();
  PaneTitle title;
  std::vector<TitleLine> lines;
  // Each line's value at the bar: the title line reads element 0 of each line's values.
  std::vector<double> values;
  const bool priced = m_mainChart->IsPriceChart();
  if (priced) {
    const MainChartKind* kind = FindMainChartKindById(m_mainChart->GetKindId());
    const foundation::CStockRecord* stock = GetStockRecord();
    // An overlaid instrument is told by its name, the page's own bars by their kind.
    title.name = HasStyle(kOverlayFigureStyle) && stock != nullptr ? stock->Name()
                 : kind != nullptr && !kind->menuText.empty() ? std::string(kind->menuText)
                                                              : std::string("Ｋ线图");
    title.colour = ItemColour(kPaintTitleColour);
    if (bar >= 0) {
      const marketdata::DayRecord& record = bars[static_cast<std::size_t>(bar)];
      title.parameters = BarDateText(record.date);
      const double unit = m_priceUnit != 0 ? m_priceUnit : 1;
      values = {record.open / unit, record.high / unit, record.low / unit, record.close / unit};
      const char* names[] = {"开", "高", "低", "收"};
      for (std::size_t i = 0; i < values.size(); ++i) {
        TitleLine line;
        line.name = names[i];
        line.style = kLineDrawn;
        line.colour = ItemColour(kPaintTextColour);
        line.decimals = m_priceDecimals;
        lines.push_back(line);
      }
    }
  } else {
    const ChartFormulaRecord& formula = m_mainChart->Formula();
    title.name = !formula.title.empty() ? formula.title : formula.name;
    title.second = formula.name;
    title.parameters = formula.parameterText;
    title.flags = formula.paneFlags;
    title.colour = ItemColour(kPaintTitleColour);
    for (int i = 0; i < m_mainChart->LineCount(); ++i) {
      const formula::FormulaLine* source = m_mainChart->GetLine(i);
      if (source == nullptr) continue;
      TitleLine line;
      line.name = source->GetName();
      line.style = source->GetFlags();
      line.colour = source->Colour().colour;
      line.penStyle = source->Colour().penStyle;
      line.penWidth = source->Colour().penWidth;
      line.decimals = LineDecimals(*m_mainChart, i, -1);
      const bool valued = bar >= 0 && source->GetValues() != nullptr && bar < source->GetCount() &&
                          source->GetValues()[bar].IsValid();
      values.push_back(valued ? source->GetValues()[bar].GetValue() : kPainterInvalid);
      lines.push_back(line);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].values = std::span<const double>(&values[i], 1);
  return painter.DrawIndicator(title, lines, bar >= 0 ? 0 : -1, priced ? m_priceDecimals : IndicatorTitleDecimals(), 0, 0,
                               0, offset);
}

int CDrawTechKLine::IndicatorTitleDecimals() const {
  if (m_barFigure) return m_priceDecimals;
  // An indicator on a minute pane is drawn over a scale in the instrument's price decimals (the
  // pane's own may be the volume's, none): its title values read as its scale does.
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr && m_parent != nullptr) stock = m_parent->GetStockRecord();
  return stock != nullptr ? settings::GetPriceDecimals(stock->Code()) : m_priceDecimals;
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
  CIndicatorPainter* scale = SyncPainter();
  if (!overlay && scale != nullptr && scale->BeginDraw(dc)) {
    scale->DrawCurves();
    if (DisplayOption(kPeriodSeparatorOption)) DrawPeriodSeparators(dc);
    // A formula that draws its own grid gets none from the painter.
    if (m_mainChart == nullptr || (m_mainChart->Formula().paneFlags & kPaneOwnDrawer) == 0) scale->DrawGrid();
    scale->EndDraw();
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
  DrawCursorBox(dc, m_cursorBoxOffset);
  if (!overlay) {
    CZQMinuteFigure::DrawExtras(dc, rect);
    LayoutPaneButtons(dc);
  }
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
