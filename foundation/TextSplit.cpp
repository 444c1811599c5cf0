#include "foundation/TextSplit.h"

namespace foundation {

int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts) {
  parts.clear();
  if (separator.empty()) {
    parts.emplace_back(text);
    return 1;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.emplace_back(text.substr(start));
  return static_cast<int>(parts.size());
}

int SplitFields(std::string_view text, std::vector<std::string>& parts, std::string_view separator) {
  if (text.empty() || separator.empty()) return 0;
  parts.clear();
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t at = rest.find(separator);
    if (at == std::string_view::npos) {
      parts.emplace_back(rest);
      break;
    }
    parts.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + separator.size());
  }
  return static_cast<int>(parts.size());
}

}  // namespace foundation
