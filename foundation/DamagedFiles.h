#pragma once
// Files of the user's that a reader found damaged (the settings, the browser history, the price
// alarms): the damaged file is kept beside as "<file>.damaged" (replacing an older damaged copy)
// before a new one takes its place, and the user is told once, in words, what was reset. Notices
// wait until the start-up installs the teller (the main window stands); each goes to the run log
// at once. Safe on any thread: the teller runs on the user-interface thread.

#include <functional>
#include <string>

namespace foundation {

// The name of a file's damaged copy.
std::string DamagedCopyPath(const std::string& path);
// Keeps the damaged file as its damaged copy: renamed there (`move`), or copied. true when the
// copy holds the file's bytes.
bool KeepDamagedCopy(const std::string& path, bool move);
// Tells the user `text` about the damaged file at `path`, once per file in a run.
void TellDamagedFile(const std::string& path, const std::string& text);

// Shows one notice to the user. Installed by the start-up once the main window stands; the
// notices kept until then are shown at once, in order.
using DamagedFileTeller = std::function<void(const std::string& text)>;
void InstallDamagedFileTeller(DamagedFileTeller teller);

}  // namespace foundation
