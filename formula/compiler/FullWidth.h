#pragma once
// Full-width characters in formula texts. Formulas are typed with a Chinese input method, which
// gives full-width forms of digits, letters and symbols; the compiler takes them wherever the ASCII
// character is expected. Texts are UTF-8: a character is one whole UTF-8 sequence, so a table
// lookup never matches the tail of one character joined to the head of the next.
//
// A matcher answers 0 when the character at pos is not its symbol, 1 for the ASCII form, and the
// byte length of a full-width form; the caller advances by the answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formula {

// The byte length of the UTF-8 character at pos (1 for a stray or cut byte, 0 at the end).
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);
// The character at pos as a view (empty at the end).
std::string_view CharacterAt(std::string_view text, std::size_t pos);

enum class FormulaSymbol {
  kPlus, kMinus, kTimes, kDivide, kExclamation, kCaret, kAmpersand, kOpenParen, kCloseParen,
  kOpenBracket, kCloseBracket, kBar, kSemicolon, kComma, kColon, kGreater, kLess, kEqual, kPoint,
  kDollar, kHash, kSpace, kDoubleQuote, kSingleQuote,
};

std::size_t MatchSymbol(FormulaSymbol symbol, std::string_view text, std::size_t pos);

inline std::size_t MatchPlus(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kPlus, t, p); }
inline std::size_t MatchMinus(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kMinus, t, p); }
inline std::size_t MatchTimes(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kTimes, t, p); }
inline std::size_t MatchDivide(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kDivide, t, p); }
inline std::size_t MatchExclamation(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kExclamation, t, p);
}
inline std::size_t MatchCaret(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kCaret, t, p); }
inline std::size_t MatchAmpersand(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kAmpersand, t, p);
}
inline std::size_t MatchOpenParen(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kOpenParen, t, p);
}
inline std::size_t MatchCloseParen(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kCloseParen, t, p);
}
inline std::size_t MatchOpenBracket(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kOpenBracket, t, p);
}
inline std::size_t MatchCloseBracket(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kCloseBracket, t, p);
}
inline std::size_t MatchBar(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kBar, t, p); }
inline std::size_t MatchSemicolon(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kSemicolon, t, p);
}
inline std::size_t MatchComma(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kComma, t, p); }
inline std::size_t MatchColon(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kColon, t, p); }
inline std::size_t MatchGreater(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kGreater, t, p);
}
inline std::size_t MatchLess(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kLess, t, p); }
inline std::size_t MatchEqual(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kEqual, t, p); }
inline std::size_t MatchPoint(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kPoint, t, p); }
inline std::size_t MatchDollar(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kDollar, t, p); }
inline std::size_t MatchHash(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kHash, t, p); }
inline std::size_t MatchSpace(std::string_view t, std::size_t p) { return MatchSymbol(FormulaSymbol::kSpace, t, p); }
inline std::size_t MatchDoubleQuote(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kDoubleQuote, t, p);
}
inline std::size_t MatchSingleQuote(std::string_view t, std::size_t p) {
  return MatchSymbol(FormulaSymbol::kSingleQuote, t, p);
}

// The character tables, each a sequence of whole characters.
extern const std::string_view kFullWidthSymbols;   // never start a word
extern const std::string_view kSignContext;        // a "-" after one of these is a sign
extern const std::string_view kFullWidthDigits;    // digits and points of numbers
extern const std::string_view kFullWidthCapitals;  // letters of names and keywords
extern const std::string_view kAsciiSymbols;       // the text tokenizer's symbols
inline constexpr std::string_view kFullWidthSpace = "\u3000";

// The index of the whole character ch among the characters of table, or -1.
int FindCharacterInTable(std::string_view table, std::string_view ch);

// One character: upper-cased; a full-width capital becomes its ASCII capital (true).
bool ToAsciiLetter(std::string& character);
// One character: a full-width digit becomes its ASCII digit (true); a full-width point becomes "."
// (false, as it is no digit).
bool ToAsciiDigit(std::string& character);
// The text with full-width digits and points in ASCII.
std::string ConvertFullWidthDigits(std::string_view text);
// The text upper-cased, with full-width capitals, digits and points in ASCII.
std::string NormaliseWord(std::string_view text);

// 1 for an ASCII ".", the byte length of a full-width digit or point at pos, else 0.
std::size_t IsNumberCharacter(std::string_view text, std::size_t pos);
// Whether the character at pos is a multi-byte character that may start a word (not a
// full-width symbol and not the full-width space). ASCII letters are the caller's test.
bool IsWordStartCharacter(std::string_view text, std::size_t pos);
// Whether the character at pos is one after which a "-" is read as a sign.
bool IsSignContextCharacter(std::string_view text, std::size_t pos);
// The end of the word that starts at pos: ASCII letters and digits and multi-byte characters,
// up to any other ASCII byte, a full-width space or a full-width symbol (so "MA（" is the word MA
// followed by a parenthesis).
std::size_t ScanWordEnd(std::string_view text, std::size_t pos);

}  // namespace formula
