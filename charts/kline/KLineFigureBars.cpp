// The K-line figure's services to its bars and main-chart object: the visible bars, the price
// range and its marks, the drawing and hit testing of price bars and formula lines, the screen
// window and the pane group.

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CDragObjManager.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/painter/CIndicatorPainter.h"
#include "settings/CSysConfig.h"
#include "formula/compiler/FormulaLine.h"
#include "marketdata/TradingSessions.h"

namespace charts {
namespace {

// Colour items of rising and falling bars: their lines and the fills of their bodies.
constexpr int kBarUpColour = kUpBarLineItem;
constexpr int kBarDownColour = kDownBarLineItem;
// Pixels within which a point hits a line or a bar.
constexpr int kHitPixels = 3;
// The price unit of a figure without an instrument.
constexpr int kFigureDefaultUnit = 1000;
// The formula kinds whose outputs are signals on the price bars.
constexpr std::uint32_t kSignalFormulaKinds = 2 | 4 | 8;

bool HasPrice(const marketdata::DayRecord& bar) { return bar.high != 0 || bar.low != 0; }

settings::CColorItem BarColourItem(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id) : settings::CColorItem(0xFFFFFF, 0, 1);
}

}  // namespace

int CDrawTechKLine::GetEndIndex() const {
  const int total = m_barFigure || m_klineData == nullptr ? m_pointCount : m_klineData->Count();
  return std::max(0, std::min(total, m_firstPoint + m_visibleCount));
}

int CDrawTechKLine::GetBarX(int index) const {
  if (m_barFigure) {
    // The position list holds the visible bars from the start index, then the right edge.
    const int offset = index - m_firstPoint;
    if (offset < 0 || index >= GetEndIndex() || offset + 1 >= static_cast<int>(m_pointX.size())) return -1;
    return static_cast<int>(m_pointX[static_cast<std::size_t>(offset)].x);
  }
  if (index < m_firstPoint || index >= GetEndIndex() || index >= static_cast<int>(m_pointX.size())) return -1;
  return static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x);
}

bool CDrawTechKLine::PriceRange(int first, int end, double& high, double& low) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  bool any = false;
  for (int i = std::max(first, 0); i < std::min(end, static_cast<int>(bars.size())); ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if (!HasPrice(bar)) continue;
    high = any ? std::max(high, static_cast<double>(bar.high)) : bar.high;
    low = any ? std::min(low, static_cast<double>(bar.low)) : bar.low;
    any = true;
  }
  return any;
}

void CDrawTechKLine::FindHighLow(int first, int end, BarMark& high, BarMark& low) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  for (int i = std::max(first, 0); i < std::min(end, static_cast<int>(bars.size())); ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if (!HasPrice(bar)) continue;
    if (high.index < 0 || bar.high > high.value) high = {i, static_cast<double>(bar.high)};
    if (low.index < 0 || bar.low < low.value) low = {i, static_cast<double>(bar.low)};
  }
}

void CDrawTechKLine::SetMainChart(std::unique_ptr<CTechAnalysisObj> object) {
  m_mainChart = std::move(object);
  if (m_mainChart == nullptr) return;
  m_mainChart->SetFigure(this);
  // Screening conditions, trading systems and colour bars draw no lines of their own: their
  // signals mark the price bars of the area.
  if (!m_mainChart->IsPriceChart()) m_mainChart->SetKindFlags(m_mainChart->KindFlags() | (m_mainChart->Formula().Kind() & kSignalFormulaKinds));
}

