#include "htmleditor/CHtmlServerWnd.h"

#include <functional>
#include <memory>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWebEngineView>
#include <QWidget>

#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/EditCommands.h"
#include "htmleditor/EditorTask.h"

namespace htmleditor {

namespace {

std::unique_ptr<QKeyEvent> CopyOfKey(const QKeyEvent& key) {
  return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                                     key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
}

// The program-wide watcher of the keys typed before the editor is ready.
class EarlyKeyWatcher : public QObject {
 public:
  using Hold = std::function<bool(QObject*, QEvent*)>;
  explicit EarlyKeyWatcher(Hold hold) : m_hold(std::move(hold)) { QCoreApplication::instance()->installEventFilter(this); }
  ~EarlyKeyWatcher() override {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    return m_hold(watched, event);
  }

 private:
  Hold m_hold;
};

}  // namespace

// The editor's view exists before its watcher: so does the program's application object.
CHtmlServerWnd::CHtmlServerWnd(CHtmlEditor* editor)
    : m_editor(editor),
      m_earlyKeys(std::make_unique<EarlyKeyWatcher>([this](QObject* receiver, QEvent* event) { return HoldEarlyKey(receiver, event); })) {}

CHtmlServerWnd::~CHtmlServerWnd() {
  m_earlyKeys.reset();
  if (m_watched) m_watched->removeEventFilter(this);
}

// Before the editor's first document is in place the keys typed into the view (or into the widget
// the engine gave it) wait for it; Escape still goes to the window at once.
bool CHtmlServerWnd::HoldEarlyKey(QObject* receiver, QEvent* event) {
  if (m_editor == nullptr || event == m_replayed || m_editor->IsEditorReady()) return false;
  QWidget* view = m_editor->View();
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (view == nullptr || widget == nullptr || (widget != view && !view->isAncestorOf(widget))) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) return false;
  m_held.push_back(CopyOfKey(*key));
  return true;
}

bool CHtmlServerWnd::SubclassWindow(QWidget* widget) {
  if (widget == nullptr) return false;
  if (widget == m_watched) return true;
  if (m_watched) m_watched->removeEventFilter(this);
  m_watched = widget;
  widget->installEventFilter(this);
  return true;
}

namespace {

// Whether the key is one of the editor's own in design mode (Ctrl meaning Ctrl alone).
bool IsEditorKey(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  static constexpr int kEditorKeys[] = {Qt::Key_H, Qt::Key_N, Qt::Key_O, Qt::Key_R, Qt::Key_S,
                                        Qt::Key_T, Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
  bool editorKey = key == Qt::Key_Space;
  for (const int k : kEditorKeys) editorKey = editorKey || (held == Qt::ControlModifier && key == k);
  return editorKey;
}

// The work of one of the editor's keys (run in an editor task: it talks to the page).
void RunEditorKey(CHtmlEditor* editor, int key) {
  CDomDocument& document = editor->GetDocument();
  switch (key) {
    case Qt::Key_Space: document.InsertHtml("&nbsp;"); return;
    case Qt::Key_H: editor->ExecCommand(cmd::kHorizontalRule, QVariant(0), false); return;
    case Qt::Key_O: document.InsertColumnAtCursor(true); return;
    case Qt::Key_R: document.InsertRowAtCursor(true); return;
    case Qt::Key_S: editor->SaveDocument(); return;
    case Qt::Key_T: document.InsertTable(2, 2); return;
    case Qt::Key_X: editor->ExecCommand(cmd::kCut, QVariant(), false); return;
    case Qt::Key_Y: editor->ExecCommand(cmd::kRedo, QVariant(), false); return;
    case Qt::Key_Z: editor->ExecCommand(cmd::kUndo, QVariant(), false); return;
    default: return;  // Ctrl+N does nothing
  }
}

}  // namespace

// The space of the editor: a non-breaking space typed into the page as the key's text, so that it
// goes the way of the letters typed before it and lands after them (a page call inserting
// "&nbsp;" could overtake keys still on their way to the page).
static void SendNonBreakingSpace(QWidget* target, const QEvent*& replayed) {
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(QChar(0x00A0)));
  replayed = &space;
  QApplication::sendEvent(target, &space);
  replayed = nullptr;
}

