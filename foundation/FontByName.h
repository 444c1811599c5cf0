#pragma once
// Fonts made by face name, height and style flags, as the configuration's font items describe them.

#include <memory>
#include <string_view>

class QFont;

namespace foundation {

// Font style flags of CreateFontByName.
inline constexpr int kFontBold = 2;
inline constexpr int kFontItalic = 4;
inline constexpr int kFontUnderline = 8;

// A new font of the face (at most 31 GBK bytes of its name), character height in pixels and
// style flags. An empty face gives "宋体" of 16 pixels without style, whatever the other
// arguments; a height of 0 keeps the default size.
std::unique_ptr<QFont> CreateFontByName(std::string_view face, int heightPixels, int flags);

}  // namespace foundation
