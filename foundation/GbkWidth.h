#pragma once
// Fitting UTF-8 text into the fixed GBK byte widths of records and packets.

#include <cstddef>
#include <string_view>

namespace foundation {

// The length of the longest prefix of UTF-8 text, ending on a character boundary, whose GBK form
// takes at most maxBytes bytes (ASCII one byte, every other character two).
std::size_t Utf8PrefixForGbkWidth(std::string_view text, std::size_t maxBytes);

}  // namespace foundation
