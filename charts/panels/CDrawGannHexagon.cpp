#include "charts/panels/CDrawGannHexagon.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kGannHexagonRegistered = platform::RegisterRuntimeClass(&CDrawGannHexagon::kRuntimeClass);

constexpr double kRadiansPerDegree = 3.1415926535 / 180.0;
constexpr double kCos30 = 0.86602540378443871;  // cos(0.5235987755833333)
constexpr int kHexSides = 6;
constexpr int kSpokes = 12;
// The numbers of the rings: 1 … 816, of which 1 … 720 are written.
constexpr int kLastNumber = 816;

// A value taken as an int only when it is a finite number well inside the int range; 0 otherwise.
int SafeInt(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1.0e9) return 0;
  return static_cast<int>(value);
}

settings::ColorRef ItemColour(int id, settings::ColorRef fallback) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr || config->FindColorItem(id) == nullptr) return fallback;
  return config->Color(id).GetColor();
}

// The text rectangle of a size beside an anchor, on the side away from a centre point (centred on
// the anchor along an axis where the two meet).
QRect AwayFrom(QPoint anchor, QPoint centre, QSize size) {
  const int left = anchor.x() > centre.x() ? anchor.x()
                                           : (anchor.x() == centre.x() ? anchor.x() - size.width() / 2 : anchor.x() - size.width());
  const int top = anchor.y() < centre.y() ? anchor.y() - size.height()
                                          : (anchor.y() == centre.y() ? anchor.y() - size.height() / 2 : anchor.y());
  return QRect(left, top, size.width(), size.height());
}

}  // namespace

QPoint GannPolarPoint(QPoint origin, double degrees, double distance) {
  const double radians = degrees * kRadiansPerDegree;
  return QPoint(origin.x() + SafeInt(distance * std::cos(radians)), origin.y() - SafeInt(distance * std::sin(radians)));
}

int GannDateAngle(std::int32_t date) {
  if (date == -1) return 0;
  const int month = (date % 10000) / 100;
  const int day = date % 100;
  return (month - 3) * 30 + day - 21;
}

const platform::CRuntimeClass CDrawGannHexagon::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawGannHexagon>("CDrawGannHexagon", &CDrawGannBase::kRuntimeClass);

CDrawGannHexagon::CDrawGannHexagon() {
  SetFixedId(kGannHexagonId);
  SetDragMode(kDragFree);
  SetName("[江恩六角]");
}

CDrawGannHexagon::~CDrawGannHexagon() = default;

int CDrawGannHexagon::HighlightedNumber() const {
  const float product = m_coefficient * m_startPrice;
  return SafeInt(static_cast<double>(product) + 0.5);
}

int CDrawGannHexagon::Layout() {
  if (CDrawGannBase::Layout() != 0) return 1;
  const int highlighted = HighlightedNumber();
  m_numberFont = m_zoom <= kGannZoomDefault ? GannNarrowFont() : GannAxisFont();
  if (m_numberFont && m_zoom <= kGannZoomDefault) m_numberFont->setWeight(QFont::Normal);
  const QRect area = GetScaledArea();
  if (area.isEmpty()) return 0;
  m_centre = QPoint(area.left() + area.width() / 2, area.top() + area.height() / 2);
  m_radius = std::min(area.width(), area.height()) / 2;
  const double step = m_radius / 16.0;
  for (int p = 0; p < kGannHexRings; ++p) {
    const int n = p + 1;
    const int first = 1 + 3 * p * (p + 1);
    const double distance = n * step;
    std::array<QPoint, kHexSides> corners;
    for (int k = 0; k < kHexSides; ++k) corners[static_cast<std::size_t>(k)] = GannPolarPoint(m_centre, 60.0 * k, distance);
    for (int s = 0; s < kHexSides; ++s) {
      GannHexSide& side = m_rings[static_cast<std::size_t>(p)].sides[static_cast<std::size_t>(s)];
      side.start = corners[static_cast<std::size_t>(s)];
      side.end = corners[static_cast<std::size_t>((s + 1) % kHexSides)];
      // A side keeps its cells, and with them their markings, while its count stays.
      if (side.cells.size() != static_cast<std::size_t>(n)) side.cells.assign(static_cast<std::size_t>(n), GannHexCell{});
      for (int i = 0; i < n; ++i) {
        GannHexCell& cell = side.cells[static_cast<std::size_t>(i)];
        cell.number = first + s * n + i;
        if (cell.number == highlighted) {
          cell.flags |= kGannHexHighlight;
        } else {
          cell.flags &= ~kGannHexHighlight;
        }
      }
    }
  }
  m_dateAngle = GannDateAngle(m_startDate);
  return 1;
}

