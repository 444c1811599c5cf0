#pragma once
// Creating missing folder chains and deleting folder trees and files by extension. Paths use
// '/'; a '\' is taken as a separator too, for paths kept in old settings files.

#include <string>
#include <string_view>

namespace foundation {

// True when path names an existing regular file (or a link to one).
bool IsExistingFile(const std::string& path);

// Makes sure the folder exists: 1 when it does afterwards, 0 when it could not be created
// (with allLevels, the levels created before the failing one stay).
int CreateDirectoryPath(std::string_view path, bool allLevels = true);

// Makes sure the folder that holds the file exists; the file itself is never created.
// 1 when the folder (or the file) exists afterwards, 0 otherwise.
int EnsureFileDirectory(std::string_view filePath, bool allLevels = true);

// Deletes the folder with everything below it (symbolic links are removed, never followed).
// 0 for an empty path; 1 when the path does not exist; otherwise whether the folder itself
// could be removed (files that cannot be deleted are passed over, and then it cannot).
int DeleteDirectory(std::string_view path);

// Deletes the files of the folder whose names end in `extension` (compared without regard to
// ASCII case, as ".tmp"); sub-folders are not entered. Returns the number deleted; 0 for an
// empty folder name or a missing folder.
int DeleteFilesByExtension(std::string_view folder, std::string_view extension);

}  // namespace foundation
