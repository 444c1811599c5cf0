#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPolygon>
#include <cmath>
#include <map>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "controls/skin/SkinImages.h"
#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"

namespace charts {
namespace {

int SymbolTrunc(double v) { return static_cast<int>(v); }

}  // namespace

const QImage& CIndicatorPainter::ChartImage(int index) {
  static std::map<int, QImage> images;
  auto it = images.find(index);
  if (it == images.end()) it = images.emplace(index, QImage(QStringLiteral(":/res/bitmaps/chart%1.png").arg(index))).first;
  return it->second;
}

int CIndicatorPainter::FormulaIconPicture(int number) {
  if (number >= 1 && number <= 16) return 134 - number;
  return number > 16 ? 118 : 106 - number;
}

void CIndicatorPainter::DrawIcon(int index, int x, int y) {
  const QImage& image = ChartImage(index);
  FlushColumns();
  if (m_painter != nullptr && !image.isNull()) m_painter->drawImage(QPoint(x, y), image);
}

void CIndicatorPainter::DrawSymbol(int x, int y, int kind, int s, const std::string& text) {
  QPainter* p = m_painter;
  if (p == nullptr) return;
  FlushColumns();
  const double r2 = std::sqrt(2.0) / 2 * s;
  const double r3 = std::sqrt(3.0) * s;
  const int a = SymbolTrunc(r2);
  const int low = SymbolTrunc(r3 / 3);
  const int high = SymbolTrunc(2 * r3 / 3);
  const int half3 = SymbolTrunc(r3 / 2);
  const QBrush oldBrush = p->brush();
  switch (kind) {
    case 1:
      Line(x - s, y, x + s, y);
      Line(x, y - s, x, y + s);
      break;
    case 2:
      Line(x + a, y - a, x - a, y + a);
      Line(x - a, y - a, x + a, y + a);
      break;
    case 4:
      Line(x - s, y, x + s, y);
      Line(x - s / 2, y + half3, x + s / 2, y - half3);
      Line(x - s / 2, y - half3, x + s / 2, y + half3);
      break;
    case 8:
      p->setBrush(Qt::NoBrush);
      p->drawEllipse(QPoint(x, y), 2, 2);
      break;
    case 16:
    case 256: {
      const QPolygon triangle({QPoint(x - s, y + low), QPoint(x + s, y + low), QPoint(x, y - high)});
      if (kind == 16) p->setBrush(Qt::NoBrush);
      p->drawPolygon(triangle);
      break;
    }
    case 32:
    case 512: {
      const QPolygon diamond({QPoint(x - s, y), QPoint(x, y + s), QPoint(x + s, y), QPoint(x, y - s)});
      if (kind == 32) p->setBrush(Qt::NoBrush);
      p->drawPolygon(diamond);
      break;
    }
    case 64:
      p->setBrush(Qt::NoBrush);
      p->drawRect(x - s, y - s, 2 * s, 2 * s);
      break;
    case 128:
      p->drawEllipse(QRect(QPoint(x - s, y - s), QPoint(x + s - 1, y + s - 1)));
      break;
    case 1024:
      p->drawRect(x - s, y - s, 2 * s - 1, 2 * s - 1);
      break;
    case 2048: {
      // Inverts the pixels of the square on the back buffer.
      const QPainter::CompositionMode mode = p->compositionMode();
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(QRect(x - s / 2, y - s / 2, s, s), Qt::white);
      p->setCompositionMode(mode);
      break;
    }
    case 4096:
      p->drawPolygon(QPolygon({QPoint(x, y + low), QPoint(x - s, y - high), QPoint(x + s, y - high)}));
      break;
    case 8192:
      DrawIcon(56, x - 12, m_plot.top());
      break;
    case 0x4000:
      p->drawText(x - s / 2, y - s / 2 + p->fontMetrics().ascent(), QString::fromStdString(text));
      break;
    default:
      break;
  }
  p->setBrush(oldBrush);
}

void CIndicatorPainter::Draw3DBar(int left, int top, int right, int bottom, settings::ColorRef colour, int style) {
  if (m_painter == nullptr) return;
  FlushColumns();
  const int direction = (style & 8) != 0 ? 2 : 1;
  settings::DrawShadedBar(*m_painter, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), direction,
                          static_cast<float>(colour), colour);
}

