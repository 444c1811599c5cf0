#pragma once
// Hands the keys back after a window of the program's own closes: the widget that had them when
// the window opened gets them again, and its window becomes the active one, where a window
// manager would give them back to it (none does on a bare display). User-interface thread only.

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace platform {

class KeyFocusReturn {
 public:
  // Notes the widget that has the keys now; `fallback` is activated when none has them.
  explicit KeyFocusReturn(QWidget* fallback = nullptr) : m_focused(QApplication::focusWidget()), m_fallback(fallback) {}

  void Restore() const {
    if (QWidget* back = !m_focused.isNull() ? m_focused->window() : m_fallback.data()) back->activateWindow();
    if (!m_focused.isNull()) m_focused->setFocus();
  }

 private:
  QPointer<QWidget> m_focused;
  QPointer<QWidget> m_fallback;
};

}  // namespace platform
