#include "html/HtmlHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineScriptCollection>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "platform/BrowserEngine.h"

namespace html {
namespace {

// The prefix of the console line by which the page's focus reporter speaks.
constexpr const char* kFocusReport = "text-input-focus@terminal:";

// Reports whether a text input (not a text area) holds the focus, in every frame of every page.
const char kFocusReporter[] =
    "(function(){function isText(e){return e&&e.tagName==='INPUT'&&"
    "['text','search','password','email','number','tel','url',''].indexOf((e.type||'').toLowerCase())>=0;}"
    "var last=null;function report(){var e=document.activeElement;"
    "while(e&&e.shadowRoot&&e.shadowRoot.activeElement)e=e.shadowRoot.activeElement;var f=isText(e)?1:0;"
    "if(f!==last){last=f;console.log('text-input-focus@terminal:'+f);}}"
    "document.addEventListener('focusin',report,true);document.addEventListener('focusout',function(){"
    "setTimeout(report,0);},true);"
    // A page without the window's focus fires no focus events: the state is also looked at often.
    "setInterval(report,100);report();})();";

// The engine page: hands every navigation and new-window request to the host's owner.
class EnginePage : public QWebEnginePage {
 public:
  EnginePage(const HtmlHostEvents& events, QObject* parent) : QWebEnginePage(parent), m_events(events) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!m_events.navigation) return true;
    NavigationRequest request;
    request.url = url.toString().toStdString();
    request.userClicked = type == NavigationTypeLinkClicked;
    request.mainFrame = isMainFrame;
    request.postedForm = type == NavigationTypeFormSubmitted;
    return m_events.navigation(request);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (!message.startsWith(QLatin1String(kFocusReport))) return;
    if (m_events.textInputFocus) m_events.textInputFocus(message.endsWith(QLatin1Char('1')));
  }
  QWebEnginePage* createWindow(WebWindowType) override {
    // The address of the new window is known only once it navigates: a throw-away page takes the
    // first navigation, reports it and refuses it.
    auto* page = new NewWindowPage(m_events.newWindow, this);
    return page;
  }

 private:
  class NewWindowPage : public QWebEnginePage {
   public:
    NewWindowPage(std::function<void(const std::string&)> report, QObject* parent)
        : QWebEnginePage(parent), m_report(std::move(report)) {}

   protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
      if (m_report && !m_reported) {
        m_reported = true;
        m_report(url.toString().toStdString());
      }
      deleteLater();
      return false;
    }

   private:
    std::function<void(const std::string&)> m_report;
    bool m_reported = false;
  };

  const HtmlHostEvents& m_events;
};