void CDrawTechKLine::DrawPriceBars(CChartDC& dc, const QRect& area, int count, std::uint32_t flags, int kindId,
                                   double max, double min) const {
  if (dc.Painter() == nullptr || (!m_barFigure && m_klineData == nullptr) || max <= min) return;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int end = std::min({m_firstPoint + count, GetEndIndex(), static_cast<int>(bars.size())});
  if (end <= m_firstPoint) return;
  CIndicatorPainter* painter = PainterFor(min, max);
  if (painter == nullptr) return;
  const int drawn = end - m_firstPoint;
  const std::vector<BarX>& positions = BarPositions(m_firstPoint, drawn);
  // The candle body: a middle pixel for the wick and as many on each side.
  const int bodyWidth = m_barFigure ? 2 * (static_cast<int>(m_bodyWidth) / 2)
                                    : std::max(2, static_cast<int>(0.7 * GetPainterRect().width() / std::max(1, m_visibleCount)));
  MainChartStyle style;
  style.flags = flags;
  style.bars.chartKind = kindId;
  // Equal-volume boxes: the largest volume of the window spans one bar pitch.
  double largest = 0;
  for (int i = m_firstPoint; i < end; ++i) largest = std::max(largest, static_cast<double>(bars[static_cast<std::size_t>(i)].volume));
  const double pitch = m_barFigure ? std::max(1.0f, m_barWidth) : 1.0;
  style.bars.maxVolume = largest * std::max(1, GetPainterRect().width()) / pitch;
  // An overlaid instrument's bars take its own colour item in every state.
  const int own = m_mainChart != nullptr ? m_mainChart->GetBarColorItem() : -1;
  const settings::CColorItem upLine = BarColourItem(own >= 0 ? own : kBarUpColour);
  const settings::CColorItem downLine = BarColourItem(own >= 0 ? own : kBarDownColour);
  const settings::CColorItem upFill = BarColourItem(own >= 0 ? own : kUpBarFillItem);
  const settings::CColorItem downFill = BarColourItem(own >= 0 ? own : kDownBarFillItem);
  if (!painter->BeginDraw(dc)) return;
  painter->DrawPriceBars(style, {positions.data(), 0, drawn}, {bars.data(), m_firstPoint, drawn}, bodyWidth,
                         {&upLine, &downLine, &upFill, &downFill});
  painter->EndDraw();
  DrawScreeningMarks(dc, bars, end, max, min);
}

void CDrawTechKLine::DrawScreeningMarks(CChartDC& dc, std::span<const marketdata::DayRecord> bars, int end, double max,
                                        double min) const {
  // A hit of the last conditional selection: a small upward triangle under the bar's low.
  constexpr int kMarkHalfWidth = 4;
  constexpr int kMarkHeight = 7;
  constexpr int kMarkGap = 3;
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const QRect area = GetPainterRect();
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(255, 0, 255));
  for (int i = m_firstPoint; i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if ((bar.flags & kMarkerScreening) == 0 || !HasPrice(bar)) continue;
    const int x = GetBarX(i);
    if (x < 0) continue;
    const int top = std::min(YOfValue(bar.low, min, max) + kMarkGap, area.bottom() - kMarkHeight);
    const QPoint points[] = {{x, top}, {x - kMarkHalfWidth, top + kMarkHeight}, {x + kMarkHalfWidth, top + kMarkHeight}};
    painter->drawPolygon(points, 3);
  }
  painter->restore();
}

CIndicatorPainter* CDrawTechKLine::PainterFor(double bottom, double top) const {
  if (m_barFigure) return SyncPainter();
  // A minute pane lays a painter of its own over its plot with the range it was given.
  const QRect area = GetPainterRect();
  if (area.width() <= 0 || area.height() <= 0 || !IsUsableRangeEnd(bottom) || !IsUsableRangeEnd(top) || bottom == top) {
    return nullptr;
  }
  if (m_scratchPainter == nullptr) m_scratchPainter = const_cast<CDrawTechKLine*>(this)->MakeBarPainter();
  m_scratchPainter->SetPlotWithin(area, PainterMargins{});
  m_scratchPainter->SetScale(bottom, top, -1, -1, -1);
  return m_scratchPainter.get();
}

