#pragma once
// Unpacking a zip archive that came from outside (a server, a user's file) into one folder, and
// nowhere else: every entry name is checked part by part (no absolute names, no "..", no drive
// or stream names, no empty parts), the folders it needs are created below the target only, and a
// folder that leads out of the target (a link placed there before) stops the entry. Sizes and the
// number of entries are bounded, whatever the archive's directory says. Each file is written whole
// to a temporary file and renamed into place, so a file that was there stays intact until its
// replacement is complete.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace foundation {

struct ArchiveUnpackOptions {
  std::size_t maxEntries = 20000;
  std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;
  std::uint64_t maxTotalBytes = std::uint64_t{1} << 30;
  // False: every entry lands in the target under its last name part, folders dropped.
  bool keepFolders = true;
  // Asked for each file with its relative path (UTF-8, '/'-separated) and its contents; false
  // refuses the entry. No filter accepts every file.
  std::function<bool(const std::string& relativePath, std::span<const std::byte> contents)> accept;
};

struct ArchiveUnpackResult {
  bool opened = false;       // the file was a readable archive
  int written = 0;           // files written
  int refused = 0;           // entries refused by name, size or filter
  bool failed = false;       // an entry could not be read or written
  std::vector<std::string> files;  // full paths written, in archive order
  // The archive was read to its end and every accepted entry was written.
  bool Ok() const { return opened && !failed; }
};

ArchiveUnpackResult UnpackArchive(const std::string& archive, const std::string& folder,
                                  const ArchiveUnpackOptions& options = {});

// The entry name as parts below the target; empty when the name may not be used (absolute,
// "..", ".", empty parts, ':' anywhere, a drive letter).
std::vector<std::string> SafeArchivePathParts(const std::string& entryName);

}  // namespace foundation
