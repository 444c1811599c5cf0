#pragma once
// Font creation, screen and platform tests, saving a window's picture as a bitmap file, the
// field-mask size rule, and two helpers whose answer is fixed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/MarketType.h"

class QFont;
class QWidget;

namespace foundation {

// Font style flags of CreateFontByName.
inline constexpr int kFontBold = 2;
inline constexpr int kFontItalic = 4;
inline constexpr int kFontUnderline = 8;

// A new font of the face (at most 31 GBK bytes of its name), character height in pixels and
// style flags. An empty face gives "宋体" of 16 pixels without style, whatever the other
// arguments; a height of 0 keeps the default size.
std::unique_ptr<QFont> CreateFontByName(std::string_view face, int heightPixels, int flags);

// True when the primary screen is at most 800 pixels wide.
bool IsSmallScreen();

// Platform kinds: 0 the current desktop family, 1 and 2 two older families that no longer run.
// True when the running platform is of the kind: only kind 0 here.
bool IsWindowsVersion(int kind);

// The byte count of the 4-byte fields whose bits are set in mask.
int MaskFieldBytes(std::uint32_t mask);

// Writes the window's client area as a 32-bit bitmap file (file header, 40-byte info header, one
// zero colour entry, rows bottom first). 1 when the file was written, else 0.
int SaveWindowBitmap(const std::string& path, QWidget* window);

// Kept for its callers: the reports passed here are neither shown nor stored.
void ReportSourceError(std::string_view message, std::string_view sourceFile, int line);

// No market type is treated as stock-index futures; callers go on with their next test.
bool IsStockIndexFutures(MarketType type);

}  // namespace foundation
