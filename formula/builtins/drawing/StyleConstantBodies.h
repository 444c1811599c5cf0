#pragma once
// The drawing-style, colour and pen-style words written after an output line (STICK, COLORRED,
// DASH, ...) and RGB. Each body returns the attribute's number and, when the caller hands a target,
// writes the attribute's kind to the target's first word (barIndex): 0 a style bit, 1 a colour,
// 2 a pen style. Colours hold red in the low byte, green in the middle byte, blue in the high byte.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"

namespace formula {

inline constexpr std::int32_t kAttributeKindStyle = 0;
inline constexpr std::int32_t kAttributeKindColour = 1;
inline constexpr std::int32_t kAttributeKindPen = 2;

FormulaValue* BuiltinRGB(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status);

// Registers RGB and every constant under its name.
void RegisterStyleConstantBodies();

}  // namespace formula
