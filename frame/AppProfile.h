#pragma once
// The application profile "FennoStar.ini" in the settings folder, and the start-up steps that
// make it known to the lower libraries.

#include <string>

namespace frame {

// The full path of the application profile.
std::string AppProfilePath();

// Finds the program folder and installs the profile reader that the path helpers use.
// Returns false when the program folder cannot be found.
bool InitApplicationProfile();

}  // namespace frame
