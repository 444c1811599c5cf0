// The drawing functions drawn bar by bar from the points DrawFormulaLine computed: lines with
// their extensions, polylines, sticks, buy and sell marks, slope lines, candles, filled regions,
// vertical lines, bands, background columns and partial lines.

#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <algorithm>
#include <cmath>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "settings/DrawHelpers.h"

namespace charts {
namespace {

using drawing::Trunc;
namespace als = line_style;

constexpr int kAttachUp = 9;
constexpr int kAttachDown = 10;
constexpr int kAttachFlat = 11;
constexpr int kAttachUpLine = 41;
constexpr int kAttachDownLine = 42;
constexpr int kAttachUpFill = 43;
constexpr int kAttachDownFill = 44;

// A pen of an item's style and width in another colour.
QPen PenInColour(const settings::CColorItem& item, const QColor& colour) {
  QPen pen = drawing::ItemPen(&item);
  pen.setColor(colour);
  return pen;
}

// The half width of a stick: the whole bar for 255, one pixel line for 0, else a width that
// grows with the requested width and the bar width.
float StickHalfWidth(const formula::DrawCommand& command, float w) {
  if (command.param1 == 255) return w / 2;
  double requested = command.param1;
  if (command.valueCount > 0 && command.values != nullptr) requested = command.values[0].GetValue();
  if (requested == 0 || !std::isfinite(requested)) return 0;
  const double r5 = std::clamp(5 * requested, 5.0, 2000.0);
  double n = std::ceil(w * r5 / 50);
  if (n > 2 && std::fmod(n, 2) == 0) n += 1;
  double m = std::ceil((50 - r5) * w / 800);
  if (n < 2) {
    n = 1;
    m = w / 2;
  }
  return static_cast<float>((n + m) / 2);
}

}  // namespace

int CIndicatorPainter::DrawAttachmentAtBar(AttachmentBar& bar) {
  QPainter* p = m_painter;
  if (p == nullptr || bar.command == nullptr) return -1;
  const formula::DrawCommand& command = *bar.command;
  const QBrush oldBrush = p->brush();
  const QColor lineColour = drawing::ItemColour(bar.lineColour);
  p->setBrush(lineColour);
  const int left = m_plot.left(), top = m_plot.top(), bottom = PlotBottom();
  const float w = bar.barWidth;
  QPoint& p1 = bar.p1;
  QPoint& p2 = bar.p2;
  auto arg = [&command](int k, double& out) {
    if (k >= command.valueCount || command.values == nullptr) return false;
    out = command.values[k].GetValue();
    return IsValid(out);
  };
  switch (command.kind) {
    case 1:
      DrawAttachmentIcon(bar);
      break;
    case 2:
      DrawExtendedLine(p1, p2, command.param3);
      break;
    case 3:
    case 15:
    case 23:
      DrawAttachmentText(bar);
      break;
    case 4:
      if (command.param1 != 0 || bar.firstPoint) m_penAt = p1;
      else Line(m_penAt.x(), m_penAt.y(), p1.x(), p1.y());
      m_penAt = p1;
      break;
    case 5: {
      const float h = StickHalfWidth(command, w);
      int l = Trunc(p1.x() - h), r = Trunc(h + p1.x());
      int t = std::min(p1.y(), p2.y()), b = std::max(p1.y(), p2.y());
      if (command.param2 == 0) {
        if ((bar.style & als::kDraw3D) != 0) {
          l += 2;
          r += 2;
          settings::DrawShadedBar(*p, QRect(QPoint(l, t), QPoint(r - 1, b)), (bar.style & als::kLineStick) != 0 ? 2 : 1,
                                  static_cast<float>(ColourRefOf(lineColour)), ColourRefOf(lineColour));
          break;
        }
        p->fillRect(QRect(QPoint(l, t), QPoint(r, b)), lineColour);
      }
      p->drawPolyline(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b), QPoint(l, t)}));
      break;
    }
    case 6: {
      const QPen old = p->pen();
      p->setPen(drawing::ItemPen(&drawing::ConfigItem(command.param1 == 1 ? kAttachUp : kAttachFlat)));
      Line(p1.x(), p1.y(), p2.x(), p2.y());
      DrawSymbol(p1.x(), p1.y(), 8, Trunc(w));
      p->setPen(old);
      break;
    }
    case 7: {
      if (command.param1 != 1) break;
      const QPen old = p->pen();
      const QColor mark(219, 219, 0);
      QPen solid = PenInColour(drawing::ConfigItem(kAttachUp), mark);
      solid.setWidth(2);
      QPen dashDot(mark, 1, Qt::DashDotLine);
      const int bx = Trunc(p1.x() - 3 * w / 2);
      if (command.param3 == 1) {
        p->setPen(drawing::ItemColour(&drawing::ConfigItem(kAttachUp)));
        DrawSymbol(bx, p1.y(), 0x4000, Trunc(w), "B");
        p->setPen(solid);
        Line(bx, p1.y(), p2.x(), p2.y());
        p->setPen(dashDot);
        DrawSymbol(bx, p1.y() - 5, 256, 4);
      } else if (command.param3 == 2) {
        p->setPen(drawing::ItemColour(&drawing::ConfigItem(kAttachDown)));
        DrawSymbol(p1.x(), p1.y(), 0x4000, Trunc(w), "S");
        p->setPen(dashDot);
        DrawSymbol(p1.x(), p1.y() - 5, 256, 4);
      } else {
        p->setPen(solid);
        Line(p1.x(), p1.y(), p2.x(), p2.y());
      }
      p->setPen(old);
      break;
    }
    case 8: {
      const double s = command.number;
      auto segment = [&](QPoint end) {
        if (s != 0) end.setY(std::clamp(Trunc(s * (end.x() - p1.x()) + p1.y()), top, bottom));
        Line(p1.x(), p1.y(), end.x(), end.y());
        DrawSymbol(p1.x(), p1.y(), 1024, 2);
        DrawSymbol(end.x(), end.y(), 1024, 2);
      };
      const QPoint mirrored(2 * p1.x() - p2.x(), p2.y());
      if (command.param3 == 1) {
        segment(mirrored);
      } else if (command.param3 == 2) {
        segment(mirrored);
        segment(p2);
      } else {
        segment(p2);
      }
      break;
    }
    case 11:
      DrawAttachmentCandle(bar);
      break;
    case 16: {
      if (command.param1 == 3) break;
      double unused = 0;
      if (!arg(3, unused)) break;
      const QPen old = p->pen();
      QPen pen = drawing::ItemPen(bar.lineColour);
      pen.setWidth((bar.lineColour != nullptr ? bar.lineColour->penWidth : 0) + 1);
      p->setPen(pen);
      Line(p1.x(), p1.y(), bar.p3.x(), bar.p3.y());
      Line(p2.x(), p2.y(), bar.p4.x(), bar.p4.y());
      p->setPen(Qt::NoPen);
      p->drawPolygon(QPolygon({p1, bar.p3, p2, bar.p4}), Qt::OddEvenFill);
      p->drawPolygon(QPolygon({p1, p2, bar.p3, bar.p4}), Qt::OddEvenFill);
      p->setPen(old);
      break;
    }
    case 17:
      Line(p1.x(), top, p1.x(), bottom);
      break;
    case 18:
      DrawAttachmentBand(bar);
      break;
    case 21: {
      const QPen old = p->pen();
      p->setPen(drawing::ItemPen(bar.lineColour));
      const float pitch = bar.barPitch;
      int bandLeft = Trunc(bar.barRect.left + left - pitch / 2);
      const int bandRight = Trunc(pitch / 2 + bar.barRect.right + left);
      if (command.param1 == 1) bandLeft = Trunc(pitch / 2 + bandLeft);
      const QRect band(QPoint(bandLeft, top), QPoint(bandRight - 1, bottom - 1));
      if (command.valueCount == 2) {
        const std::string path = command.text != nullptr ? drawing::OutsidePicturePath(*command.text) : std::string();
        const QImage* image = path.empty() ? nullptr : CImageCache::Load(path, kNoTransparentColour);
        if (image != nullptr && !image->isNull()) p->drawImage(band, *image);
      } else if (command.valueCount == 4) {
        double from = 0, to = 0, direction = 0;
        if (arg(0, from) && arg(1, to) && arg(2, direction) && (direction == 0 || direction == 1)) {
          settings::DrawGradientLines(*p, QRect(left, top, m_plot.width(), m_plot.height()), static_cast<int>(direction),
                                      static_cast<float>(static_cast<settings::ColorRef>(to)),
                                      static_cast<settings::ColorRef>(from), &band);
        }
      } else {
        p->fillRect(band, lineColour);
        Line(bandLeft, top, bandLeft, bottom);
        Line(bandRight, top, bandRight, bottom);
      }
      p->setPen(old);
      break;
    }
    case 22: {
      double from = 0, to = 0;
      if (bar.bar < 1 || !arg(0, from) || !arg(1, to)) break;
      const std::int64_t previous = bar.bar - 1;
      if (previous >= bar.positions.count || bar.bar >= bar.positions.count) break;
      const float px = bar.positions.data[previous].x;
      const float x = bar.positions.data[bar.bar].x;
      if (!IsValid(px) || !IsValid(x)) break;
      if ((bar.style & als::kDraw3D) != 0) {
        const QPoint a = MapValuePoint(static_cast<float>(bar.barRect.left), static_cast<float>(bar.barRect.top));
        const QPoint b = MapValuePoint(static_cast<float>(bar.barRect.right), static_cast<float>(bar.barRect.bottom));
        settings::DrawShadedBar(*p, QRect(a, b).normalized(), (bar.style & als::kLineStick) != 0 ? 2 : 1,
                                static_cast<float>(ColourRefOf(lineColour)), ColourRefOf(lineColour));
        p1 = a;
        p2 = b;
        break;
      }
      p1 = MapValuePoint(px - static_cast<float>(left), static_cast<float>(ValueToY(from)));
      p2 = MapValuePoint(x - static_cast<float>(left), static_cast<float>(ValueToY(to)));
      Line(p1.x(), p1.y(), p2.x(), p2.y());
      break;
    }
    default:
      break;
  }
  p->setBrush(oldBrush);
  return -1;
}

