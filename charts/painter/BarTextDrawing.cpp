// The drawing functions that put a picture or a text at one bar: icons (pictures of the chart
// image list or files of the program's "ExternDll/" folder) and texts, placed by the line's
// ALIGN and PX* attributes.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <algorithm>
#include <filesystem>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/DrawingCalls.h"
#include "charts/pictures/CImageCache.h"
#include "foundation/TextSplit.h"

namespace charts {
namespace {

using drawing::Trunc;

// Icon files are drawn with white as their clear colour.
constexpr settings::ColorRef kIconClearColour = 0xFFFFFF;
constexpr int kHighlightBackItem = 89;

// Applies ALIGN 3, 4 and 5 and the PX* offsets of the line to a point.
void ApplyPlacement(const LineDrawAttributes& a, int top, int bottom, int& x, int& y) {
  if (a.align) {
    if (*a.align == 3) y = top + (bottom - top) / 2;
    else if (*a.align == 4) y = top;
    else if (*a.align == 5) y = bottom;
  }
  if (a.pxDown) y += *a.pxDown;
  if (a.pxUp) y -= *a.pxUp;
  if (a.pxLeft) x -= *a.pxLeft;
  if (a.pxRight) x += *a.pxRight;
}

}  // namespace

void CIndicatorPainter::DrawAttachmentIcon(const AttachmentBar& bar) {
  if (bar.bar < 0 || m_dc == nullptr) return;
  const LineDrawAttributes attributes = bar.whole != nullptr ? bar.whole->attributes : LineDrawAttributes{};
  int x = bar.p2.x(), y = bar.p2.y();
  ApplyPlacement(attributes, m_plot.top(), PlotBottom(), x, y);
  const formula::DrawCommand& command = *bar.command;
  if (command.text != nullptr && !command.text->empty()) {
    const std::string path = drawing::OutsidePicturePath(*command.text);
    if (path.empty()) return;
    // One picture per zoom level may lie beside the file: "name-<level>.ext".
    const int level = m_owner != nullptr ? m_owner->BarWidthLevel() : -1;
    if (level >= 0) {
      const std::filesystem::path file(path);
      const std::string sized = (file.parent_path() / (file.stem().string() + "-" + std::to_string(level) +
                                                       file.extension().string())).string();
      if (CImageCache::DrawTransparent(sized, *m_dc, x, y, kIconClearColour, 1) != 0) return;
    }
    CImageCache::DrawTransparent(path, *m_dc, x, y, kIconClearColour, 1);
    return;
  }
  if (attributes.align) {
    if (*attributes.align == 1) y += 8;
    else if (*attributes.align == 2) y -= 8;
    else if (*attributes.align == 5) y -= 16;
  }
  const int k = static_cast<std::int8_t>(command.param1);
  DrawIcon(FormulaIconPicture(k), x - 5, y);
}

void CIndicatorPainter::DrawAttachmentText(const AttachmentBar& bar) {
  const formula::DrawCommand& command = *bar.command;
  QPainter* p = m_painter;
  if (command.text == nullptr) return;
  const bool placed = command.kind == 23;
  if (placed && (command.valueCount < 1 || command.values == nullptr || !IsValid(command.values[0]))) return;
  const int left = m_plot.left(), top = m_plot.top(), right = PlotRight(), bottom = PlotBottom();
  int x = bar.p2.x(), y = bar.p2.y();
  if (placed) {
    x = std::clamp(Trunc(left + command.values[0].GetValue()), left, right);
    y = std::clamp(Trunc(top + command.number), top, bottom);
  }
  const LineDrawAttributes attributes = bar.whole != nullptr ? bar.whole->attributes : LineDrawAttributes{};
  ApplyPlacement(attributes, top, bottom, x, y);
  p->save();
  p->setFont(GetFont(12));
  const bool highlighted = drawing::ConfigOption(1);
  p->setPen(highlighted ? QPalette().color(QPalette::HighlightedText) : drawing::ItemColour(bar.lineColour));
  std::vector<std::string> parts;
  foundation::SplitString(*command.text, "\\n", parts);
  const QFontMetrics metrics = p->fontMetrics();
  int w = 0;
  for (const std::string& part : parts) w = std::max(w, metrics.horizontalAdvance(QString::fromStdString(part)));
  const int h = parts.empty() ? 0 : metrics.height();
  if (placed) {
    x = std::max(x, left);
    if (x + w > right) x = right - w;
    y = std::max(y, top);
    if (y + h > bottom) y = bottom - h;
  }
  if (attributes.align) {
    switch (*attributes.align) {
      case 1: x -= w / 2 + 1; break;
      case 2: x += w / 2 + 1; break;
      case 5: y -= h; break;
      case 6:
        x = left + (right - left - w) / 2;
        y = top + (bottom - top - h) / 2;
        break;
      default: break;
    }
  }
  int partY = y + 1;
  const int n = static_cast<int>(parts.size());
  if (highlighted) {
    const int boxTop = y + 1 - n * h / 2;
    p->fillRect(QRect(QPoint(x + 5, boxTop), QPoint(x + 5 + w - 1, boxTop + n * h - 1)),
                ColourOf(drawing::ConfigItem(kHighlightBackItem).GetColor()));
  }
  for (const std::string& part : parts) {
    drawing::TextAt(*p, placed ? x : x - w / 2, partY, part);
    partY += h + 1;
  }
  p->restore();
}

}  // namespace charts
