#include "foundation/FileHelpers.h"

#include <climits>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "foundation/TextHelpers.h"
#include "platform/ProgramFolder.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// The decimal number at the start of text, as the C library reads it (leading blanks, a sign),
// saturated to the 32-bit range.
std::int64_t LeadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > INT32_MAX) value = INT64_C(1) + INT32_MAX;
  }
  value = negative ? -value : value;
  return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
}

}  // namespace

std::string GetAdvanceFileCfgPath() {
  static std::mutex mutex;
  static std::string folder;
  static std::string path;
  std::lock_guard lock(mutex);
  const std::string current = platform::ProgramFolder();
  if (path.empty() || folder != current) {
    folder = current;
    path = GetPathByKind(path_kind::kSetting) + "AdvanceFile.cfg";
  }
  return path;
}

std::string NextNumberedName(const std::string& pathPrefix) {
  const fs::path prefix(pathPrefix);
  const bool prefixIsFolder = !pathPrefix.empty() && pathPrefix.back() == '/';
  const fs::path folder = prefixIsFolder ? prefix : prefix.parent_path();
  const std::string stem = prefixIsFolder ? std::string() : prefix.filename().string();

  std::int64_t largest = 0;
  std::set<std::string> names;  // every entry name, to skip a number that is taken anyway
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    names.insert(name);
    if (name.size() < stem.size() || name.compare(0, stem.size(), stem) != 0) continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::string title = it->path().stem().string();
    if (title.size() < stem.size()) continue;  // the prefix ran into the extension
    largest = std::max(largest, LeadingNumber(std::string_view(title).substr(stem.size())));
  }

  std::int64_t number = largest + 1;
  if (number > INT32_MAX) number = 1;
  // Never a name in use, whatever an entry's number said.
  while (names.contains(stem + std::to_string(number)) && number < INT32_MAX) ++number;
  return pathPrefix + std::to_string(number);
}

std::uint32_t ParseRgbText(std::string_view text, std::uint32_t defaultColour) {
  if (text.empty()) return defaultColour;
  std::vector<std::string> parts;
  if (SplitString(text, ",", parts) < 1) return defaultColour;
  std::uint32_t rgb[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
    rgb[i] = static_cast<std::uint32_t>(LeadingNumber(parts[i])) & 0xFF;
  }
  return rgb[0] | rgb[1] << 8 | rgb[2] << 16;
}

}  // namespace foundation
