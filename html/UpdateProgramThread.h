#pragma once
// The launcher of the background update check: it starts one check and returns at once. The
// check itself belongs to the data maintenance, a layer above, which installs how a check starts.
// While a check runs, a further call starts none (the timer after a login and the automatic
// upgrade may both call within one check).

#include <functional>

namespace html {

// Starts one check on a thread of its own at the highest priority; false when none started (one
// runs already, or no thread could be had).
using UpdateCheckStarter = std::function<bool()>;
// Installs the starter (an empty one: no check is available); returns the one before.
UpdateCheckStarter InstallUpdateCheckStarter(UpdateCheckStarter starter);

// Starts the check and returns at once, without waiting for it or looking at the outcome; a start
// that fails shows nothing and is not tried again.
void StartUpdateProgramThread();

}  // namespace html
