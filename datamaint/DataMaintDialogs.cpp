#include "datamaint/DataMaintDialogs.h"

#include "charts/kline/TechPageCommands.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/HostCommandState.h"
#include "commands/CommandTargets.h"
#include "datamaint/AuxConnections.h"
#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataOutput.h"
#include "datamaint/KLineDataEditDialog.h"
#include "datamaint/LoginSiteTest.h"
#include "datamaint/ServerAdminDialogs.h"
#include "datamaint/DownloadData.h"
#include "datamaint/UpdateCheck.h"
#include "html/UpdateProgramThread.h"
#include "pages/ObjectRequestWindows.h"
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
  InstallAuxConnections();
  InstallUpdateCheck();
  InstallServerAdminCommands();
  InstallLoginSiteTest();
}

void RemoveDataMaintenance() {
  commands::InstallCommandTarget(kCommandDataMaintenance, {});
  commands::InstallCommandTarget(kCommandDataDownload, {});
  charts::InstallDataEditWindow({});
  pages::ObjectRequestWindows requestWindows = pages::GetObjectRequestWindows();
  requestWindows.dataEdit = {};
  pages::InstallObjectRequestWindows(std::move(requestWindows));
  charts::InstallDataEditPick({});
  pages::InstallExportDialog({});
  commands::InstallCommandTarget(kShowAuxConnectionsCommand, {});
  childframe::InstallLoginAnsweredHook({});
  childframe::InstallMonitorDownloadHooks({}, {});
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.downloadTemplateWindow = {};
  childframe::InstallFrameAnswerWindows(std::move(windows));
  childframe::InstallUpdateProgramHook({});
  html::InstallUpdateCheckStarter({});
  DestroyDownloadTempls();
  RemoveServerAdminCommands();
  RemoveLoginSiteTest();
}

}  // namespace datamaint