bool CHtmlServerWnd::PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) {
  if (m_editor == nullptr || !IsEditorKey(key, modifiers)) return false;
  if (key == Qt::Key_Space && m_watched) {
    SendNonBreakingSpace(m_watched, m_replayed);
    return true;
  }
  // The key's work talks to the page: it runs as an editor task and the key is the editor's at once.
  CHtmlEditor* editor = m_editor;
  RunEditorTask(editor, [editor, key] { RunEditorKey(editor, key); });
  return true;
}

void CHtmlServerWnd::ReleaseHeldKeys() {
  // The editor is ready: its view's keys are watched where they arrive from now on.
  m_earlyKeys.reset();
  std::vector<std::unique_ptr<QKeyEvent>> held = std::move(m_held);
  m_held.clear();
  for (const std::unique_ptr<QKeyEvent>& key : held) DeferKey(*key);
}

void CHtmlServerWnd::DeferKey(const QKeyEvent& key) {
  std::shared_ptr<QKeyEvent> copy = CopyOfKey(key);
  QPointer<QWidget> target = m_watched;
  QPointer<CHtmlServerWnd> self = this;
  RunEditorTask(this, [self, target, copy] {
    if (!self || self->m_editor == nullptr) return;
    // The widget that takes the view's keys now (the engine makes a new one for a new page).
    QWidget* keys = self->m_watched ? self->m_watched.data() : target.data();
    if (keys == nullptr) return;
    // One of the editor's keys does its work here, in this task; any other goes to the engine.
    if (copy->type() == QEvent::KeyPress && copy->key() == Qt::Key_Space && IsEditorKey(copy->key(), copy->modifiers())) {
      SendNonBreakingSpace(keys, self->m_replayed);
      return;
    }
    if (copy->type() == QEvent::KeyPress && IsEditorKey(copy->key(), copy->modifiers())) {
      RunEditorKey(self->m_editor, copy->key());
      return;
    }
    self->m_replayed = copy.get();
    QApplication::sendEvent(keys, copy.get());
    if (self) self->m_replayed = nullptr;
  });
}

bool CHtmlServerWnd::eventFilter(QObject* watched, QEvent* event) {
  if (m_editor == nullptr) return false;
  const auto design = [this] { return m_editor->GetEditMode() == cmd::kEditMode; };
  // The engine makes the widget that takes the view's keys as it shows its first page: it is
  // watched from then on, so that no key reaches that page unseen.
  if (watched == m_editor->View() && event->type() == QEvent::ChildPolished) {
    QWidget* keys = m_editor->View()->focusProxy();
    if (keys != nullptr && keys != m_watched) SubclassWindow(keys);
  }
  switch (event->type()) {
    case QEvent::ContextMenu:
      return design();
    case QEvent::KeyRelease:
      if (watched != m_watched || !design() || event == m_replayed || !EditorTaskPending()) return false;
      DeferKey(*static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::KeyPress: {
      if (watched != m_watched || !design()) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (event != m_replayed && EditorTaskPending()) {
        DeferKey(*key);
        return true;
      }
      if (key->matches(QKeySequence::Paste)) {
        // The engine pastes; the next poll cleans what came in.
        m_editor->StartRefreshTimer();
        return false;
      }
      // A key handed on by the editor itself (a deferred key, the space's text) goes to the engine.
      if (event == m_replayed) return false;
      return PreTranslateKey(key->key(), key->modifiers());
    }
    case QEvent::ShortcutOverride: {
      // The editor's own keys are not the window's shortcuts while the view has the focus.
      if (watched != m_watched || !design()) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEditorKey(key->key(), key->modifiers())) key->accept();
      return false;
    }
    case QEvent::FocusOut:
      if (watched == m_watched) m_editor->Notify(kNotifyFocusLost, false);
      return false;
    default:
      return false;
  }
}

}  // namespace htmleditor
