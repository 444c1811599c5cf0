#pragma once
// The program's main icon: written out as an icon file, and replaced inside an executable of the
// resource-section format (group-icon resource 10111 and its icon images). The executable and icon
// files are untrusted bytes: every offset and size is checked against the bytes present.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marketdata {

// The resource id of the main icon group.
inline constexpr std::uint32_t kMainIconGroupId = 10111;
// The program's own icon file below the program folder.
inline constexpr std::string_view kMainIconFile = "res/main.ico";
// The copy of the icon that carries the images the user chose (更改图标), in the program directory.
inline constexpr std::string_view kChangedIconFile = "NewFenno.ico";
// The icon the program's windows show: the changed copy when there is one, else its own.
std::string ProgramIconPath();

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

// A program of this platform carries no icon group: its group 10111 is its own icon file
// (kMainIconFile). ExportProgramIcon writes that file to the target path.
bool ExportProgramIcon(const std::string& targetPath);
// One image of an icon file: its 16-byte directory entry and where its bytes lie in the file.
struct IconFileImage {
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint8_t colours = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};
// Reads the directory of an icon file (type 1); false for a file that is too short, of another
// type, or whose images lie (even in part) past its end.
bool ReadIconFileImages(std::string_view file, std::vector<IconFileImage>& images);
// Puts the images of an icon file in place of those of the target icon file (a copy of the
// program's icon): the icon file must hold as many images as the target, each of the same size
// and colour depth. The target is rewritten whole only on success. Results as ReplaceMainIcon:
// 1 done; 0 a path missing; -1 the target, -2 the icon file not readable; -3 the target is no icon
// file; -4 it holds no image; -6 its images lie past its end; -5 too large to handle; -8 the icon
// file is no icon file or differs in image count or kind; -9 its images lie past its end.
int ReplaceProgramIcon(const std::string& targetPath, const std::string& iconPath);

}  // namespace marketdata
