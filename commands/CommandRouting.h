#pragma once
// Installs the command layer into the page frames and the main frame: the frames route their menu
// commands through it and the menus ask it for the state of their items. The start-up calls it
// once; Uninstall removes it again.

namespace commands {

void InstallCommandRouting();
void UninstallCommandRouting();

}  // namespace commands
