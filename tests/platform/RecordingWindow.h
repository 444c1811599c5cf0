#pragma once
// A window for tests that writes one line per handler call into its log.

#include <QtGui/QPainter>
#include <string>
#include <vector>

#include "platform/Threads.h"
#include "platform/Window.h"

namespace testwindows {

class RecordingWindow : public platform::Window {
 public:
  using platform::Window::Window;

  std::vector<std::string> log;
  // Commands with this id are handled; every other one is left alone.
  std::uint32_t handledCommand = 0;
  // Whether every user message so far was handled on the user-interface thread.
  bool allOnUiThread = true;

  void Clear() { log.clear(); }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message < platform::kMsgUser) return platform::Window::OnMessage(message, wParam, lParam);
    allOnUiThread = allOnUiThread && platform::IsUiThread();
    log.push_back("msg " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                  std::to_string(lParam));
    return static_cast<platform::LResult>(wParam) * 100 + lParam;
  }
  void OnPaint(QPainter& painter, const QRect& dirty) override {
    log.push_back("paint");
    painter.fillRect(dirty, Qt::red);
  }
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers m) override {
    log.push_back("down " + Name(button) + At(point) + Keys(m));
  }
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers m) override {
    log.push_back("up " + Name(button) + At(point) + Keys(m));
  }
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers m) override {
    log.push_back("dbl " + Name(button) + At(point) + Keys(m));
  }
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers m) override {
    log.push_back("move" + At(point) + (buttons & Qt::LeftButton ? " held" : "") + Keys(m));
  }
  void OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers m) override {
    log.push_back("wheel " + std::to_string(delta) + At(point) + Keys(m));
  }
  void OnKeyDown(int key, Qt::KeyboardModifiers m, bool autoRepeat) override {
    log.push_back("keydown " + std::to_string(key) + Keys(m) + (autoRepeat ? " repeat" : ""));
  }
  void OnKeyUp(int key, Qt::KeyboardModifiers m) override {
    log.push_back("keyup " + std::to_string(key) + Keys(m));
  }
  void OnChar(char32_t character) override {
    log.push_back("char " + std::to_string(static_cast<unsigned>(character)));
  }
  void OnSize(int width, int height) override {
    log.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
  void OnTimer(platform::TimerId id) override { log.push_back("timer " + std::to_string(id)); }
  bool OnCommand(std::uint32_t id) override {
    log.push_back("command " + std::to_string(id));
    return id == handledCommand;
  }
  void OnDestroy() override {
    log.push_back("destroy alive=" + std::to_string(platform::IsWindowAlive(Handle())));
  }

 private:
  static std::string Name(Qt::MouseButton button) {
    switch (button) {
      case Qt::LeftButton:
        return "left";
      case Qt::RightButton:
        return "right";
      case Qt::MiddleButton:
        return "middle";
      default:
        return "other";
    }
  }
  static std::string At(QPoint point) {
    return " " + std::to_string(point.x()) + "," + std::to_string(point.y());
  }
  static std::string Keys(Qt::KeyboardModifiers m) {
    std::string keys;
    if (m & Qt::ShiftModifier) keys += " shift";
    if (m & Qt::ControlModifier) keys += " ctrl";
    return keys;
  }
};

}  // namespace testwindows
