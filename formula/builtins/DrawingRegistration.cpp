#include "formula/builtins/DrawingRegistration.h"

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/drawing/DrawingBodies.h"
#include "formula/builtins/market/IntervalBodies.h"
#include "formula/builtins/drawing/LineDrawingBodies.h"
#include "formula/builtins/drawing/ServerDataBodies.h"
#include "formula/builtins/drawing/StyleConstantBodies.h"

namespace formula {

void RegisterDrawingBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"DRAWICON", &BuiltinDRAWICON},   {"DRAWTEXT", &BuiltinDRAWTEXT},     {"POLYLINE", &BuiltinPOLYLINE},
      {"STICKLINE", &BuiltinSTICKLINE}, {"DRAWNUMBER", &BuiltinDRAWNUMBER}, {"DRAWTEXTEX", &BuiltinDRAWTEXTEX},
      {"VERTLINE", &BuiltinVERTLINE},   {"PARTLINE", &BuiltinPARTLINE},     {"PKLINE", &BuiltinPKLINE},
      {"DRAWLINE", &BuiltinDRAWLINE},   {"DRAWSL", &BuiltinDRAWSL},         {"ANGLELINE", &BuiltinANGLELINE},
      {"FILLRGN", &BuiltinFILLRGN},     {"DRAWGBK", &BuiltinDRAWGBK},       {"DRAWGBKFOX", &BuiltinDRAWGBKFOX},
      {"DRAWBKBMP", &BuiltinDRAWBKBMP}, {"CM", &BuiltinCM},                 {"DISPSRVDATA", &BuiltinDISPSRVDATA},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
  RegisterStyleConstantBodies();
  RegisterIntervalBodies();
}

}  // namespace formula
