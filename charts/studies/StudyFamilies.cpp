#include "charts/studies/StudyFamilies.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "platform/Archive.h"

namespace charts::studies {
namespace {

// The box of a fraction's label above its line.
constexpr int kFractionLabelWidth = 60;
constexpr int kFractionLabelHeight = 20;

void DrawFamilyPiece(CChartDC& dc, const CStudySegment& segment) {
  if (segment.IsNull() || dc.Painter() == nullptr) return;
  dc.Painter()->drawLine(segment.First(), segment.Second());
}

int AnchorMoveOf(CDrawLBase& study, int handle, QPoint point, views::CZQView* view, const QRect& rect) {
  if (handle == 1) return study.SetRectInView(RectFromCorners(point, SecondCorner(rect)), view) ? 1 : 0;
  if (handle == 2) return study.SetRectInView(RectFromCorners(rect.topLeft(), point), view) ? 1 : 0;
  return 0;
}

// A distance in pixels held within the widest offset, so that no point sum overflows.
int BoundedDistance(double distance) {
  if (!std::isfinite(distance)) return 0;
  return static_cast<int>(std::clamp(distance, -static_cast<double>(kWidestParallelOffset),
                                     static_cast<double>(kWidestParallelOffset)));
}

}  // namespace

int FractionsInUse(const FractionList& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](double value) { return value > 0; }));
}

// --- Rectangle ---

CDrawLRect::CDrawLRect(const QRect& rect, CZQMinuteFigure* figure) : CDrawLBase(rect, figure) { LoadSettings(TypeKey()); }

Qt::CursorShape CDrawLRect::GetHandleCursor(int handle) const {
  switch (handle) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
  }
}

int CDrawLRect::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle < 0) return MoveWhole(point, view);
  QPoint first = m_rect.topLeft(), second = SecondCorner(m_rect);
  switch (handle) {
    case 1: first = point; break;
    case 2: first.setY(point.y()); break;
    case 3: second.setX(point.x()), first.setY(point.y()); break;
    case 4: second.setX(point.x()); break;
    case 5: second = point; break;
    case 6: second.setY(point.y()); break;
    case 7: first.setX(point.x()), second.setY(point.y()); break;
    case 8: first.setX(point.x()); break;
    default: return 0;
  }
  return SetRectInView(RectFromCorners(first, second), view) ? 1 : 0;
}

CStudySegment CDrawLRect::CalcShape(int piece) {
  const StudyAnchors& r = GetCurrentRecord();
  switch (piece) {
    case 1: return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.firstValue, m_style);
    case 3: return MakeSegment(r.secondTime, r.firstValue, r.secondTime, r.secondValue, m_style);
    case 5: return MakeSegment(r.secondTime, r.secondValue, r.firstTime, r.secondValue, m_style);
    case 7: return MakeSegment(r.firstTime, r.secondValue, r.firstTime, r.firstValue, m_style);
    default: return {};
  }
}

void CDrawLRect::DrawShape(CChartDC& dc) {
  for (int piece = 1; piece < GetHandleCount(); piece += 2) DrawFamilyPiece(dc, CalcShape(piece));
}

void CDrawLRect::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{32, this, 0}, {1, GetFigure(), 0}, {2, &m_pen, sizeof m_pen}, {3, &key, key.size()}});
}

// --- Studies with a fraction list ---

CDrawLFractions::CDrawLFractions(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t style,
                                 std::initializer_list<double> defaults)
    : CDrawLBase(rect, figure) {
  m_style |= style;
  std::copy_n(defaults.begin(), std::min<std::size_t>(defaults.size(), kFractionCount), m_fractions.begin());
}

void CDrawLFractions::LoadToolSettings() {
  LoadSettings(TypeKey());
  LoadPercentList(TypeKey(), m_fractions.data(), kFractionCount);
}

bool CDrawLFractions::Serialize(platform::Archive& archive) {
  if (!CDrawLBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    for (double value : m_fractions) archive.WriteDouble(value);
    return archive.Ok();
  }
  FractionList list{};
  for (double& value : list) {
    if (!archive.ReadDouble(value)) return false;
  }
  m_fractions = list;
  return true;
}

std::unique_ptr<CLineStudy> CDrawLFractions::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLBase::Clone();
  if (auto* study = dynamic_cast<CDrawLFractions*>(copy.get())) study->m_fractions = m_fractions;
  return copy;
}

