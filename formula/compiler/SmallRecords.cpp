#include "formula/compiler/SmallRecords.h"

namespace formula {
namespace {

constexpr std::uint8_t kDefinitionCodes[] = {168, 169};

}  // namespace

bool KeyedValue::IsValidFor(std::int32_t wanted) const {
  return key != -1 && key == wanted && value.GetValue() != InvalidValue && value.GetValue() != LowestValue;
}

std::span<const std::uint8_t> DefinitionOperatorCodes() { return kDefinitionCodes; }

}  // namespace formula
