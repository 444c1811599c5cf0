#pragma once
// The help menu of the page frames: the local help file, the on-line help page, the forum and the
// service centre, each address taken from a settings file of the settings folder; and the two
// look-ups over settings files that these and other frame commands use.

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/CommandUi.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

inline constexpr std::uint32_t kCommandHelpTopics = 30448;
inline constexpr std::uint32_t kCommandOnlineHelp = 30449;
inline constexpr std::uint32_t kCommandForum = 30450;
inline constexpr std::uint32_t kCommandServicePage = 30451;
inline constexpr std::uint32_t kCommandContextHelp = 57669;

// The value of a key in one section of a settings file (a name of the settings folder): with a
// name, the first key of that name; without one (empty), the key at `index` counting only keys
// whose value is not empty. `keyOut` gets each key walked, so the matching one on success. Empty
// when nothing matches.
std::string FindIniValue(std::string_view file, int index, std::string* keyOut, std::string_view section,
                         std::string_view name);
// The same over every section in file order (the index counts across sections); `sectionOut`
// gets the section of the match.
std::string FindIniValueInAnySection(std::string_view file, int index, std::string* keyOut,
                                     std::string* sectionOut, std::string_view name);

// The menu text of "网上帮助" from "FennoStar.ini" "system"/"网上帮助", led by two blanks when it
// starts with a Chinese character and by three otherwise; empty when the setting is empty.
std::string OnlineHelpMenuText();
// The address of the on-line help page ("InfoTree.ini", any section), else the built-in one
// followed by ";URL".
std::string OnlineHelpAddress(std::string* section = nullptr, std::string* key = nullptr);
// The forum address: "InfoTree.ini" "远山论坛", else the built-in one.
std::string ForumAddress();
// The service-centre address of "userCheckAddr.cfg" "Url"/"service" with "%username%" replaced
// by the user name (percent-encoded). The password never goes into an address: "%password%" is
// left out. Empty when no address is set.
std::string ServiceAddress(std::string_view userName);

// The help commands; true when the command is one of them.
bool RouteHelpCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

// 57669: context-help mode on or off. From the accelerator (Shift+F1, `shiftHeld`) with the mode
// now on, the frame's active quote page view is clicked at the cursor, so that the thing under the
// cursor answers with its help. Whether the mode is on afterwards.
bool ToggleContextHelp(childframe::CZQChildFrame& frame, bool shiftHeld);

// The menu state of the help items: the text of "网上帮助" and the check mark of context help;
// false for other commands.
bool UpdateHelpCommand(frame::CommandUi& ui);

}  // namespace commands
