#include "formula/builtins/LibraryBodies.h"

#include "formula/builtins/signals/FilterBodies.h"
#include "formula/builtins/InformationBodies.h"
#include "formula/builtins/statistics/OrderBodies.h"
#include "formula/builtins/maths/RoundingBodies.h"
#include "formula/builtins/indicators/TurningBodies.h"
#include "formula/compiler/BuiltinRegistry.h"

namespace formula {

void RegisterLibraryBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"ALTFILTER", &BuiltinALTFILTER}, {"FILTERX", &BuiltinFILTERX},   {"HOD", &BuiltinHOD},
      {"LOD", &BuiltinLOD},             {"MD", &BuiltinMD},             {"SETVAL", &BuiltinSETVAL},
      {"TMA", &BuiltinTMA},             {"TR", &BuiltinTR},             {"BETWEEN", &BuiltinBETWEEN},
      {"LONGCROSS", &BuiltinLONGCROSS}, {"VALUEWHEN", &BuiltinVALUEWHEN}, {"CEILING", &BuiltinCEILING},
      {"FLOOR", &BuiltinFLOOR},         {"FRACPART", &BuiltinFRACPART}, {"INTPART", &BuiltinINTPART},
      {"RAND", &BuiltinRAND},           {"ROUND", &BuiltinROUND},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
  RegisterTurningBodies();
  RegisterInformationBodies();
}

}  // namespace formula
