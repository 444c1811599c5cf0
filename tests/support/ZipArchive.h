#pragma once
// Test helper: writes a zip archive whose entries have exactly the names given, hostile ones
// included ("../x", "/abs", "a\\..\\b"), for the tests of everything that unpacks archives.

#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes the archive (name, contents per entry); false when the file cannot be made.
inline bool WriteZip(const std::string& path, const ZipEntries& entries) {
  zipFile zip = zipOpen64(path.c_str(), 0);
  if (zip == nullptr) return false;
  for (const auto& [name, contents] : entries) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) != ZIP_OK) {
      zipClose(zip, nullptr);
      return false;
    }
    zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size()));
    zipCloseFileInZip(zip);
  }
  return zipClose(zip, nullptr) == ZIP_OK;
}

}  // namespace testsupport
