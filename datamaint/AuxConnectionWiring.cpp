// How the rest of the program reaches the auxiliary connections: the monitors' requests, the page
// frame's start-up request set, the restart after each quote login, the hidden command that shows
// the dialogs, the dialogs made once the main window stands, and the monitors that start by
// themselves a minute later.

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameGlobals.h"
#include "childframe/FrameHooks.h"
#include "childframe/HostCommandState.h"
#include "commands/CommandTargets.h"
#include "datamaint/AuxConnections.h"
#include "foundation/OutsideLibraries.h"
#include "frame/CMainFrame.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace datamaint {
namespace {

constexpr const char* kCheckAddressFile = "userCheckAddr.cfg";
constexpr int kNoticeConnection = 6;

void StopMonitorDownloads(int downloadKind) {
  if (downloadKind < 1 || downloadKind > 4) return;
  GetDownloadTemplDlg(1, downloadKind, 0)->Reset();
}

// Hides the dialogs when the main window is hidden by its close: shown dialogs would otherwise
// keep the program running after its main window has gone.
class MainWindowCloseWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
      for (CDataDownloadTempl* dialog : RegisteredDownloadTempls()) dialog->ShowDialog(controls::sw::kHide);
    }
    return QObject::eventFilter(watched, event);
  }
};

// Whether the option of the name, or its start-up form, holds a non-zero value.
bool AuxAutoStartOptionSet(const std::string& name) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return false;
  for (const auto& item : config->GetOptionList().items) {
    if (item != nullptr && (item->name == name || item->name == "开机" + name)) {
      return platform::ParseProfileInt(item->value) != 0;
    }
  }
  return false;
}

// The formula library's window of the request, owned by the active page frame; silently nothing
// while the library is not there, as no one asked for it by hand.
std::intptr_t AuxOpenMonitorWindow(FormulaEditorRequest& request) {
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  if (!library.IsLoaded()) return 0;
  if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
    request.window = static_cast<std::uint32_t>(frame->Handle());
  } else if (CMainFrame* main = CMainFrame::Instance()) {
    request.window = static_cast<std::uint32_t>(main->MessageHandle());
  }
  return library.OpenExpress(0, &request);
}

}  // namespace

std::vector<std::int32_t> AutoStartMonitors(const MonitorWindowOpener& open) {
  struct Monitor {
    const char* option;
    std::int32_t code;
  };
  static constexpr Monitor kMonitors[] = {{"自动启动预警", kAlarmSystemWindow}, {"自动启动选股", kScreeningMonitorWindow}};
  std::vector<std::int32_t> asked;
  for (const Monitor& monitor : kMonitors) {
    if (!AuxAutoStartOptionSet(monitor.option)) continue;
    FormulaEditorRequest request;
    request.code = monitor.code;
    request.startMode = kAutoStartMode;
    asked.push_back(monitor.code);
    if (open) open(request);
  }
  return asked;
}

void QueueMonitorRequest(int downloadKind, std::int32_t, std::vector<std::byte> packet, bool restartTimer) {
  if (downloadKind < 1 || downloadKind > 4 || packet.empty()) return;
  CDataDownloadTempl* dialog = GetDownloadTemplDlg(1, downloadKind, 0);
  if (restartTimer) dialog->AddStandingRequest(packet);
  dialog->AddRequest(std::move(packet), kAuxOptionValue);
  if (restartTimer) dialog->Start(0);
}

void InstallAuxConnections() {
  childframe::InstallMonitorDownloadHooks(&QueueMonitorRequest, &StopMonitorDownloads);
  childframe::FrameAnswerWindows windows = childframe::GetFrameAnswerWindows();
  windows.downloadTemplateWindow = [](int kind) -> platform::WindowHandle {
    if (kind != 1 && kind != 2 && kind != 4 && kind != 5 && kind != 6) return 0;
    return GetDownloadTemplDlg(kind, 0, 0)->Handle();
  };
  childframe::InstallFrameAnswerWindows(std::move(windows));
  childframe::InstallLoginAnsweredHook(&StartNumberedQuoteConnections);
  commands::InstallCommandTarget(kShowAuxConnectionsCommand, [](childframe::CZQChildFrame&, std::uint32_t) {
    CDataDownloadScheduler(1);
    return true;
  });
  // The dialogs once the start-up has run to its event loop; the notice connection goes to the
  // check servers of the address list.
  QTimer::singleShot(0, qApp, [] {
    if (CMainFrame* frame = CMainFrame::Instance()) frame->installEventFilter(new MainWindowCloseWatch(frame));
    CDataDownloadScheduler(-1);
    GetDownloadTemplDlg(1, kNoticeConnection, kNumberedWatchdogMs)->SetSiteFile(kCheckAddressFile);
    QTimer::singleShot(kAutoStartDelayMs, qApp, [] { AutoStartMonitors(&AuxOpenMonitorWindow); });
  });
}

}  // namespace datamaint
