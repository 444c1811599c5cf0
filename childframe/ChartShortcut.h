#pragma once
// The chart shortcuts of the keyboard entry that pages hand the page frame ("Compile Drag Data"
// 4116): a third character "M" turns the page to the intraday trend; otherwise the K-line page,
// where "." or "," and "D" with days, "M" with minutes or "S" choose its period. Other texts name
// an instrument whose K-line page opens. Reading a shortcut is pure.

#include <cstdint>
#include <string_view>

namespace childframe {

struct ChartShortcut {
  enum class Kind { kTrend, kTech, kRefused };
  Kind kind = Kind::kTech;
  // The K-line period (marketdata's numbering: 1 one minute … 6 day, 7 week, 8 month, 9 the
  // multi-period); 0 keeps the page's period.
  int period = 0;
  // No period letter: the text may name an instrument.
  bool instrumentText = false;
};

ChartShortcut ReadChartShortcut(std::string_view text);

// The text the refused minute periods show.
inline constexpr const char* kCustomMinutesRefusal = "查看自定义多分钟线图功能目前不提供，后期开放！";

// "Compile Drag Data" codes of the page frame's open requests and chart shortcuts.
inline constexpr std::uintptr_t kOpenAddressRequest = 4107;
inline constexpr std::uintptr_t kChartShortcutRequest = 4116;
inline constexpr std::uintptr_t kOpenLinkRequest = 4117;
inline constexpr std::uintptr_t kLookedUpShortcutRequest = 4119;
// The browser page.
inline constexpr std::int32_t kCommandBrowserPage = 28691;

}  // namespace childframe
