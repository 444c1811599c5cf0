#pragma once
// The information files of a prepared program folder: "infopath.ini" with two providers (本地资讯,
// whose F10 titles and texts lie in the folder, and 网上资讯, whose F10 values are web address
// templates), the title indices and texts of a few sample stocks below "InfoData/", and
// "userdefinfo.ini" with the user's own items (files below "InfoData/UsrDefInfo/" and a web
// address). The local provider (and the test quote server through it) answers the information
// file requests from these files.

#include <string>

namespace sampledata {

inline constexpr const char* kLocalInfoProvider = "本地资讯";
inline constexpr const char* kWebInfoProvider = "网上资讯";

// Writes the files into the current program folder; existing files are kept unless replace is set.
bool WriteSampleInformation(bool replace, std::string* error);

}  // namespace sampledata
