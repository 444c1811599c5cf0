#include "charts/starfield/CDrawTStarField.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/starfield/CCutStarField.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kStarChartRegistered = platform::RegisterRuntimeClass(&CDrawTStarField::kRuntimeClass);

// The strips around the drawing area: the value axis on the left, the title line above and the
// x axis below.
constexpr int kStarLeftAxis = 70;
constexpr int kStarTitleLine = 20;
constexpr int kStarBottomAxis = 20;
constexpr int kStarRightEdge = 1;
// The stars keep this far from the edges of the drawing area; a picture is 16 pixels square.
constexpr int kStarInset = 8;
// A span of values this small counts as 1.
constexpr double kStarTinySpanLow = -5e-6;
constexpr double kStarTinySpanHigh = 5e-5;
constexpr double kChangeLimit = 11.1;
// Colour items.
constexpr int kStarBackground = 4;
constexpr int kStarFixedText = 5;
constexpr int kStarNameText = 6;
constexpr int kStarTitleText = 8;
constexpr int kStarGridHorizontal = 87;
constexpr int kStarGridVertical = 88;
// Pictures of the chart image list: up, down, unchanged; the selected star's are 3 further on.
constexpr int kStarPictureUp = 91;
constexpr int kStarSelectedOffset = 3;

int StarPicture(const StarRecord& star) {
  int picture = kStarPictureUp;
  if (star.kind == 1 || star.kind == 2) picture += star.kind;
  if ((star.flags & kStarSelected) != 0) picture += kStarSelectedOffset;
  return picture;
}

// The decimals an axis shows: none for the volume and share-count fields.
int AxisDecimals(int field, int decimals) {
  switch (field) {
    case 10051: case 10052: case 10072: case 11151: return 0;
    default: return std::clamp(decimals, 0, 6);
  }
}

std::string AxisCaption(int field, bool xAxis) {
  if (xAxis && (field == kFieldTradableShares || field == kFieldTradableSharesB)) return "流通盘(万股)";
  return StarFieldCaption(field);
}

std::string StarValueText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

int Right(const QRect& rect) { return rect.x() + rect.width(); }
int Bottom(const QRect& rect) { return rect.y() + rect.height(); }

}  // namespace

const platform::CRuntimeClass CDrawTStarField::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTStarField>("CDrawTStarField", &CDrawTechKLine::kRuntimeClass);

CDrawTStarField::CDrawTStarField() : CDrawTStarField(QRect(), QMargins(kStarLeftAxis, 0, kStarRightEdge, 0)) {}

CDrawTStarField::CDrawTStarField(const QRect& rect, const QMargins& margins) : CDrawTechKLine(rect, margins, 0, 4) {
  SetName("[星空图]");
  InitAxes();
}

CDrawTStarField::~CDrawTStarField() = default;

void CDrawTStarField::InitAxes() {
  m_verticalDivisions = 4;
  m_horizontalDivisions = 10;
  m_minY = m_maxY = 0.0;
  RecalAxisScalePos(0);
}

CCutStarField* CDrawTStarField::Cut() const { return dynamic_cast<CCutStarField*>(GetParent()); }

