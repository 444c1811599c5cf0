#include "charts/studies/StudyRegression.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"
#include "platform/Archive.h"

namespace charts::studies {
namespace {

void WriteLine(platform::Archive& archive, const StudyAnchors& line) {
  for (double value : {line.firstTime, line.firstValue, line.secondTime, line.secondValue}) archive.WriteDouble(value);
}

bool ReadLine(platform::Archive& archive, StudyAnchors& line) {
  return archive.ReadDouble(line.firstTime) && archive.ReadDouble(line.firstValue) &&
         archive.ReadDouble(line.secondTime) && archive.ReadDouble(line.secondValue);
}

StudyAnchors Shifted(const StudyAnchors& record, double by) {
  StudyAnchors line = record;
  line.firstValue += by;
  line.secondValue += by;
  return line;
}

}  // namespace

bool FitRegression(std::span<const marketdata::DayRecord> bars, std::optional<int> firstIndex,
                   std::optional<int> secondIndex, StudyAnchors& record, RegressionLines& lines, bool band) {
  if (bars.empty()) return false;
  const int start = std::max(firstIndex.value_or(0), 0);
  int end = secondIndex.value_or(0);
  if (end < 0) end = start;
  if (start >= end) {
    record.secondTime = record.firstTime;
    return false;
  }
  const int count = static_cast<int>(bars.size());
  const double n = static_cast<double>(end) - start + 1;
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int i = 0; i < end - start + 1 && start + i < count; ++i) {
    const double close = bars[static_cast<std::size_t>(start + i)].close;
    sy += close;
    sx += i;
    sxy += i * close;
    sxx += static_cast<double>(i) * i;
  }
  const double divisor = n * sxx - sx * sx;
  if (divisor == 0) return false;
  const double slope = (n * sxy - sy * sx) / divisor;
  const double intercept = sy / n - slope * (sx / n);
  auto fit = [&](int bar) { return intercept + (bar - start) * slope; };
  record.firstValue = intercept;
  record.secondValue = fit(end);
  if (!band) {
    lines.line = record;
    return true;
  }
  double upper = 0, lower = 0;
  for (int bar = start; bar <= end && bar < count; ++bar) {
    const marketdata::DayRecord& day = bars[static_cast<std::size_t>(bar)];
    upper = std::max(upper, day.high - fit(bar));
    lower = std::max(lower, fit(bar) - day.low);
  }
  lines.upperDeviation = upper;
  lines.lowerDeviation = lower;
  lines.upper = Shifted(record, upper);
  lines.lower = Shifted(record, -lower);
  lines.line = record;
  record.firstValue = lines.upper.firstValue;
  record.secondValue = lines.lower.secondValue;
  return true;
}

// --- Regression line ---

CDrawLRegression::CDrawLRegression(const QRect& rect, CZQMinuteFigure* figure) : CDrawLBase(rect, figure) {
  LoadSettings("HGLine");
  m_lines.line = m_anchors;
  m_trackingLines.line = m_anchors;
}

bool CDrawLRegression::Serialize(platform::Archive& archive) {
  if (!CDrawLBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    WriteLine(archive, m_lines.line);
    return archive.Ok();
  }
  StudyAnchors line;
  if (!ReadLine(archive, line)) return false;
  m_lines.line = line;
  m_trackingLines.line = line;
  return true;
}

std::unique_ptr<CLineStudy> CDrawLRegression::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLBase::Clone();
  if (auto* study = dynamic_cast<CDrawLRegression*>(copy.get())) {
    study->m_lines = m_lines;
    study->m_trackingLines = m_lines;
  }
  return copy;
}

bool CDrawLRegression::SetRectInView(const QRect& rect, views::CZQView* view) {
  if (!CDrawLBase::SetRectInView(rect, view)) return false;
  m_trackingLines = m_lines;
  return true;
}

QPoint CDrawLRegression::GetHandle(int handle) const {
  if (handle != 1 && handle != 2) return {-1, -1};
  const StudyAnchors& line = m_lines.line;
  const CStudySegment segment = MakeSegment(line.firstTime, line.firstValue, line.secondTime, line.secondValue, 0);
  if (segment.IsNull()) return AnchorHandle(handle);
  return handle == 1 ? segment.First() : segment.Second();
}

