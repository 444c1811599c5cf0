#pragma once
// Start-up of the right-hand panels: their class records (made by name when a page is loaded) and
// the view's maker of its right-hand panel manager.

namespace charts {

// Registers CCutRBottom and CCutRMainManager and installs the manager's maker and the views'
// basic-information object; true when every name then finds its record.
bool InstallRightPanels();

}  // namespace charts
