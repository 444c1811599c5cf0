#pragma once
// What the tab strips reach at run time: the page views' own strips (made on first show, with the
// market tabs "沪深", "板块" and "自定") and the sector entries of the strips' market menus, filled
// from the sector definitions until the page views' sector menu takes that over.

namespace commands {

void InstallTabStripServices();
void UninstallTabStripServices();

}  // namespace commands
