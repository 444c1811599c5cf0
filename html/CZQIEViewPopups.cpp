// The HTML pop-ups of server messages, alarms and the user information: each one HTML information
// dialog, made on first use and kept for the rest of the run.

#include <memory>

#include "frame/CMainFrame.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CHtmlToolBar.h"
#include "html/CZQHtmlView.h"
#include "html/CZQIEView.h"

namespace html {
namespace {

constexpr const char* kPopupMessagePage = "PopupMsg.htm";
constexpr int kPopupDelayMs = 1000;
// The alarm pop-up is dragged by its top strip.
constexpr int kAlarmDragMode = 2;

CHtmlInfoDlg* g_popupMessage = nullptr;
CHtmlInfoDlg* g_alarmPopup = nullptr;

}  // namespace

CHtmlInfoDlg* PopupMessageDialog() { return g_popupMessage; }
CHtmlInfoDlg* AlarmPopupDialog() { return g_alarmPopup; }

void ShowPopupMessage(const std::string& htmlText) {
  if (g_popupMessage == nullptr) {
    // Owned by the main window, so that it goes when the program closes.
    g_popupMessage = new CHtmlInfoDlg(CMainFrame::Instance(), &g_popupMessage, kPopupMessagePage, 1,
                                      static_cast<int>(PageKind::kMessage), kPopupTemplate, false);
    g_popupMessage->CreateHtmlView();
  }
  g_popupMessage->SetDisplayHtml(htmlText);
  // A page already in takes the new message when it loads again.
  g_popupMessage->Reload();
  g_popupMessage->StartShowTimer(kPopupDelayMs);
}

CHtmlInfoDlg* ShowAlarmPopup(int, const PopupMessageRecord& first, int pageKind) {
  if (g_alarmPopup == nullptr) {
    g_alarmPopup = new CHtmlInfoDlg(CMainFrame::Instance(), &g_alarmPopup, kPopupMessagePage, 1, pageKind,
                                    kPopupTemplate, false);
    g_alarmPopup->CreateHtmlView();
  }
  g_alarmPopup->SetDisplayText(first.text);
  g_alarmPopup->AttachMessage(std::make_unique<PopupMessageRecord>(first));
  g_alarmPopup->SetDragMode(kAlarmDragMode);
  if (g_alarmPopup->isVisible()) {
    g_alarmPopup->Reload();
  } else {
    g_alarmPopup->StartShowTimer(kPopupDelayMs);
  }
  return g_alarmPopup;
}

CHtmlInfoDlg* ShowUserInfoPopup(int show) {
  if (show == 0) return UserInfoPopup();
  if (CHtmlInfoDlg* popup = UserInfoPopup()) popup->Reload();
  return OpenUserInfoPopup();
}

}  // namespace html
