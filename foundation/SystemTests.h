#pragma once
// What the program asks of the machine it runs on and a few tests whose answer is fixed here: the
// screen size, the platform kind, the field-mask size rule, stock-index futures and the source
// error reports.

#include <cstdint>
#include <string_view>

#include "foundation/MarketType.h"

namespace foundation {

// True when the primary screen is at most 800 pixels wide.
bool IsSmallScreen();

// Platform kinds: 0 the current desktop family, 1 and 2 two older families that no longer run.
// True when the running platform is of the kind: only kind 0 here.
bool IsWindowsVersion(int kind);

// The byte count of the 4-byte fields whose bits are set in mask.
int MaskFieldBytes(std::uint32_t mask);

// Kept for its callers: the reports passed here are neither shown nor stored.
void ReportSourceError(std::string_view message, std::string_view sourceFile, int line);

// No market type is treated as stock-index futures; callers go on with their next test.
bool IsStockIndexFutures(MarketType type);

}  // namespace foundation
