#include "controls/FOSysColors.h"

namespace controls {

CFOSysColors theFOSysColors;

void CFOSysColors::Refresh() {
  face = GetSysColor(SysColor::ButtonFace);
  shadow = GetSysColor(SysColor::ButtonShadow);
  edgeDarkShadow = GetSysColor(SysColor::DarkShadow);
  edgeShadow = GetSysColor(SysColor::ButtonShadow);
  edgeHighlight = GetSysColor(SysColor::ButtonHighlight);
  edgeLight = GetSysColor(SysColor::Light3d);
}

}  // namespace controls
