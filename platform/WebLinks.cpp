#include "platform/WebLinks.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <utility>

namespace platform {
namespace {

WebLinkOpener& TheOpener() {
  static WebLinkOpener opener;
  return opener;
}

QUrl ParseWebLink(std::string_view address) {
  const QString text = QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())).trimmed();
  QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
      url.host().isEmpty()) {
    return {};
  }
  return url;
}

}  // namespace

bool IsWebLink(std::string_view address) { return ParseWebLink(address).isValid(); }

bool OpenWebLink(std::string_view address) {
  const QUrl url = ParseWebLink(address);
  if (!url.isValid()) return false;
  if (const WebLinkOpener& opener = TheOpener()) return opener(url);
  return QDesktopServices::openUrl(url);
}

WebLinkOpener SetWebLinkOpener(WebLinkOpener opener) { return std::exchange(TheOpener(), std::move(opener)); }

}  // namespace platform