Qt::CursorShape CDrawLRegression::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLRegression::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  int step = 0;
  const std::optional<QRect> moved = MovedRect(handle, point, view, step);
  if (!moved) return step;
  SetRectInView(*moved, view);
  Recalculate();
  m_trackingLines = m_lines;
  // The refitted lines may reach beyond what the move repainted.
  InvalidateStudy(view);
  Redraw();
  return 1;
}

void CDrawLRegression::SetStartPoint(QPoint point) {
  CDrawLBase::SetStartPoint(point);
  m_trackingLines = m_lines;
}

int CDrawLRegression::OnRegionChanged(const QRect& rect, views::CZQView* view) {
  if (CDrawLBase::OnRegionChanged(rect, view) == 0) return 0;
  RecalculateTracking();
  // The outline shows the lines fitted at the new position.
  ShowTrackingOutline(view);
  return 1;
}

void CDrawLRegression::Fit(StudyAnchors& record, RegressionLines& lines) {
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = figure->StudyBars();
  if (bars.empty()) return;
  FitRegression(bars, BarOfTime(record.firstTime), BarOfTime(record.secondTime), record, lines, IsBand());
}

void CDrawLRegression::Recalculate() { Fit(m_anchors, m_lines); }

void CDrawLRegression::RecalculateTracking() { Fit(m_tracking, m_trackingLines); }

CStudySegment CDrawLRegression::CalcShape(int) {
  const StudyAnchors& line = CurrentLines().line;
  return MakeSegment(line.firstTime, line.firstValue, line.secondTime, line.secondValue, 0);
}

void CDrawLRegression::DrawShape(CChartDC& dc) {
  const CStudySegment segment = CalcShape(1);
  if (dc.Painter() != nullptr && !segment.IsNull()) dc.Painter()->drawLine(segment.First(), segment.Second());
}

void CDrawLRegression::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{16, &m_style, sizeof m_style}, {3, &key, key.size()}, {2, &m_pen, sizeof m_pen},
                           {1, GetFigure(), 0}, {32, this, 0}});
}

// --- Regression band ---

CDrawLRegBand::CDrawLRegBand(const QRect& rect, CZQMinuteFigure* figure) : CDrawLRegression(rect, figure) {
  LoadSettings("HGDLine");
  m_trackingLines.upper = m_lines.line;
  m_trackingLines.lower = m_lines.line;
}

bool CDrawLRegBand::Serialize(platform::Archive& archive) {
  if (!CDrawLRegression::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    archive.WriteDouble(m_lines.upperDeviation);
    archive.WriteDouble(m_lines.lowerDeviation);
    WriteLine(archive, m_lines.upper);
    WriteLine(archive, m_lines.lower);
    return archive.Ok();
  }
  RegressionLines lines = m_lines;
  if (!archive.ReadDouble(lines.upperDeviation) || !archive.ReadDouble(lines.lowerDeviation) ||
      !ReadLine(archive, lines.upper) || !ReadLine(archive, lines.lower)) {
    return false;
  }
  m_lines = lines;
  m_trackingLines = lines;
  return true;
}

CStudySegment CDrawLRegBand::CalcShape(int piece) {
  const RegressionLines& lines = CurrentLines();
  const StudyAnchors* line = piece == 1 ? &lines.line : piece == 2 ? &lines.upper : piece == 3 ? &lines.lower : nullptr;
  if (line == nullptr) return {};
  return MakeSegment(line->firstTime, line->firstValue, line->secondTime, line->secondValue,
                     piece == 1 ? 0 : OuterStyle());
}

void CDrawLRegBand::DrawShape(CChartDC& dc) {
  if (dc.Painter() == nullptr) return;
  for (int piece = 1; piece <= 3; ++piece) {
    const CStudySegment segment = CalcShape(piece);
    if (segment.IsNull()) return;
    dc.Painter()->drawLine(segment.First(), segment.Second());
  }
}

// --- Regression channel ---

CDrawLRegChannel::CDrawLRegChannel(const QRect& rect, CZQMinuteFigure* figure) : CDrawLRegBand(rect, figure) {
  m_style |= kRightOpen;
  LoadSettings("HGChannel");
}

}  // namespace charts::studies
