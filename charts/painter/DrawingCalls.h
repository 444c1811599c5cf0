#pragma once
// The records the painter hands from one drawing step to the next inside a paint: one price bar
// with its geometry, pens and brushes, and one bar of a line of drawing-function output with its
// points. Only the painter's sources use them.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/painter/CIndicatorPainter.h"

namespace charts {

struct PriceBarCall {
  MainChartStyle* style = nullptr;
  const marketdata::DayRecord* record = nullptr;
  std::int32_t index = 0;  // the bar's index in the records
  bool up = false;
  int x = 0;
  int highY = 0;
  int lowY = 0;
  QRect body;  // normalised corners of open and close
  QColor upPen, downPen, upBrush, downBrush;
  // The signals of the pane group over the bars, read once for all bars of a paint; null when the
  // bars take none.
  const std::vector<SignalSource>* signals = nullptr;
};

// World rectangle of a bar (pixels from the region's left and bottom edges).
struct WorldRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct AttachmentBar {
  std::uint32_t style = 0;
  std::int32_t lineIndex = 0;
  const settings::CColorItem* lineColour = nullptr;
  QPoint p1, p2, p3, p4;
  double value = 0;
  const formula::DrawCommand* command = nullptr;
  std::int32_t bar = 0;
  float barWidth = 0;
  float barPitch = 0;
  const OutputSeries* whole = nullptr;
  WorldRect barRect;
  SeriesSpan<BarX> positions;
  std::int32_t end = 0;
  // The first polyline point met in this paint: the line starts there with a move.
  bool firstPoint = false;
};

namespace drawing {

// A pen from a colour item's colour, style and width (an unset item gives a one-pixel white pen).
QPen ItemPen(const settings::CColorItem* item);
QColor ItemColour(const settings::CColorItem* item);
// A configured colour item by id; a white item when there is no configuration.
const settings::CColorItem& ConfigItem(int id);
bool ConfigOption(std::uint32_t bit);
// A bar date is valid when set and not one of the two invalid markers.
bool ValidDate(std::uint32_t date);
// Toward zero, as every pixel coordinate of the drawing commands. A point far off its pane's scale
// ends 2^24 pixels out (far beyond any screen, with room for the steps added to it), one that is
// no number at 0.
inline int Trunc(double v) {
  constexpr double kFarOut = 16777216.0;
  if (!(v == v)) return 0;
  return static_cast<int>(v < -kFarOut ? -kFarOut : v > kFarOut ? kFarOut : v);
}
// Text with its top-left corner at (x, y) in the painter's font and pen.
void TextAt(QPainter& painter, int x, int y, const std::string& text);
// Draws a picture by the placement of a mode word: low 16 bits the placement (1 centred from y,
// widened by the high 16 bits; 2 centred on y or its lower half; 3 centred below y from y + 1;
// 4 centred above y ending at y; else the top-left corner at (x, y)).
void PlaceBitmap(QPainter& painter, const QImage& image, int x, int y, int mode);
// The picture a formula names, always inside the program's "ExternDll/" folder: a path below it
// stays (without "." or ".." steps), anything else is reduced to its plain file name there.
// Empty when nothing is left.
std::string OutsidePicturePath(const std::string& text);
// The picture of a face: "<program folder>Face/<face>/images/<plain name>".
std::string FaceImagePath(const std::string& name, int face);

}  // namespace drawing
}  // namespace charts
