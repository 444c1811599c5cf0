#include "foundation/RightStyleBits.h"

namespace foundation {
namespace {

constexpr int kRightOfPageStyle = 20;

}  // namespace

std::uint32_t GetRightStyleBits(const UserRightsQuery* rights) {
  return rights != nullptr && rights->HasRight(kRightOfPageStyle) ? 0x30 : 0x35;
}

}  // namespace foundation
