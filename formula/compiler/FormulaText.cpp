#include "formula/compiler/FormulaText.h"

#include <cstdio>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/FullWidth.h"
#include "foundation/AsciiText.h"
#include "foundation/TextSplit.h"

namespace formula {

bool IsAsciiLetter(int code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

bool IsAsciiDigit(int code) { return code >= '0' && code <= '9'; }

std::string ToUpperAscii(std::string_view text) { return foundation::AsciiUpper(text); }

std::int32_t SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& pieces) {
  return foundation::SplitString(text, separator, pieces);
}

std::string MakeUniqueName(const std::string& key, const std::string& name, const CFormulaNameMap* map) {
  if (map == nullptr) return name;
  const std::string& first = key.empty() ? name : key;
  if (map->Lookup(first) == nullptr) return {};
  const std::string prefix = key.empty() ? std::string() : key.substr(0, 1);
  // The map holds finitely many keys, so a free one is found within its size plus one.
  for (std::int64_t i = 1;; ++i) {
    const std::string result = name + "(" + std::to_string(i) + ")";
    if (map->Lookup(prefix + result) == nullptr) return result;
  }
}

void EnsureSemicolon(std::string& text) {
  if (text.size() <= 1) return;
  if (text.back() == ';') return;
  if (text.ends_with("；")) return;
  text += ';';
}

std::string TokenizeText(std::string_view text, std::int32_t& budget, std::string* rest) {
  struct Piece {
    std::string_view bytes;
    std::int32_t width;
  };
  std::vector<Piece> pieces;
  const std::string_view content = text.substr(0, text.find('\0'));
  for (std::size_t pos = 0; pos < content.size();) {
    const auto c = static_cast<unsigned char>(content[pos]);
    if (c >= 0x80) {
      const std::size_t length = Utf8CharLength(content, pos);
      pieces.push_back({content.substr(pos, length), 2});
      pos += length;
      continue;
    }
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || kAsciiSymbols.find(static_cast<char>(c)) != std::string_view::npos) {
      pieces.push_back({content.substr(pos, 1), 1});
    }
    ++pos;
  }
  std::string joined;
  std::int32_t width = 0;
  std::size_t taken = 0;
  while (taken < pieces.size() && width < budget) {
    joined += pieces[taken].bytes;
    width += pieces[taken].width;
    ++taken;
  }
  budget = width;
  if (rest != nullptr) {
    rest->clear();
    for (std::size_t i = taken; i < pieces.size(); ++i) *rest += pieces[i].bytes;
  }
  return joined;
}

std::string JoinTokens(std::string_view source, std::string_view delimiters, std::string_view separator) {
  std::string joined;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = source.size();
    if (end > start) {
      joined += source.substr(start, end - start);
      joined += separator;
    }
    start = end + 1;
  }
  return joined;
}

std::string TrimNumberText(std::string_view text) {
  std::string result(text);
  if (result.empty()) return result;
  std::size_t stop = result.size() - 1;
  if (result.find('.') != std::string::npos) {
    // The first character is never removed by this step.
    while (stop > 0 && result[stop] == '0') {
      result.erase(stop);
      --stop;
    }
    // The walk stops at the point, whose index stays the stop.
    if (stop > 0 && result[stop] == '.') result.erase(stop);
  }
  if (stop == 1 && result[0] == '0') result.erase(0, 1);
  return result;
}

std::string BuildParameterText(const CExpression* formula) {
  const CFormulaNameMap* parameters = formula != nullptr ? formula->GetParameterMap() : nullptr;
  if (parameters == nullptr) return {};
  std::string text;
  bool first = true;
  for (const CFormulaNameMap::Entry& entry : parameters->Ordered()) {
    auto* value = dynamic_cast<CValue*>(entry.object);
    if (value == nullptr) continue;
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", value->GetValue(nullptr));
    if (!first) text += ",";
    text += TrimNumberText(number);
    first = false;
  }
  return text;
}

}  // namespace formula
