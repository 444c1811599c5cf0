#pragma once
// BLOCKCALC(field, sector, start, end, dates, year shift): a historical finance field of a sector
// as a series: the averages of the sector's members by report date
// (CZQDataSource::GetBlockHisFinanceSeries), whose member codes come from the sector reader that
// start-up installs. A run that carries its request record gives the range and, when the call
// names none, the sector.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinBLOCKCALC(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                               std::int32_t* status);

}  // namespace formula
