#pragma once
// Test helpers: driving dialogs without a person: key presses sent the way the desktop sends them,
// and steps that run once a modal dialog shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>
#include <functional>

// The window system's entry point of Qt's own test support: the key goes through the window's
// shortcut check and then to whatever has the focus by then, as a key from the desktop does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autoRepeat, ushort count);

namespace dialogdriver {

// A key press and its release at a widget (the application checks the shortcuts first, as for a
// typed key).
inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(target, &release);
}

// A key typed at a shown top-level window, the way the desktop delivers it.
inline void TypeKey(QWidget* top, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  qt_handleKeyEvent(top->windowHandle(), QEvent::KeyPress, key, modifiers, text, false, 1);
  qt_handleKeyEvent(top->windowHandle(), QEvent::KeyRelease, key, modifiers, text, false, 1);
}

// Runs `step` from the event loop once the widget is visible (checked every few milliseconds).
inline void WhenShown(QWidget* widget, std::function<void()> step, int triesLeft = 2000) {
  QPointer<QWidget> guard(widget);
  QTimer::singleShot(1, [guard, step = std::move(step), triesLeft]() mutable {
    if (!guard || triesLeft <= 0) return;
    if (guard->isVisible()) {
      step();
      return;
    }
    WhenShown(guard, std::move(step), triesLeft - 1);
  });
}

}  // namespace dialogdriver