void CDrawLFractions::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{32, this, 0}, {1, GetFigure(), 0}, {2, &m_pen, sizeof m_pen}, {3, &key, key.size()}});
}

int CDrawLFractions::MoveAnchors(int handle, QPoint point, views::CZQView* view) {
  if (handle >= 0) return AnchorMoveOf(*this, handle, point, view, m_rect);
  return MoveWhole(point, view);
}

std::optional<double> CDrawLFractions::FractionAt(int index) const {
  if (index < 0 || index >= kFractionCount) return std::nullopt;
  const double value = m_fractions[static_cast<std::size_t>(index)];
  if (!(value > 0)) return std::nullopt;
  return value;
}

QPoint CDrawLFractions::LevelCrossing(int index) const {
  const std::optional<double> fraction = FractionAt(index);
  if (!fraction || GetFigure() == nullptr) return {-1, -1};
  const StudyAnchors& r = m_anchors;
  const CStudySegment diagonal = MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, 0);
  const double value = r.firstValue + *fraction * (r.secondValue - r.firstValue);
  const double secondTime = r.firstTime == r.secondTime ? r.secondTime + 1.0 : r.secondTime;
  const CStudySegment level = MakeSegment(r.firstTime, value, secondTime, value, 0);
  if (diagonal.IsNull() || level.IsNull()) return {-1, -1};
  const std::optional<QPoint> crossing = diagonal.Line().Intersect(level.Line());
  if (!crossing || !diagonal.HitTest(*crossing)) return {-1, -1};
  return *crossing;
}

// --- Percentage and band lines ---

CDrawLPercent::CDrawLPercent(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLPercent(rect, figure, {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875}) {
  LoadToolSettings();
}

CDrawLPercent::CDrawLPercent(const QRect& rect, CZQMinuteFigure* figure, std::initializer_list<double> defaults)
    : CDrawLFractions(rect, figure, kLeftOpen | kRightOpen, defaults) {}

CDrawLBand::CDrawLBand(const QRect& rect, CZQMinuteFigure* figure) : CDrawLPercent(rect, figure, {0.25, 0.33, 0.5}) {
  LoadToolSettings();
}

CStudySegment CDrawLPercent::CalcShape(int piece) {
  StudyAnchors& r = CurrentRecord();
  if (r.firstTime == r.secondTime) r.secondTime = r.firstTime + 1.0;
  auto level = [&](double value) { return MakeSegment(r.firstTime, value, r.secondTime, value, m_style); };
  if (piece == 1) return level(r.firstValue);
  if (piece == 2) return level(r.secondValue);
  const std::optional<double> fraction = FractionAt(piece - 3);
  if (!fraction) return {};
  return level(r.firstValue + *fraction * (r.secondValue - r.firstValue));
}

QPoint CDrawLPercent::GetHandle(int handle) const {
  if (handle == 1 || handle == 2) return AnchorHandle(handle);
  return LevelCrossing(handle - 4);
}

Qt::CursorShape CDrawLPercent::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  if (handle < 0) return Qt::SizeAllCursor;
  if (handle == 3) return Qt::ArrowCursor;
  return FractionAt(handle - 4) ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

int CDrawLPercent::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle == 1 || handle == 2 || handle < 0) return MoveAnchors(handle, point, view);
  if (!FractionAt(handle - 4)) return 0;
  const int y1 = m_rect.y(), y2 = SecondCorner(m_rect).y();
  // Onto an anchor's level or beyond it the fraction stays as it is.
  if (y1 == y2 || point.y() <= std::min(y1, y2) || point.y() >= std::max(y1, y2)) return 0;
  if (GetFigure() == nullptr || view == nullptr) return 0;
  m_fractions[static_cast<std::size_t>(handle - 4)] = static_cast<double>(y1 - point.y()) / (y1 - y2);
  InvalidateStudy(view);
  SetRectInView(m_rect, view);
  return 1;
}

