#pragma once
// The one shape of every built-in function body.
//
// result  storage holding InvalidValue; the body sets the value it yields and returns result
// formula the calling formula (may be null): it calculates argument nodes and knows the data
//         source of the call in progress
// args    the argument nodes in order (null for a bare name)
// target  the calculation context (bars, data source, request), the mode (SeriesFlagSingleBar
//         with barIndex) and the place of a series result
// status  -1 on entry; the body writes 0 (or another non-negative number) when it cannot
//         produce a value, which turns the call's result into InvalidValue
//
// The number a body yields is a scalar, SeriesResult (the series now held by target) or
// InvalidValue.

#include <cstdint>

namespace formula {

class CExpression;
class FormulaArgList;
class FormulaValue;
struct SeriesBuffer;

using BuiltinBody = FormulaValue* (*)(FormulaValue* result, CExpression* formula, FormulaArgList* args,
                                      SeriesBuffer* target, std::int32_t* status);

// The status a caller presets before calling a body.
inline constexpr std::int32_t kBodyStatusUnset = -1;
// The status of a body that cannot run.
inline constexpr std::int32_t kBodyStatusFailed = 0;

}  // namespace formula
