#include "shell/InfoBrowserPane.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>

#include "html/CZQHtmlView.h"
#include "html/HtmlHost.h"
#include "info/service/InfoBrowserPane.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace startup {
namespace {

bool IsWebScheme(const QString& scheme) {
  return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("about") ||
         scheme == QStringLiteral("data");
}

// The HTML view of the pane: a link goes to the web or to the page the view wrote; it runs no
// command of the program and opens no other file.
class CInfoPaneHtmlView : public html::CZQHtmlView {
 public:
  using html::CZQHtmlView::CZQHtmlView;

  void SetContentFile(const std::string& file) { m_contentFile = file; }

  void OnBeforeNavigate2(const std::string& url, std::uint32_t, const std::string&, const std::string&,
                         const std::string&, bool& cancel) override {
    // The information links of an item's page (attachments, grade, reservation) go to the window
    // that shows the item; a nonzero answer means it took the link.
    if (ForwardInfoLink(url)) {
      cancel = true;
      return;
    }
    const QUrl address(QString::fromStdString(url));
    if (IsWebScheme(address.scheme().toLower())) {
      cancel = false;
      return;
    }
    cancel = !(address.isLocalFile() && !m_contentFile.empty() &&
               address.toLocalFile().toStdString() == m_contentFile);
  }

 private:
  bool ForwardInfoLink(const std::string& url) {
    const QString text = QUrl::fromPercentEncoding(QByteArray::fromStdString(url));
    static const char* const kWords[] = {"ZQINFOATTATCH", "ZQINFOQUICKUPDATE", "ZQINFORESERVATION"};
    if (std::none_of(std::begin(kWords), std::end(kWords),
                     [&text](const char* word) { return text.contains(QLatin1String(word), Qt::CaseInsensitive); })) {
      return false;
    }
    // The window takes the link once the engine's navigation call has returned: the grade wizard
    // and the reservation dialog run modally, and no dialog loop may run inside that call.
    QTimer::singleShot(0, this, [this, address = text.toStdString()] {
      const platform::MessageId message = html::ClickUrlMessage();
      for (QWidget* owner = parentWidget(); owner != nullptr; owner = owner->parentWidget()) {
        if (auto* window = dynamic_cast<platform::Window*>(owner)) {
          if (platform::SendMessage(window->Handle(), message, 0, reinterpret_cast<platform::LParam>(address.c_str())) != 0) {
            return;
          }
        }
        if (owner->isWindow()) break;
      }
    });
    return true;
  }

  std::string m_contentFile;
};

class CShellInfoBrowserPane : public info::CInfoBrowserPane {
 public:
  explicit CShellInfoBrowserPane(QWidget* parent) : info::CInfoBrowserPane(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CInfoPaneHtmlView(this);
    m_view->setObjectName(QStringLiteral("InfoBrowserHtmlView"));
    layout->addWidget(m_view);
    // With an owner the view starts empty instead of on the home page.
    m_view->SetOwner(this);
    m_view->OnInitialUpdate();
    // A page from a server reads no file of this computer.
    if (m_view->Host() != nullptr) m_view->Host()->SetLocalFileAccess(false);
  }

  void SetTitle(const std::string& title) override { setWindowTitle(QString::fromStdString(title)); }
  void SetBarsVisible(int bars) override { m_bars = bars; }
  void Navigate(const std::string& address) override {
    if (address.empty()) {
      if (m_address.empty()) m_view->LoadBlankPage();
      return;
    }
    const QString text = QString::fromStdString(address);
    // The page the view writes keeps its name: it is loaded again each time.
    if (address == m_address && !text.startsWith(QLatin1Char('/'))) return;
    m_address = address;
    QString url = text;
    if (text.startsWith(QLatin1Char('/'))) {
      // A page the information view wrote: the one local file the pane opens.
      m_view->SetContentFile(address);
      url = QUrl::fromLocalFile(text).toString();
    } else if (!text.contains(QStringLiteral("://"))) {
      url = QStringLiteral("http://") + text;
    }
    m_view->Navigate(url.toStdString());
  }
  std::string GetAddress() const override { return m_address; }
  bool Serialize(platform::Archive& archive) override {
    if (archive.IsStoring()) return archive.WriteString(m_address);
    std::string address;
    if (!archive.ReadString(address)) return false;
    if (!address.empty()) Navigate(address);
    return true;
  }

 private:
  CInfoPaneHtmlView* m_view = nullptr;
  std::string m_address;
  int m_bars = 1;
};

}  // namespace

void InstallInfoBrowserPane(bool on) {
  if (!on) {
    info::InstallInfoBrowserPaneFactory({});
    return;
  }
  info::InstallInfoBrowserPaneFactory([](QWidget* parent) -> info::CInfoBrowserPane* { return new CShellInfoBrowserPane(parent); });
}

}  // namespace startup
