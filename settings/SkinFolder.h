#pragma once
// The folder of a skin below the program folder: "Skins/" followed by the skin's name and '/'.

#include <string>
#include <string_view>

namespace settings {

// The skin folder, created level by level when it is missing (a failure is not reported: the
// folder text is returned all the same). A name may have levels separated by '/' or '\'; a name
// that is empty, absolute or has a "." or ".." level gives "" and creates nothing.
std::string GetSkinFolder(std::string_view skinName);
// The start-up's call with the current skin: GetSkinFolder.
std::string SetSkinName(std::string_view skinName);

}  // namespace settings
