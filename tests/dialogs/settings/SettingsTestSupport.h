#pragma once
// Test helpers of the settings dialogs: steps that run once a modal window of a class shows, a
// window that keeps the messages its children send it, and clicks at points of a list.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <vector>

#include "controls/dialogs/TemplateWnd.h"
#include "platform/Window.h"

namespace settingstest {

// Runs `step` from the event loop once a visible top-level window of class T is up.
template <class T>
void WhenWindowShows(std::function<void(T&)> step, int triesLeft = 5000) {
  QTimer::singleShot(1, [step = std::move(step), triesLeft]() mutable {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<T*>(top); window != nullptr && window->isVisible()) {
        step(*window);
        return;
      }
    }
    if (triesLeft > 0) WhenWindowShows<T>(std::move(step), triesLeft - 1);
  });
}

inline void Click(controls::CTemplateWnd& window, int id) {
  if (auto* button = qobject_cast<QAbstractButton*>(window.GetDlgItem(id))) button->click();
}

inline void Type(controls::CTemplateWnd& window, int id, const char* text) {
  if (auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(id))) edit->setText(QString::fromUtf8(text));
}

// A press and release of the left button at a point of a widget.
inline void ClickAt(QWidget* target, QPoint point) {
  const QPointF local(point);
  const QPointF global(target->mapToGlobal(point));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

// A window that keeps every message it receives.
class MessageSink : public platform::Window {
 public:
  struct Message {
    platform::MessageId id;
    platform::WParam wParam;
    platform::LParam lParam;
  };
  std::vector<Message> messages;
  std::function<void(const Message&)> onMessage;

  std::vector<Message> Of(platform::MessageId id) const {
    std::vector<Message> found;
    for (const Message& message : messages) {
      if (message.id == id) found.push_back(message);
    }
    return found;
  }

 protected:
  platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam) override {
    messages.push_back({id, wParam, lParam});
    if (onMessage) onMessage(messages.back());
    return platform::Window::OnMessage(id, wParam, lParam);
  }
};

}  // namespace settingstest
