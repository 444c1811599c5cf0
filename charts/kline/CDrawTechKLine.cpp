#include "charts/kline/CDrawTechKLine.h"

#include "charts/draw/CChartDC.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/painter/CIndicatorPainter.h"
#include "settings/CSysConfig.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <utility>
#include <vector>

namespace charts {
namespace {

// Colour items of the frame and the middle line.
constexpr int kTechKLineFrameColour = 21;
constexpr int kTechKLineMiddleColour = 31;
// The missing-point value of the minute series.
constexpr double kTechKLineMissing = 2147483647.0;

[[maybe_unused]] const bool kTechKLineRegistered = platform::RegisterRuntimeClass(&CDrawTechKLine::kRuntimeClass);

}  // namespace

const platform::CRuntimeClass CDrawTechKLine::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTechKLine>("CDrawTechKLine", &CZQMinuteFigure::kRuntimeClass);

CDrawTechKLine::CDrawTechKLine() : CDrawTechKLine(QRect(), QMargins(), -1, 2) {}

CDrawTechKLine::CDrawTechKLine(const QRect& rect, const QMargins& margins, int kind, int mode)
    : CZQMinuteFigure(rect, margins), m_formulaKind(kind), m_figureMode(mode) {
  m_visibleCount = m_pointCount;
  if (m_painter != nullptr) m_painter->SetMargins(margins);
  m_dataRect = ClampedDataRect(rect);
  CDrawTechKLine::RecalAxisScalePos(0);
}

CDrawTechKLine::~CDrawTechKLine() = default;

bool CDrawTechKLine::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (!m_barFigure || m_mainChart == nullptr) {
    CZQMinuteFigure::SetRectInView(rect, view);
    return true;
  }
  // The base's data rectangle is the whole rectangle: the title line is taken off before the
  // figure is laid out in it.
  CZQDrawObj::SetRectInView(rect, view);
  m_dataRect = ClampedDataRect(rect);
  ReserveTitleLine();
  RecalAxisScalePos(0);
  return true;
}

void CDrawTechKLine::SetTimeAxis(int count) {
  m_pointCount = std::max(0, count);
  m_firstPoint = 0;
  m_visibleCount = m_pointCount;
  if (m_cursorIndex >= m_pointCount) m_cursorIndex = -1;
  RecalAxisScalePos(0);
}

void CDrawTechKLine::SetZoomLevel(int level, views::CZQView* view) {
  m_zoomLevel = std::clamp(level, 0, kMaxTrendZoomLevel);
  InvalidateIn(this, view);
}

int CDrawTechKLine::PointsToDraw(int dataCount) const {
  const int count = std::min({m_pointCount - m_firstPoint, m_visibleCount, dataCount - m_firstPoint});
  return std::max(0, std::min(count, static_cast<int>(m_pointX.size()) - m_firstPoint));
}

void CDrawTechKLine::MoveCursor(int index, views::CZQView*) {
  m_cursorPrev = m_cursorIndex;
  m_cursorIndex = index;
}

int CDrawTechKLine::YOfValue(double value, double bottom, double top) const {
  // A K-line figure maps every value through its own aligned range.
  if (m_barFigure) return ValueToY(value);
  const QRect area = GetPainterRect();
  if (top == bottom) return area.y() + area.height() / 2;
  return static_cast<int>(area.y() + area.height() - (value - bottom) / (top - bottom) * area.height());
}

settings::ColorRef CDrawTechKLine::ItemColour(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id).GetColor() : 0xFFFFFF;
}

bool CDrawTechKLine::DisplayOption(std::uint32_t bits) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(bits, 0);
}

int CDrawTechKLine::DrawTitleLine(CChartDC& dc, const std::vector<TitleItem>& items, int indent) const {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return 0;
  const QRect area = GetPainterRect();
  const QFontMetrics metrics = painter->fontMetrics();
  const int top = std::max(m_rect.y(), area.y() - metrics.height() - 1);
  int x = area.x() + indent;
  for (const TitleItem& item : items) {
    const QString text = QString::fromStdString(item.text);
    const int width = metrics.horizontalAdvance(text);
    dc.SetTextColor(item.colour);
    dc.DrawText(QRect(x, top, width + 2, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += width + metrics.horizontalAdvance(QLatin1Char(' '));
  }
  return x - area.x();
}

void CDrawTechKLine::DrawAreaFrame(CChartDC& dc, bool middleLine) const {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const QRect area = GetPainterRect();
  if (area.isEmpty()) return;
  painter->save();
  dc.SelectBrush(Qt::NoBrush);
  dc.SelectPen(QPen(ColourOf(ItemColour(kTechKLineFrameColour)), 0));
  painter->drawRect(area.adjusted(0, 0, -1, -1));
  if (middleLine) {
    dc.SelectPen(QPen(ColourOf(ItemColour(kTechKLineMiddleColour)), 0, Qt::DotLine));
    const int y = area.y() + area.height() / 2;
    painter->drawLine(area.x(), y, area.x() + area.width() - 1, y);
  }
  painter->restore();
}

void CDrawTechKLine::DrawValueLine(CChartDC& dc, settings::ColorRef colour, int first, int count,
                                   const std::function<double(int)>& valueAt, double bottom, double top,
                                   bool skipNonPositive, int width) const {
  QPainter* painter = dc.Painter();
  if (painter == nullptr || count <= 0) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  dc.SelectPen(QPen(ColourOf(colour), width));
  QPoint previous;
  bool havePrevious = false;
  // A K-line figure's positions hold its window of bars (GetBarX maps a bar into it); a minute
  // figure's hold its whole axis.
  const int end = m_barFigure ? first + count : std::min(first + count, static_cast<int>(m_pointX.size()));
  for (int index = std::max(0, first); index < end; ++index) {
    const double value = valueAt(index + m_scrollOffset);
    if (value == kTechKLineMissing || (skipNonPositive && value <= 0)) continue;
    const int x = m_barFigure ? GetBarX(index) : static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x);
    if (x < 0) continue;
    const QPoint point(x, YOfValue(value, bottom, top));
    if (havePrevious) painter->drawLine(previous, point);
    previous = point;
    havePrevious = true;
  }
  painter->restore();
}

}  // namespace charts