void CDrawTStarField::ComputeRange(int first, int last) {
  const CCutStarField* cut = Cut();
  if (cut == nullptr) return;
  const std::vector<StarRecord>& stars = cut->Stars();
  const int count = static_cast<int>(stars.size());
  if (count == 0) {
    m_maxXIndex = m_minXIndex = -1;
    m_maxX = m_minX = m_maxY = m_minY = 0.0;
    return;
  }
  if (first < 0 || last < 0 || last < first) {
    first = 0;
    last = count;
  }
  first = std::min(first, count - 1);
  last = std::min(last, count);
  m_maxXIndex = m_minXIndex = first;
  m_maxX = m_minX = stars[static_cast<std::size_t>(first)].x;
  m_maxY = m_minY = stars[static_cast<std::size_t>(first)].y;
  const double p = std::pow(10.0, std::clamp(m_valueDecimals, 0, 6));
  for (int i = first + 1; i < last; ++i) {
    const StarRecord& star = stars[static_cast<std::size_t>(i)];
    if (star.x > m_maxX) {
      m_maxX = star.x;
      m_maxXIndex = i;
    }
    if (star.x < m_minX) {
      m_minX = star.x;
      m_minXIndex = i;
    }
    const double t = std::trunc(star.y * p);
    if (m_maxY * p < t) m_maxY = star.y;
    if (m_minY * p > t) m_minY = star.y;
  }
  if (cut->XField() == kFieldChangePercent) {
    m_maxX = std::min(m_maxX, kChangeLimit);
    m_minX = std::max(m_minX, -kChangeLimit);
  }
  if (cut->YField() == kFieldChangePercent) {
    m_maxY = std::min(m_maxY, kChangeLimit);
    m_minY = std::max(m_minY, -kChangeLimit);
  }
  if (m_maxY == m_minY) m_maxY = m_minY + 1.0;
  if (m_maxX == m_minX) m_maxX = m_minX + 1.0;
}

QRect CDrawTStarField::DrawingArea() const {
  const QRect area = m_dataRect.marginsRemoved(QMargins(kStarLeftAxis, kStarTitleLine, kStarRightEdge, kStarBottomAxis));
  return area.isValid() ? area : QRect();
}

QRect CDrawTStarField::InnerArea() const {
  return DrawingArea().marginsRemoved(QMargins(kStarInset, kStarInset, kStarInset, kStarInset));
}

ValuePoint CDrawTStarField::PointToValue(int px, int py) const {
  const QRect inner = InnerArea();
  ValuePoint value;
  if (inner.height() >= 1) {
    py = std::clamp(py, inner.y(), Bottom(inner));
    value.y = m_minY + static_cast<double>(Bottom(inner) - py) / inner.height() * (m_maxY - m_minY);
  }
  if (inner.width() >= 1) {
    px = std::clamp(px, inner.x(), Right(inner));
    value.x = m_minX + static_cast<double>(px - inner.x()) / inner.width() * (m_maxX - m_minX);
  }
  return value;
}

QPoint CDrawTStarField::ValueToPoint(double x, double y) const {
  const QRect inner = InnerArea();
  QPoint point;
  if (m_maxX > m_minX && x >= m_minX) {
    point.setX(static_cast<int>(std::lround(inner.x() + (x - m_minX) / (m_maxX - m_minX) * inner.width())));
  }
  if (m_maxY > m_minY && y >= m_minY) {
    point.setY(static_cast<int>(std::lround(Bottom(inner) - (y - m_minY) / (m_maxY - m_minY) * inner.height())));
  }
  return point;
}

QPoint CDrawTStarField::StarPosition(const StarRecord& star) const {
  const QRect area = DrawingArea();
  auto span = [](double value) { return value > kStarTinySpanLow && value < kStarTinySpanHigh ? 1.0 : value; };
  const double spanX = span(m_maxX - m_minX), spanY = span(m_maxY - m_minY);
  int x = area.x() + static_cast<int>(std::trunc((area.width() - 2 * kStarInset) * (star.x - m_minX) / spanX)) + kStarInset;
  int y = Bottom(area) - static_cast<int>(std::trunc((area.height() - 2 * kStarInset) * (star.y - m_minY) / spanY)) -
          kStarInset;
  x = std::clamp(x, area.x(), std::max(area.x(), Right(area) - 1));
  y = std::clamp(y, area.y(), std::max(area.y(), Bottom(area) - 1));
  return {x, y};
}

