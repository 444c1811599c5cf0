#include "htmleditor/DomBridge.h"

#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace htmleditor {
namespace {

constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
constexpr const char* kScriptName = "terminal-dom-bridge";

// One call on one element answers within milliseconds; a page that takes a second is held up.
int g_callTimeoutMs = 1000;
int g_loadTimeoutMs = 20000;

QString BridgeSource() {
  static const QString source = [] {
    QFile file(QStringLiteral(":/htmleditor/DomBridge.js"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  }();
  return source;
}

// What a bounded wait shares with the completion that may come after it gave up.
struct Answer {
  bool done = false;
  QVariant value;
  QEventLoop* loop = nullptr;
};

void WaitFor(const std::shared_ptr<Answer>& answer, int timeoutMs) {
  if (answer->done) return;
  QEventLoop loop;
  answer->loop = &loop;
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  answer->loop = nullptr;
}

void Finish(const std::shared_ptr<Answer>& answer, QVariant value) {
  answer->value = std::move(value);
  answer->done = true;
  if (answer->loop != nullptr) answer->loop->quit();
}

}  // namespace

DomBridge::DomBridge(QWebEnginePage* page) : QObject(page), m_page(page) {
  setObjectName(QString::fromLatin1(kScriptName));
  // The text an editor loads comes from outside: its scripts never run (the bridge's world still does).
  page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  QWebEngineScript script;
  script.setName(QString::fromLatin1(kScriptName));
  script.setSourceCode(BridgeSource());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(kWorld);
  script.setRunsOnSubFrames(false);
  page->scripts().insert(script);
  // A document that finished loading answers again.
  QObject::connect(page, &QWebEnginePage::loadFinished, this, [this] {
    if (!m_stalled) return;
    m_stalled = false;
    Q_EMIT AnsweringChanged(true);
  });
  // The document already shown gets the bridge too (scripts run in order of their calls).
  page->runJavaScript(BridgeSource(), kWorld);
}

DomBridge* DomBridge::ForPage(QWebEnginePage* page) {
  if (page == nullptr) return nullptr;
  for (QObject* child : page->children()) {
    if (auto* bridge = dynamic_cast<DomBridge*>(child)) return bridge;
  }
  return new DomBridge(page);
}

QWebEnginePage* DomBridge::Page() const { return m_page; }

void DomBridge::SetTimeouts(int callMs, int loadMs) {
  g_callTimeoutMs = callMs;
  g_loadTimeoutMs = loadMs;
}

void DomBridge::MarkStalled() {
  if (m_stalled || !m_page) return;
  m_stalled = true;
  Q_EMIT AnsweringChanged(false);
  // The page runs its scripts in order: this one answers once the one that held it up is over.
  m_page->runJavaScript(QStringLiteral("1"), kWorld, [bridge = QPointer<DomBridge>(this)](const QVariant&) {
    if (!bridge || !bridge->m_stalled) return;
    bridge->m_stalled = false;
    Q_EMIT bridge->AnsweringChanged(true);
  });
}

namespace {

QString WrappedCall(const QString& body) {
  return QStringLiteral("(function(){var B=window.terminalDom;if(!B)return [0];try{return [1,(function(){") + body +
         QStringLiteral("})()];}catch(e){return [0];}})()");
}

std::optional<QVariant> CallResult(const QVariant& value) {
  const QVariantList list = value.toList();
  if (list.isEmpty() || list.front().toInt() != 1) return std::nullopt;
  return list.size() > 1 ? list.at(1) : QVariant();
}

}  // namespace

void DomBridge::CallAsync(const QString& body, std::function<void(std::optional<QVariant>)> done) {
  if (!m_page || m_stalled) {
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
    return;
  }
  m_page->runJavaScript(WrappedCall(body), kWorld, [done = std::move(done)](const QVariant& value) { done(CallResult(value)); });
}

std::optional<QVariant> DomBridge::Call(const QString& body, int timeoutMs) {
  if (!m_page || m_stalled) return std::nullopt;
  const QString script = WrappedCall(body);
  auto answer = std::make_shared<Answer>();
  m_page->runJavaScript(script, kWorld, [answer](const QVariant& value) { Finish(answer, value); });
  WaitFor(answer, timeoutMs > 0 ? timeoutMs : g_callTimeoutMs);
  if (!answer->done) {
    MarkStalled();
    return std::nullopt;
  }
  return CallResult(answer->value);
}

void DomBridge::Drop(const QString& token) {
  if (!m_page) return;
  m_page->runJavaScript(QStringLiteral("window.terminalDom&&window.terminalDom.drop(") + JsString(token) +
                            QStringLiteral(")"),
                        kWorld);
}

bool DomBridge::Load(const QByteArray& html) {
  if (!m_page || m_stalled) return false;
  // The engine takes at most 2 MB of content directly.
  if (html.size() >= 2 * 1024 * 1024 - 1024) return false;
  if (Replace(html)) return true;
  return Navigate(html);
}

bool DomBridge::Replace(const QByteArray& html) {
  // Only a shown document that has the bridge can take the text; one still loading will be gone.
  if (m_page->url().isEmpty() || m_page->isLoading()) return false;
  // The bytes go as Base64, which no text can break out of; decoded they are the same text, being ASCII.
  for (const char c : html) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  const auto answer = Call(QStringLiteral("return /^data:/i.test(document.URL)?false:B.load(atob(\"") +
                               QString::fromLatin1(html.toBase64()) + QStringLiteral("\"));"),
                           g_loadTimeoutMs);
  if (!AnsweredTrue(answer)) return false;
  // The page's other scripts for its documents see the new content as they would a new document.
  for (const QWebEngineScript& script : m_page->scripts().toList()) {
    if (script.name() != QLatin1String(kScriptName)) m_page->runJavaScript(script.sourceCode(), script.worldId());
  }
  return true;
}

bool DomBridge::Navigate(const QByteArray& html) {
  QUrl base = m_page->url();
  if (base.isEmpty() || base.scheme() == QLatin1String("data")) base = QUrl(QStringLiteral("about:blank"));
  auto answer = std::make_shared<Answer>();
  const auto connection = QObject::connect(m_page, &QWebEnginePage::loadFinished, this,
                                           [answer](bool ok) { Finish(answer, ok); });
  m_page->setContent(html, QStringLiteral("text/html"), base);
  WaitFor(answer, g_loadTimeoutMs);
  QObject::disconnect(connection);
  if (!answer->done) MarkStalled();
  return answer->done && answer->value.toBool();
}

QString JsString(const QString& text) {
  QString out;
  out.reserve(text.size() * 3 + 2);
  out += QLatin1Char('"');
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') {
      out += c;
    } else {
      static const char kHex[] = "0123456789abcdef";
      const char16_t escape[] = {u'\\', u'u', char16_t(kHex[(u >> 12) & 0xF]), char16_t(kHex[(u >> 8) & 0xF]),
                                 char16_t(kHex[(u >> 4) & 0xF]), char16_t(kHex[u & 0xF])};
      out.append(QStringView(escape, 6));
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString JsString(const std::string& utf8) { return JsString(QString::fromStdString(utf8)); }

DomRef::DomRef(DomBridge* bridge, QString token) : m_bridge(bridge), m_token(std::move(token)) {}

DomRef::~DomRef() {
  if (m_bridge) m_bridge->Drop(m_token);
}

std::optional<QVariant> DomRef::Call(const QString& body, int timeoutMs) const {
  if (!m_bridge) return std::nullopt;
  return m_bridge->Call(QStringLiteral("var o=B.get(") + JsString(m_token) + QStringLiteral(");") + body, timeoutMs);
}

DomHandle MakeHandle(DomBridge* bridge, const std::optional<QVariant>& token) {
  if (bridge == nullptr || !token || token->metaType().id() != QMetaType::QString) return nullptr;
  return std::make_shared<const DomRef>(bridge, token->toString());
}

}  // namespace htmleditor