void CIndicatorPainter::DrawBar(BarStyle& style, const PriceBar& bar) {
  QPainter* p = m_painter;
  if (p == nullptr) return;
  const QColor pen = bar.up ? style.upPen : style.downPen;
  const QColor brush = bar.up ? style.upBrush : style.downBrush;
  const int l = bar.body.left(), t = bar.body.top(), r = bar.body.right(), b = bar.body.bottom();
  if (m_batchColumns && static_cast<BarShape>(style.chartKind) == BarShape::kCandle && !style.shaded && r == l) {
    // A candle without a body width is its one column: the shadow from the high to the low and
    // the outline of the body.
    VerticalLine(bar.x, bar.high, bar.low, pen);
    VerticalLine(l, t, b, pen);
    return;
  }
  FlushColumns();
  const QPen oldPen = p->pen();
  const QBrush oldBrush = p->brush();
  p->setPen(pen);
  switch (static_cast<BarShape>(style.chartKind)) {
    case BarShape::kCandle:
      if (style.shaded) {
        int top = t - 1, bottom = b;
        if (t < b) ++bottom;
        else top = t + 1;
        settings::DrawShadedBar(*p, QRect(QPoint(l + 2, top + 1), QPoint(r + 1, bottom)), 2,
                                static_cast<float>(ColourRefOf(pen)), ColourRefOf(pen));
        Line(bar.x, bar.high, bar.x, bar.low);
      } else {
        Line(bar.x, bar.high, bar.x, bar.low);
        if (r - l > 1 && b - t > 1) p->fillRect(QRect(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1)), brush);
        p->setBrush(Qt::NoBrush);
        p->drawPolyline(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b), QPoint(l, t)}));
      }
      break;
    case BarShape::kOhlc:
      Line(bar.x, bar.high, bar.x, bar.low);
      if (bar.up) {
        Line(bar.x, t, r, t);
        Line(l, b, bar.x, b);
      } else {
        Line(l, t, bar.x, t);
        Line(bar.x, b, r, b);
      }
      break;
    case BarShape::kPointFigure: {
      const int w = r - l;
      const int h = w / 2;
      if (h < 1) {
        Line(bar.x, bar.high, bar.x, bar.low);
        break;
      }
      const int n = std::abs(bar.low - bar.high) / w + 1;
      p->setBrush(Qt::NoBrush);
      for (int i = 0, y = bar.high + h; i < n; ++i, y += w) {
        if (bar.up) {
          Line(bar.x - h, y - h, bar.x + h, y + h);
          Line(bar.x + h, y - h, bar.x - h, y + h);
        } else {
          p->drawEllipse(QPoint(bar.x, y), h, h);
        }
      }
      break;
    }
    case BarShape::kTower:
      DrawTower(style, bar);
      break;
    case BarShape::kEqualVolume: {
      const double ratio = style.maxVolume != 0 ? bar.volume / style.maxVolume : 0;
      const int left = SymbolTrunc(bar.x - m_plot.width() * ratio / 2);
      const int right = SymbolTrunc(bar.x + m_plot.width() * ratio / 2);
      Line(bar.x, bar.high, bar.x, t);
      Line(bar.x, bar.low, bar.x, b);
      p->setBrush(Qt::NoBrush);
      p->drawRect(QRect(QPoint(left, t), QPoint(right, b)));
      break;
    }
    case BarShape::kCloseLine: {
      const int c = bar.up ? t : b;
      if (style.lastClose.x() < 0) {
        style.lastClose = QPoint(bar.x, c);
      } else if (style.lastClose.x() != bar.x) {
        Line(style.lastClose.x(), style.lastClose.y(), bar.x, c);
        style.lastClose = QPoint(bar.x, c);
      }
      break;
    }
  }
  p->setPen(oldPen);
  p->setBrush(oldBrush);
}

