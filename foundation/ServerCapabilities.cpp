#include "foundation/ServerCapabilities.h"

#include "foundation/LoginAnswer.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace foundation {
namespace {

constexpr std::uint16_t kServerPeriodBit = 0x2000;

std::atomic<std::uint16_t> g_capability{0};
std::atomic<int> g_hkDelay{0};

constexpr std::uint16_t kHKLoginType = 0x0107;
constexpr std::int32_t kHKDelayFlag = 0x80;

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

void SetHKDelaySetting(int value) { g_hkDelay.store(value, std::memory_order_release); }

int HKDelaySetting() { return g_hkDelay.load(std::memory_order_acquire); }

int HKDelayOfLoginAnswer(std::span<const std::byte> answer) {
  LoginAnswer login;
  if (!ParseLoginAnswer(answer, login) || login.packetType != kHKLoginType) return 0;
  if ((login.loginFlags & kHKDelayFlag) == 0) return 0;
  const int stated = static_cast<std::int8_t>(answer[3]);
  return stated > 0 ? stated * 10 : 1;
}

}  // namespace foundation
