#include "htmleditor/CHtmlServerWnd.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/EditCommands.h"

namespace htmleditor {

CHtmlServerWnd::~CHtmlServerWnd() {
  if (m_watched) m_watched->removeEventFilter(this);
}

bool CHtmlServerWnd::SubclassWindow(QWidget* widget) {
  if (widget == nullptr) return false;
  if (widget == m_watched) return true;
  if (m_watched) m_watched->removeEventFilter(this);
  m_watched = widget;
  widget->installEventFilter(this);
  return true;
}

bool CHtmlServerWnd::PreTranslateKey(int key, Qt::KeyboardModifiers modifiers) {
  if (m_editor == nullptr) return false;
  CDomDocument& document = m_editor->GetDocument();
  if (key == Qt::Key_Space) {
    document.InsertHtml("&nbsp;");
    return true;
  }
  const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (held != Qt::ControlModifier) return false;
  switch (key) {
    case Qt::Key_H:
      return m_editor->ExecCommand(cmd::kHorizontalRule, QVariant(0), false);
    case Qt::Key_N:
      return true;
    case Qt::Key_O:
      document.InsertColumnAtCursor(true);
      return true;
    case Qt::Key_R:
      document.InsertRowAtCursor(true);
      return true;
    case Qt::Key_S:
      m_editor->SaveDocument();
      return true;
    case Qt::Key_T:
      document.InsertTable(2, 2);
      return true;
    case Qt::Key_X:
      m_editor->ExecCommand(cmd::kCut, QVariant(), false);
      return true;
    case Qt::Key_Y:
      m_editor->ExecCommand(cmd::kRedo, QVariant(), false);
      return true;
    case Qt::Key_Z:
      m_editor->ExecCommand(cmd::kUndo, QVariant(), false);
      return true;
    default:
      return false;
  }
}

bool CHtmlServerWnd::eventFilter(QObject* watched, QEvent* event) {
  if (m_editor == nullptr) return false;
  const auto design = [this] { return m_editor->GetEditMode() == cmd::kEditMode; };
  switch (event->type()) {
    case QEvent::ContextMenu:
      return design();
    case QEvent::KeyPress: {
      if (watched != m_watched || !design()) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) {
        // The engine pastes; the next poll cleans what came in.
        m_editor->StartRefreshTimer();
        return false;
      }
      return PreTranslateKey(key->key(), key->modifiers());
    }
    case QEvent::ShortcutOverride: {
      // The editor's own keys are not the window's shortcuts while the view has the focus.
      if (watched != m_watched || !design()) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
      static constexpr int kEditorKeys[] = {Qt::Key_H, Qt::Key_N, Qt::Key_O, Qt::Key_R, Qt::Key_S,
                                            Qt::Key_T, Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
      bool editorKey = key->key() == Qt::Key_Space;
      for (const int k : kEditorKeys) editorKey = editorKey || (held == Qt::ControlModifier && key->key() == k);
      if (editorKey) key->accept();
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
