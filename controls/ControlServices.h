#pragma once
// What the control library installs into the lower layers at start-up, and takes down at exit.

namespace controls {

// The settings' tip routines show their tips in the dialog-tip window from now on.
void InstallControlServices();
// Removes what InstallControlServices installed and deletes the dialog-tip window.
void ShutDownControlServices();

}  // namespace controls
