#pragma once
// The hover tip that chart objects fill and chart views show: a kind, a title, the text, the text
// of the time under the cursor, the text of the value under it and the point it belongs to; an
// empty text shows nothing.

#include <QtCore/QPoint>
#include <cstdint>
#include <string>

namespace charts {

struct ChartTipInfo {
  std::int32_t kind = 0;        // 0x1000000: a help tip, its text the help key
  std::string title;
  std::string valueText;        // the tip's text
  std::string timeText;         // the time (or date) under the cursor
  std::string cursorValueText;  // the value of the axis under the cursor, as the painter gives it
  QPoint position{-1, -1};      // (-1, -1): no position
};

}  // namespace charts
