#include "settings/SkinFolder.h"

#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"

namespace settings {
namespace {

// The name with '/' between levels; "" when a level would leave the skins folder.
std::string SafeRelativeName(std::string_view name) {
  std::string result;
  std::size_t start = 0;
  if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view level = name.substr(start, end - start);
    if (level == "." || level == ".." || level.find('\0') != std::string_view::npos) {
      return {};
    }
    if (!level.empty()) {
      if (!result.empty()) result += '/';
      result += level;
    }
    if (end == name.size()) break;
    start = end + 1;
  }
  return result;
}

}  // namespace

std::string GetSkinFolder(std::string_view skinName) {
  const std::string name = SafeRelativeName(skinName);
  if (name.empty()) return {};
  const std::string folder = foundation::GetAppDirectory() + "Skins/" + name + "/";
  foundation::CreateDirectoryPath(folder);
  return folder;
}

std::string SetSkinName(std::string_view skinName) { return GetSkinFolder(skinName); }

}  // namespace settings
