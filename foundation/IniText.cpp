#include "foundation/IniText.h"

#include "platform/Gbk.h"

namespace foundation {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsComment(char c) { return c == ';' || c == ',' || c == '#' || c == '$'; }

}  // namespace

int ParseIniText(const std::string* section, const std::string* key, std::string* value,
                 std::vector<std::string>* names, std::string_view text) {
  if (text.empty()) return 0;
  if (names) names->clear();
  if (value) value->clear();

  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  const std::string utf8 = platform::GbkToUtf8(text);
  const std::string_view all = Trim(utf8);

  bool open = false;
  std::size_t pos = 0;
  while (pos < all.size()) {
    // A line ends at the next line feed; without one, at the next carriage return.
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.find('\r', pos);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = Trim(all.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || IsComment(line.front())) continue;

    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      const std::size_t close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      name = Trim(name);
      if (name.empty()) continue;
      if (!section) {
        if (names) names->emplace_back(name);
        continue;
      }
      if (open && name != *section) break;  // the section asked for has ended
      if (name == *section) open = true;
      continue;
    }

    if (!open) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, eq));
    if (name.empty()) continue;
    if (names) names->emplace_back(name);
    if (key && value && name == *key) {
      *value = std::string(Trim(line.substr(eq + 1)));
      if (!names) break;
    }
  }

  if (names && !names->empty()) return 1;
  if (value && key && !value->empty()) return 1;
  return 0;
}

}  // namespace foundation
