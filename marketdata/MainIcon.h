#pragma once
// The program's main icon: written out as an icon file, and replaced inside an executable of the
// resource-section format (group-icon resource 10111 and its icon images). The executable and icon
// files are untrusted bytes: every offset and size is checked against the bytes present.

#include <cstdint>
#include <string>
#include <string_view>

namespace marketdata {

// The resource id of the main icon group.
inline constexpr std::uint32_t kMainIconGroupId = 10111;
// The program's own icon file below the program folder.
inline constexpr std::string_view kMainIconFile = "res/main.ico";

// Results of ReplaceMainIcon.
enum MainIconResult : int {
  kIconReplaced = 1,
  kIconPathMissing = 0,
  kIconExecutableUnreadable = -1,
  kIconFileUnreadable = -2,
  kIconNoResourceSection = -3,
  kIconNoGroupIcons = -4,
  kIconOutOfMemory = -5,
  kIconNoIcons = -6,
  kIconNoMainGroup = -7,
  kIconShapeDiffers = -8,
  kIconImageTooLarge = -9,
};

// Writes the program's own main icon to the target path (creating its folders); false when the
// icon cannot be read or the target written.
bool ExtractMainIcon(const std::string& targetPath);

// Builds the icon file of an icon group of an executable's bytes; false when the executable has
// no such group or its resources are malformed.
bool ExtractIconGroup(std::string_view executable, std::uint32_t groupId, std::string& iconFile);

// Replaces the images of the executable's main icon group with those of an icon file of the same
// type and image count, each no larger than the image it replaces. The executable is rewritten
// whole only on success.
int ReplaceMainIcon(const std::string& executablePath, const std::string& iconPath);

}  // namespace marketdata
