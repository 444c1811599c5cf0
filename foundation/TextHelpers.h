#pragma once
// Text helpers shared by every subsystem: splitting a text at a separator, the hexadecimal code
// list test, trimming, and fitting UTF-8 text into fixed GBK byte widths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Empties parts, then cuts text at every occurrence of separator (from the left, without
// overlap) and appends each piece, empty ones included. The piece after the last separator is
// always appended: a trailing separator gives an empty last part, an empty text one empty part.
// An empty separator cuts nothing (the whole text is the one part). Returns the number of parts.
int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts);

// Like SplitString, except that a separator at the very end adds no empty last part and an empty
// text gives no part. Returns 0 and leaves parts untouched when text or separator is empty.
int SplitFields(std::string_view text, std::vector<std::string>& parts, std::string_view separator);

// True when an entry, read as a hexadecimal number up to its first non-hexadecimal character and
// cut to 16 bits, equals code.
bool IsCodeInHexList(const std::vector<std::string>& list, std::uint16_t code);

// The text with ASCII letters in lower case (other bytes unchanged).
std::string AsciiLower(std::string_view text);

// The text without blanks, tabs and line ends at both ends.
std::string_view TrimWhiteSpace(std::string_view text);

// The length of the longest prefix of UTF-8 text, ending on a character boundary, whose GBK form
// takes at most maxBytes bytes (ASCII one byte, every other character two).
std::size_t Utf8PrefixForGbkWidth(std::string_view text, std::size_t maxBytes);

}  // namespace foundation