class EngineHost : public HtmlHost {
 public:
  EngineHost(QWidget* parent, HtmlHostEvents events) : m_events(std::move(events)) {
    m_view = new QWebEngineView(parent);
    m_page = new EnginePage(m_events, m_view);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("text-input-focus"));
    reporter.setSourceCode(QString::fromLatin1(kFocusReporter));
    reporter.setInjectionPoint(QWebEngineScript::DocumentReady);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(QWebEngineScript::MainWorld);
    m_page->scripts().insert(reporter);
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
      if (m_events.historyChanged) {
        m_events.historyChanged(m_page->history()->canGoBack(), m_page->history()->canGoForward());
      }
      if (m_events.loadFinished) m_events.loadFinished(ok, Url());
    });
    QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view, [this](const QString& title) {
      if (m_events.titleChanged) m_events.titleChanged(title.toStdString());
    });
  }

  ~EngineHost() override {
    // The page's handlers point into this host: the widget goes with it.
    delete m_view.data();
  }

  QWidget* Widget() override { return m_view; }
  void Navigate(const std::string& url) override {
    m_page->setUrl(QUrl::fromUserInput(QString::fromStdString(url)));
  }
  void SetHtml(const std::string& htmlText, const std::string& baseUrl) override {
    m_page->setHtml(QString::fromStdString(htmlText), QUrl(QString::fromStdString(baseUrl)));
  }
  void RunScript(const std::string& script, std::function<void(const QVariant&)> done) override {
    if (done) {
      m_page->runJavaScript(QString::fromStdString(script), [done = std::move(done)](const QVariant& value) { done(value); });
    } else {
      m_page->runJavaScript(QString::fromStdString(script));
    }
  }
  void SendKey(int key, Qt::KeyboardModifiers modifiers) override {
    QWidget* target = m_view->focusProxy() != nullptr ? m_view->focusProxy() : m_view.data();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
  void GoBack() override { m_page->triggerAction(QWebEnginePage::Back); }
  void Reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
  std::string Url() const override { return m_page->url().toString().toStdString(); }
  std::string Title() const override { return m_page->title().toStdString(); }
  void GoForward() override { m_page->triggerAction(QWebEnginePage::Forward); }
  void Stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
  double ZoomFactor() const override { return m_page->zoomFactor(); }
  void SetZoomFactor(double factor) override { m_page->setZoomFactor(factor); }
  void Copy() override { m_page->triggerAction(QWebEnginePage::Copy); }
  void Print() override {
    // The printer lives until the engine says the page went to it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, m_view);
    if (dialog.exec() != QDialog::Accepted) {
      delete printer;
      return;
    }
    QObject::connect(m_view, &QWebEngineView::printFinished, m_view, [printer](bool) { delete printer; },
                     Qt::SingleShotConnection);
    m_view->print(printer);
  }
  void SavePage(const std::string& path) override {
    // The engine asks its profile before it writes the page: this page's own save goes on.
    QObject::connect(
        m_page->profile(), &QWebEngineProfile::downloadRequested, m_view,
        [page = m_page](QWebEngineDownloadRequest* request) {
          if (request->isSavePageDownload() && request->page() == page) request->accept();
        },
        Qt::SingleShotConnection);
    m_page->save(QString::fromStdString(path), QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
  }
  void SetLocalFileAccess(bool on) override {
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, on);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  }

 private:
  HtmlHostEvents m_events;
  QPointer<QWebEngineView> m_view;
  EnginePage* m_page = nullptr;
};

// The host in place of the engine's where the engine cannot start in this process
// (platform::BrowserEngineProblem): an empty widget that keeps the address it was given and shows
// no page; scripts answer nothing, later, as a failed script does.
class BlankHost : public HtmlHost {
 public:
  explicit BlankHost(QWidget* parent) : m_widget(new QWidget(parent)) {}
  ~BlankHost() override { delete m_widget.data(); }

  QWidget* Widget() override { return m_widget; }
  void Navigate(const std::string& url) override { m_url = url; }
  void SetHtml(const std::string&, const std::string& baseUrl) override { m_url = baseUrl; }
  void RunScript(const std::string&, std::function<void(const QVariant&)> done) override {
    if (done && m_widget) {
      QMetaObject::invokeMethod(m_widget, [done = std::move(done)] { done(QVariant()); }, Qt::QueuedConnection);
    }
  }
  void SendKey(int, Qt::KeyboardModifiers) override {}
  void GoBack() override {}
  void Reload() override {}
  std::string Url() const override { return m_url; }
  std::string Title() const override { return {}; }

 private:
  QPointer<QWidget> m_widget;
  std::string m_url;
};

HtmlHostFactory& Factory() {
  static HtmlHostFactory factory;
  return factory;
}

}  // namespace

HtmlHostFactory SetHtmlHostFactory(HtmlHostFactory factory) {
  HtmlHostFactory before = std::move(Factory());
  Factory() = std::move(factory);
  return before;
}

std::unique_ptr<HtmlHost> CreateHtmlHost(QWidget* parent, HtmlHostEvents events) {
  if (Factory()) return Factory()(parent, std::move(events));
  if (!platform::BrowserEngineAvailable()) return std::make_unique<BlankHost>(parent);
  return std::make_unique<EngineHost>(parent, std::move(events));
}

std::string ScriptString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<':
        // "</script>" inside a literal would end an inline script.
        out += (i + 1 < text.size() && text[i + 1] == '/') ? "<\\" : "<";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* kHex = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace html
