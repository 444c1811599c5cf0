#pragma once
// Small helpers of the information windows: whether the desktop has a program that opens a file of
// a given type (its MIME associations name a default or added application with a command), and a
// colour read from the application profile for the pages of "资料浏览". User-interface thread.

#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace info {

// The command ("Exec" line) of the application the desktop opens files of a MIME type with;
// empty when it names none. The desktop's own answer reads the XDG "mimeapps.list" files and the
// "mimeinfo.cache" of the application folders; tests install their own.
using ViewerLookup = std::function<std::string(const std::string& mimeType)>;
// Installs the look-up (empty: the desktop's own again); returns the one before.
ViewerLookup InstallViewerLookup(ViewerLookup lookup);
// The desktop's answer from the given configuration and data folders (in their order of weight).
std::string DesktopViewerCommand(const std::string& mimeType, const QStringList& configFolders,
                                 const QStringList& dataFolders);

// 1 when a program opens files with the name's extension (the part after its last "."), else 0;
// an empty name or one without "." gives 0.
int IsViewerInstalled(std::string_view fileName);

// The page command of "资料浏览", the only page whose colours the profile sets.
inline constexpr std::int32_t kInfoBrowsePageCommand = 28491;
// Whether the window is the page frame of a page of the command.
bool IsFrameOfId(const QWidget* window, std::int32_t command);

// COLORREF: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;
// The profile's "r,g,b" (missing parts 0) for the frame of a "资料浏览" page; the default for any
// other window, an empty value or one without a part.
ColorRef ReadProfileColor(const QWidget* window, std::string_view section, std::string_view key, ColorRef defaultColor);
// The same reading of a value, for a known page.
ColorRef ParseProfileColor(std::string_view value, ColorRef defaultColor);

}  // namespace info
