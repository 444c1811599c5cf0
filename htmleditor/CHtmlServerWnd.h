#pragma once
// The watcher of the editor's view: an event filter on the engine view and on the widget that
// takes its keys. In design mode it swallows the context menu and turns the editor's shortcuts into
// commands (Ctrl+H rule, Ctrl+O column, Ctrl+R row, Ctrl+S save, Ctrl+T table, Ctrl+X cut, Ctrl+Y
// redo, Ctrl+Z undo, Ctrl+N nothing, Space a fixed blank); it tells the owner when the view loses
// the focus and arms the editor's poll after the engine's paste. A key typed while a command of
// the editor is out to the page waits its turn behind it (as an editor task), so that typed text
// lands where the command left the cursor. A key typed before the editor's first document is in
// place (the engine still starting, its blank page showing) is held and handed on, in the order
// typed, once the editor is ready: the start document would otherwise take the place of what the
// keys wrote.

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace htmleditor {

class CHtmlEditor;

class CHtmlServerWnd : public QObject {
 public:
  explicit CHtmlServerWnd(CHtmlEditor* editor);
  ~CHtmlServerWnd() override;

  // Watches the widget (again after the engine replaced it); false for none.
  bool SubclassWindow(QWidget* widget);
  bool IsSubclassed() const { return !m_watched.isNull(); }
  QWidget* Watched() const { return m_watched; }

  // Carries out the shortcut of a key pressed in design mode; true when the key is used up.
  bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers);
  // Hands the keys held before the editor was ready on, each behind the commands before it.
  void ReleaseHeldKeys();
  std::size_t HeldKeyCount() const { return m_held.size(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Hands the key to the watched widget again once the commands before it are over.
  void DeferKey(const QKeyEvent& key);
  // Keeps a key typed into the view (or the widget the engine gave it) before the editor is
  // ready; true when it is kept.
  bool HoldEarlyKey(QObject* receiver, QEvent* event);

  CHtmlEditor* m_editor;
  QPointer<QWidget> m_watched;
  const QEvent* m_replayed = nullptr;  // the deferred key being handed on now
  std::vector<std::unique_ptr<QKeyEvent>> m_held;  // typed before the editor was ready
  // Watches the whole program's keys until the editor is ready: the engine gives the view the
  // widget that takes its keys when it likes, and a key can reach that widget before it is watched.
  std::unique_ptr<QObject> m_earlyKeys;
};

}  // namespace htmleditor
