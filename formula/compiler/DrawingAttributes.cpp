#include "formula/compiler/DrawingAttributes.h"

#include <cstdlib>
#include <string_view>

namespace formula {
namespace {

struct NumberedAttribute {
  std::string_view keyword;
  std::uint32_t flag;
};

// In the order they are tested: VALIGN before ALIGN, as both begin a word.
constexpr NumberedAttribute kNumbered[] = {
    {"LINETHICK", 0x80000}, {"LAYER", 0x20},     {"MOVE", 0x40},     {"PRECIS", 0x80},   {"VALIGN", 0x100},
    {"ALIGN", 0x200},       {"PXDN", 0x400},     {"PXUP", 0x800},    {"PXLEFT", 0x20000}, {"PXRIGHT", 0x40000},
    {"SHIFT", 0x1000},      {"TFILTER", 0x2000}, {"DEC", 0x100000},
};

// The ordinary hexadecimal reading of a two-character text: it stops at the first character
// that is no hexadecimal digit.
std::uint32_t HexPair(std::string_view pair) {
  std::uint32_t value = 0;
  for (char c : pair) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      break;
    }
    value = value * 16 + digit;
  }
  return value & 0xFF;
}

}  // namespace

bool ParseAttributeNumber(std::uint32_t* kind, double* value, const std::string& word, std::size_t prefixLength,
                          std::uint32_t flag) {
  if (word.size() <= prefixLength) return false;
  // The ordinary decimal reading: leading blanks and a sign, then digits; no digit gives 0.
  const std::string tail = word.substr(prefixLength);
  const long long number = std::strtoll(tail.c_str(), nullptr, 10);
  *value = static_cast<double>(static_cast<std::int32_t>(number));
  *kind = flag;
  return true;
}

bool ParseDrawingAttribute(double* value, const std::string& word, std::uint32_t* kind) {
  *value = 0.0;
  *kind = 0;
  const std::string_view view(word);
  for (const NumberedAttribute& attribute : kNumbered) {
    if (view.starts_with(attribute.keyword)) {
      return ParseAttributeNumber(kind, value, word, attribute.keyword.size(), attribute.flag);
    }
  }
  struct StyleWord {
    std::string_view word;
    bool whole;
    double value;
  };
  constexpr StyleWord kStyles[] = {
      {"LINEDASHDOT", false, 3.0}, {"DASHLINE", false, 1.0},   {"LINEDASH", false, 1.0}, {"DOTLINE", false, 2.0},
      {"LINEDOT", false, 2.0},     {"DASHDOTDOT", false, 4.0}, {"DASHDOT", true, 3.0},
  };
  for (const StyleWord& style : kStyles) {
    if (style.whole ? view == style.word : view.starts_with(style.word)) {
      *kind = kAttributeLineStyle;
      *value = style.value;
      return true;
    }
  }
  if (view.starts_with("COLOR")) {
    if (view.size() <= 5) return false;
    *kind = kAttributeColour;
    std::uint32_t p1 = 0, p2 = 0, p3 = 0;
    if (view.size() >= 7) p1 = HexPair(view.substr(5, 2));
    if (view.size() >= 9) p2 = HexPair(view.substr(7, 2));
    if (view.size() >= 11) p3 = HexPair(view.substr(9, 2));
    *value = static_cast<double>(p1 * 65536 + p2 * 256 + p3);
    return true;
  }
  return false;
}

}  // namespace formula

#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

// The value of a built-in without body is its name read as an attribute word; the kind goes to
// the first word of the record.
bool KeywordValue(double* out, const std::string& name, SeriesBuffer* series) {
  double value = 0.0;
  std::uint32_t kind = 0;
  if (!ParseDrawingAttribute(&value, name, &kind)) return false;
  if (series != nullptr) series->barIndex = static_cast<std::int32_t>(kind);
  *out = value;
  return true;
}

[[maybe_unused]] const bool g_keywordEvaluatorInstalled = (InstallKeywordEvaluator(&KeywordValue), true);

}  // namespace
}  // namespace formula
