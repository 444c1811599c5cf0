#pragma once
// Installs the makers of the multi-index cut (page kinds 24 and 33) into the view's main cuts;
// shell/Startup.cpp calls it at start-up.

namespace charts {

void InstallMultiIndexMakers();
void RemoveMultiIndexMakers();

}  // namespace charts
