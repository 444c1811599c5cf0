#pragma once
// CFOSysColors: the desktop colours with which the drop-down colour palette and its cells paint
// their three-dimensional look, read once at start-up and again only by the palette's popup window
// when the desktop's colours change while it is open. The palette never asks the desktop itself.
// The edge frame colour is always black; the shadow and the edge shadow are always the same.

#include "controls/skin/DrawGuards.h"

namespace controls {

struct CFOSysColors {
  ColorRef face = 0;            // the button face
  ColorRef shadow = 0;          // the button shadow
  ColorRef edgeDarkShadow = 0;  // the three-dimensional dark shadow
  ColorRef edgeShadow = 0;      // the button shadow again
  ColorRef edgeHighlight = 0;   // the button highlight
  ColorRef edgeLight = 0;       // the three-dimensional light
  ColorRef edgeFrame = 0;       // black, never read from the desktop

  // Reads the six desktop colours; the edge frame colour stays as it is.
  void Refresh();
};

// The one record. It is filled as the first step of start-up (the desktop's colours exist only
// once the application does), before any window paints.
extern CFOSysColors theFOSysColors;

}  // namespace controls
