#include "dialogs/tools/TabSetupCommands.h"

#include <QtWidgets/QApplication>

#include "dialogs/tools/PIMBlockWIZDlg.h"
#include "dialogs/tools/PimTabManageSet.h"
#include "grids/controls/CoolTabHosts.h"
#include "sectors/SectorHooks.h"

namespace dialogs {
namespace {

bool RunTabManage(QWidget* parent, grids::TabManageRequest& request) {
  CPimTabManageSet dialog(parent);
  if (request.tabLines) {
    dialog.SetMode(CPimTabManageSet::kPageMode);
    dialog.SetPageLines(request.lines);
  } else {
    dialog.SetMarketName(request.marketName);
  }
  if (dialog.DoModal() != controls::kIdOk) return false;
  if (request.tabLines) {
    request.lines = dialog.PageLines();
  } else {
    request.marketName = dialog.MarketName();
  }
  return true;
}

// The strip's wizard starts without presets and gives the sector chosen.
std::string RunStripWizard(QWidget* parent, std::string_view) {
  std::string category;
  std::string sector;
  if (!RunBlockWizard(parent, category, sector)) return {};
  return sector;
}

}  // namespace

void InstallTabSetupDialogs() {
  grids::InstallTabManageDialog(&RunTabManage);
  grids::InstallBlockWizard(&RunStripWizard);
  controls::GetSectorHooks().sectorWizard = [](const std::string& category, const std::string& sector) {
    std::string chosenCategory = category;
    std::string chosenSector = sector;
    // Over the sector editor that asks for it.
    return RunBlockWizard(QApplication::activeWindow(), chosenCategory, chosenSector);
  };
}

void RemoveTabSetupDialogs() {
  grids::InstallTabManageDialog({});
  grids::InstallBlockWizard({});
  controls::GetSectorHooks().sectorWizard = nullptr;
}

}  // namespace dialogs
