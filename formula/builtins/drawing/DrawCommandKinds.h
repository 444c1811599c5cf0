#pragma once
// The kinds of the drawing commands that built-ins attach to the values of their output series,
// and what the painter may rely on: kinds 2 and 8 hold a signed 16-bit bar distance in param1 (low
// byte) and param2 (high byte); kind 16 carries six values; kind 23 places its text values[0]
// pixels right of and number pixels below the pane's top-left corner.

#include <cstdint>

namespace formula {

enum DrawCommandKind : std::uint8_t {
  kDrawIcon = 1,           // DRAWICON, DRAWICONEX: param1 icon number, text bitmap path
  kDrawLine = 2,           // DRAWLINE: distance, param3 extension, number end price
  kDrawText = 3,           // DRAWTEXT: text
  kDrawPolyline = 4,       // POLYLINE
  kDrawStick = 5,          // STICKLINE: param1 width, param2 empty, number second price, values[0] width
  kDrawStopPhase = 6,      // KAVENB
  kDrawBuySell = 7,        // BUYSELL
  kDrawSlopeLine = 8,      // DRAWSL: distance, param3 direction, number -10 x slope
  kDrawChips = 9,          // CM: param1 style, number largest bucket, 1000 buckets
  kDrawAngleLine = 10,     // ANGLELINE: number fourth argument
  kDrawCandle = 11,        // PKLINE: param1 style, values open, high, low
  kDrawBackBitmap = 13,    // DRAWBKBMP: param1 condition, text bitmap path
  kDrawBackFox = 14,       // DRAWGBKFOX: values arguments 2 to 4
  kDrawNumber = 15,        // DRAWNUMBER: text the formatted number
  kDrawRegion = 16,        // FILLRGN: param1 role, number second price, six values
  kDrawVerticalLine = 17,  // VERTLINE: param1 condition
  kDrawServerMark = 18,    // DISPSRVDATA types 1 and 2
  kDrawServerGroup = 19,   // DISPSRVDATA type 3
  kDrawExplainIcon = 20,   // EXPLAINICON: param1 icon number, text bitmap path
  kDrawBackground = 21,    // DRAWGBK: param1 run position, param2 run end, values per argument
  kDrawPartLine = 22,      // PARTLINE: number previous price, values previous and current price
  kDrawTextAt = 23,        // DRAWTEXTEX: param1 style, values[0] right offset, number down offset
  kDrawTextValue = 24,     // a text value
};

}  // namespace formula
