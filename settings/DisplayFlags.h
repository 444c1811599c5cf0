#pragma once
// The display-option flags: 64 bits held as a low and a high 32-bit word. Bits with an option item
// take their meaning from the option; the rest are run-time switches of the windows named below.

#include <cstdint>

namespace settings {

struct DisplayFlags {
  std::uint32_t low = 0;
  std::uint32_t high = 0;

  void Set(std::uint32_t lowMask, std::uint32_t highMask) {
    low |= lowMask;
    high |= highMask;
  }
  void Clear(std::uint32_t lowMask, std::uint32_t highMask) {
    low &= ~lowMask;
    high &= ~highMask;
  }
  // True when at least one mask bit is given and every given bit is set.
  bool Test(std::uint32_t lowMask, std::uint32_t highMask) const {
    if (lowMask == 0 && highMask == 0) return false;
    return (low & lowMask) == lowMask && (high & highMask) == highMask;
  }
  void Assign(std::uint32_t newLow, std::uint32_t newHigh) {
    low = newLow;
    high = newHigh;
  }
  bool operator==(const DisplayFlags&) const = default;
};

// Low-word bits that are not options.
namespace display_flag {
inline constexpr std::uint32_t kRightInfoBar = 0x80;          // the right information bar shows
inline constexpr std::uint32_t kFullScreen = 0x100;
inline constexpr std::uint32_t kAutoPageSwitch = 0x200;
inline constexpr std::uint32_t kExRightsOn = 0x40000;          // with kExRightsBackward: backward
inline constexpr std::uint32_t kExRightsBackward = 0x80000;
inline constexpr std::uint32_t kExRightsMask = 0xC0000;
inline constexpr std::uint32_t kCostSwitch = 0x200000;
inline constexpr std::uint32_t kCostDisplay = 0x400000;
inline constexpr std::uint32_t kStandardColourSet = 0x800000;  // the three are exclusive
inline constexpr std::uint32_t kFirstColourSet = 0x1000000;
inline constexpr std::uint32_t kSecondColourSet = 0x2000000;
inline constexpr std::uint32_t kColourSetMask = 0x3800000;
inline constexpr std::uint32_t kContextHelp = 0x10000000;
inline constexpr std::uint32_t kWantRightInfoBar = 0x20000000;
inline constexpr std::uint32_t kTitleBarSwitch = 0x40000000;
// High word.
inline constexpr std::uint32_t kHighLayoutDesign = 0x1;
}  // namespace display_flag

// The flags that LoadDefaults sets.
inline constexpr std::uint32_t kDefaultFlagsLow = 0x615310FA;
inline constexpr std::uint32_t kDefaultFlagsHigh = 0;

// The default flag set: empty at load, filled by CSysConfig::LoadDefaults, copied into the
// configuration's flags by restore-defaults.
DisplayFlags& DefaultFlags();

}  // namespace settings
