#include "foundation/DirectoryOps.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace foundation {
namespace {

std::string Normalize(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(path));
}

// Creates every missing level of the folder path.
bool MakeFolderChain(const std::string& path) {
  std::string prefix = (!path.empty() && path.front() == '/') ? "/" : "";
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos) {
      prefix.append(path, pos, end - pos);
      if (!Exists(prefix) && !MakeFolder(prefix)) return false;
      prefix += '/';
    }
    pos = end + 1;
  }
  return true;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::vector<std::string> ListEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool RemoveTree(const std::string& folder) {
  for (const std::string& name : ListEntries(folder)) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      RemoveTree(path);
    } else {
      ::unlink(path.c_str());
    }
  }
  return ::rmdir(folder.c_str()) == 0;
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  if (suffix.size() > name.size()) return false;
  name = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char a = name[i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int CreateDirectoryPath(std::string_view path, bool allLevels) {
  const std::string folder = Normalize(path);
  if (folder.empty()) return 0;
  if (Exists(folder)) return 1;
  if (!allLevels) return MakeFolder(WithoutTrailingSlashes(folder)) ? 1 : 0;
  return MakeFolderChain(folder) ? 1 : 0;
}

int EnsureFileDirectory(std::string_view filePath, bool allLevels) {
  const std::string file = Normalize(filePath);
  if (file.empty()) return 0;
  if (Exists(file)) return 1;
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return 1;  // a file of the working folder
  if (slash == 0) return 1;                  // a file of the root folder
  const std::string folder = file.substr(0, slash);
  if (Exists(folder)) return 1;
  if (!allLevels) return MakeFolder(folder) ? 1 : 0;
  return MakeFolderChain(folder) ? 1 : 0;
}

int DeleteDirectory(std::string_view path) {
  if (path.empty()) return 0;
  const std::string folder = WithoutTrailingSlashes(Normalize(path));
  if (!Exists(folder)) return 1;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  return RemoveTree(folder) ? 1 : 0;
}

int DeleteFilesByExtension(std::string_view folderPath, std::string_view extension) {
  if (folderPath.empty()) return 0;
  const std::string folder = WithoutTrailingSlashes(Normalize(folderPath));
  if (!IsFolder(folder)) return 0;
  int deleted = 0;
  for (const std::string& name : ListEntries(folder)) {
    if (!EndsWithNoCase(name, extension)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++deleted;
  }
  return deleted;
}

}  // namespace foundation
