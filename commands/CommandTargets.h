#pragma once
// The command layer's upward hooks. Many menu commands end in a dialog, a page-view operation or a
// window of a unit that installs itself later: each such unit installs its work under the command
// number here. A command whose work is not installed says so plainly ("「…」暂不可用") and changes
// nothing. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// The work of one command number for a frame; false when it did nothing.
using CommandTargetHook = std::function<bool(childframe::CZQChildFrame& frame, std::uint32_t command)>;
// Installs (an empty hook removes) the work of a command; returns the one before.
CommandTargetHook InstallCommandTarget(std::uint32_t command, CommandTargetHook hook);
bool HasCommandTarget(std::uint32_t command);
// Runs the work of the command; without one shows "「name」暂不可用" and answers false.
bool RunCommandTarget(childframe::CZQChildFrame& frame, std::uint32_t command, std::string_view name);

// The quick page commands ("kind;value") of the page views' command interpreter, which installs
// them when the sector and contract lists come; until then such a command says that the item
// `name` is not available.
using QuickPageCommandHook = std::function<bool(childframe::CZQChildFrame& frame, std::string_view text)>;
QuickPageCommandHook InstallQuickPageCommand(QuickPageCommandHook hook);
bool RunQuickPageCommand(childframe::CZQChildFrame& frame, std::string_view text, std::string_view name);

// The system settings sheet, opened on the page at an index; its modal result. The settings
// dialogs install it at start-up (dialogs::InstallSystemSettingsSheet); without it the command
// says that it is not available.
using SystemSettingsHook = std::function<int(childframe::CZQChildFrame& frame, int pageIndex)>;
SystemSettingsHook InstallSystemSettings(SystemSettingsHook hook);

// Tells the user that a function is not available here: "「name」暂不可用".
void SayNotAvailable(std::string_view name);
std::string NotAvailableText(std::string_view name);

}  // namespace commands
