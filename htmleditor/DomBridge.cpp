#include "htmleditor/DomBridge.h"

#include <algorithm>
#include <functional>

#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "htmleditor/EditorTask.h"

namespace htmleditor {
namespace {

constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
constexpr const char* kScriptName = "terminal-dom-bridge";

int g_callTimeoutMs = 5000;
int g_heldWaits = 0;      // waits that took no user input, since the start
int g_uncountedDepth = 0;  // inside the probe's own reads
constexpr int kSuspectWaitMs = 300;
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
  std::function<void()> wake;  // of an editor task's wait
};

void WaitFor(const std::shared_ptr<Answer>& answer, int timeoutMs) {
  if (answer->done) return;
  if (EditorTaskWait::Possible()) {
    // A user's command: the thread goes back to the event loop and the command goes on once the
    // page answers or the time runs out.
    EditorTaskWait wait;
    answer->wake = wait.Waker();
    wait.Wait(timeoutMs);
    answer->wake = nullptr;
    return;
  }
  // Outside a command (the model used directly, or inside a dialog's loop): a bounded wait that
  // takes no user input.
  if (g_uncountedDepth == 0) ++g_heldWaits;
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
  if (answer->wake) answer->wake();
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
  QObject::connect(page, &QWebEnginePage::loadFinished, this, [this] { MarkAnswered(); });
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

int DomBridge::HeldWaits() { return g_heldWaits; }

DomBridge::UncountedWaits::UncountedWaits() { ++g_uncountedDepth; }

DomBridge::UncountedWaits::~UncountedWaits() { --g_uncountedDepth; }

void DomBridge::SetTimeouts(int callMs, int loadMs) {
  g_callTimeoutMs = callMs;
  g_loadTimeoutMs = loadMs;
}

void DomBridge::MarkAnswered() {
  const bool wasStalled = m_state == State::kStalled;
  m_state = State::kAnswering;
  if (wasStalled) Q_EMIT AnsweringChanged(true);
}

void DomBridge::MarkUnanswered() {
  if (!m_page) return;
  // A call the engine dropped (one sent while a document was being replaced) looks the same as a
  // held-up page: the page counts as not answering only when the next call goes unanswered too.
  if (m_state == State::kAnswering) {
    m_state = State::kSuspect;
  } else if (m_state == State::kSuspect) {
    m_state = State::kStalled;
    Q_EMIT AnsweringChanged(false);
  }
  // The page runs its scripts in order: this one answers once the one that held it up is over.
  m_page->runJavaScript(QStringLiteral("1"), kWorld, [bridge = QPointer<DomBridge>(this)](const QVariant&) {
    if (bridge) bridge->MarkAnswered();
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
  if (!m_page || m_state == State::kStalled) {
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
    return;
  }
  // Handed on from a turn of its own: the engine holds its other answers back while it reports
  // one, so a call made from inside its report would never be answered.
  m_page->runJavaScript(WrappedCall(body), kWorld, [bridge = QPointer<DomBridge>(this), done = std::move(done)](const QVariant& value) {
    if (!bridge) return;
    QMetaObject::invokeMethod(bridge, [done, result = CallResult(value)] { done(result); }, Qt::QueuedConnection);
  });
}

bool DomBridge::IsWell() {
  if (m_state == State::kStalled) return false;
  if (m_state == State::kAnswering) return true;
  // After one unanswered call, a short check first: a page that answers it is well.
  auto answer = std::make_shared<Answer>();
  m_page->runJavaScript(QStringLiteral("1"), kWorld, [answer](const QVariant& value) { Finish(answer, value); });
  WaitFor(answer, kSuspectWaitMs);
  if (!answer->done) {
    // A command that only ends did not wait: that says nothing of the page.
    if (!EditorTaskCancelled()) MarkUnanswered();
    return false;
  }
  MarkAnswered();
  return true;
}

std::optional<QVariant> DomBridge::Call(const QString& body, int timeoutMs) {
  // A command that only ends (its editor is going) asks the page nothing.
  if (!m_page || EditorTaskCancelled() || !IsWell()) return std::nullopt;
  const QString script = WrappedCall(body);
  auto answer = std::make_shared<Answer>();
  m_page->runJavaScript(script, kWorld, [answer](const QVariant& value) { Finish(answer, value); });
  WaitFor(answer, timeoutMs > 0 ? timeoutMs : g_callTimeoutMs);
  if (!answer->done) {
    if (!EditorTaskCancelled()) MarkUnanswered();
    return std::nullopt;
  }
  MarkAnswered();
  return CallResult(answer->value);
}

void DomBridge::Drop(const QString& token) {
  if (!m_page) return;
  m_page->runJavaScript(QStringLiteral("window.terminalDom&&window.terminalDom.drop(") + JsString(token) +
                            QStringLiteral(")"),
                        kWorld);
}

bool DomBridge::Load(const QByteArray& html) {
  if (!m_page || EditorTaskCancelled() || !IsWell()) return false;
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
  if (!answer->done && !EditorTaskCancelled()) MarkUnanswered();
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
