#include "formula/compiler/WaitingValues.h"

#include <algorithm>

#include "formula/compiler/HostAllocator.h"

namespace formula {

void WaitingArray::OpenArray(std::int32_t count) {
  output.AllocateForWrite(std::max(count, 0), false);
  release = foundation::SeriesFree();
}

void WaitingArray::GiveBack() {
  FormulaValue* values = output.TakeOwnedValues();
  if (values != nullptr && release != nullptr) release(values, static_cast<std::int32_t>(HostBlockType::kValueArray));
}

}  // namespace formula
