#include "foundation/ArchiveUnpack.h"

#include <minizip/unzip.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "foundation/InfoSites.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

// Bit 11 of an entry's flags: its name is UTF-8; otherwise it is in the archive maker's code page.
constexpr unsigned long kUtf8NameFlag = 1u << 11;
constexpr std::size_t kMaxNameBytes = 1024;

QString Canonical(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).canonicalFilePath();
}

// Creates the folders of `parts` (all but the last) below `root`, each one checked to stay inside
// it; the full path of the file, or empty when a folder leads out or cannot be made.
std::string PrepareTarget(const std::string& root, const QString& canonicalRoot,
                          const std::vector<std::string>& parts) {
  std::string path = root;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    path += parts[i] + "/";
    const QString folder = QString::fromStdString(path);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) return {};
    const QString canonical = Canonical(path);
    if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + "/")) return {};
  }
  return path + parts.back();
}

// Reads the current entry whole, stopping at the bound whatever its header says.
bool ReadEntry(unzFile zip, std::uint64_t bound, std::vector<std::byte>& out) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  bool ok = true;
  std::byte buffer[64 * 1024];
  for (;;) {
    const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (out.size() + static_cast<std::size_t>(n) > bound) {
      ok = false;
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  // Closing also reports a check-sum mismatch.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  return ok;
}

}  // namespace

std::vector<std::string> SafeArchivePathParts(const std::string& entryName) {
  if (entryName.empty() || entryName.front() == '/' || entryName.front() == '\\') return {};
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= entryName.size(); ++i) {
    if (i == entryName.size() || entryName[i] == '/' || entryName[i] == '\\') {
      if (!IsPlainPathName(part)) return {};
      parts.push_back(part);
      part.clear();
    } else if (entryName[i] == '\0') {
      return {};
    } else {
      part.push_back(entryName[i]);
    }
  }
  return parts;
}

ArchiveUnpackResult UnpackArchive(const std::string& archive, const std::string& folder,
                                  const ArchiveUnpackOptions& options) {
  ArchiveUnpackResult result;
  std::string root = folder;
  if (root.empty()) return result;
  if (root.back() != '/') root += '/';
  if (!QDir().mkpath(QString::fromStdString(root))) return result;
  const QString canonicalRoot = Canonical(root);
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr || canonicalRoot.isEmpty()) {
    if (zip != nullptr) unzClose(zip);
    return result;
  }
  result.opened = true;
  std::uint64_t total = 0;
  std::size_t entries = 0;
  int status = unzGoToFirstFile(zip);
  for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
    if (++entries > options.maxEntries) {
      result.failed = true;
      break;
    }
    unz_file_info64 info{};
    char name[kMaxNameBytes + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, kMaxNameBytes, nullptr, 0, nullptr, 0) != UNZ_OK) {
      result.failed = true;
      break;
    }
    const std::string rawName(name);
    const std::string entryName =
        (info.flag & kUtf8NameFlag) != 0 ? rawName : platform::GbkToUtf8(rawName);
    if (!entryName.empty() && (entryName.back() == '/' || entryName.back() == '\\')) continue;
    std::vector<std::string> parts = SafeArchivePathParts(entryName);
    if (parts.empty() || info.uncompressed_size > options.maxEntryBytes ||
        total + info.uncompressed_size > options.maxTotalBytes) {
      ++result.refused;
      continue;
    }
    if (!options.keepFolders) parts.erase(parts.begin(), parts.end() - 1);
    std::vector<std::byte> contents;
    if (!ReadEntry(zip, std::min(options.maxEntryBytes, options.maxTotalBytes - total), contents)) {
      result.failed = true;
      continue;
    }
    total += contents.size();
    std::string relative;
    for (const std::string& p : parts) relative += (relative.empty() ? "" : "/") + p;
    if (options.accept && !options.accept(relative, contents)) {
      ++result.refused;
      continue;
    }
    const std::string target = PrepareTarget(root, canonicalRoot, parts);
    if (target.empty()) {
      ++result.refused;
      continue;
    }
    if (!platform::WriteFileAtomically(target, contents)) {
      result.failed = true;
      continue;
    }
    ++result.written;
    result.files.push_back(target);
  }
  if (status != UNZ_END_OF_LIST_OF_FILE && status != UNZ_OK) result.failed = true;
  unzClose(zip);
  return result;
}

}  // namespace foundation