int CDrawTStarField::FindStarsNear(std::vector<int>& list, double X, double Y) const {
  list.clear();
  const QRect inner = InnerArea();
  const CCutStarField* cut = Cut();
  if (cut == nullptr || cut->Stars().empty() || inner.width() < 1 || inner.height() < 1) return 0;
  const std::vector<StarRecord>& stars = cut->Stars();
  const double dx = (m_maxX - m_minX) * kStarInset / inner.width();
  const double dy = (m_maxY - m_minY) * kStarInset / inner.height();
  auto within = [](double value, double centre, double half) { return value >= centre - half && value <= centre + half; };
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    const StarRecord& star = stars[static_cast<std::size_t>(i)];
    // Stars held at the clamped edges of a percentage-change axis are found at those edges.
    if (cut->XField() == kFieldChangePercent) {
      if (within(star.y, Y, 2 * dy) && (within(X, m_maxX, dx) || within(X, m_minX, dx))) list.push_back(i);
    } else if (cut->YField() == kFieldChangePercent) {
      if (within(star.x, X, 2 * dx) && ((within(Y, m_maxY, 2 * dy) && star.y >= m_maxY) ||
                                        (within(Y, m_minY, dy) && star.y <= m_minY))) {
        list.push_back(i);
      }
    }
    if (star.x < X - 2 * dx) continue;
    if (star.x > X + 2 * dx) break;
    if (star.x > X - dx && star.x < X + dx && star.y > Y - dy && star.y < Y + dy) list.push_back(i);
  }
  return static_cast<int>(list.size());
}

int CDrawTStarField::FindStarsAt(std::vector<int>& list, QPoint point) const {
  list.clear();
  if (!DrawingArea().contains(point)) return 0;
  const ValuePoint value = PointToValue(point.x(), point.y());
  return FindStarsNear(list, value.x, value.y);
}

int CDrawTStarField::FillStarTip(StarTipInfo* tip, QPoint point) const {
  if (tip == nullptr) return 0;
  *tip = StarTipInfo();
  const ValuePoint value = PointToValue(point.x(), point.y());
  const int decimals = std::clamp(m_valueDecimals, 0, 6);
  tip->xText = StarValueText(value.x, decimals);
  tip->yText = StarValueText(value.y, decimals);
  const CCutStarField* cut = Cut();
  if (cut == nullptr || !DrawingArea().contains(point)) return 1;
  std::vector<int> near;
  FindStarsNear(near, value.x, value.y);
  for (int index : near) {
    const StarRecord& star = cut->Stars()[static_cast<std::size_t>(index)];
    if (star.stock == nullptr) continue;
    tip->text += "代码:" + star.stock->GetCodeText() + "\r\n名称:" + star.stock->GetName() + "\r\n";
    tip->text += " X    :" + StarValueText(star.x, decimals) + "\r\n Y    :" + StarValueText(star.y, decimals) + "\r\n";
  }
  return 1;
}

bool CDrawTStarField::SetRectInView(const QRect& rect, views::CZQView* view) {
  return CZQMinuteFigure::SetRectInView(rect, view);
}

void CDrawTStarField::RecalAxisScalePos(int) {
  ComputeRange(-1, -1);
  const CCutStarField* cut = Cut();
  int distinct = 0;
  if (cut != nullptr) {
    bool first = true;
    double last = 0.0;
    for (const StarRecord& star : cut->Stars()) {
      if (first || star.x != last) {
        ++distinct;
        last = star.x;
        first = false;
      }
    }
  }
  m_pointCount = distinct;
}

