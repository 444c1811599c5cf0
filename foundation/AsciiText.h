#pragma once
// Reading plain ASCII text the way the settings files and server texts write it: letter case,
// blanks at the ends, and the decimal or hexadecimal number a text starts with.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The text with ASCII letters in lower or in upper case (other bytes unchanged).
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Whether two texts are equal when ASCII letters are compared without regard to case.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without blanks, tabs and line ends at both ends.
std::string_view TrimWhiteSpace(std::string_view text);

// The decimal number at the start of text, as the C library reads it (leading blanks and tabs, a
// sign), saturated to the 32-bit range; 0 when no digit follows.
std::int32_t ReadLeadingDecimal(std::string_view text);

// The hexadecimal number up to the first character that is not a hexadecimal digit (no blanks or
// prefix skipped; 0 for none), kept in its low 32 bits.
std::uint32_t ReadLeadingHex(std::string_view text);

// True when an entry, read as a hexadecimal number up to its first non-hexadecimal character and
// cut to 16 bits, equals code.
bool IsCodeInHexList(const std::vector<std::string>& list, std::uint16_t code);

}  // namespace foundation
