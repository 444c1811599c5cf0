#include "settings/CUserRights.h"

#include <charconv>

namespace settings {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Calls take(part) for every part of text between separators, empty parts included.
template <class Take>
void ForEachPart(std::string_view text, char separator, Take take) {
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find(separator, from);
    const std::size_t end = at == std::string_view::npos ? text.size() : at;
    take(text.substr(from, end - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
}

bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool CUserRights::HasRight(int functionNumber) const {
  return (values[3] & kAllRights) != 0 || functions.contains(functionNumber);
}

void CUserRights::Clear() { *this = CUserRights(); }

void CUserRights::FillFromRightsText(std::string_view text) {
  values[2] = 0;
  for (int i : {0, 3, 4, 5}) texts[i].clear();
  textList.clear();
  ForEachPart(text, '|', [this](std::string_view item) {
    const std::size_t equal = item.find('=');
    if (equal == std::string_view::npos) return;
    const std::string_view name = Trim(item.substr(0, equal));
    const std::string_view value = Trim(item.substr(equal + 1));
    if (name == "FunList") {
      ForEachPart(value, ';', [this](std::string_view number) {
        int function = 0;
        if (ParseInt(number, function)) Grant(function, function);
      });
    } else if (name == "QQ") {
      int qq = 0;
      values[2] = ParseInt(value, qq) ? qq : 0;
    } else if (name == "TechListGroup") {
      texts[3] = value;
    } else if (name == "MoniMoney") {
      texts[4] = value;
    } else if (name == "JiaoYiParam") {
      bool first = true;
      ForEachPart(value, ';', [&](std::string_view part) {
        if (first) {
          texts[5] = part;
          first = false;
        } else {
          textList.emplace_back(part);
        }
      });
    }
  });
}

}  // namespace settings
