#include "datamaint/DataMaintDialogs.h"

#include "charts/kline/TechPageCommands.h"
#include "commands/CommandTargets.h"
#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataOutput.h"
#include "datamaint/KLineDataEditDialog.h"
#include "datamaint/DownloadData.h"
#include "pages/PageViewServices.h"

namespace datamaint {

bool AskExportFile(QWidget* parent, std::string& path, int& kind) {
  CDataOutput dialog(parent, kind > 0 ? kind & kPageExportKinds : kPageExportKinds);
  if (dialog.DoModal() != controls::kIdOk) return false;
  path = dialog.FileName();
  kind = dialog.KindIndex();
  return true;
}

void InstallDataMaintenance() {
  commands::InstallCommandTarget(kCommandDataMaintenance, &RunDataManagement);
  InstallDataDownloadCommand();
  InstallKLineDataEdit();
  pages::InstallExportDialog(&AskExportFile);
}

void RemoveDataMaintenance() {
  commands::InstallCommandTarget(kCommandDataMaintenance, {});
  commands::InstallCommandTarget(kCommandDataDownload, {});
  charts::InstallDataEditWindow({});
  charts::InstallDataEditPick({});
  pages::InstallExportDialog({});
}

}  // namespace datamaint