void CIndicatorPainter::DrawExtendedLine(QPoint& p1, QPoint& p2, int mode) {
  const QPoint given1 = p1, given2 = p2;
  const bool horizontalOnly = mode >= 4 && mode <= 7;
  QPoint a = p1, b = p2;
  // A vertical segment has no slope to extend along: it is drawn as given.
  if (p1.x() != p2.x()) {
    const int left = m_plot.left(), right = PlotRight(), top = m_plot.top(), bottom = PlotBottom();
    const double s = static_cast<double>(p2.y() - p1.y()) / (p2.x() - p1.x());
    const double j = (p1.y() + p2.y()) / 2.0 - (p1.x() + p2.x()) * s / 2;
    auto keepInside = [&](QPoint& end) {
      if (s == 0) return;
      if (end.y() > bottom) {
        const int x = Trunc((bottom - j) / s);
        end = QPoint(x, Trunc(x * s + j));
      }
      if (end.y() < top) {
        const int x = Trunc((top - j) / s);
        end = QPoint(x, Trunc(x * s + j));
      }
    };
    const QPoint toLeft(left, Trunc(left * s + j));
    const QPoint toRight(right, Trunc(right * s + j));
    switch (mode) {
      case 1:
      case 5:
        b = given1;
        a = toLeft;
        keepInside(a);
        break;
      case 2:
      case 6:
        a = given2;
        b = toRight;
        keepInside(b);
        break;
      case 3:
      case 7:
        a = toLeft;
        b = toRight;
        keepInside(a);
        keepInside(b);
        break;
      default:
        break;
    }
  }
  p1 = a;
  p2 = b;
  if (horizontalOnly && (given1.y() != given2.y() || a.y() != b.y())) return;
  Line(given1.x(), given1.y(), given2.x(), given2.y());
  if (!horizontalOnly) {
    DrawSymbol(given1.x(), given1.y(), 1024, 2);
    DrawSymbol(given2.x(), given2.y(), 1024, 2);
  }
  Line(a.x(), a.y(), b.x(), b.y());
}