CDrawGannHexagon::CrossLengths CDrawGannHexagon::CrossFor(int dateAngle, int radius) {
  CrossLengths cross;
  const int m = dateAngle % 60;
  cross.m = m;
  cross.swapped = std::abs(m) >= 15 && std::abs(m) <= 45;
  int mPrime = 0;
  if (m < 0) {
    mPrime = std::abs(m + 30);
  } else if (m > 30) {
    mPrime = m - 30;
  } else if (m == 0) {
    mPrime = 0;
  } else {
    mPrime = 30 - m;
  }
  cross.mPrime = mPrime;
  const double apothem = kCos30 * radius;
  cross.l1 = SafeInt(apothem / std::cos((30 - mPrime) * kRadiansPerDegree));
  cross.l2 = SafeInt(apothem / std::cos(mPrime * kRadiansPerDegree));
  return cross;
}

void CDrawGannHexagon::DrawSpokes(CChartDC& dc) {
  QPainter& painter = *dc.Painter();
  const QPoint c = m_centre + m_pan;
  const int apothem = SafeInt(kCos30 * m_radius);
  const QPen line(ColourOf(m_lineColour), 1, Qt::SolidLine);
  const settings::ColorRef old = dc.SetTextColor(ItemColour(kGannLabelColour, settings::MakeColorRef(255, 255, 0)));
  const QFontMetrics metrics(painter.font());
  for (int i = 0; i < kSpokes; ++i) {
    const QPoint end = GannPolarPoint(c, 30.0 * i, i % 2 == 0 ? m_radius : apothem);
    dc.SelectPen(line);
    painter.drawLine(c, end);
    int month = (i + 3) % 12;
    if (month == 0) month = 12;
    const QString label = QStringLiteral("21/%1").arg(month);
    const QSize size(metrics.horizontalAdvance(label), metrics.height());
    dc.DrawText(AwayFrom(end, c, size), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip, label);
  }
  dc.SetTextColor(old);

  const CrossLengths cross = CrossFor(m_dateAngle, m_radius);
  dc.SelectPen(QPen(ColourOf(settings::MakeColorRef(30, 116, 162)), 2, Qt::SolidLine));
  for (int e = 0; e < 4; ++e) {
    const int angle = e * 90 + m_dateAngle;
    const int length = e % 2 == 0 ? (cross.swapped ? cross.l2 : cross.l1) : (cross.swapped ? cross.l1 : cross.l2);
    painter.drawLine(c, GannPolarPoint(c, angle, length));
  }
  dc.SelectPen(QPen(ColourOf(settings::MakeColorRef(255, 255, 0)), 2, Qt::SolidLine));
  for (int e = 0; e < 2; ++e) {
    const int angle = (e + 1) * 120 + m_dateAngle;
    const int t = angle % 60;
    const int length = t < 15 || t > 45 ? cross.l1 : cross.l2;
    painter.drawLine(c, GannPolarPoint(c, angle, length));
  }
}

