#include "formula/builtins/CalculationBodies.h"

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/statistics/DispersionBodies.h"
#include "formula/builtins/maths/LogicBodies.h"
#include "formula/builtins/maths/MathBodies.h"
#include "formula/builtins/statistics/MovingAverageBodies.h"
#include "formula/builtins/reference/ReferenceBodies.h"
#include "formula/builtins/statistics/RegressionBodies.h"
#include "formula/builtins/text/TextBodies.h"
#include "formula/builtins/reference/WindowBodies.h"

namespace formula {

void RegisterCalculationBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"MA", &BuiltinMA},           {"DMA", &BuiltinDMA},         {"EMA", &BuiltinEMA},
      {"WMA", &BuiltinWMA},         {"SMA", &BuiltinSMA},         {"AVEDEV", &BuiltinAVEDEV},
      {"DEVSQ", &BuiltinDEVSQ},     {"STD", &BuiltinSTD},         {"STDP", &BuiltinSTDP},
      {"VAR", &BuiltinVAR},         {"VARP", &BuiltinVARP},       {"REF", &BuiltinREF},
      {"BACKSET", &BuiltinBACKSET}, {"BARSCOUNT", &BuiltinBARSCOUNT}, {"BARSLAST", &BuiltinBARSLAST},
      {"BARSSINCE", &BuiltinBARSSINCE}, {"LAST", &BuiltinLAST}, {"COUNT", &BuiltinCOUNT},
      {"SUM", &BuiltinSUM},         {"HHV", &BuiltinHHV},         {"LLV", &BuiltinLLV},
      {"HHVBARS", &BuiltinHHVBARS}, {"LLVBARS", &BuiltinLLVBARS}, {"SUMBARS", &BuiltinSUMBARS},
      {"IF", &BuiltinIF},           {"ISUP", &BuiltinISUP},       {"ISDOWN", &BuiltinISDOWN},
      {"ISEQUAL", &BuiltinISEQUAL}, {"ABS", &BuiltinABS},         {"MAX", &BuiltinMAX},
      {"MIN", &BuiltinMIN},         {"CROSS", &BuiltinCROSS},     {"MOD", &BuiltinMOD},
      {"NOT", &BuiltinNOT},         {"REVERSE", &BuiltinREVERSE}, {"SGN", &BuiltinSGN},
      {"ACOS", &BuiltinACOS},       {"ASIN", &BuiltinASIN},       {"ATAN", &BuiltinATAN},
      {"COS", &BuiltinCOS},         {"EXP", &BuiltinEXP},         {"LN", &BuiltinLN},
      {"LOG", &BuiltinLOG},         {"SIN", &BuiltinSIN},         {"SQRT", &BuiltinSQRT},
      {"TAN", &BuiltinTAN},         {"POW", &BuiltinPOW},         {"FORCAST", &BuiltinFORCAST},
      {"SLOPE", &BuiltinSLOPE},     {"STROUT", &BuiltinSTROUT},   {"DATETOSTR", &BuiltinDATETOSTR},
      {"REFX", &BuiltinREFX},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
