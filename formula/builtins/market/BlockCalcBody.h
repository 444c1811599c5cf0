#pragma once
// BLOCKCALC(field, sector, start, end, dates, year shift): a historical finance field of a sector
// as a series. The body reads its arguments; the series itself comes from the sector finance
// reader that the data source installs at start-up. Until one is installed there is no data and
// the call yields InvalidValue with the target untouched.

#include <cstdint>
#include <functional>
#include <string>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

class CZQDataSource;

// What BLOCKCALC asks for: the field and sector names, the range of the field's periods, the
// dates the series is laid on (a record calculated for the call) and the year shift.
struct BlockFinanceRequest {
  std::string field;
  std::string sector;
  std::int32_t from = 0;
  std::int32_t to = 0;
  const SeriesBuffer* dates = nullptr;
  std::int32_t yearShift = 0;
};

// Fills the target with the series and answers true; false when there is no such data.
using BlockFinanceReader =
    std::function<bool(CZQDataSource* source, const BlockFinanceRequest& request, SeriesBuffer* target)>;
// Installs the reader (an empty one uninstalls). Call at start-up, before any calculation. The
// reader comes with the sector statistics of the calculation engine (screening); until then
// BLOCKCALC has no data.
void InstallBlockFinanceReader(BlockFinanceReader reader);

FormulaValue* BuiltinBLOCKCALC(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);

}  // namespace formula
