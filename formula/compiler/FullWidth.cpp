#include "formula/compiler/FullWidth.h"

#include <array>

namespace formula {

const std::string_view kFullWidthSymbols = "！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝";
const std::string_view kSignContext = "（，＆｜！－＝＜＞《》〈〉";
const std::string_view kFullWidthDigits = "０１２３４５６７８９．。";
const std::string_view kFullWidthCapitals = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
const std::string_view kAsciiSymbols = "~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./ ";

namespace {

struct SymbolForms {
  char ascii;
  std::array<std::string_view, 3> wide;
};

// In the order of FormulaSymbol.
constexpr SymbolForms kSymbols[] = {
    {'+', {"＋"}},
    {'-', {"－"}},
    {'*', {"＊"}},
    {'/', {"／"}},
    {'!', {"！"}},
    {'^', {"＾"}},
    {'&', {"＆"}},
    {'(', {"（"}},
    {')', {"）"}},
    {'[', {"【"}},
    {']', {"】"}},
    {'|', {"｜"}},
    {';', {"；"}},
    {',', {"，"}},
    {':', {"："}},
    {'>', {"＞", "》", "〉"}},
    {'<', {"＜", "《", "〈"}},
    {'=', {"＝"}},
    {'.', {"．", "。"}},
    {'$', {"＄"}},
    {'#', {"＃"}},
    {' ', {"\u3000"}},
    {'"', {"＂", "“", "”"}},
    {'\'', {"＇", "‘", "’"}},
};

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Upper-cases one character: ASCII letters and the full-width small letters.
void UpperCaseCharacter(std::string& ch) {
  if (ch.size() == 1) {
    if (ch[0] >= 'a' && ch[0] <= 'z') ch[0] = static_cast<char>(ch[0] - 'a' + 'A');
    return;
  }
  // U+FF41..U+FF5A (EF BD 81..9A) become U+FF21..U+FF3A (EF BC A1..BA).
  if (ch.size() == 3 && static_cast<unsigned char>(ch[0]) == 0xEF && static_cast<unsigned char>(ch[1]) == 0xBD) {
    const auto third = static_cast<unsigned char>(ch[2]);
    if (third >= 0x81 && third <= 0x9A) {
      ch[1] = static_cast<char>(0xBC);
      ch[2] = static_cast<char>(third + 0x20);
    }
  }
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  if (lead >= 0xF8 || pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::string_view CharacterAt(std::string_view text, std::size_t pos) {
  return text.substr(std::min(pos, text.size()), Utf8CharLength(text, pos));
}

std::size_t MatchSymbol(FormulaSymbol symbol, std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const SymbolForms& forms = kSymbols[static_cast<std::size_t>(symbol)];
  if (static_cast<unsigned char>(text[pos]) < 0x80) return text[pos] == forms.ascii ? 1 : 0;
  const std::string_view ch = CharacterAt(text, pos);
  for (std::string_view wide : forms.wide) {
    if (!wide.empty() && ch == wide) return wide.size();
  }
  return 0;
}

int FindCharacterInTable(std::string_view table, std::string_view ch) {
  if (ch.empty()) return -1;
  int index = 0;
  for (std::size_t pos = 0; pos < table.size(); ++index) {
    const std::size_t length = Utf8CharLength(table, pos);
    if (table.substr(pos, length) == ch) return index;
    pos += length;
  }
  return -1;
}

bool ToAsciiLetter(std::string& character) {
  UpperCaseCharacter(character);
  const int index = FindCharacterInTable(kFullWidthCapitals, character);
  if (index < 0) return false;
  character.assign(1, static_cast<char>('A' + index));
  return true;
}

bool ToAsciiDigit(std::string& character) {
  if (character == "．" || character == "。") {
    character.assign(1, '.');
    return false;
  }
  const int index = FindCharacterInTable(kFullWidthDigits, character);
  if (index < 0 || index > 9) return false;
  character.assign(1, static_cast<char>('0' + index));
  return true;
}

std::string ConvertFullWidthDigits(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8CharLength(text, pos);
    std::string ch(text.substr(pos, length));
    ToAsciiDigit(ch);
    result += ch;
    pos += length;
  }
  return result;
}

std::string NormaliseWord(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // A plain character is only upper-cased: no full-width form is one byte long. Names are
    // normalised at every evaluation of a name, so this path is the common one.
    if (const char plain = text[pos]; static_cast<unsigned char>(plain) < 0x80) {
      result += plain >= 'a' && plain <= 'z' ? static_cast<char>(plain - 'a' + 'A') : plain;
      ++pos;
      continue;
    }
    const std::size_t length = Utf8CharLength(text, pos);
    std::string ch(text.substr(pos, length));
    ToAsciiLetter(ch);
    ToAsciiDigit(ch);
    result += ch;
    pos += length;
  }
  return result;
}

std::size_t IsNumberCharacter(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (static_cast<unsigned char>(text[pos]) < 0x80) return text[pos] == '.' ? 1 : 0;
  const std::string_view ch = CharacterAt(text, pos);
  return FindCharacterInTable(kFullWidthDigits, ch) >= 0 ? ch.size() : 0;
}

bool IsWordStartCharacter(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || static_cast<unsigned char>(text[pos]) < 0x80) return false;
  const std::string_view ch = CharacterAt(text, pos);
  return ch.size() > 1 && ch != kFullWidthSpace && FindCharacterInTable(kFullWidthSymbols, ch) < 0;
}

bool IsSignContextCharacter(std::string_view text, std::size_t pos) {
  return FindCharacterInTable(kSignContext, CharacterAt(text, pos)) >= 0;
}

std::size_t ScanWordEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
      if (!IsAsciiLetterOrDigit(c)) break;
      ++pos;
      continue;
    }
    // A full-width symbol or space after a name is punctuation, not part of the name.
    if (!IsWordStartCharacter(text, pos)) break;
    pos += Utf8CharLength(text, pos);
  }
  return pos;
}

}  // namespace formula
