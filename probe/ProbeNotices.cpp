// The probe's reports of the corner prompts, the notice window and the alarm pop-up, and the
// points of a prompt's parts.

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>
#include <string>

#include <QtWidgets/QApplication>

#include "datamaint/DataDownloadDialog.h"
#include "frame/CMainFrame.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CZQHtmlManView.h"
#include "html/CZQHtmlView.h"
#include "html/CZQIEView.h"
#include "html/DlgAutoInfoPrompt.h"
#include "html/DlgPrompt.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

html::CDlgAutoInfoPrompt* FirstNoticePrompt(html::PromptRegistry& registry) {
  for (html::CDlgAutoInfoPrompt* prompt : registry) {
    if (prompt != nullptr && !prompt->IsDestroyed()) return prompt;
  }
  return nullptr;
}

html::PromptRegistry* NoticeRegistryNamed(const QString& name) {
  if (name == QStringLiteral("server")) return &html::ServerPromptRegistry();
  if (name == QStringLiteral("express")) return &html::ExpressPromptRegistry();
  if (name == QStringLiteral("signal")) return &html::SignalPromptRegistry();
  return nullptr;
}

std::string NoticeRectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

std::string NoticePromptText(const char* name, html::PromptRegistry& registry) {
  const html::CDlgAutoInfoPrompt* prompt = FirstNoticePrompt(registry);
  if (prompt == nullptr) return std::string(name) + ":-";
  std::string corner = "-";
  if (const CMainFrame* main = CMainFrame::Instance()) {
    // How far the prompt's place and client size keep from the main window's right and bottom
    // edges.
    const QRect r = main->frameGeometry();
    corner = std::to_string(r.left() + r.width() - (prompt->x() + prompt->width())) + "," +
             std::to_string(r.top() + r.height() - (prompt->y() + prompt->height()));
  }
  const html::PromptHeading heading = prompt->Heading();
  return std::string(name) + ":shown:" + (prompt->isVisible() ? "1" : "0") + " corner:" + corner + " rect:" +
         NoticeRectText(prompt->frameGeometry()) +
         (CMainFrame::Instance() != nullptr ? " main:" + NoticeRectText(CMainFrame::Instance()->frameGeometry())
                                            : std::string()) +
         " header=" + heading.header + " body=" + heading.body;
}

}  // namespace

std::string InfoPromptReport() {
  return "infoprompt " + NoticePromptText("server", html::ServerPromptRegistry()) + " | " +
         NoticePromptText("express", html::ExpressPromptRegistry()) + " | " +
         NoticePromptText("signal", html::SignalPromptRegistry());
}

std::string NoticeWindowReport() {
  html::CDlgPrompt* window = html::PromptTextWindow();
  if (window == nullptr) window = html::AccountNoticeWindow();
  if (window == nullptr) return "notice -";
  std::string text = window->TextBox().toPlainText().toStdString();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::string page = "-";
  if (window->PageShown() && window->Page() != nullptr) {
    const html::CZQIEView* view = window->Page()->GetActiveIEView();
    page = view != nullptr ? view->LocationUrl() : std::string("-");
  }
  return "notice shown:" + std::string(window->isVisible() ? "1" : "0") + " page:" + (window->PageShown() ? "1" : "0") +
         " strip:" + (window->HasStrip() ? "1" : "0") + " size:" + std::to_string(window->width()) + "x" +
         std::to_string(window->height()) + " pos:" + std::to_string(window->x()) + "," + std::to_string(window->y()) +
         " caption=" + window->windowTitle().toStdString() + " | address=" + page + " | text=" + text;
}

std::string DownloadNoticeReport() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const auto* dialog = dynamic_cast<const datamaint::CDataDownload*>(top);
    const html::CDlgPrompt* notice = dialog != nullptr ? dialog->NoticeWindow() : nullptr;
    if (notice == nullptr) continue;
    std::string text = notice->PromptText();
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    return "downloadnotice shown:" + std::string(notice->isVisible() ? "1" : "0") + " modal:" +
           (notice->isModal() ? "1" : "0") + " text=" + text;
  }
  return "downloadnotice -";
}

std::string AlarmPopupReport() {
  const html::CHtmlInfoDlg* popup = html::AlarmPopupDialog();
  if (popup == nullptr) return "alarmpopup -";
  return "alarmpopup shown:" + std::string(popup->isVisible() ? "1" : "0") + " loaded:" + (popup->Loaded() ? "1" : "0") +
         " | text=" + popup->DisplayText();
}

std::optional<QPoint> InfoPromptPoint(const QStringList& words) {
  // "infoprompt KIND PART": the middle of the text, close or pin part of that registry's prompt.
  html::PromptRegistry* registry = NoticeRegistryNamed(words.value(2));
  const html::CDlgAutoInfoPrompt* prompt = registry != nullptr ? FirstNoticePrompt(*registry) : nullptr;
  if (prompt == nullptr || !prompt->isVisible()) return std::nullopt;
  const QString part = words.value(3);
  const QRect rect = part == QStringLiteral("close") ? prompt->CloseRect()
                     : part == QStringLiteral("pin") ? prompt->PinRect()
                                                     : prompt->TextRect();
  if (rect.isEmpty()) return std::nullopt;
  return prompt->mapToGlobal(rect.center());
}

}  // namespace probe
