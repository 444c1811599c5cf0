#pragma once
// The program folder: the folder of the executable, below which every file of the system lives.
// Tests and tools set it explicitly; the terminal takes the executable's folder.

#include <string>

namespace platform {

// The program folder with a trailing '/'. Until SetProgramFolder is called it is the folder of
// the running executable.
std::string ProgramFolder();

// Replaces the program folder (absolute or relative to the working folder); a trailing '/' is
// added when missing.
void SetProgramFolder(const std::string& folder);

}  // namespace platform
