#pragma once
// The argument records of the painter's drawing commands: spans of bar positions, formula values
// and price records with the index of their first element, the bar group of lines drawn side by
// side, the drawing attributes of an output line, the colour items of a paint, the price bars with
// the main chart's style block, and the intraday records. A span is usable when its data is set and its count is positive.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <cstdint>
#include <optional>

#include "formula/compiler/FormulaValue.h"
#include "marketdata/DayRecord.h"
#include "settings/CColorItem.h"

namespace charts {

// Pointer, index of the first element and count. What the index means is said by each command.
template <typename T>
struct SeriesSpan {
  const T* data = nullptr;
  std::int32_t first = 0;
  std::int32_t count = 0;
  bool Usable() const { return data != nullptr && count > 0; }
};

// The x of a bar's centre in device pixels; 2147483647 and -2147483648 mark a bar without one.
struct BarX {
  float x = 0;
  std::int32_t spare = 0;
};

// Several lines drawn as bars share one bar slot: each line's bars move right by member width
// times its index.
struct GroupLayout {
  std::int16_t members = 0;
  std::int16_t memberWidth = 0;
};

// The numbered drawing attributes of an output line that the drawing functions read.
struct LineDrawAttributes {
  std::optional<int> align;
  std::optional<int> pxDown;
  std::optional<int> pxUp;
  std::optional<int> pxLeft;
  std::optional<int> pxRight;
};

// The whole output series of a line: every value (with its drawing commands) and its attributes.
struct OutputSeries {
  const formula::FormulaValue* values = nullptr;
  std::int32_t count = 0;
  LineDrawAttributes attributes;
};

// The style words of a line as the drawing commands read them.
namespace line_style {
inline constexpr std::uint32_t kStick = 0x1;
inline constexpr std::uint32_t kColorStick = 0x2;
inline constexpr std::uint32_t kVolStick = 0x4;
inline constexpr std::uint32_t kLineStick = 0x8;
inline constexpr std::uint32_t kCrossDot = 0x10;
inline constexpr std::uint32_t kCircleDot = 0x20;
inline constexpr std::uint32_t kPointDot = 0x40;
inline constexpr std::uint32_t kAreas = 0x80;
inline constexpr std::uint32_t kDrawing = 0x100;
inline constexpr std::uint32_t kDraw3D = 0x200;
inline constexpr std::uint32_t kZeroLine = 0x1000;
inline constexpr std::uint32_t kKeepSelection = 0x4000;
inline constexpr std::uint32_t kLineDraw3D = 0x8000;
inline constexpr std::uint32_t kNotDrawLine = 0x10000;
inline constexpr std::uint32_t kHighLow = 0x40000;
inline constexpr std::uint32_t kExtendRight = 0x20000000;
}  // namespace line_style

// The selected-line id of the price bars.
inline constexpr std::int32_t kPriceBarsId = 241;

// One price bar: its centre, the y of high and low, the body and whether it closed up.
struct PriceBar {
  int x = 0;
  int high = 0;
  int low = 0;
  QRect body;  // left, top (higher of open and close), right, bottom
  bool up = true;
  double volume = 0;
};

// The pens and brushes of the price bars and the running state of the tower and close lines.
struct BarStyle {
  QColor upPen, downPen;
  QColor upBrush, downBrush;
  bool shaded = false;
  int towerDirection = -1;
  int towerTop = 0, towerBottom = 0;
  QPoint lastClose{-1, -1};
  double maxVolume = 0;
  int chartKind = 28724;
};

// The main chart's style block: bit 0x2000 of the flags turns the signal overlays and the
// high/low tags off, bit 0x80000000 the per-bar marks; the bar state keeps the chart kind, the
// largest volume, the close line's last point and the tower's box; the high/low tags read the
// current pen.
struct MainChartStyle {
  std::uint32_t flags = 0;
  BarStyle bars;
  QColor currentPen;
};

// The main-chart kinds and their bar shapes.
enum class BarShape { kCandle = 28724, kCloseLine = 28725, kOhlc = 28726, kTower = 28727, kEqualVolume = 28728, kPointFigure = 28731 };

// The colour items of one price-bar paint.
struct PriceBarColours {
  const settings::CColorItem* upLine = nullptr;
  const settings::CColorItem* downLine = nullptr;
  const settings::CColorItem* upFill = nullptr;
  const settings::CColorItem* downFill = nullptr;
};

// The colour items and layout of one formula-line paint.
struct FormulaLineColours {
  const settings::CColorItem* line = nullptr;
  const settings::CColorItem* up = nullptr;
  const settings::CColorItem* down = nullptr;
  const settings::CColorItem* upFill = nullptr;
  const settings::CColorItem* downFill = nullptr;
};

#pragma pack(push, 1)
// One record of an intraday series: bit 0 of the flags asks for a mark above the next point.
struct TrendRecord {
  std::int32_t price = 0;
  std::int16_t flags = 0;
  std::int32_t spare = 0;
};
#pragma pack(pop)
static_assert(sizeof(TrendRecord) == 10);

// The arguments the intraday series commands share.
struct ScaledSeries {
  std::uint32_t style = 0;
  SeriesSpan<BarX> positions;
  std::int32_t maximum = 0;
  std::int32_t minimum = 0;
};

}  // namespace charts
