#pragma once
// Synthesized key and mouse events for driving a grid as a user does: each goes through the
// widget's own event entry, so focus handling (Tab) and the window layer's translation run too.

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

namespace gridtest {

inline void KeyPress(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(&widget, &release);
}

inline void MouseEvent(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers) {
  QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), button, buttons, modifiers);
  QCoreApplication::sendEvent(&widget, &event);
}

inline void MouseMove(QWidget& widget, QPoint point, Qt::MouseButtons buttons = {}, Qt::KeyboardModifiers modifiers = {}) {
  MouseEvent(widget, QEvent::MouseMove, point, Qt::NoButton, buttons, modifiers);
}

inline void MousePress(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = {}) {
  MouseEvent(widget, QEvent::MouseButtonPress, point, button, button, modifiers);
}

inline void MouseRelease(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                         Qt::KeyboardModifiers modifiers = {}) {
  MouseEvent(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
}

inline void Click(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {}) {
  MousePress(widget, point, button, modifiers);
  MouseRelease(widget, point, button, modifiers);
}

}  // namespace gridtest
