// The drawing functions drawn once over the whole drawing region rather than bar by bar: the
// chip histogram, the angle ray, the background picture and gradient, and the order-size panel.

#include <QtGui/QPainter>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "settings/CSysConfig.h"
#include "settings/DrawHelpers.h"

namespace charts {
namespace {

using drawing::Trunc;

constexpr int kRegionBackgroundItem = 4;
constexpr int kRegionPanelFont = 2026;

std::string RegionFormat(const char* format, double a, double b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

int CIndicatorPainter::DrawWholeRegionKind(const AttachmentBar& bar, SeriesSpan<BarX> positions,
                                           SeriesSpan<formula::FormulaValue> values) {
  QPainter* p = m_painter;
  const OutputSeries* whole = bar.whole;
  if (whole == nullptr || whole->values == nullptr || whole->count <= 0) return 1;
  if (p == nullptr) return 0;
  const std::int64_t at = static_cast<std::int64_t>(positions.first) + bar.bar;
  const formula::DrawCommand* command = at >= 0 && at < whole->count ? whole->values[at].GetCommand() : nullptr;
  const formula::DrawCommand* last = whole->values[whole->count - 1].GetCommand();
  if (command == nullptr) command = last;
  if (command == nullptr) return 0;
  const std::uint8_t kind = command->kind;
  // Only the whole-region kinds end the line's bar loop; a bar of another kind goes on.
  if (kind != 9 && kind != 10 && kind != 13 && kind != 14 && kind != 19) return 0;
  if (values.data[values.first].GetValue() == formula::InvalidValue) return 1;

  const QBrush oldBrush = p->brush();
  p->setBrush(drawing::ItemColour(bar.lineColour));
  const int left = m_plot.left(), top = m_plot.top(), right = PlotRight(), bottom = PlotBottom();
  const int width = m_plot.width(), height = m_plot.height();
  // Pictures, gradients and the panel belong to the last bar of the line.
  const bool lastBar = bar.bar == values.first + values.count - 1;
  const formula::DrawCommand* own = values.data[bar.bar].GetCommand();
  int result = 0;
  switch (kind) {
    case 9: {
      if (last == nullptr) break;
      result = 1;
      if (last->valueCount < 1 || last->values == nullptr || last->number == 0) break;
      const int length = Trunc(width / 3.0);
      for (int r = 0; r < height && r < last->valueCount; ++r) {
        const double span = length * last->values[r].GetValue() / last->number;
        if (last->param1 != 0) {
          Line(Trunc(right - span), top + r, right, top + r);
        } else {
          Line(Trunc(left + span), top + r, left, top + r);
        }
      }
      break;
    }
    case 10: {
      if (last == nullptr) break;
      result = 1;
      if (values.first >= positions.count || !IsValid(positions.data[values.first].x)) break;
      const QPoint start = MapPoint(positions.data[values.first].x - left, ValueToY(values.data[values.first]));
      const double slope = last->number;
      const int endX = right;
      if (slope == 0) {
        Line(start.x(), start.y(), endX, start.y());
        break;
      }
      const int d = endX - start.x();
      int g = 0;
      int endY = Trunc(slope * d + start.y());
      // Walk back along the ray until its end lies inside the region; at g = d it is the start.
      while (g < d && ((slope > 0 && endY > bottom) || (slope < 0 && endY < top))) {
        ++g;
        endY = Trunc(slope * (d - g) + start.y());
      }
      Line(start.x(), start.y(), endX - g, endY);
      break;
    }
    case 13: {
      if (!lastBar || own == nullptr || own->text == nullptr) break;
      const std::string path = drawing::OutsidePicturePath(*own->text);
      const QImage* image = path.empty() ? nullptr : CImageCache::Load(path, kNoTransparentColour);
      if (image != nullptr && !image->isNull()) p->drawImage(QRect(left, top, width, height), *image);
      result = 1;
      break;
    }
    case 14: {
      if (!lastBar || own == nullptr || own->valueCount != 3 || own->values == nullptr) break;
      const double direction = own->values[2].GetValue();
      if (direction == 0 || direction == 1) {
        settings::DrawGradientLines(*p, QRect(left, top, width, height), static_cast<int>(direction),
                                    static_cast<float>(static_cast<settings::ColorRef>(own->values[1].ToInt())),
                                    static_cast<settings::ColorRef>(own->values[0].ToInt()), nullptr);
      }
      result = 1;
      break;
    }
    case 19: {
      if (!lastBar || own == nullptr || own->valueCount != 6 || own->values == nullptr) break;
      DrawOrderSizePanel(*own);
      result = 1;
      break;
    }
    default:
      break;
  }
  p->setBrush(oldBrush);
  return result;
}

void CIndicatorPainter::DrawOrderSizePanel(const formula::DrawCommand& command) {
  QPainter* p = m_painter;
  const int left = m_plot.left(), top = m_plot.top(), bottom = PlotBottom();
  const int width = m_plot.width(), height = m_plot.height();
  p->fillRect(QRect(left + 1, top + 1, width - 1, height - 1), ColourOf(drawing::ConfigItem(kRegionBackgroundItem).GetColor()));
  double largest = INT_MIN, smallest = INT_MAX;
  double share[6] = {};
  for (int k = 0; k < 6; ++k) {
    const double v = command.values[k].GetValue();
    largest = std::max(largest, v);
    smallest = std::min(smallest, v);
  }
  for (int pair = 0; pair < 3; ++pair) {
    const double a = command.values[2 * pair].GetValue(), b = command.values[2 * pair + 1].GetValue();
    const double sum = a + b != 0 ? a + b : 1;
    share[2 * pair] = a / sum;
    share[2 * pair + 1] = b / sum;
  }
  p->save();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr) p->setFont(config->Font(kRegionPanelFont).GetFont());
  p->setPen(QColor(255, 255, 0));
  static const char* const kNames[] = {"小单", "大单", "全部"};
  static const char* const kRows[] = {"小 %.f %.f%%", "大 %.f %.f%%", "全 %.f %.f%%"};
  int barLeft = left + width / 3;
  for (int k = 0; k < 6; ++k) {
    const formula::DrawCommand* colourRecord = command.values[k].GetCommand();
    if (colourRecord == nullptr) continue;
    const double v = command.values[k].GetValue();
    int h = 0;
    if (largest != smallest) h = Trunc(height * (v - smallest) / (largest - smallest));
    else if (smallest == INT_MAX) h = Trunc(v * height + 0.5);
    else h = Trunc(height * (v - smallest) + 0.5);
    h = std::clamp(h, 0, height);
    const QColor colour = ColourOf(static_cast<settings::ColorRef>(Trunc(colourRecord->number)));
    p->fillRect(QRect(barLeft, bottom - h, 10, h), colour);
    const bool second = k % 2 == 1;
    if (share[k] != 0) {
      drawing::TextAt(*p, second ? barLeft + 10 : barLeft - 23, bottom - h - p->fontMetrics().height(),
                      RegionFormat("%.f%%", share[k] * 100));
    }
    if (!second) {
      settings::DrawFormattedText(*p, QRect(QPoint(barLeft - 30, bottom - 15), QPoint(barLeft + 10, bottom)), kNames[k / 2],
                                  settings::text_format::kBottom | settings::text_format::kSingleLine);
      barLeft += 12;
    } else {
      barLeft += width / 3 - 12;
    }
  }
  // The table's left edge lies 90 pixels right of the middle of the drawing region.
  const int tableLeft = left + width / 2 + 90;
  const int rowStep = height / 3;
  const int columnStep = (width + 90) / 2;
  for (int k = 0; k < 6; ++k) {
    const formula::DrawCommand* colourRecord = command.values[k].GetCommand();
    if (colourRecord == nullptr) continue;
    const int x = tableLeft + (k % 2) * columnStep;
    const int y = top + 20 + (k / 2) * rowStep;
    p->fillRect(QRect(x, y, 10, 10), ColourOf(static_cast<settings::ColorRef>(Trunc(colourRecord->number))));
    const QRect box(x + 13, y - 4, columnStep, 50);
    settings::DrawFormattedText(*p, box, RegionFormat(kRows[k / 2], command.values[k].GetValue(), share[k] * 100),
                                settings::text_format::kBottom | settings::text_format::kSingleLine);
  }
  p->restore();
}

}  // namespace charts
