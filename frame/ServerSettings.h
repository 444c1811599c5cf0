#pragma once
// What the program takes from the settings that a server delivers after sign-in
// ("serversetting.ini"): the user's rights (section "用户权限", key "限制查看") fill the user-rights
// object and the markets the user may not view.

#include <string>
#include <string_view>

namespace frame {

// Fills the user rights and the restricted markets from the rights text.
void ApplyServerConfig(std::string_view rightsText);
// Reads a delivered settings file and applies its rights; false when the file carries no rights
// entry (nothing changes then).
bool ApplyServerSettings(const std::string& path);

}  // namespace frame
