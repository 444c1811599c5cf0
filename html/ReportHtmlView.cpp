#include "html/ReportHtmlView.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>

#include "childframe/ChartShortcut.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "html/CHtmlInfoDlg.h"
#include "html/CZQHtmlView.h"
#include "html/LinkCommands.h"
#include "platform/Window.h"
#include "settings/CurrentStock.h"

namespace html {

std::string ReportHtmlAddress(const std::string& address) {
  const QString text = QString::fromStdString(address).trimmed();
  if (text.isEmpty()) return {};
  if (IsWebAddress(text.toStdString())) return text.toStdString();
  QString path;
  if (QDir::isAbsolutePath(text)) {
    path = QDir::cleanPath(text);
  } else if (foundation::IsPlainFileName(text.toStdString())) {
    path = QString::fromStdString(foundation::GetPathByKind(foundation::path_kind::kHtml)) + text;
  } else {
    return {};
  }
  return QUrl::fromLocalFile(path).toString().toStdString();
}

QWidget* MakeReportHtmlView(QWidget* parent, const std::string& address) {
  const std::string start = ReportHtmlAddress(address);
  if (start.empty()) return nullptr;
  auto* view = new CZQHtmlView(parent);
  view->SetPassFunctionKeys(true);
  if (!view->Create()) {
    delete view;
    return nullptr;
  }
  view->SetStartUrl(start);
  // A page from a server reads no file of this computer.
  if (view->Host() != nullptr) view->Host()->SetLocalFileAccess(!IsWebAddress(start));
  view->OnInitialUpdate();
  return view;
}

bool OpenTabStripPage(int openKind, const std::string& target) {
  childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kMainMenuPageCommand);
  if (frame == nullptr) return false;
  if (openKind == 0) {
    auto* view = dynamic_cast<CZQHtmlView*>(platform::Window::FromHandle(frame->ActiveView()));
    if (view == nullptr) return false;
    view->Navigate(QUrl::fromLocalFile(QString::fromStdString(target)).toString().toStdString());
    return true;
  }
  settings::ViewRequestBlock record;
  record.kind = openKind;
  record.SetText(target);
  // A text cut to the record's width would name another address: nothing opens.
  if (record.text != target) return false;
  return platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), childframe::kOpenAddressRequest,
                               reinterpret_cast<platform::LParam>(&record)) != 0;
}

bool OpenTabStripInfoPage(const std::string& address) {
  childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(kBrowserPageCommand);
  return frame != nullptr && childframe::ShowInBrowserPage(*frame, address);
}

}  // namespace html
