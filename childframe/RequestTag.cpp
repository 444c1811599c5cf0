#include "childframe/RequestTag.h"

namespace childframe {
namespace {

std::uint8_t g_tag = 0;

}  // namespace

std::int8_t AdvanceRequestTag(std::int8_t step) {
  // Unsigned arithmetic wraps where signed arithmetic would overflow.
  g_tag = static_cast<std::uint8_t>(g_tag + static_cast<std::uint8_t>(step));
  return static_cast<std::int8_t>(g_tag);
}

std::int8_t TakeRequestTag(std::int8_t given) {
  return given == -1 ? AdvanceRequestTag(1) : given;
}

}  // namespace childframe
