#pragma once
// Questions about the bars rather than indicators: whether a condition held within a window
// (EXIST, EVERY), what the current instrument is (CATEGORY, STKLABEL, STKINBLOCK), where a bar
// stands (ISLASTBAR, BARPOS, DATACOUNT), numbers as texts (NUMTOSTR, ARRAYNUMTOSTR), the
// explanation functions of signal formulas (EXPLAIN, EXPLAINEX, EXPLAINICON) and the smoothed
// candle line OKLine. StyleFlagsBody turns a text of comma-separated numbers into a flag word; the
// registry binds no name to it.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

#define FORMULA_SELECTION_BODIES(X) \
  X(EXIST) X(EVERY) X(CATEGORY) X(STKLABEL) X(STKINBLOCK) X(ISLASTBAR) X(NUMTOSTR) X(ARRAYNUMTOSTR) X(BARPOS) \
  X(DATACOUNT) X(EXPLAIN) X(EXPLAINEX) X(EXPLAINICON) X(OKLINE)

#define FORMULA_DECLARE_BODY(name)                                                                        \
  FormulaValue* Builtin##name(FormulaValue* result, CExpression* formula, FormulaArgList* args,             \
                              SeriesBuffer* target, std::int32_t* status);
FORMULA_SELECTION_BODIES(FORMULA_DECLARE_BODY)
#undef FORMULA_DECLARE_BODY

FormulaValue* StyleFlagsBody(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                             std::int32_t* status);

void RegisterSelectionBodies();

}  // namespace formula
