#pragma once
// The version list of the program's own files ("HqVersion.dat" in the settings folder), for the
// people who publish updates: a comment head, then per program file its version ([version]), its
// address on the update server ([HTTP]) and its name ([TCP]). A program file carries its version
// in an embedded block: the marker (VersionBlockMarker) followed by 16 bytes of version text, of
// which the first three characters are a tag.

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace childframe {

inline constexpr std::size_t kVersionTextBytes = 16;
// The marker of the version block. It is made at run time, so that the program's own search for
// it does not put a second copy of it into the program file.
std::string VersionBlockMarker();

struct FileVersionRecord {
  std::string name;     // the file name without its folder
  std::string version;  // the block's version text
};

// Appends a record for every file of the folder that matches the pattern and carries the version
// block, in name order. "*.exe" stands for the program files (executable, no extension), "*.dll"
// for the shared libraries ("*.so"); any other pattern is a file-name wildcard. The number added.
int CollectFileVersions(const std::string& folder, std::string_view pattern,
                        std::vector<FileVersionRecord>& list);

// Writes "HqVersion.dat" from the program files and their versions, reports the path in a message
// box, and deletes the records written. The number of records left in the list (0 after a run).
int WriteVersionList(std::vector<FileVersionRecord>& list, int force, QWidget* owner = nullptr);

}  // namespace childframe
