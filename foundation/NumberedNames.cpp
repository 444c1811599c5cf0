#include "foundation/NumberedNames.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>

#include "foundation/AsciiText.h"

namespace foundation {

std::string NextNumberedName(const std::string& pathPrefix) {
  namespace fs = std::filesystem;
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
    largest = std::max<std::int64_t>(largest, ReadLeadingDecimal(std::string_view(title).substr(stem.size())));
  }

  std::int64_t number = largest + 1;
  if (number > INT32_MAX) number = 1;
  // Never a name in use, whatever an entry's number said.
  while (names.contains(stem + std::to_string(number)) && number < INT32_MAX) ++number;
  return pathPrefix + std::to_string(number);
}

}  // namespace foundation
