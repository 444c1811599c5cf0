#include "datamaint/DataMaintDialogs.h"

#include "commands/CommandTargets.h"
#include "datamaint/DataOutput.h"
#include "datamaint/DownloadData.h"
#include "pages/PageViewServices.h"

namespace datamaint {

bool AskExportFile(QWidget* parent, std::string& path, int& kind) {
  CDataOutput dialog(parent, kPageExportKinds);
  if (dialog.DoModal() != controls::kIdOk) return false;
  path = dialog.FileName();
  kind = dialog.KindIndex();
  return true;
}

void InstallDataMaintenance() {
  commands::InstallCommandTarget(kCommandDataMaintenance, &RunDataManagement);
  pages::InstallExportDialog(&AskExportFile);
}

void RemoveDataMaintenance() {
  commands::InstallCommandTarget(kCommandDataMaintenance, {});
  pages::InstallExportDialog({});
}

}  // namespace datamaint
