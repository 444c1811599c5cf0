#include "charts/studies/StudyLines.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "platform/Archive.h"
#include "settings/CSysConfig.h"

namespace charts::studies {
namespace {

constexpr int kFontItemValueAxis = 2011;
constexpr settings::ColorRef kLabelFill = 0xEFF7F0;
constexpr settings::ColorRef kLabelText = 0x0000FF;
constexpr double kDefaultGoldenRatios[] = {0.236, 0.382, 0.5, 0.618, 1.618, 2.618};
// The box of a golden level's ratio text.
constexpr int kRatioTextWidth = 60;
constexpr int kRatioTextHeight = 20;

QPoint LineHandle(const QRect& rect, int handle) {
  if (handle == 1) return rect.topLeft();
  if (handle == 2) return SecondCorner(rect);
  return {0, 0};
}

void DrawPiece(CChartDC& dc, const CStudySegment& segment) {
  if (segment.IsNull() || dc.Painter() == nullptr) return;
  dc.Painter()->drawLine(segment.First(), segment.Second());
}

}  // namespace

// --- Segment and straight line ---

CDrawLSegment::CDrawLSegment(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t style, std::string typeKey)
    : CDrawLBase(rect, figure), m_typeKey(std::move(typeKey)) {
  m_style |= style;
  LoadSettings(m_typeKey);
}

QPoint CDrawLSegment::GetHandle(int handle) const { return LineHandle(m_rect, handle); }

Qt::CursorShape CDrawLSegment::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  return handle < 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

int CDrawLSegment::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle < 0) return MoveWhole(point, view);
  if (handle == 1) return SetRectInView(RectFromCorners(point, SecondCorner(m_rect)), view) ? 1 : 0;
  if (handle == 2) return SetRectInView(RectFromCorners(m_rect.topLeft(), point), view) ? 1 : 0;
  return 0;
}

CStudySegment CDrawLSegment::CalcShape(int) {
  const StudyAnchors& record = GetCurrentRecord();
  return MakeSegment(record.firstTime, record.firstValue, record.secondTime, record.secondValue, m_style);
}

void CDrawLSegment::DrawShape(CChartDC& dc) { DrawPiece(dc, CalcShape(1)); }

void CDrawLSegment::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{16, &m_style, sizeof m_style},
                           {3, &key, key.size()},
                           {2, &m_pen, sizeof m_pen},
                           {1, GetFigure(), 0},
                           {32, this, 0}});
}

// --- Level line ---

CDrawLLevel::CDrawLLevel(const QRect& rect, CZQMinuteFigure* figure, std::string typeKey)
    : CDrawLSegment(rect, figure, kLeftOpen | kRightOpen, std::move(typeKey)) {}

int CDrawLLevel::FitRect(QRect& rect) {
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return 0;
  const QRect own = figure->GetObjectRect();
  const int limit = own.x() + own.width() - kValueLabelWidth - 10;
  QPoint first = rect.topLeft(), second = SecondCorner(rect);
  if (limit < second.x()) {
    second.setX(limit);
    first.setX(limit - kLevelLength);
  } else if (first.x() < 0 || second.x() < 0) {
    first.setX(10);
    second.setX(10 + kLevelLength);
  } else if (first.x() == second.x()) {
    second.setX(first.x() + kLevelLength);
  }
  rect = RectFromCorners(first, second);
  return 1;
}

int CDrawLLevel::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  FitRect(m_rect);
  if (handle >= 0) return 0;
  return MoveWhole(point, view);
}

bool CDrawLLevel::CommitLevel(const QRect& rect, views::CZQView* view, bool save) {
  CZQMinuteFigure* figure = GetFigure();
  if (rect == m_rect || view == nullptr || figure == nullptr) return false;
  InvalidateStudy(view);
  StudyAnchors converted;
  if (!ConvertRect(rect, converted) || converted.firstTime == converted.secondTime) return false;
  m_anchors = converted;
  m_rect = figure->AnchorsToRect(m_anchors).value_or(rect);
  if (auto* base = dynamic_cast<views::CZQBaseView*>(view)) base->SetTransientLines({});
  InvalidateStudy(view);
  if (save) Redraw();
  return true;
}

bool CDrawLLevel::SetRectInView(const QRect& rect, views::CZQView* view) { return CommitLevel(rect, view, true); }

void CDrawLLevel::DrawValueLabel(CChartDC& dc, const CStudySegment& segment) {
  const CZQMinuteFigure* figure = GetFigure();
  QPainter* painter = dc.Painter();
  if (figure == nullptr || painter == nullptr || segment.IsNull()) return;
  const QRect box(segment.Second(), QSize(kValueLabelWidth, kValueLabelHeight));
  double value = GetCurrentRecord().firstValue;
  if (figure->PriceUnit() != 0) value /= figure->PriceUnit();
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(figure->PriceDecimals(), 0, 6), value);
  painter->save();
  if (settings::CSysConfig* config = settings::GetSysConfig()) painter->setFont(config->Font(kFontItemValueAxis).GetFont());
  dc.FillSolidRect(box, kLabelFill);
  painter->setPen(settings::ToQColor(kLabelText));
  painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(text));
  painter->restore();
}

void CDrawLLevel::DrawShape(CChartDC& dc) {
  const CStudySegment segment = CalcShape(1);
  DrawPiece(dc, segment);
  DrawValueLabel(dc, segment);
}