void CDrawGannHexagon::DrawRings(CChartDC& dc) {
  QPainter& painter = *dc.Painter();
  const QRect drawing = m_rect.normalized();
  if (drawing.isEmpty()) return;
  const QPoint origin = GetOrigin();
  const QFontMetrics metrics(painter.font());
  const QPen line(ColourOf(m_lineColour), 1, Qt::SolidLine);
  const QPen rise(ColourOf(ItemColour(kGannRiseColour, settings::MakeColorRef(255, 60, 60))), 1, Qt::SolidLine);
  const QPen fall(ColourOf(ItemColour(kGannFallColour, settings::MakeColorRef(0, 230, 0))), 1, Qt::SolidLine);
  for (GannHexRing& ring : m_rings) {
    for (GannHexSide& side : ring.sides) {
      const int n = static_cast<int>(side.cells.size());
      if (n == 0) continue;
      const double dx = static_cast<double>(side.end.x() - side.start.x()) / n;
      const double dy = static_cast<double>(side.end.y() - side.start.y()) / n;
      for (int i = 0; i < n; ++i) {
        GannHexCell& cell = side.cells[static_cast<std::size_t>(i)];
        const QPoint anchor(SafeInt(side.start.x() + (i + 1) * dx + m_pan.x()), SafeInt(side.start.y() + (i + 1) * dy + m_pan.y()));
        if (!drawing.contains(anchor) || cell.number > kGannHexLastShown) continue;
        const QString text = QString::number(cell.number);
        const QSize size(metrics.horizontalAdvance(text), metrics.height());
        const QRect box = AwayFrom(anchor, origin, size);
        dc.SetTextColor((cell.flags & kGannHexHighlight) != 0 ? settings::MakeColorRef(255, 0, 0) : m_textColour);
        dc.DrawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip, text);
        cell.rect = box.adjusted(-1, -1, 1, 1);
        const int mark = cell.flags & kGannHexMarkMask;
        if (mark == 1 || mark == 2) {
          dc.SelectPen(mark == 1 ? rise : fall);
          const int l = cell.rect.left();
          const int t = cell.rect.top();
          const int r = cell.rect.left() + cell.rect.width() - 1;
          const int b = cell.rect.top() + cell.rect.height() - 1;
          const QPoint frame[] = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
          painter.drawPolyline(frame, 5);
          dc.SelectPen(line);
        }
      }
      dc.SelectPen(line);
      painter.drawLine(side.end + m_pan, side.start + m_pan);
    }
  }
}

void CDrawGannHexagon::OnDraw(CChartDC& dc, const QRect&) {
  BeginDraw();
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  painter->save();
  // A zoomed or panned drawing stays inside the tool.
  painter->setClipRect(m_rect.normalized(), Qt::IntersectClip);
  painter->setBackgroundMode(Qt::TransparentMode);
  dc.SelectPen(QPen(ColourOf(m_lineColour), 1, Qt::SolidLine));
  painter->setFont(m_numberFont ? *m_numberFont : GannAxisFont());
  const settings::ColorRef oldText = dc.TextColor();
  dc.FillSolidRect(m_rect.normalized(), m_backColour);
  DrawSpokes(dc);
  DrawRings(dc);
  dc.SetTextColor(oldText);
  DrawTitleBar(dc);
  painter->restore();
}

const GannHexCell* CDrawGannHexagon::FindNumber(int number) const {
  if (number < 1 || number > kLastNumber) return nullptr;
  for (const GannHexRing& ring : m_rings) {
    for (const GannHexSide& side : ring.sides) {
      for (const GannHexCell& cell : side.cells) {
        if (cell.number == number) return &cell;
      }
    }
  }
  return nullptr;
}

int CDrawGannHexagon::OnToolClick(std::uint32_t, int x, int y) {
  for (GannHexRing& ring : m_rings) {
    for (GannHexSide& side : ring.sides) {
      for (GannHexCell& cell : side.cells) {
        if (!cell.rect.contains(x, y)) continue;
        const int mark = cell.flags & kGannHexMarkMask;
        if (mark == 1) {
          cell.flags = (cell.flags & ~kGannHexMarkMask) | 2;
        } else if (mark == 2) {
          cell.flags &= ~kGannHexMarkMask;
        } else {
          cell.flags |= 1;
        }
        Redraw();
        return 1;
      }
    }
  }
  return 0;
}

std::string CDrawGannHexagon::GetTitleText() const {
  const std::string format = "江恩六角  起始时间:%d   起始价格:" + PriceFormat() + "   变换系数:%.3f";
  char text[1024];
  std::snprintf(text, sizeof text, format.c_str(), m_startDate, static_cast<double>(m_startPrice),
                static_cast<double>(m_coefficient));
  return text;
}

int CDrawGannHexagon::ShowSettings() {
  if (m_view == nullptr) return 0;
  GannHexagonParams params;
  params.startPrice = m_startPrice;
  params.coefficient = m_coefficient;
  params.startDate = m_startDate;
  if (m_view->ShowToolDialog(kGannHexagonKind, &params) == 0) return 0;
  const float price = GannFloat(params.startPrice);
  const float coefficient = GannFloat(params.coefficient);
  const bool changed = price != m_startPrice || coefficient != m_coefficient || params.startDate != m_startDate;
  m_startPrice = price;
  m_coefficient = coefficient;
  SetStartTime(params.startDate, -1);
  if (changed) {
    m_laidOut = 0;
    Redraw();
  }
  return changed ? 1 : 0;
}

}  // namespace charts
