#pragma once
// DISPSRVDATA: data blocks that a chart handed to the data source (records keyed by date) shown as
// a series of the formula, for the last bars, optionally with marks for the painter; type 3 draws a
// fixed group of six values at the last bar.
//
// Type 1 records (40 bytes, little-endian): key (a bar date modulo 100000000), then signed 32-bit
// fields 1 to 5 at offsets 4 to 20. Type 2 records (46 bytes): key; field 1 a signed mark (high or
// low of the bar) at 4; field 2 a signed amount at 8; field 3 a colour slot byte at 12, a value at
// 13 and a second value at 17; field 4 the same at 21, 22 and 26; field 5 a value at 30.

#include <cstdint>
#include <map>
#include <string>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

FormulaValue* BuiltinDISPSRVDATA(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                 SeriesBuffer* target, std::int32_t* status);

// The colours of the marks by slot: the defaults of types 1 and 2 (slot 0 255, slot 1 65535,
// slot 2 12648447; none for type 3), then the decimal numbers of `list` separated by ";", part i
// replacing slot i.
std::map<std::int32_t, std::int32_t> DispsrvColourMap(std::int32_t type, const std::string* list);

}  // namespace formula
