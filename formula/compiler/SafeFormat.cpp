#include "formula/compiler/SafeFormat.h"

#include <cstdio>
#include <cstring>

#include "formula/compiler/NumericConversion.h"

namespace formula {
namespace {

// Width and precision beyond this are refused: they only serve to make huge texts.
constexpr int kMaxFieldDigits = 2;

struct ParsedFormat {
  NumberFormatKind kind = NumberFormatKind::kInvalid;
  bool isUnsigned = false;  // u o x X take an unsigned argument
  std::string rebuilt;      // the format with a normalised conversion
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one conversion after its '%': returns the position after it, or npos when refused.
std::size_t ReadConversion(std::string_view format, std::size_t pos, ParsedFormat& parsed) {
  std::string conversionText = "%";
  while (pos < format.size() && IsFlag(format[pos])) conversionText += format[pos++];
  int digits = 0;
  while (pos < format.size() && IsDigit(format[pos])) {
    if (++digits > kMaxFieldDigits) return std::string_view::npos;
    conversionText += format[pos++];
  }
  if (pos < format.size() && format[pos] == '.') {
    conversionText += format[pos++];
    digits = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
      if (++digits > kMaxFieldDigits) return std::string_view::npos;
      conversionText += format[pos++];
    }
  }
  // Length modifiers of any dialect are accepted and replaced by the one the argument needs.
  for (;;) {
    if (pos < format.size() && std::strchr("hlLqjzt", format[pos]) != nullptr && format[pos] != '\0') {
      ++pos;
    } else if (format.substr(pos, 3) == "I64" || format.substr(pos, 3) == "I32") {
      pos += 3;
    } else {
      break;
    }
  }
  if (pos >= format.size()) return std::string_view::npos;
  const char conversion = format[pos++];
  if (std::strchr("diouxX", conversion) != nullptr) {
    parsed.kind = NumberFormatKind::kInteger;
    parsed.isUnsigned = conversion != 'd' && conversion != 'i';
    conversionText += "ll";
  } else if (std::strchr("fFeEgGaA", conversion) != nullptr) {
    parsed.kind = NumberFormatKind::kDouble;
  } else {
    return std::string_view::npos;
  }
  conversionText += conversion;
  parsed.rebuilt += conversionText;
  return pos;
}

ParsedFormat Parse(std::string_view format) {
  ParsedFormat parsed;
  int conversions = 0;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    if (c == '\0') return {};
    if (c != '%') {
      parsed.rebuilt += c;
      ++pos;
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      parsed.rebuilt += "%%";
      pos += 2;
      continue;
    }
    if (++conversions > 1) return {};
    pos = ReadConversion(format, pos + 1, parsed);
    if (pos == std::string_view::npos) return {};
  }
  if (conversions != 1) return {};
  return parsed;
}

template <typename Argument>
std::string Print(const std::string& format, Argument argument) {
  const int length = std::snprintf(nullptr, 0, format.c_str(), argument);
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), argument);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

NumberFormatKind ClassifyNumberFormat(std::string_view format) { return Parse(format).kind; }

std::optional<std::string> FormatNumber(std::string_view format, double value) {
  const ParsedFormat parsed = Parse(format);
  switch (parsed.kind) {
    case NumberFormatKind::kInteger:
      if (parsed.isUnsigned) return Print(parsed.rebuilt, static_cast<unsigned long long>(DoubleToInt64(value)));
      return Print(parsed.rebuilt, static_cast<long long>(DoubleToInt64(value)));
    case NumberFormatKind::kDouble:
      return Print(parsed.rebuilt, value);
    case NumberFormatKind::kInvalid:
      break;
  }
  return std::nullopt;
}

std::string FormatFixed3(double value) { return Print(std::string("%.3f"), value); }

}  // namespace formula
