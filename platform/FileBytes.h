#pragma once
// Reading a whole file into memory, with a bound on its size so that a huge or damaged file
// cannot drive an allocation.

#include <cstddef>
#include <string>

namespace platform {

enum class FileReadResult {
  kOk,
  kMissing,   // no such file (or it is a folder)
  kTooLarge,  // larger than the bound given
  kError,     // exists but could not be read
};

// The default bound of ReadWholeFile: 256 MiB.
inline constexpr std::size_t kMaxWholeFileBytes = std::size_t{256} << 20;

// Reads the file's bytes into `out`; on any result other than kOk, `out` is left untouched.
FileReadResult ReadWholeFile(const std::string& path, std::string& out,
                             std::size_t maxBytes = kMaxWholeFileBytes);

// True when `path` names an existing regular file (not a folder).
bool IsRegularFile(const std::string& path);

}  // namespace platform