void CDrawLPercent::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const CZQMinuteFigure* figure = GetFigure();
  const views::CZQView* view = figure != nullptr ? figure->GetView() : nullptr;
  const bool labels = view == nullptr || view->HasViewFlag(views::kViewFlagButtonHeld) == 0;
  for (int piece = 1; piece <= GetHandleCount(); ++piece) {
    const CStudySegment segment = CalcShape(piece);
    if (segment.IsNull()) continue;
    if (LabelsOnTop()) DrawFamilyPiece(dc, segment);
    if (labels && piece > 2) {
      char text[48];
      std::snprintf(text, sizeof text, "%.2f%%", m_fractions[static_cast<std::size_t>(piece - 3)] * 100);
      const int left = std::min(segment.First().x(), segment.Second().x());
      const QRect box(left, segment.First().y() - kFractionLabelHeight, kFractionLabelWidth, kFractionLabelHeight);
      painter->save();
      painter->setPen(settings::ToQColor(m_pen.colour));
      painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text));
      painter->restore();
    }
    if (!LabelsOnTop()) DrawFamilyPiece(dc, segment);
  }
}

// --- Parallel lines ---

CDrawLParallel::CDrawLParallel(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLFractions(rect, figure, kLeftOpen | kRightOpen, {}) {
  LoadToolSettings();
  m_offset = 20;
}

bool CDrawLParallel::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!CDrawLFractions::Serialize(archive)) return false;
    archive.WriteLong(m_offset);
    return archive.Ok();
  }
  const FractionList before = m_fractions;
  if (!CDrawLFractions::Serialize(archive)) return false;
  std::int32_t offset = 0;
  if (!archive.ReadLong(offset) || offset < -kWidestParallelOffset || offset > kWidestParallelOffset) {
    m_fractions = before;
    return false;
  }
  m_offset = offset;
  return true;
}

std::unique_ptr<CLineStudy> CDrawLParallel::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLFractions::Clone();
  if (auto* study = dynamic_cast<CDrawLParallel*>(copy.get())) study->m_offset = m_offset;
  return copy;
}

QPoint CDrawLParallel::GetHandle(int handle) const {
  const QRect rect = (ExtraFlags() & 0x2) != 0 ? m_trackingRect : m_rect;
  if (handle == 1) return rect.topLeft();
  if (handle == 2) return SecondCorner(rect);
  double distance = 0;
  if (handle == 3) {
    distance = m_offset;
  } else if (const std::optional<double> fraction = FractionAt(handle - 4)) {
    distance = m_offset * *fraction;
  } else {
    return {-1, -1};
  }
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return {-1, -1};
  const QPoint first = rect.topLeft();
  const CStudyLine across = CStudyLine(first, SecondCorner(rect)).Perpendicular(first);
  const QPoint point = across.PointAlong(first, BoundedDistance(distance));
  if (!figure->DataRect().contains(point)) return {-1, -1};
  return point;
}

Qt::CursorShape CDrawLParallel::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::SizeVerCursor;
}

int CDrawLParallel::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || !figure->DataRect().contains(point)) return 0;
  if (handle == 1 || handle == 2 || handle < 0) return MoveAnchors(handle, point, view);
  if (view == nullptr) return 0;
  const CStudyLine main(m_rect.topLeft(), SecondCorner(m_rect));
  if (handle == 3) {
    m_offset = BoundedDistance(main.Distance(point));
    InvalidateStudy(view);
    return 1;
  }
  if (!FractionAt(handle - 4)) return 0;
  if (m_offset == 0) return SetRectInView(m_rect, view) ? 1 : 0;
  // A negative share takes the line out of use.
  m_fractions[static_cast<std::size_t>(handle - 4)] = static_cast<double>(main.Distance(point)) / m_offset;
  InvalidateStudy(view);
  return 1;
}

CStudySegment CDrawLParallel::CalcShape(int piece) {
  const StudyAnchors& r = GetCurrentRecord();
  if (piece == 1 || piece == 2) return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, m_style);
  const CZQMinuteFigure* figure = GetFigure();
  const QPoint through = GetHandle(piece);
  if (figure == nullptr || piece < 3 || through == QPoint(-1, -1)) return {};
  const QRect rect = CurrentRect();
  const CStudyLine main(rect.topLeft(), SecondCorner(rect));
  const CStudyLine line(through, main.IsVertical() ? kVerticalSlope : main.Slope());
  QPoint first, second;
  if (line.ClipToRect(figure->GetPainterRect(), first, second) < 2) return {};
  return CStudySegment(first, second);
}

