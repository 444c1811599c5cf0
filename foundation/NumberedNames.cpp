#include "foundation/NumberedNames.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"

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

namespace {

// A plain file name (ProgramPaths.h) without the other characters that a file name may not hold.
bool IsUsableFileName(std::string_view name) {
  return IsPlainFileName(name) && name.find_first_of(":*\"<>|") == std::string_view::npos;
}

bool EntryExists(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // A link counts as taken whether or not it leads anywhere.
  return std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec));
}

}  // namespace

void SplitFileTitle(std::string_view name, std::string& title, std::string& extension) {
  if (!IsUsableFileName(name)) {
    title = kFallbackFileTitle;
    extension = kFallbackFileExtension;
    return;
  }
  const std::size_t dot = name.rfind('.');
  title = name.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string MakeUniqueFileName(std::string_view folder, std::string_view name) {
  std::string title;
  std::string extension;
  SplitFileTitle(name, title, extension);
  const std::string plain = IsUsableFileName(name) ? std::string(name) : title + "." + extension;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  if (!EntryExists(where, plain)) return plain;
  for (std::int64_t n = 1; n < INT32_MAX; ++n) {
    std::string numbered = title + std::to_string(n) + "." + extension;
    if (!EntryExists(where, numbered)) return numbered;
  }
  return plain;
}

}  // namespace foundation
