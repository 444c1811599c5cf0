#include "foundation/IniFile.h"

#include <sys/stat.h>

#include "foundation/DirectoryOps.h"
#include "platform/Profile.h"

namespace foundation {
namespace {

// The file exists and holds at least one byte.
bool FileHasBytes(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

bool ReadIniString(std::string_view section, std::string_view key, std::string& out,
                   std::string_view file, std::string_view defaultText) {
  const std::string path(file);
  if (!IsExistingFile(path)) return false;
  out = platform::ReadProfileString(path, section, key, defaultText);
  return !out.empty();
}

std::string ReadIniStringValue(std::string_view section, std::string_view key,
                               std::string_view defaultText, std::string_view file) {
  std::string value;
  if (ReadIniString(section, key, value, file, "")) return value;
  return std::string(defaultText);
}

bool ReadIniInt(std::string_view section, std::string_view key, int& out, std::string_view file) {
  const std::string path(file);
  if (!IsExistingFile(path)) return false;
  const int value = platform::ReadProfileInt(path, section, key, kMissingIniInt);
  if (value == kMissingIniInt) {
    out = 0;
    return false;
  }
  out = value;
  return true;
}

int ReadIniIntDefault(std::string_view section, std::string_view key, int defaultValue,
                      std::string_view file) {
  int value = 0;
  return ReadIniInt(section, key, value, file) ? value : defaultValue;
}

int WriteIniString(std::string_view section, std::optional<std::string_view> key,
                   std::optional<std::string_view> value, std::string_view file) {
  if (file.empty()) return 0;
  const std::string path(file);
  bool ok = false;
  if (!key) {
    ok = platform::DeleteProfileSection(path, section);
  } else if (!value) {
    ok = platform::DeleteProfileKey(path, section, *key);
  } else {
    ok = platform::WriteProfileString(path, section, *key, *value);
  }
  return ok ? 1 : 0;
}

int WriteIniInt(std::string_view section, std::string_view key, int value, std::string_view file) {
  const std::string text = std::to_string(value);
  return WriteIniString(section, key, std::string_view(text), file);
}

int ReadIniKeyNames(std::optional<std::string_view> section, std::vector<std::string>& out,
                    std::string_view file) {
  out.clear();
  const std::string path(file);
  if (!FileHasBytes(path)) return 0;
  out = section ? platform::ReadProfileKeyNames(path, *section)
                : platform::ReadProfileSectionNames(path);
  return 1;
}

int ReadIniSectionValues(std::optional<std::string_view> section, std::vector<std::string>& out,
                         std::string_view file) {
  out.clear();
  const std::string path(file);
  if (!FileHasBytes(path)) return 0;
  if (!section) {
    out = platform::ReadProfileSectionNames(path);
    return 1;
  }
  // Each key's value is read by its name, so a repeated key gives its first value each time.
  for (const std::string& key : platform::ReadProfileKeyNames(path, *section)) {
    out.push_back(platform::ReadProfileString(path, *section, key, ""));
  }
  return 1;
}

}  // namespace foundation
