#pragma once
// Installs the tab set-up dialog and the sector wizard where the tab strips and the sector editor
// ask for them: "设置" of the tab strips' "tab设置" (market or page mode), "设置商品分类" of a page
// strip and "板块向导" of the sector editor. User-interface thread only.

namespace dialogs {

void InstallTabSetupDialogs();
void RemoveTabSetupDialogs();

}  // namespace dialogs