void CIndicatorPainter::DrawAttachmentCandle(const AttachmentBar& bar) {
  const formula::DrawCommand& command = *bar.command;
  if (command.valueCount < 3 || command.values == nullptr) return;
  const double open = command.values[0].GetValue(), high = command.values[1].GetValue();
  const double low = command.values[2].GetValue(), close = bar.value;
  if (!IsValid(open) || !IsValid(high) || !IsValid(low) || bar.bar >= bar.positions.count) return;
  const float x = bar.positions.data[bar.bar].x;
  if (!IsValid(x)) return;
  const float wx = x - static_cast<float>(m_plot.left());
  const float half = bar.barWidth / 2;
  const QPoint highPoint = MapValuePoint(wx, static_cast<float>(ValueToY(high)));
  const QPoint lowPoint = MapValuePoint(wx, static_cast<float>(ValueToY(low)));
  const QPoint openCorner = MapValuePoint(wx - half, static_cast<float>(ValueToY(open)));
  const QPoint closeCorner = MapValuePoint(wx + half, static_cast<float>(ValueToY(close)));
  const QColor line = drawing::ItemColour(bar.lineColour);
  const QColor upFill = drawing::ItemColour(&drawing::ConfigItem(kAttachUpFill));
  BarStyle style;
  style.chartKind = static_cast<int>(BarShape::kCandle);
  style.shaded = (bar.style & line_style::kDraw3D) != 0;
  if (command.param1 == 0 || command.param1 == 1) {
    style.upPen = line;
    style.downPen = line;
    style.upBrush = upFill;
    style.downBrush = command.param1 == 1 ? line : upFill;
  } else {
    style.upPen = drawing::ItemColour(&drawing::ConfigItem(kAttachUpLine));
    style.downPen = drawing::ItemColour(&drawing::ConfigItem(kAttachDownLine));
    style.upBrush = upFill;
    style.downBrush = drawing::ItemColour(&drawing::ConfigItem(kAttachDownFill));
  }
  PriceBar candle;
  candle.x = Trunc(x);
  candle.high = highPoint.y();
  candle.low = lowPoint.y();
  candle.body = QRect(QPoint(std::min(openCorner.x(), closeCorner.x()), std::min(openCorner.y(), closeCorner.y())),
                      QPoint(std::max(openCorner.x(), closeCorner.x()), std::max(openCorner.y(), closeCorner.y())));
  candle.up = open <= close;
  DrawBar(style, candle);
}