void CDrawTStarField::DrawGridAndScales(CChartDC& dc, const QRect& area, int xField, int yField) const {
  QPainter* painter = dc.Painter();
  const QFontMetrics metrics = painter->fontMetrics();
  painter->save();
  dc.SelectBrush(Qt::NoBrush);
  dc.SelectPen(QPen(ColourOf(ItemColour(kStarGridVertical)), 0));
  painter->drawRect(area.adjusted(0, 0, -1, -1));
  QPen dotted(ColourOf(ItemColour(kStarGridVertical)), 0, Qt::DotLine);
  dc.SelectPen(dotted);
  const int xDecimals = AxisDecimals(xField, m_valueDecimals), yDecimals = AxisDecimals(yField, m_valueDecimals);
  dc.SetTextColor(ItemColour(kStarFixedText));
  for (int j = 0; j <= m_verticalDivisions; ++j) {
    const int x = area.x() + j * (area.width() - 1) / m_verticalDivisions;
    if (j > 0 && j < m_verticalDivisions) painter->drawLine(x, area.y(), x, Bottom(area) - 1);
    const std::string text = StarValueText(PointToValue(x, area.y()).x, xDecimals);
    const int width = metrics.horizontalAdvance(QString::fromStdString(text)) + 4;
    const int left = std::clamp(x - width / 2, area.x(), std::max(area.x(), Right(area) - width));
    dc.DrawText(QRect(left, Bottom(area) + 1, width, metrics.height()), Qt::AlignCenter, QString::fromStdString(text));
  }
  dc.SelectPen(QPen(ColourOf(ItemColour(kStarGridHorizontal)), 0, Qt::DotLine));
  for (int k = 0; k <= m_horizontalDivisions; ++k) {
    const int y = Bottom(area) - 1 - k * (area.height() - 1) / m_horizontalDivisions;
    if (k > 0 && k < m_horizontalDivisions) painter->drawLine(area.x(), y, Right(area) - 1, y);
    // The top of the value axis carries the y caption.
    if (k == m_horizontalDivisions) continue;
    const std::string text = StarValueText(PointToValue(area.x(), y).y, yDecimals);
    dc.DrawText(QRect(m_dataRect.x(), y - metrics.height() / 2, area.x() - m_dataRect.x() - 3, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(text));
  }
  // The captions: the x field's at the right end of the x axis, the y field's atop the value axis.
  dc.SetTextColor(ItemColour(kStarNameText));
  const QString xCaption = QString::fromStdString(AxisCaption(xField, true));
  const int captionWidth = metrics.horizontalAdvance(xCaption) + 4;
  dc.FillSolidRect(QRect(Right(area) - captionWidth, Bottom(area) + 1, captionWidth, metrics.height()),
                   ItemColour(kStarBackground));
  dc.DrawText(QRect(Right(area) - captionWidth, Bottom(area) + 1, captionWidth, metrics.height()), Qt::AlignRight,
              xCaption);
  dc.DrawText(QRect(m_dataRect.x(), area.y() - metrics.height() - 1, area.x() - m_dataRect.x() - 3, metrics.height()),
              Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(AxisCaption(yField, false)));
  painter->restore();
}

void CDrawTStarField::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  const CCutStarField* cut = Cut();
  const QRect area = DrawingArea();
  if (painter == nullptr || cut == nullptr || area.isEmpty()) return;
  dc.FillSolidRect(m_rect, ItemColour(kStarBackground));
  DrawGridAndScales(dc, area, cut->XField(), cut->YField());
  painter->save();
  painter->setClipRect(area);
  for (const StarRecord& star : cut->Stars()) {
    const QImage& picture = CIndicatorPainter::ChartImage(StarPicture(star));
    if (picture.isNull()) continue;
    const QPoint at = StarPosition(star);
    painter->drawImage(QPoint(at.x() - kStarInset, at.y() - kStarInset), picture);
  }
  painter->restore();
  std::string category = m_categoryName;
  while (!category.empty() && category.back() == ' ') category.pop_back();
  char count[64];
  std::snprintf(count, sizeof count, "星星数： %d 个", static_cast<int>(cut->Stars().size()));
  DrawTitleLine(dc, {{"星空图", ItemColour(kStarTitleText)}, {category, ItemColour(kStarNameText)},
                     {count, ItemColour(kStarFixedText)}});
}

int CDrawTStarField::OnLButtonDblClk(std::uint32_t, int x, int y, views::CZQView*) {
  CCutStarField* cut = Cut();
  std::vector<int> near;
  if (cut == nullptr || FindStarsAt(near, QPoint(x, y)) == 0) return 0;
  const ValuePoint value = PointToValue(x, y);
  int best = near.front();
  double bestDistance = -1.0;
  for (int index : near) {
    const StarRecord& star = cut->Stars()[static_cast<std::size_t>(index)];
    const double distance = std::hypot(star.x - value.x, star.y - value.y);
    if (bestDistance < 0.0 || distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  const StarRecord& chosen = cut->Stars()[static_cast<std::size_t>(best)];
  cut->SelectStar(chosen.stock, best);
  return 1;
}

}  // namespace charts
