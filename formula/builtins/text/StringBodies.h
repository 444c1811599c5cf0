#pragma once
// The text functions of the formula language (LOWERSTR, UPPERSTR, LTRIM, RTRIM, STRLEN, STRTONUM,
// STRCMP, STRNCMP, STRFIND, STRLEFT, STRRIGHT, STRMID), the instrument texts MARKETLABEL and
// MARKETNAME, the bounds LBOUND, UBOUND and SETLBOUND, and seven registered block and instrument
// names that compute nothing. Lengths, positions and counts are those of the text in the system's
// double-byte code page (GBK), and no cut ever splits a character. A text result is attached to
// slot 0 of the target; a number result fills every slot.

#include <cstdint>
#include <string>

namespace formula {

// Text helpers on UTF-8 text, counted in GBK bytes.
std::string GbkLeft(const std::string& text, std::int64_t bytes);
std::string GbkRight(const std::string& text, std::int64_t bytes);
std::string GbkMid(const std::string& text, std::int64_t offset, std::int64_t bytes);
// The 1-based GBK byte position of the first occurrence of `part` in `text` (letters compared
// without case) at a character start from byte offset `from` on; 0 when there is none.
std::int64_t GbkFind(const std::string& text, const std::string& part, std::int64_t from);

void RegisterStringBodies();

}  // namespace formula