void CIndicatorPainter::DrawTower(BarStyle& style, const PriceBar& bar) {
  QPainter* p = m_painter;
  const int l = bar.body.left(), r = bar.body.right(), top = bar.body.top(), bottom = bar.body.bottom();
  auto box = [&](int a, int b, const QColor& colour) {
    if (a == b) return;
    p->setPen(colour);
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(QPoint(l, std::min(a, b)), QPoint(r, std::max(a, b))));
  };
  auto keep = [&style](int a, int b) {
    style.towerTop = std::min(a, b);
    style.towerBottom = std::max(a, b);
  };
  int& d = style.towerDirection;
  const int T = style.towerTop, B = style.towerBottom;
  if (d == -1) {
    d = bar.up ? 1 : 0;
    keep(top, bottom);
  } else if (d == 1) {
    if (bar.up) {
      box(top, bottom, style.upPen);
      keep(top, bottom);
    } else if (bottom < B) {
      box(T, bottom, style.upPen);
      keep(T, bottom);
    } else if (bottom > B) {
      // The fall below the box splits it: the rising part, then the falling part; the direction turns.
      box(T, B, style.upPen);
      box(B + 1, bottom, style.downPen);
      d = 0;
      keep(T, bottom);
    }
  } else {
    if (!bar.up) {
      box(top, bottom, style.downPen);
      keep(top, bottom);
    } else if (top > T) {
      box(top, B, style.downPen);
      keep(top, B);
    } else if (top < T) {
      box(T, B, style.downPen);
      box(T - 1, top, style.upPen);
      d = 1;
      keep(top, B);
    }
  }
}

void CIndicatorPainter::DrawExtremeTags(BarStyle& style, int x, int highY, int lowY, const double* low,
                                        const double* high) {
  if (m_painter == nullptr || m_owner == nullptr || (m_owner->StyleBits() & 0x40000) != 0) return;
  FlushColumns();
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool highlighted = config != nullptr && config->TestFlags(1, 0);
  const settings::ColorRef inverse = config != nullptr ? config->Color(4).GetInverseColor() : 0xFFFFFF;
  const QFont oldFont = m_painter->font();
  const QPen oldPen = m_painter->pen();
  m_painter->setFont(GetFont(12));
  SetTextAlign(0, 4);
  const settings::ColorRef textColour =
      highlighted ? ColourRefOf(QPalette().color(QPalette::HighlightedText)) : inverse;
  SetTextColour(textColour);
  const std::pair<const double*, int> tags[] = {{low, lowY}, {high, highY}};
  for (const auto& [value, barY] : tags) {
    if (value == nullptr) continue;
    const std::string text = FormatValue(m_decimals, m_divisor != 0 ? *value / m_divisor : *value);
    const int w = TextWidth(text);
    const int h = TextHeight();
    int ty = barY;
    if (ty < m_plot.top() + h) ty = m_plot.top() + h / 2;
    else if (ty > PlotBottom() - h) ty = PlotBottom() - h / 2;
    int tx = std::min(x, PlotRight() - w - 5);
    m_painter->setPen(ColourOf(inverse));
    Line(x, barY, tx + 5, ty);
    DrawSymbol(x, barY, 1, 2);
    if (tx + 5 == PlotRight() - w) tx -= w;
    if (highlighted && config != nullptr) {
      m_painter->fillRect(QRect(tx + 5, ty - h / 2, w, h), ColourOf(config->Color(89).GetColor()));
    }
    DrawTextAt(tx + 5, ty, text);
  }
  (void)style;
  m_painter->setPen(oldPen);
  m_painter->setFont(oldFont);
}

int CIndicatorPainter::DrawBitmapFile(int x, int y, const std::string& name, int index, int mode) {
  if (m_painter == nullptr || name.empty()) return 0;
  // A face's picture is looked up by its plain file name only (empty for any other name).
  const std::string path = index > 0 ? controls::GetSkinImagePath(name, index) : name;
  if (path.empty()) return 0;
  // Read once through the picture cache rather than from disk for every bar of every paint.
  const QImage* image = CImageCache::Load(path, kNoTransparentColour);
  if (image == nullptr || image->isNull()) return 0;
  FlushColumns();
  drawing::PlaceBitmap(*m_painter, *image, x, y, mode);
  return 1;
}

int CIndicatorPainter::StretchBitmap(int x, int y, int width, int height, const QImage& image, QSize size, RasterOp op) {
  if (m_painter == nullptr || image.isNull() || width <= 0 || height <= 0) return 0;
  const QRect source = QRect(QPoint(0, 0), size).intersected(image.rect());
  if (source.isEmpty()) return 0;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (op) {
    case RasterOp::kAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
    case RasterOp::kPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
    case RasterOp::kInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
    case RasterOp::kCopy: break;
  }
  const QPainter::CompositionMode old = m_painter->compositionMode();
  m_painter->setCompositionMode(mode);
  m_painter->drawImage(QRect(x, y, width, height), image.convertToFormat(QImage::Format_RGB32), source);
  m_painter->setCompositionMode(old);
  return 1;
}

}  // namespace charts
