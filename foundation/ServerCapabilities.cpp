#include "foundation/ServerCapabilities.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace foundation {
namespace {

constexpr std::uint16_t kServerPeriodBit = 0x2000;

std::atomic<std::uint16_t> g_capability{0};

}  // namespace

void SetServerCapabilityWord(std::uint16_t word) { g_capability.store(word, std::memory_order_release); }

std::uint16_t ServerCapabilityWord() { return g_capability.load(std::memory_order_acquire); }

bool IsServerPeriod(int periodKind, int multiplier) {
  if ((ServerCapabilityWord() & kServerPeriodBit) == 0) return false;
  const auto in = [multiplier](std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), multiplier) != values.end();
  };
  switch (periodKind) {
    case 0x10:
      return in({0, 1, 7, 30, 90, 360});
    case 0x30:
      return in({0, 1, 3, 6, 12});
    case 0xC0:
      return in({0, 1});
    default:
      return false;
  }
}

}  // namespace foundation
