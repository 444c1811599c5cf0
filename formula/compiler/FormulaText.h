#pragma once
// Small text operations of the formula subsystem, used by the compiler and, through the same
// functions, by other parts of the system. Texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

class CFormulaNameMap;

// ASCII letters and digits only; codes above 255 and negative codes (high bytes passed as
// signed chars) are neither.
bool IsAsciiLetter(int code);
bool IsAsciiDigit(int code);

// ASCII letters upper-cased, everything else kept.
std::string ToUpperAscii(std::string_view text);

// One character with an ASCII letter in lower case (other characters unchanged).
inline char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The pieces of text between occurrences of separator, then the rest after the last one (also
// when it is empty). An empty separator gives the whole text as one piece. Returns the count.
std::int32_t SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& pieces);

// A copy name that is not yet a key of map: empty when the name (or key) is free; else the
// first of "name(1)", "name(2)", ... whose key (the key's first character, then that text) is
// free. Without a map, the name itself.
std::string MakeUniqueName(const std::string& key, const std::string& name, const CFormulaNameMap* map);

// Appends ";" when the text is longer than one byte and ends neither in ";" nor in "；".
void EnsureSemicolon(std::string& text);

// The leading characters of text while their width stays below budget. Widths count as the
// characters take on disk and screen: 1 for ASCII, 2 for any other character. A character is
// always taken whole, so the result may pass the budget by one. Control characters are dropped.
// budget receives the width taken; rest (when given) the remaining characters.
std::string TokenizeText(std::string_view text, std::int32_t& budget, std::string* rest);

// Cuts source at every delimiter character, drops the empty pieces and joins the rest, each
// followed by separator.
std::string JoinTokens(std::string_view source, std::string_view delimiters, std::string_view separator);

// Removes redundant zeros of a number printed with "%f": 12.500000 gives 12.5, 10.000000 gives
// 10, 0.000000 gives the empty text.
std::string TrimNumberText(std::string_view text);

class CExpression;
// The current parameter values of a formula, each "%.3f" with redundant zeros removed, joined with
// "," ("12,26,9"); "" without a formula or parameters.
std::string BuildParameterText(const CExpression* formula);

}  // namespace formula
