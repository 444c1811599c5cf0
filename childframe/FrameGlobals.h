#pragma once
// The process-wide objects that the page frames share: the binding of the formula library (made at
// start-up, the library loaded on first use), the communication parameter record from which the
// information addresses are built, the map of page names to their frame windows, and the slot of
// the notification-area icon, which shows whether a connection is up. User-interface thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/OutsideLibraries.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"

namespace childframe {

// The formula library's binding of the process.
foundation::CFormulaEditorLibrary& GetFormulaLibrary();

// The parameter record of the information addresses: all zero but its version word (1).
CommParams& GetFrameCommParams();

// Page names and the frame windows that show them. A name maps to one window; a window that was
// destroyed is not found.
class CPageWindowMap {
 public:
  // Enters or moves the name to the window (0 removes the name).
  void Register(std::string_view name, platform::WindowHandle frame);
  void Remove(std::string_view name);
  // Removes every name of the window (a frame that closes).
  void RemoveWindow(platform::WindowHandle frame);
  // The live window of a name, or 0.
  platform::WindowHandle Find(std::string_view name) const;
  std::size_t Count() const { return m_windows.size(); }
  // Every live entry, ordered by name.
  std::vector<std::pair<std::string, platform::WindowHandle>> Entries() const;

 private:
  std::unordered_map<std::string, platform::WindowHandle> m_windows;
};
CPageWindowMap& GetPageWindowMap();

// The notification-area icon as the frames reach it: shows whether any connection is up; false
// when the icon cannot show it. No operation of the system adds the notification-area entry, so
// the program installs none and nothing is shown (tools/uninstalled-hooks.txt).
using TrayIndicator = std::function<bool(bool connected)>;
// Installs the icon (an empty one empties the slot); returns the one before.
TrayIndicator InstallTrayIndicator(TrayIndicator tray);
const TrayIndicator& GetTrayIndicator();

}  // namespace childframe
