#pragma once
// The pinyin initials of Chinese characters, read from "pyjc.dat" in the settings folder, and the
// 16-byte pinyin abbreviation of a name that every stock record keeps as its second name and that
// the keyboard search matches. Safe on any thread: the code-table worker builds abbreviations
// while the user-interface thread may reload the table.
//
// pyjc.dat is a profile file with one section per letter "A" to "Z", each with the key of the same
// letter whose value lists, separated by ",", the characters read with that initial.
//
// The abbreviation holds four forms of four bytes, each up to four upper-case letters padded with
// zero bytes:
//   bytes 0-3   the first reading of every character (always);
//   bytes 4-7   the last reading of every character, when a character among those read for the
//               first form has two or more readings;
//   bytes 8-11  the first many-reading character with its first reading, every later one with its
//               second, when there are two or more such characters;
//   bytes 12-15 the first many-reading character with its second reading, every later one with
//               its first, likewise.
// Only characters listed in pyjc.dat contribute; forms that are not present stay zero.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marketdata {

inline constexpr std::size_t kAbbreviationBytes = 16;
using PinyinAbbreviation = std::array<char, kAbbreviationBytes>;

// (Re)builds the initials table from Setting/pyjc.dat; a missing file leaves it empty.
void LoadPinyinAbbreviations();
// Empties the initials table.
void ClearPinyinTable();

// Reads the character at `position` of GBK text (two bytes when both that byte and the next one
// inside the text have their top bit set, else one), advances position by its byte count and
// gives its initials (empty when the character is not listed). At or past the end: empty, and
// position does not move.
std::vector<std::string> GetCharInitials(std::string_view gbk, std::size_t& position);

// The abbreviation of the first `length` bytes of a GBK name.
PinyinAbbreviation BuildPinyinAbbreviationGbk(std::string_view gbk, std::size_t length);
// The abbreviation of the first `length` GBK bytes of a UTF-8 name.
PinyinAbbreviation BuildPinyinAbbreviation(std::string_view utf8, std::size_t length);

// The abbreviation as the text a stock record keeps: the 16 bytes without their trailing zeros
// (zeros between the forms stay).
std::string AbbreviationText(const PinyinAbbreviation& abbreviation);

}  // namespace marketdata