void CIndicatorPainter::DrawAttachmentBand(const AttachmentBar& bar) {
  QPainter* p = m_painter;
  const formula::DrawCommand& command = *bar.command;
  const QPoint p1 = bar.p1, p2 = bar.p2, p3 = bar.p3, p4 = bar.p4;
  if (command.param3 == 1) {
    if (command.param1 == 1) {
      DrawNumberedBitmap(p2.x(), command.param2 == 0 ? p2.y() - 20 : p2.y(), command.param2, 3,
                         Trunc(bar.barWidth) * 65536 + 1);
    } else {
      DrawIcon(107 + command.param2, p1.x(), p1.y());
    }
    return;
  }
  QPolygon polygon;
  if (command.param3 == 2) {
    const int edge = command.param1 == 1 ? PlotBottom() : m_plot.top();
    polygon = QPolygon({p1, p2, QPoint(p2.x(), edge), QPoint(p1.x(), edge)});
  } else if (command.param3 == 3 || command.param3 == 4) {
    polygon = QPolygon({p1, p2, p4, p3});
  } else {
    return;
  }
  p->save();
  if (command.valueCount > 0 && command.values != nullptr && IsValid(command.values[0])) {
    const QColor colour = ColourOf(static_cast<settings::ColorRef>(command.values[0].ToInt()));
    p->setBrush(colour);
    p->setPen(QPen(colour, 1));
  }
  p->drawPolygon(polygon);
  p->restore();
}

}  // namespace charts
