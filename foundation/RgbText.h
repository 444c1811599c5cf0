#pragma once
// Colours written as the text "r,g,b" in settings files.

#include <cstdint>
#include <string_view>

namespace foundation {

// A colour red | green << 8 | blue << 16 from the text "red,green,blue" (decimal parts, each cut
// to its low 8 bits, missing parts 0); the default for an empty text.
std::uint32_t ParseRgbText(std::string_view text, std::uint32_t defaultColour);

}  // namespace foundation
