#include "htmleditor/CHtmlEditor.h"

#include <utility>

#include <QLabel>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include "htmleditor/CHtmlServerWnd.h"
#include "htmleditor/CHtmlSourceEdit.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/EditorTask.h"
#include "htmleditor/HtmlText.h"
#include "platform/BrowserEngine.h"
#include "platform/MessageBox.h"

namespace htmleditor {
namespace {

// The process-wide counter from which each editor takes its ids.
int g_editorCounter = 0;

constexpr const char* kStartDocument =
    "<HTML><HEAD><META http-equiv=MSThemeCompatible content=%1></HEAD><BODY><P></P></BODY></HTML>";

// The editor's page: hands every navigation to the editor.
class EditorEnginePage : public QWebEnginePage {
 public:
  EditorEnginePage(CHtmlEditor* editor, QObject* parent) : QWebEnginePage(parent), m_editor(editor) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return false;
    return m_editor->OnBeforeNavigate2(url.toString().toStdString(), type == NavigationTypeLinkClicked ||
                                                                         type == NavigationTypeFormSubmitted ||
                                                                         type == NavigationTypeRedirect);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  CHtmlEditor* m_editor;
};

}  // namespace

const platform::CRuntimeClass CHtmlEditor::kRuntimeClass =
    platform::MakeRuntimeClass<CHtmlEditor>("CHtmlEditor", &platform::CObject::kRuntimeClass);

bool RegisterHtmlEditorClass() {
  if (platform::FindRuntimeClass(CHtmlEditor::kRuntimeClass.className) != nullptr) return true;
  return platform::RegisterRuntimeClass(&CHtmlEditor::kRuntimeClass);
}

int CHtmlEditor::NextIdBase() { return g_editorCounter; }

CHtmlEditor::CHtmlEditor() {
  m_poll.setInterval(100);
  QObject::connect(&m_poll, &QTimer::timeout, this, [this] { OnPoll(); });
}

CHtmlEditor::~CHtmlEditor() {
  // A command still waiting for the page ends now, while everything it may touch is there.
  FinishEditorTasks();
  m_poll.stop();
  m_server.reset();
  delete m_sourcePane.data();
  if (m_view) {
    QObject::disconnect(m_page, nullptr, this, nullptr);
    delete m_view.data();
  }
}

bool CHtmlEditor::CreateEditor(QWidget* placeholder, platform::WindowHandle owner, QWidget* parent, bool bodyOnly,
                               bool themed, bool initialDesignMode) {
  m_owner = owner;
  m_placeholder = placeholder;
  m_bodyOnly = bodyOnly;
  m_themed = themed;
  m_initialDesignMode = initialDesignMode;
  m_designMode = initialDesignMode;
  m_ready = false;
  m_refreshPending = false;
  m_navigated = false;
  m_parent = parent;

  QRect rect;
  if (placeholder != nullptr) {
    rect = placeholder->geometry();
    if (parent != nullptr && placeholder->parentWidget() != parent) {
      rect.moveTopLeft(parent->mapFromGlobal(placeholder->mapToGlobal(QPoint(0, 0))));
    }
    placeholder->hide();
  }

  m_idBase = g_editorCounter++;
  // Where the browser engine cannot start, starting it would end the program.
  if (parent == nullptr || m_view || !platform::BrowserEngineAvailable()) return false;

  m_sourcePane = new CHtmlSourceEdit(parent);
  m_sourcePane->setObjectName(QString::number(SourcePaneId()));
  m_sourcePane->hide();
  m_sourcePane->setGeometry(rect);

  m_font = QFont(QStringLiteral("宋体"));
  m_font.setPixelSize(12);
  m_font.setWeight(QFont::Normal);

  ApplyUserStyleSheet();

  m_view = new QWebEngineView(parent);
  m_view->setObjectName(QString::number(ViewId()));
  m_view->setWindowTitle(QStringLiteral("DHtmlEditor"));
  m_view->setFocusPolicy(Qt::StrongFocus);
  m_page = new EditorEnginePage(this, m_view);
  m_view->setPage(m_page);
  m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  ApplyDesignModeScript();
  m_view->setGeometry(rect);
  m_view->show();
  // The page's calls wait a bounded time; one that goes unanswered is said over the page until it
  // answers again.
  m_notAnswering = new QLabel(QStringLiteral("页面没有响应，编辑暂停，请稍候…"), m_view);
  m_notAnswering->setObjectName(QStringLiteral("editorNotAnswering"));
  m_notAnswering->setAutoFillBackground(true);
  m_notAnswering->setStyleSheet(QStringLiteral("QLabel{background:#FFFFE1;color:#A00000;border:1px solid #A00000;padding:2px;}"));
  m_notAnswering->adjustSize();
  m_notAnswering->move(4, 4);
  m_notAnswering->hide();
  if (DomBridge* bridge = DomBridge::ForPage(m_page)) {
    QObject::connect(bridge, &DomBridge::AnsweringChanged, this, [this](bool answering) {
      if (m_notAnswering) m_notAnswering->setVisible(!answering);
    });
  }
  QObject::connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
  // Queued: the editor's work after a load (loading the start document the first time) must not
  // run inside the engine's report of it, which holds the next load back until it returns.
  QObject::connect(
      m_page, &QWebEnginePage::loadFinished, this,
      [this](bool) {
        m_loading = false;
        OnNavigateComplete2();
      },
      Qt::QueuedConnection);
  QObject::connect(m_page, &QWebEnginePage::selectionChanged, this, [this] { OnUpdateUI(); });

  m_view->setFont(m_font);
  m_sourcePane->setFont(m_font);
  m_sourcePane->SetEditor(this);
  m_server = std::make_unique<CHtmlServerWnd>(this);
  m_view->installEventFilter(m_server.get());
  m_page->setUrl(QUrl(QStringLiteral("about:blank")));
  return true;
}

void CHtmlEditor::ApplyUserStyleSheet() {
  using platform::RegistryRoot;
  WriteRegistryDword(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", 0);
  const char* settings = "Software\\Microsoft\\Internet Explorer\\Settings";
  WriteRegistryDword(RegistryRoot::kCurrentUser, settings, "Always Use My Colors", 0);
  WriteRegistryDword(RegistryRoot::kCurrentUser, settings, "Always Use My Font Face", 0);
  WriteRegistryDword(RegistryRoot::kCurrentUser, settings, "Always Use My Font Size", 0);
  WriteRegistryString(RegistryRoot::kCurrentUser, "Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images",
                      "yes");
}

void CHtmlEditor::ApplyDesignModeScript() {
  // The engine's design mode belongs to one document: every document the view shows gets the
  // editor's as soon as it is parsed, before its load is reported.
  static const QString kName = QStringLiteral("terminal-editor-design-mode");
  if (m_page == nullptr) return;
  for (const QWebEngineScript& old : m_page->scripts().find(kName)) m_page->scripts().remove(old);
  QWebEngineScript script;
  script.setName(kName);
  script.setSourceCode(m_designMode ? QStringLiteral("document.designMode='on';") : QStringLiteral("document.designMode='off';"));
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  m_page->scripts().insert(script);
}

void CHtmlEditor::AttachServerWindow() {
  if (!m_view || !m_server) return;
  // The widget that takes the view's keys exists once the view shows a page.
  QWidget* keys = m_view->focusProxy();
  if (keys != nullptr) m_server->SubclassWindow(keys);
}

void CHtmlEditor::OnNavigateComplete2() {
  if (!m_view) return;
  m_document.Attach(m_page, this);
  if (!m_navigated) {
    m_navigated = true;
    // The start document, without waiting for it here: the engine may hold a new view's first
    // load back while a handler of its blank page waits. The poll waits for it instead.
    m_loading = true;
    m_page->setContent(QByteArray::fromStdString(BstrToEscapedText(StartDocument())), QStringLiteral("text/html"),
                       QUrl(QStringLiteral("about:blank")));
    StartRefreshTimer();
    m_document.ExecCommand(cmd::kKeepSelection, QVariant(true), false);
    m_document.ExecCommand(cmd::kAutoDetectAddresses, QVariant(true), false);
  }
  AttachServerWindow();
  m_poll.start();
}

bool CHtmlEditor::OnBeforeNavigate2(const std::string& url, bool fromDocument) {
  // The view shows only the editor's own documents: a text loaded or pasted into it could
  // otherwise send it to any address (a refresh, a link, a form), and what the owner takes from
  // the editor would be that page.
  if (fromDocument) return false;
  return url == "about:blank" || url.rfind("data:", 0) == 0;
}

void CHtmlEditor::OnPoll() {
  if (!m_view || m_loading || m_pollAsked) return;
  DomBridge* bridge = m_document.Bridge();
  if (bridge == nullptr || !m_document.IsValid()) return;
  // Asked without waiting: a page that is held up leaves the poll running and the terminal free.
  m_pollAsked = true;
  bridge->CallAsync(QStringLiteral("return !!document.body;"), [editor = QPointer<CHtmlEditor>(this)](std::optional<QVariant> body) {
    if (!editor) return;
    editor->m_pollAsked = false;
    if (editor->m_loading || !body || !body->toBool()) return;
    editor->OnPollAnswered();
  });
}

void CHtmlEditor::OnPollAnswered() {
  m_poll.stop();
  const bool first = !m_ready;
  m_ready = true;
  const bool clean = std::exchange(m_refreshPending, false);
  // The owner's defaults and the clean-up talk to the page at length: they run as a task, which
  // goes on in the page's answers.
  RunEditorTask(this, [this, first, clean] {
    if (first) {
      Notify(kNotifyReady, false);
      Notify(kNotifyDocumentDefaults, false);
    }
    if (clean) m_document.ReportRemovedTags();
    Notify(kNotifyPolled, true);
  });
  // What the user typed while the first document was coming goes into it now, behind the
  // defaults: the click that went before the keys was on the page the start document replaced,
  // so the caret is put at the document's end for them first.
  if (first && m_server) {
    if (m_server->HeldKeyCount() > 0) RunEditorTask(this, [this] { PlaceCaretAtEnd(); });
    // They go to the widget that takes the view's keys now, watched from here on.
    AttachServerWindow();
    m_server->ReleaseHeldKeys();
  }
}

void CHtmlEditor::PlaceCaretAtEnd() {
  DomBridge* bridge = m_document.Bridge();
  if (bridge == nullptr) return;
  bridge->Call(QStringLiteral("var b=document.body;if(!b)return false;var n=b;"
                              "while(n.lastChild&&n.lastChild.nodeType===1)n=n.lastChild;"
                              "window.focus();b.focus();var r=document.createRange();r.selectNodeContents(n);"
                              "r.collapse(false);var s=window.getSelection();s.removeAllRanges();s.addRange(r);return true;"));
}

void CHtmlEditor::StartRefreshTimer() {
  ++m_refreshRequests;
  // An editor without a view has nothing to poll.
  if (!m_view) return;
  m_refreshPending = true;
  m_poll.start();
}

void CHtmlEditor::Notify(int code, bool post) {
  m_notifications.push_back(code);
  if (m_owner == 0) return;
  if (post) {
    platform::PostMessage(m_owner, kEditorNotifyMessage, static_cast<platform::WParam>(code), 0);
  } else {
    platform::SendMessage(m_owner, kEditorNotifyMessage, static_cast<platform::WParam>(code), 0);
  }
}

int CHtmlEditor::GetEditMode() const {
  if (m_sourceMode) return cmd::kSourceMode;
  // The mode the editor gives every document it shows: asked for at every key, it never waits for the page.
  return m_designMode ? cmd::kEditMode : cmd::kBrowseMode;
}

void CHtmlEditor::SetViewMode(bool source, bool design) {
  m_document.MakeImageSourcesAbsolute();
  if (source != m_sourceMode) {
    m_sourceMode = source;
    if (source) {
      m_document.ReportRemovedTags();
      QString text = QString::fromStdString(
          m_bodyOnly ? DecodeCharEntities(m_document.GetBodyElement(true).GetInnerHtml()) : m_document.GetDocumentHtml());
      // Every line break starts a line of the source.
      static const QRegularExpression kLineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
      text.replace(kLineBreak, QStringLiteral("\n<BR>"));
      if (m_sourcePane) m_sourcePane->setPlainText(text);
    } else {
      const std::string text = m_sourcePane ? m_sourcePane->toPlainText().toStdString() : std::string();
      if (m_bodyOnly) {
        m_document.GetBodyElement(true).SetInnerHtml(text);
        m_document.ReportRemovedTags();
      } else {
        m_document.LoadHtml(text);
      }
    }
  } else if (!m_sourceMode && design != m_document.IsDesignMode()) {
    const std::string html = m_document.GetDocumentHtml();
    m_designMode = design;
    ApplyDesignModeScript();
    m_document.SetDesignMode(design);
    m_document.LoadHtml(html);
  }
  ShowEditor(m_visible);
  Notify(kNotifyUpdateUi, true);
}

void CHtmlEditor::ShowEditor(bool show) {
  m_visible = show;
  if (m_placeholder) m_placeholder->setVisible(!show);
  if (m_sourcePane) m_sourcePane->setVisible(show && m_sourceMode);
  if (m_view) m_view->setVisible(show && !m_sourceMode);
}

void CHtmlEditor::MoveEditor(int x, int y, int cx, int cy) {
  if (!m_ready) return;
  const QRect rect(x, y, cx, cy);
  if (m_view) m_view->setGeometry(rect);
  if (m_sourcePane) m_sourcePane->setGeometry(rect);
  if (m_placeholder) m_placeholder->setGeometry(rect);
}

int CHtmlEditor::QueryCommandState(int command) const {
  const bool design = GetEditMode() == cmd::kEditMode;
  switch (command) {
    case cmd::kBrowseMode: return !m_sourceMode && !design ? cmd::kStatusLatched : 0;
    case cmd::kEditMode: return design ? cmd::kStatusLatched : 0;
    case cmd::kSourceMode: return m_sourceMode ? cmd::kStatusLatched : 0;
    default: return design ? m_document.QueryCommandStatus(command) : 0;
  }
}

bool CHtmlEditor::ExecCommand(int command, const QVariant& value, bool prompt) {
  return m_document.ExecCommand(command, value, prompt);
}

bool CHtmlEditor::GetCommandValue(int command, std::string& text) {
  QVariant value;
  if (!m_document.GetCommandValue(command, value)) {
    text.clear();
    return false;
  }
  text = VariantToText(value);
  return true;
}

QString CHtmlEditor::StartDocument() const {
  return QString::fromLatin1(kStartDocument).arg(m_themed ? QStringLiteral("yes") : QStringLiteral("no"));
}

void CHtmlEditor::WriteBlankDocument() { m_document.LoadHtml(StartDocument().toStdString()); }

void CHtmlEditor::SaveDocument() {
  if (m_document.ExecCommand(cmd::kSaveAs, QStringLiteral("DhtmlEdit.htm"), true) || EditorTaskCancelled()) return;
  platform::MessageBox(m_parent, "保存文件出错",
                       {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error}, "错误");
}

void CHtmlEditor::Copy() { m_document.BuildClipboardHtml(); }

bool CHtmlEditor::IsReady() const {
  return m_server != nullptr && m_server->IsSubclassed() && m_document.IsValid() && m_sourcePane != nullptr;
}

}  // namespace htmleditor
