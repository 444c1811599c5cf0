#pragma once
// The folder chooser of the program's dialogs, owned by the main window.

#include <cstdint>
#include <string>

namespace frame {

// Browse flags of the chooser: an edit box in which a path may be typed, and the resizable style.
// The desktop's chooser always has both, so they ask for nothing it would not do anyway.
inline constexpr std::uint32_t kBrowseEditBox = 0x10;
inline constexpr std::uint32_t kBrowseNewStyle = 0x40;

// Asks for a folder under the title: the chosen folder with a trailing '/', or an empty text when
// the user cancels.
std::string BrowseForFolder(const std::string& title, std::uint32_t flags);

}  // namespace frame
