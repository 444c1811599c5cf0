#pragma once
// Drawing-attribute words written after an output line: a keyword followed by a number
// (LINETHICK3, PRECIS2, ...), a line-style word (DASHLINE, DOTLINE, ...), or COLOR followed by
// hexadecimal digits (COLORBBGGRR). Each gives a value and a kind word: 1 colour, 2 line style,
// or the flag bit of a numbered attribute.

#include <cstdint>
#include <string>

namespace formula {

inline constexpr std::uint32_t kAttributeColour = 1;
inline constexpr std::uint32_t kAttributeLineStyle = 2;
inline constexpr std::uint32_t kAttributeLineThick = 0x80000;

// Whether word (upper case) is a drawing attribute; value and kind are written in every case
// (0.0 and 0 when it is none).
bool ParseDrawingAttribute(double* value, const std::string& word, std::uint32_t* kind);
// The number after the first prefixLength characters, when the word is longer than that.
bool ParseAttributeNumber(std::uint32_t* kind, double* value, const std::string& word, std::size_t prefixLength,
                          std::uint32_t flag);

}  // namespace formula