const std::vector<BarX>& CDrawTechKLine::BarPositions(int start, int count) const {
  // The x of a bar without a position on the painter's side.
  constexpr float kNoBarX = -2147483648.0f;
  m_barPositions.resize(static_cast<std::size_t>(std::max(0, count)));
  if (!m_barFigure) {
    for (int k = 0; k < count; ++k) {
      const int x = GetBarX(start + k);
      m_barPositions[static_cast<std::size_t>(k)].x = x < 0 ? kNoBarX : static_cast<float>(x);
    }
    return m_barPositions;
  }
  // GetBarX of a bar figure, with its bounds taken once for all bars.
  const int end = GetEndIndex();
  const int points = static_cast<int>(m_pointX.size());
  for (int k = 0; k < count; ++k) {
    const int index = start + k;
    const int offset = index - m_firstPoint;
    const int x = offset < 0 || index >= end || offset + 1 >= points ? -1 : static_cast<int>(m_pointX[static_cast<std::size_t>(offset)].x);
    m_barPositions[static_cast<std::size_t>(k)].x = x < 0 ? kNoBarX : static_cast<float>(x);
  }
  return m_barPositions;
}

int CDrawTechKLine::DrawIndicator(CChartDC& dc, CTechAnalysisObj& object, int, int, int) {
  object.DrawLines(dc, GetPainterRect(), this, GetPainterRect(), GetEndIndex() - m_firstPoint);
  return object.DrawnLineCount();
}

int CDrawTechKLine::HitTestBars(int x, int y, int first, int count, double max, double min) const {
  if (max <= min) return -1;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int end = std::min({first + count, static_cast<int>(bars.size()), GetEndIndex()});
  for (int i = std::max(first, 0); i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    const int bx = GetBarX(i);
    if (bx < 0 || !HasPrice(bar) || std::abs(bx - x) > kHitPixels) continue;
    if (y >= YOfValue(bar.high, min, max) - kHitPixels && y <= YOfValue(bar.low, min, max) + kHitPixels) return i;
  }
  return -1;
}

void CDrawTechKLine::ResetData(int) {
  m_cursorIndex = -1;
  m_firstPoint = 0;
  if (m_mainChart != nullptr) m_mainChart->FreeAll();
}

void CDrawTechKLine::GetScreenWindow(double& barsThatFit, double& rightmost) const {
  if (m_windowFit >= 0) {
    barsThatFit = m_windowFit;
    rightmost = m_windowRight;
    return;
  }
  // Without a window of its own the figure shows its visible bars, the last of them rightmost.
  barsThatFit = m_visibleCount;
  rightmost = GetEndIndex() - 2.0;
}

void CDrawTechKLine::SetScreenWindow(double barsThatFit, double rightmost) {
  m_windowFit = barsThatFit;
  m_windowRight = rightmost;
}

int CDrawTechKLine::InstrumentPriceUnit() const {
  const foundation::CStockRecord* record = GetStockRecord();
  if (record == nullptr) return kFigureDefaultUnit;
  const int unit = marketdata::GetPriceUnitOfCode(&record->Code());
  return unit != 0 ? unit : kFigureDefaultUnit;
}

std::vector<CDrawTechKLine*> CDrawTechKLine::GroupFigures() const {
  std::vector<CDrawTechKLine*> figures;
  if (m_paneGroup == nullptr) {
    figures.push_back(const_cast<CDrawTechKLine*>(this));
    return figures;
  }
  const auto count = static_cast<std::int16_t>(std::min<std::size_t>(m_paneGroup->MemberIds().size(), 32767));
  for (std::int16_t i = 0; i < count; ++i) {
    if (auto* figure = dynamic_cast<CDrawTechKLine*>(m_paneGroup->GetObjectAt(i))) figures.push_back(figure);
  }
  return figures;
}

CDrawTechKLine* CDrawTechKLine::MainFigureOfGroup() const {
  for (CDrawTechKLine* figure : GroupFigures()) {
    if (figure->GetId() == kMainFigureId) return figure;
  }
  return nullptr;
}

}  // namespace charts