void CDrawLParallel::DrawShape(CChartDC& dc) {
  for (int piece = 1; piece <= GetHandleCount(); ++piece) DrawFamilyPiece(dc, CalcShape(piece));
}

// --- Gann grid and speed-resistance lines ---

CDrawLGannLine::CDrawLGannLine(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLFractions(rect, figure, kRightOpen, {0.125, 0.25, 0.333, 0.5}) {
  LoadToolSettings();
}

QPoint CDrawLGannLine::GetHandle(int handle) const {
  if (handle == 1 || handle == 2) return AnchorHandle(handle);
  return LevelCrossing(handle - 4);
}

Qt::CursorShape CDrawLGannLine::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLGannLine::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || !figure->DataRect().contains(point)) return 0;
  // The handles on the diagonal only show where the levels cross it.
  if (handle != 1 && handle != 2 && handle >= 0) return 0;
  return MoveAnchors(handle, point, view);
}

CStudySegment CDrawLGannLine::CalcShape(int piece) {
  const StudyAnchors& r = GetCurrentRecord();
  const int n = FractionsInUse(m_fractions);
  auto fraction = [&](int k) { return m_fractions[static_cast<std::size_t>(k)]; };
  auto level = [&](int k) { return r.firstValue + fraction(k) * (r.secondValue - r.firstValue); };
  auto time = [&](int k) { return r.firstTime + fraction(k) * (r.secondTime - r.firstTime); };
  switch (piece) {
    case 1: return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.firstValue, 0);
    case 2: return MakeSegment(r.secondTime, r.firstValue, r.secondTime, r.secondValue, 0);
    case 3: return MakeSegment(r.secondTime, r.secondValue, r.firstTime, r.secondValue, 0);
    case 4: return MakeSegment(r.firstTime, r.secondValue, r.firstTime, r.firstValue, 0);
    default: break;
  }
  if (piece == 4 * n + 5) return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, 0);
  if (piece < 5 || piece > 4 * n + 4) return {};
  const int group = (piece - 5) / std::max(n, 1);
  const int k = (piece - 5) % std::max(n, 1);
  if (!(fraction(k) > 0)) return {};
  switch (group) {
    case 0: return MakeSegment(r.firstTime, level(k), r.secondTime, level(k), 0);
    case 1: return MakeSegment(time(k), r.firstValue, time(k), r.secondValue, 0);
    case 2: return MakeSegment(r.firstTime, r.firstValue, r.secondTime, level(k), m_style);
    default: return MakeSegment(r.firstTime, r.firstValue, time(k), r.secondValue, m_style);
  }
}

void CDrawLGannLine::DrawShape(CChartDC& dc) {
  for (int piece = 1; piece <= GetHandleCount(); ++piece) DrawFamilyPiece(dc, CalcShape(piece));
}

CDrawLSpeed::CDrawLSpeed(const QRect& rect, CZQMinuteFigure* figure)
    : CDrawLFractions(rect, figure, kRightOpen, {0.5, 0.75}) {
  LoadToolSettings();
}

QPoint CDrawLSpeed::GetHandle(int handle) const {
  return AnchorHandle(handle);
}

Qt::CursorShape CDrawLSpeed::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLSpeed::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle != 1 && handle != 2 && handle >= 0) return 0;
  return MoveAnchors(handle, point, view);
}

CStudySegment CDrawLSpeed::CalcShape(int piece) {
  const StudyAnchors& r = GetCurrentRecord();
  const int n = FractionsInUse(m_fractions);
  if (piece == 4 * n + 5) return MakeSegment(r.firstTime, r.firstValue, r.secondTime, r.secondValue, m_style);
  const int k = piece - 2 * n - 5;
  if (k < 0 || k >= n || !(m_fractions[static_cast<std::size_t>(k)] > 0)) return {};
  const double level = r.firstValue + m_fractions[static_cast<std::size_t>(k)] * (r.secondValue - r.firstValue);
  return MakeSegment(r.firstTime, r.firstValue, r.secondTime, level, m_style);
}

void CDrawLSpeed::DrawShape(CChartDC& dc) {
  for (int piece = 0; piece <= GetHandleCount(); ++piece) DrawFamilyPiece(dc, CalcShape(piece));
}

}  // namespace charts::studies
