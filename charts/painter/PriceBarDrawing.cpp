// The price bars of the main chart: one shape per chart kind, the high and low tags, the signal
// overlays of the trading-system indicators in the pane group, and the marks a bar record asks
// for (pictures and the position bitmaps joined from one position signal to the next).

#include <QtGui/QPainter>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "foundation/ProgramPaths.h"

namespace charts {
namespace {

using drawing::Trunc;

constexpr int kKindCandle = 28724;
constexpr int kKindCloseLine = 28725;
constexpr int kKindOhlc = 28726;
constexpr int kKindTower = 28727;
constexpr int kKindEqualVolume = 28728;
constexpr int kKindNewPrice = 28730;
constexpr int kKindPointFigure = 28731;

// Which column of the shape table a bar is drawn by.
enum class BarColumn { kNormal, kPlain, kSignal };

// The shape a chart kind draws in a column; 0 for none.
int ShapeOf(int kind, BarColumn column) {
  switch (kind) {
    case kKindCandle:
    case kKindOhlc:
    case kKindCloseLine:
    case kKindTower:
      return kind;
    case kKindEqualVolume:
      return column == BarColumn::kSignal ? 0 : kind;
    case kKindNewPrice:
      return column == BarColumn::kSignal ? kKindEqualVolume : 0;
    case kKindPointFigure:
      return column == BarColumn::kSignal ? 0 : kind;
    default:
      return 0;
  }
}

bool SameNameIgnoringCase(const std::string& a, const char* b) {
  const std::string_view other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The close of a record compared with the one before: up when above, or equal to the open and
// not below the previous close.
bool ClosedUp(SeriesSpan<marketdata::DayRecord> records, std::int64_t n) {
  const marketdata::DayRecord& r = records.data[n];
  if (r.close != r.open) return r.close > r.open;
  return n == 0 || r.close >= records.data[n - 1].close;
}

}  // namespace

void CIndicatorPainter::DrawPriceBars(MainChartStyle& style, SeriesSpan<BarX> positions,
                                      SeriesSpan<marketdata::DayRecord> records, int barWidth,
                                      const PriceBarColours& colours) {
  QPainter* p = m_painter;
  if (p == nullptr || !positions.Usable() || !records.Usable()) return;
  const std::int64_t first = records.first;
  const std::int64_t end = first + records.count;
  if (first < 0 || first >= end) return;
  const QPen oldPen = p->pen();
  const QBrush oldBrush = p->brush();
  const QColor upPen = drawing::ItemColour(colours.upLine);
  const QColor downPen = drawing::ItemColour(colours.downLine);
  const QColor upBrush = drawing::ItemColour(colours.upFill);
  const QColor downBrush = drawing::ItemColour(colours.downFill);
  p->setPen(drawing::ItemPen(colours.upLine));
  p->setBrush(upBrush);
  // The links between position signals start afresh with every paint, so that no line runs from
  // a signal of an earlier paint (or of the previous instrument).
  m_signalNumber = -1;
  // Bars narrower than a pixel share their pixel columns: each column is filled once.
  m_batchColumns = PixelColumns::Batchable(*p, QPen(Qt::black));
  if (m_batchColumns) m_columns.BeginBatch(*p);

  int lowIndex = -1, highIndex = -1;
  double lowValue = kPainterInvalid, highValue = kPainterInvalid;
  if ((style.flags & 0x2000) == 0 && m_owner != nullptr) {
    if (!m_owner->ExtremeBar(0, lowIndex, lowValue)) lowIndex = -1;
    if (!m_owner->ExtremeBar(1, highIndex, highValue)) highIndex = -1;
  }
  bool lowTagged = false, highTagged = false;
  struct PendingExtremeTag {
    bool due = false;
    bool up = false;
    int x = 0;
    int highY = 0;
    int lowY = 0;
  };
  PendingExtremeTag pendingTags[2];
  // The group's signals stay as they are while the bars are drawn: read once, not for every bar.
  std::vector<SignalSource> signals;
  const bool signalled = (style.flags & 0x2000) == 0 && m_owner != nullptr && m_owner->GroupFigureCount() > 1;
  if (signalled) signals = m_owner->GroupSignals();
  bool haveLast = false;
  QRect lastRect;
  int lastMark = 0;
  bool up = false;
  const int left = m_plot.left();
  const int half = barWidth / 2;
  for (std::int64_t n = first; n < end; ++n) {
    const std::int64_t k = n - first;
    if (k >= positions.count) break;
    const marketdata::DayRecord& record = records.data[n];
    const float x = positions.data[k].x;
    if (!drawing::ValidDate(record.date) || !IsValid(record.close) || !IsValid(x)) continue;
    const float wx = x - static_cast<float>(left);
    const float highH = static_cast<float>(ValueToY(record.high));
    if (IsCurrentId(kPriceBarsId)) DrawSelectionMark(Trunc(wx), Trunc(highH), lastMark, m_plot.width() / 10);
    const QPoint high = MapValuePoint(wx, highH);
    const QPoint low = MapValuePoint(wx, static_cast<float>(ValueToY(record.low)));
    const QPoint open = MapValuePoint(wx - static_cast<float>(half), static_cast<float>(ValueToY(record.open)));
    const QPoint close = MapValuePoint(wx + static_cast<float>(half), static_cast<float>(ValueToY(record.close)));
    const QRect body(QPoint(std::min(open.x(), close.x()), std::min(open.y(), close.y())),
                     QPoint(std::max(open.x(), close.x()), std::max(open.y(), close.y())));
    int highY = high.y(), lowY = low.y();
    if (!haveLast || body != lastRect) {
      haveLast = true;
      lastRect = body;
      up = ClosedUp(records, n);
      if (style.bars.chartKind == kKindPointFigure) {
        const int box = body.right() - body.left();
        if (box > 0) {
          int y0 = MapValuePoint(wx, static_cast<float>(ValueToY(m_max))).y();
          while (y0 < highY) y0 += box;
          const int boxes = (lowY - y0) / box + 1;
          highY = y0 - box / 2;
          lowY = box * boxes + y0 - box / 2;
        }
        up = n > 0 && records.data[n - 1].close != 0 && record.close > records.data[n - 1].close;
      }
      PriceBarCall call;
      call.style = &style;
      call.record = &record;
      call.index = static_cast<std::int32_t>(n);
      call.up = up;
      call.x = Trunc(x);
      call.highY = highY;
      call.lowY = lowY;
      call.body = body;
      call.upPen = upPen;
      call.downPen = downPen;
      call.upBrush = upBrush;
      call.downBrush = downBrush;
      call.signals = signalled ? &signals : nullptr;
      DrawPriceBar(call);
    }
    const std::pair<int, double*> tags[] = {{lowIndex, &lowValue}, {highIndex, &highValue}};
    for (int which = 0; which < 2; ++which) {
      bool& tagged = which == 0 ? lowTagged : highTagged;
      if (tagged || tags[which].first != n || !IsValid(*tags[which].second)) continue;
      tagged = true;
      pendingTags[which] = PendingExtremeTag{true, up, Trunc(x), highY, lowY};
    }
  }
  // The tags go on once every bar is drawn: their text lies beside their bar, where the bars after
  // it would otherwise paint over it.
  for (int which = 0; which < 2; ++which) {
    const PendingExtremeTag& tag = pendingTags[which];
    if (!tag.due) continue;
    style.currentPen = tag.up ? upPen : downPen;
    DrawExtremeTags(style.bars, tag.x, tag.highY, tag.lowY, which == 0 ? &lowValue : nullptr,
                    which == 1 ? &highValue : nullptr);
  }
  FlushColumns();
  m_batchColumns = false;
  m_columns.EndBatch();
  p->setPen(oldPen);
  p->setBrush(oldBrush);
}

void CIndicatorPainter::DrawPriceBar(const PriceBarCall& call) {
  QPainter* p = m_painter;
  MainChartStyle& style = *call.style;
  const int kind = style.bars.chartKind;
  auto drawShape = [&](BarColumn column, const QColor& upPen, const QColor& downPen, const QColor& upBrush,
                       const QColor& downBrush) {
    const int shape = ShapeOf(kind, column);
    if (shape == 0) return;
    style.bars.upPen = upPen;
    style.bars.downPen = downPen;
    style.bars.upBrush = upBrush;
    style.bars.downBrush = downBrush;
    style.bars.chartKind = shape;
    PriceBar bar;
    bar.x = call.x;
    bar.high = call.highY;
    bar.low = call.lowY;
    bar.body = call.body;
    bar.up = call.up;
    bar.volume = call.record->volume;
    DrawBar(style.bars, bar);
    style.bars.chartKind = kind;
  };

  bool drawNormally = true;
  bool coloured = false;
  if (call.signals != nullptr) {
    for (const SignalSource& source : *call.signals) {
      if ((source.flags & 1) != 0 || source.hidden) continue;
      if ((source.flags & 8) != 0) drawNormally = false;
      for (const SignalLine& line : source.lines) {
        if (call.index < 0 || static_cast<std::size_t>(call.index) >= line.values.size()) continue;
        const double v = line.values[static_cast<std::size_t>(call.index)];
        if (v == 0 || !IsValid(v)) continue;
        if ((source.flags & 6) != 0) FlushColumns();
        if ((source.flags & 2) != 0) {
          p->save();
          if ((source.flags & 0x20000000) != 0) p->setOpacity(0.5);
          DrawIcon(22, call.x - 1, call.lowY + 1);
          p->restore();
        } else if ((source.flags & 4) != 0) {
          p->save();
          if ((source.flags & 0x80000000) != 0) p->setOpacity(0.5);
          p->setFont(GetFont(12));
          p->setPen(ColourOf(line.colour));
          if (!SameNameIgnoringCase(line.name, "EXITLONG")) {
            drawing::TextAt(*p, call.x - 6, call.lowY + 17, "买");
            DrawIcon(24, call.x - 6, call.lowY + 2);
          } else {
            drawing::TextAt(*p, call.x - 7, call.highY - 34, "卖");
            DrawIcon(84, call.x - 9, call.highY - 17);
          }
          p->restore();
        } else if ((source.flags & 8) != 0) {
          const QColor colour = ColourOf(line.colour);
          drawShape(BarColumn::kSignal, colour, colour, call.upBrush, colour);
          coloured = true;
        }
      }
    }
  }
  if (drawNormally) {
    drawShape(BarColumn::kNormal, call.upPen, call.downPen, call.upBrush, call.downBrush);
  } else if (!coloured) {
    const QColor upPen = kind == kKindPointFigure ? call.upPen : call.downPen;
    drawShape(BarColumn::kPlain, upPen, call.downPen, call.upBrush, call.downBrush);
  }
  if ((style.flags & 0x80000000u) != 0) return;
  QRect bar(QPoint(call.body.left(), call.highY), QPoint(call.body.right(), call.lowY));
  DrawBarMarks(call.x, PlotBottom(), bar, *call.record, call.index);
}

void CIndicatorPainter::DrawBarMarks(int x, int bottom, QRect& bar, const marketdata::DayRecord& record,
                                     std::int32_t index) {
  const std::uint32_t flags = record.flags;
  if ((flags & 0x1) != 0) DrawIcon(56, x - 8, m_plot.top() + 1);
  struct PositionMark {
    std::uint32_t bit;
    const char* name;
    bool below;
  };
  static constexpr PositionMark kMarks[] = {
      {0x4000, "开多.bmp", true}, {0x8000, "开空.bmp", true}, {0x10000, "平多.bmp", false}, {0x20000, "平空.bmp", false}};
  int lowY = bar.bottom();
  int highY = bar.top();
  for (const PositionMark& mark : kMarks) {
    if ((flags & mark.bit) == 0) continue;
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kExchange) + "程序化/" + mark.name;
    int anchorY = 0;
    if (mark.below) {
      lowY += 4;
      const QPoint beside = DrawBitmapFileEx(x, lowY, path, 0, 3);
      anchorY = mark.bit == 0x4000 ? beside.y() - 8 : lowY;
    } else {
      highY -= 4;
      const QPoint beside = DrawBitmapFileEx(x, highY, path, 0, 4);
      anchorY = mark.bit == 0x10000 ? highY - 8 : beside.y();
    }
    const int number = m_owner != nullptr ? m_owner->PositionSignal(index) : -1;
    if (number < 0) continue;
    if (m_signalNumber != -1 && m_signalNumber < number) Line(m_signalAnchor.x(), m_signalAnchor.y(), x, anchorY);
    m_signalNumber = number;
    m_signalAnchor = QPoint(x, anchorY);
  }
  bar.setBottom(lowY);
  bar.setTop(highY);
  if ((flags & 0x1000) != 0) DrawIcon(33, x - 4, bottom - 17);
  if ((flags & 0x100) != 0) DrawIcon(22, x - 4, bottom - 17);
  if ((flags & 0x400) != 0) DrawIcon(42, x - 8, bottom - 33);
  if ((flags & 0x80) != 0) {
    if (drawing::ConfigOption(0x80000)) {
      DrawIcon(97, x + 3, bottom - 16);
    } else if (drawing::ConfigOption(0x40000)) {
      DrawIcon(98, x - 18, bottom - 16);
    }
    DrawIcon(11, x - 8, bottom - 17);
  }
}

QPoint CIndicatorPainter::DrawBitmapFileEx(int x, int y, const std::string& path, int face, int mode) {
  QPoint result(x, y);
  if (m_painter == nullptr) return result;
  const std::string file = face > 0 ? drawing::FaceImagePath(path, face) : path;
  // The cache reads each file once, not for every bar of every paint.
  const QImage* image = file.empty() ? nullptr : CImageCache::Load(file, kNoTransparentColour);
  if (image == nullptr || image->isNull()) return result;
  FlushColumns();
  drawing::PlaceBitmap(*m_painter, *image, x, y, mode);
  const int w = image->width(), h = image->height();
  switch (mode & 0xFFFF) {
    case 3: return QPoint(x - w / 2, y + 1 + h);
    case 4: return QPoint(x - w / 2, y - 2 * h);
    default: return result;
  }
}

int CIndicatorPainter::DrawNumberedBitmap(int x, int y, int number, int face, int mode) {
  return DrawBitmapFile(x, y, drawing::FaceImagePath(std::to_string(number) + ".bmp", face), 0, mode);
}

}  // namespace charts
