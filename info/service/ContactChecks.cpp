#include "info/service/ContactChecks.h"

namespace info {

bool IsEmailAddress(std::string_view text, int maxLength) {
  if (text.empty()) return false;
  if (maxLength > 0 && text.size() >= static_cast<std::size_t>(maxLength)) return false;
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at < 2 || at + 2 >= text.size()) return false;
  const std::string_view after = text.substr(at + 1);
  return after.find('@') == std::string_view::npos && after.find('.') != std::string_view::npos;
}

bool IsMobileNumber(std::string_view text, int minLength, bool prefixCheckOff) {
  if (text.empty()) return false;
  if (minLength > 0 && text.size() < static_cast<std::size_t>(minLength)) return false;
  if (!prefixCheckOff) {
    constexpr std::string_view kPrefixes[] = {"13", "14", "15", "17", "18", "19"};
    bool known = false;
    for (std::string_view prefix : kPrefixes) known = known || text.starts_with(prefix);
    if (!known) return false;
  }
  // Only digits, blanks and dashes; blanks and dashes alone are no number.
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ' ' && c != '-') {
      return false;
    }
  }
  return digit;
}

}  // namespace info
