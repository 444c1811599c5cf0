#include "html/SmallRightPage.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>

#include "foundation/ProgramPaths.h"
#include "html/CZQHtmlView.h"
#include "pages/CViewCutPage.h"
#include "pages/ObjectRequestWindows.h"

namespace html {

std::string SmallRightPageUrl(const std::string& value) {
  const QString text = QString::fromStdString(value).trimmed();
  if (text.isEmpty()) return {};
  if (text.contains(QStringLiteral("://"))) return text.toStdString();
  const QString path = QDir::isAbsolutePath(text) ? text : QString::fromStdString(foundation::GetAppDirectory()) + text;
  return QUrl::fromLocalFile(QDir::cleanPath(path)).toString().toStdString();
}

void InstallSmallRightPage() {
  pages::ObjectRequestWindows windows = pages::GetObjectRequestWindows();
  windows.smallPage = [](pages::CViewCutPage& page, const std::string& address) -> QWidget* {
    auto* view = new CZQHtmlView(&page);
    if (!view->Create()) {
      delete view;
      return nullptr;
    }
    view->SetStartUrl(SmallRightPageUrl(address));
    // The initial update first: a view shown before it takes the keyboard focus from the chart.
    view->OnInitialUpdate();
    view->show();
    return view;
  };
  pages::InstallObjectRequestWindows(std::move(windows));
}

void RemoveSmallRightPage() {
  pages::ObjectRequestWindows windows = pages::GetObjectRequestWindows();
  windows.smallPage = {};
  pages::InstallObjectRequestWindows(std::move(windows));
}

}  // namespace html
