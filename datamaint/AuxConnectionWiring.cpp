// How the rest of the program reaches the auxiliary connections: the monitors' requests, the page
// frame's start-up request set, the restart after each quote login, the hidden command that shows
// the dialogs, and the dialogs made once the main window stands.

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/HostCommandState.h"
#include "commands/CommandTargets.h"
#include "datamaint/AuxConnections.h"
#include "frame/CMainFrame.h"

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

}  // namespace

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
  });
}

}  // namespace datamaint