// --- Golden-section lines ---

CDrawLGolden::CDrawLGolden(const QRect& rect, CZQMinuteFigure* figure) : CDrawLBase(rect, figure) {
  m_style |= kLeftOpen | kRightOpen;
  std::copy(std::begin(kDefaultGoldenRatios), std::end(kDefaultGoldenRatios), m_ratios.begin());
  LoadSettings(TypeKey());
  LoadPercentList(TypeKey(), m_ratios.data(), kRatioCount);
}

std::unique_ptr<CLineStudy> CDrawLGolden::Clone() const {
  std::unique_ptr<CLineStudy> copy = CDrawLBase::Clone();
  if (auto* golden = dynamic_cast<CDrawLGolden*>(copy.get())) golden->m_ratios = m_ratios;
  return copy;
}

bool CDrawLGolden::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    if (!CDrawLBase::Serialize(archive)) return false;
    for (double ratio : m_ratios) archive.WriteDouble(ratio);
    return archive.Ok();
  }
  if (!CDrawLBase::Serialize(archive)) return false;
  std::array<double, kRatioCount> ratios{};
  for (double& ratio : ratios) {
    if (!archive.ReadDouble(ratio)) return false;
  }
  m_ratios = ratios;
  return true;
}

int CDrawLGolden::GetHandleCount() const {
  return 2 + static_cast<int>(std::count_if(m_ratios.begin(), m_ratios.end(), [](double ratio) { return ratio > 0; }));
}

CStudySegment CDrawLGolden::CalcShape(int piece) {
  StudyAnchors& record = CurrentRecord();
  if (record.firstTime == record.secondTime) record.secondTime += 1.0;
  auto level = [&](double value) { return MakeSegment(record.firstTime, value, record.secondTime, value, m_style); };
  if (piece == 1) return level(record.firstValue);
  if (piece == 2) return level(record.secondValue);
  const int index = piece - 3;
  if (index < 0 || index >= kRatioCount || !(m_ratios[static_cast<std::size_t>(index)] > 0)) return {};
  return level(record.firstValue + m_ratios[static_cast<std::size_t>(index)] * (record.secondValue - record.firstValue));
}

QPoint CDrawLGolden::GetHandle(int handle) const {
  if (handle == 1 || handle == 2) return LineHandle(m_rect, handle);
  const int index = handle - 3;
  const CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr || index < 0 || index >= kRatioCount || !(m_ratios[static_cast<std::size_t>(index)] > 0)) {
    return {-1, -1};
  }
  const std::optional<QPoint> a = figure->ValueToPoint(m_anchors.firstTime, m_anchors.firstValue);
  const std::optional<QPoint> b = figure->ValueToPoint(m_anchors.secondTime, m_anchors.secondValue);
  if (!a || !b) return {-1, -1};
  const double value = m_anchors.firstValue + m_ratios[static_cast<std::size_t>(index)] * (m_anchors.secondValue - m_anchors.firstValue);
  const double secondTime = m_anchors.firstTime == m_anchors.secondTime ? m_anchors.secondTime + 1.0 : m_anchors.secondTime;
  const CStudySegment level = MakeSegment(m_anchors.firstTime, value, secondTime, value, m_style);
  if (level.IsNull()) return {-1, -1};
  const std::optional<QPoint> crossing = CStudyLine(*a, *b).Intersect(level.Line());
  if (!crossing || !CStudySegment(*a, *b).HitTest(*crossing)) return {-1, -1};
  return *crossing;
}

Qt::CursorShape CDrawLGolden::GetHandleCursor(int handle) const {
  if (handle == 1 || handle == 2) return Qt::SizeFDiagCursor;
  if (handle == 3) return Qt::ArrowCursor;
  return Qt::SizeAllCursor;
}

int CDrawLGolden::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (handle == 1) return SetRectInView(RectFromCorners(point, SecondCorner(m_rect)), view) ? 1 : 0;
  if (handle == 2) return SetRectInView(RectFromCorners(m_rect.topLeft(), point), view) ? 1 : 0;
  if (handle < 0) return MoveWhole(point, view);
  const QRect moved = m_rect.translated(point - m_dragStart);
  m_dragStart = point;
  return SetRectInView(moved, view) ? 1 : 0;
}

void CDrawLGolden::DrawShape(CChartDC& dc) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  for (int piece = 1; piece <= GetHandleCount(); ++piece) {
    const CStudySegment segment = CalcShape(piece);
    if (segment.IsNull()) continue;
    DrawPiece(dc, segment);
    if (piece < 3) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", m_ratios[static_cast<std::size_t>(piece - 3)]);
    const QRect box(std::min(segment.First().x(), segment.Second().x()), segment.First().y() - kRatioTextHeight,
                    kRatioTextWidth, kRatioTextHeight);
    painter->save();
    painter->setPen(settings::ToQColor(m_pen.colour));
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text));
    painter->restore();
  }
}

void CDrawLGolden::ShowProperties(int, views::CZQView* view) {
  std::string key = TypeKey();
  RequestProperties(view, {{3, &key, key.size()}, {2, &m_pen, sizeof m_pen}, {1, GetFigure(), 0}, {32, this, 0}});
}

}  // namespace charts::studies
