#pragma once
// Mouse input for tab strips in tests: presses, releases, clicks and moves at points of the strip,
// delivered as the window system delivers them.

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

namespace cooltabtest {

inline void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

inline void Press(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonPress, at, button, button);
}
inline void Release(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
inline void Click(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Press(w, at, button);
  Release(w, at, button);
}
inline void DoubleClick(QWidget& w, QPoint at) {
  Send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
}
inline void Move(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  Send(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

}  // namespace cooltabtest
