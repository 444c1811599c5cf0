#pragma once
// Version stamps: every module of the installation (the executable and its shared libraries)
// carries one record, a fixed marker followed by the module's title and version, each text ended
// by a zero byte. The about dialog finds them by reading the module files.

#include <array>
#include <string>
#include <vector>

namespace controls {

// The marker: 51 characters, "HowAreYou!", 32 fixed characters and "HowAreYou". Composed at run
// time so that the scanner's own code holds no copy that a scan would find first.
std::string VersionStampMarker();

// A stamp as held in memory: marker (64 bytes), title (64) and version (16).
struct VersionStampRecord {
  std::array<char, 64> marker{};
  std::array<char, 64> title{};
  std::array<char, 16> version{};
  std::string Title() const { return std::string(title.data()); }
  std::string Version() const { return std::string(version.data()); }
};

// A record with the marker filled in.
VersionStampRecord MakeStampRecord();

// Finds the first marker in the file and copies the title after it (when not empty) and then the
// version (when not empty), each cut to its field. false when the file cannot be read or holds no
// marker.
bool ReadVersionStamp(const std::string& path, VersionStampRecord& record);

struct VersionListEntry {
  std::string fileName;
  std::string version;
};

// For each file matching the pattern ("<folder>/<wildcards>") that carries a stamp, in name
// order: mode 1 appends "title(file name)\tversion", any other mode the version alone. false when
// no file matches.
bool ScanStampLines(const std::string& pattern, std::vector<std::string>& lines, int mode);
bool ScanStampRecords(const std::string& pattern, std::vector<VersionListEntry>& entries);

}  // namespace controls

// Puts a stamp into the module that expands this once: the marker, the title and the version as
// one block of bytes that the linker keeps.
#define TERMINAL_VERSION_STAMP(name, title, version)                                                  \
  extern const char name[];                                                                          \
  [[gnu::used]] const char name[] = "HowAreYou!" "FennoStar-module-stamp-0000-0001" "HowAreYou\0" title \
                                    "\0" version
