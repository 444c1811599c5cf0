#include "charts/studies/StudyTimeLines.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/draw/CChartDC.h"

namespace charts::studies {
namespace {

// The box of a line's label, from the lower end of the line.
constexpr int kTimeLabelWidth = 60;
constexpr int kTimeLabelHeight = 20;

}  // namespace

CDrawLTimeLines::CDrawLTimeLines(const QRect& rect, CZQMinuteFigure* figure, std::initializer_list<double> defaults)
    : CDrawLFractions(rect, figure, kLeftOpen | kRightOpen, defaults) {}

Qt::CursorShape CDrawLTimeLines::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::SizeVerCursor;
}

std::optional<std::pair<int, int>> CDrawLTimeLines::AnchorBars(const StudyAnchors& record) const {
  const std::optional<int> first = BarOfTime(record.firstTime);
  const std::optional<int> second = BarOfTime(record.secondTime);
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

CStudySegment CDrawLTimeLines::CalcShape(int piece) {
  const StudyAnchors& r = GetCurrentRecord();
  if (piece == 1) return MakeSegment(r.firstTime, r.firstValue, r.firstTime, r.secondValue, m_style);
  if (piece == 2) return MakeSegment(r.secondTime, r.firstValue, r.secondTime, r.secondValue, m_style);
  const std::optional<std::pair<int, int>> bars = AnchorBars(r);
  if (piece < 3 || piece - 2 >= kFractionCount || !bars) return {};
  const double entry = m_fractions[static_cast<std::size_t>(piece - 2)];
  // A bar far past either end stands on the first or last bar, whatever the list holds.
  const double last = static_cast<double>(GetFigure()->StudyBars().size());
  const double at = std::trunc(bars->first + (bars->second - bars->first) * entry);
  const std::optional<std::uint32_t> date = GetFigure()->BarDate(std::isfinite(at) ? static_cast<int>(std::clamp(at, -1.0, last + 1.0)) : 0);
  if (!date) return {};
  return MakeSegment(*date, r.firstValue, *date, r.secondValue, m_style);
}

void CDrawLTimeLines::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  const std::optional<std::pair<int, int>> bars = AnchorBars(GetCurrentRecord());
  if (painter == nullptr || !bars) return;
  for (int piece = 1; piece <= GetHandleCount(); ++piece) {
    const CStudySegment segment = CalcShape(piece);
    if (segment.IsNull()) continue;
    const QPoint first = segment.First(), second = segment.Second();
    painter->drawLine(first, QPoint(first.x(), second.y()));
    const std::optional<int> label = LabelOf(piece, bars->first, bars->second);
    if (!label) continue;
    const int bottom = std::max(first.y(), second.y());
    painter->setPen(QColor(settings::ToQColor(m_pen.colour)));
    painter->drawText(QRect(first.x(), bottom - kTimeLabelHeight, kTimeLabelWidth, kTimeLabelHeight),
                      Qt::AlignLeft | Qt::AlignTop, QString::number(*label));
    painter->setPen(MakePen(m_pen.colour));
  }
}

// --- Cycle lines ---

CDrawLCycle::CDrawLCycle(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLTimeLines(rect, figure, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
  LoadToolSettings();
}

int CDrawLCycle::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle == 1 || handle == 2 || handle < 0) return MoveAnchors(handle, point, view);
  return 0;
}

std::optional<int> CDrawLCycle::LabelOf(int piece, int firstBar, int secondBar) const {
  if (piece != 2) return std::nullopt;
  return std::abs(secondBar - firstBar);
}

// --- Fibonacci time lines ---

CDrawLFibonacci::CDrawLFibonacci(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLTimeLines(rect, figure, {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}) {
  LoadToolSettings();
}

void CDrawLFibonacci::OnDraw(CChartDC& dc, const QRect& clip) {
  const std::optional<std::pair<int, int>> bars = AnchorBars(m_anchors);
  if (!bars) return;
  if (bars->second != bars->first + 1) {
    const std::optional<std::uint32_t> next = GetFigure()->BarDate(bars->first + 1);
    if (!next) return;
    m_anchors.secondTime = *next;
  }
  CDrawLTimeLines::OnDraw(dc, clip);
}

int CDrawLFibonacci::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle < 0) return MoveWhole(point, view);
  if (handle != 1 && handle != 2) return 0;
  StudyAnchors record = m_anchors;
  const std::optional<std::pair<int, int>> bars = AnchorBars(record);
  if (!bars) return 0;
  if (bars->first == bars->second) {
    const std::optional<std::uint32_t> next = GetFigure()->BarDate(bars->first + 1);
    if (!next) return 0;
    record.secondTime = *next;
  }
  const std::optional<QRect> placed = GetFigure()->AnchorsToRect(record);
  if (!placed || placed->x() == kUnplacedCoordinate || SecondCorner(*placed).x() == kUnplacedCoordinate) return 0;
  QPoint first = m_rect.topLeft(), second = SecondCorner(m_rect);
  if (handle == 1) {
    first = QPoint(placed->x(), point.y());
  } else {
    second = QPoint(SecondCorner(*placed).x(), point.y());
  }
  return SetRectInView(RectFromCorners(first, second), view) ? 1 : 0;
}

std::optional<int> CDrawLFibonacci::LabelOf(int piece, int, int) const {
  if (piece < 3 || piece - 2 >= kFractionCount) return std::nullopt;
  const double entry = m_fractions[static_cast<std::size_t>(piece - 2)];
  if (!std::isfinite(entry) || std::abs(entry) > 2.0e9) return std::nullopt;
  return static_cast<int>(entry);
}

}  // namespace charts::studies
