#pragma once
// What the sector dialogs need of the page frames above them. shell/Startup.cpp installs these;
// until it does, and for every member it leaves empty, each answers "not available": no frame, no
// rows, no chooser.

#include <functional>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Messages.h"

class QWidget;

namespace controls {

struct SectorHooks {
  // The active page frame's window, told about created, renamed and deleted sectors
  // ("DOWNLOAD_ZQ_MESSAGE" wParam 2) and asked to open instruments and sector pages
  // ("Compile Drag Data"); 0 when there is none.
  std::function<platform::WindowHandle()> activeFrame;
  // The records of the rows the active page's report table shows; false without such a table.
  std::function<bool(std::vector<foundation::CStockRecord*>& out)> visibleReportRecords;
  // The current record of the active page view; null without one.
  std::function<foundation::CStockRecord*()> currentPageRecord;
  // Lets the user pick several instruments (the contract chooser); false when cancelled or when
  // no chooser is installed.
  std::function<bool(QWidget* parent, std::vector<foundation::CStockRecord*>& chosen)> chooseContracts;
  // Runs the sector wizard for a category and a sector; true when it ended with OK.
  std::function<bool(const std::string& category, const std::string& sector)> sectorWizard;
  // Rebuilds the watch-list codes after sectors changed.
  std::function<void()> rebuildWatchListCodes;
  // The column-group names of the report tables ("缺省" first).
  std::function<std::vector<std::string>()> columnGroupNames;
};

// The installed hooks; empty members answer "not available".
SectorHooks& GetSectorHooks();
void InstallSectorHooks(SectorHooks hooks);

// The active page frame's window or 0.
platform::WindowHandle ActivePageFrame();
// Sends "DOWNLOAD_ZQ_MESSAGE" wParam 2 to the active page frame, which reloads the user sectors.
void NotifySectorsChanged();

}  // namespace controls
