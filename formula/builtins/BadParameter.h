#pragma once
// The answer of a body to a parameter it cannot work with (a negative start bar, a threshold that
// is missing, a window longer than the data): the call fails, so it yields no value instead of a
// number that would be plotted.

#include <cstdint>

#include "formula/compiler/BuiltinBody.h"
#include "formula/builtins/BodySupport.h"

namespace formula {

inline FormulaValue* RejectParameter(FormulaValue* result, std::int32_t* status) {
  if (status != nullptr) *status = kBodyStatusFailed;
  return Yield(result, InvalidValue);
}

}  // namespace formula
