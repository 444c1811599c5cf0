#pragma once
// File and text helpers: the path of "AdvanceFile.cfg", the next free numbered file name, and
// the colour text "r,g,b".

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

// The full path of "AdvanceFile.cfg" in the settings folder, worked out once per program folder.
std::string GetAdvanceFileCfgPath();

// A name "<pathPrefix><n>" that no entry of the prefix's folder has yet: n is one more than the
// largest number that follows the prefix in the titles (names without extension) of the files
// that begin with it, or 1 when there are none; directories, "." and ".." are not counted.
std::string NextNumberedName(const std::string& pathPrefix);

// A colour red | green << 8 | blue << 16 from the text "red,green,blue" (decimal parts, each cut
// to its low 8 bits, missing parts 0); the default for an empty text.
std::uint32_t ParseRgbText(std::string_view text, std::uint32_t defaultColour);

}  // namespace foundation
