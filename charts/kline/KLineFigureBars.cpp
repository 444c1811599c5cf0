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

bool HasPrice(const marketdata::DayRecord& bar) { return bar.high != 0 || bar.low != 0; }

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
  if (m_mainChart != nullptr) m_mainChart->SetFigure(this);
}

void CDrawTechKLine::DrawPriceBars(CChartDC& dc, const QRect& area, int count, std::uint32_t flags, int kindId,
                                   double max, double min) const {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || (!m_barFigure && m_klineData == nullptr) || max <= min) return;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int end = std::min({m_firstPoint + count, GetEndIndex(), static_cast<int>(bars.size())});
  if (end <= m_firstPoint) return;
  const double step = m_visibleCount > 0 ? static_cast<double>(GetPainterRect().width()) / m_visibleCount : 1.0;
  const int half = m_barFigure ? std::max(0, static_cast<int>(m_bodyWidth) / 2) : std::max(1, static_cast<int>(step * 0.35));
  if (kindId == 28725) {
    DrawValueLine(dc, ItemColour(kBarUpColour), m_firstPoint, end - m_firstPoint,
                  [&bars](int i) { return i < static_cast<int>(bars.size()) ? bars[static_cast<std::size_t>(i)].close : 2147483647.0; },
                  min, max, true);
    return;
  }
  // An up bar: open <= close; an unchanged one after the first bar by the previous close.
  const auto isUp = [&bars](int i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if (bar.open != bar.close || i == 0) return bar.open <= bar.close;
    return bar.close >= bars[static_cast<std::size_t>(i - 1)].close;
  };
  painter->save();
  for (int i = m_firstPoint; i < end; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    const int x = GetBarX(i);
    if (x < 0 || !HasPrice(bar)) continue;
    const QColor colour = ColourOf(ItemColour(isUp(i) ? kBarUpColour : kBarDownColour));
    dc.SelectPen(QPen(colour, 0));
    const int yHigh = YOfValue(bar.high, min, max);
    const int yLow = YOfValue(bar.low, min, max);
    const int yOpen = YOfValue(bar.open, min, max);
    const int yClose = YOfValue(bar.close, min, max);
    painter->drawLine(x, yHigh, x, yLow);
    if (kindId == 28726) {
      // The bar chart: the open to the left, the close to the right.
      painter->drawLine(x - half, yOpen, x, yOpen);
      painter->drawLine(x, yClose, x + half, yClose);
    } else {
      const QRect body(QPoint(x - half, std::min(yOpen, yClose)), QPoint(x + half, std::max(yOpen, yClose)));
      dc.SelectBrush(QBrush(ColourOf(ItemColour(isUp(i) ? kUpBarFillItem : kDownBarFillItem))));
      painter->drawRect(body);
    }
  }
  painter->restore();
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
