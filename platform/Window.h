#pragma once
// A window of the system: a QWidget with a stable handle, one message entry and virtual handlers.
//
// Qt's events arrive at the On* handlers below, so a derived window changes what a click, a key or
// a resize does by overriding one. Messages (sent, posted, commands, timers, close requests) all
// pass through OnMessage, whose default hands the known ones to their handlers. A window lives on
// the user-interface thread; only the free functions of Messages.h may be called from elsewhere.

#include <QtWidgets/QWidget>
#include <cstdint>
#include <unordered_map>

#include "platform/Messages.h"

class QPainter;

namespace platform {

using TimerId = std::uintptr_t;

class Window : public QWidget {
  Q_OBJECT

 public:
  explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~Window() override;

  // The window's handle: fixed while the window lives; IsWindowAlive turns false once the window
  // is destroyed (DestroyWindow, or the object deleted). A window made again (Recreate) gets a new
  // handle; the old one stays dead.
  WindowHandle Handle() const { return m_handle; }
  // true from the start of DestroyWindow on.
  bool IsDestroyed() const { return m_life != Life::Alive; }

  // The live window that a handle names; null for 0, a destroyed window or an unknown handle. The
  // pointer may only be used on the user-interface thread.
  static Window* FromHandle(WindowHandle handle);

  // Hands a message to OnMessage and returns its result; 0 once the window is destroyed.
  LResult DispatchMessage(MessageId message, WParam wParam, LParam lParam);

  // Starts (or, for an id that runs already, restarts) a timer that sends kMsgTimer with the id
  // every intervalMs milliseconds (at least 10), never before the interval has passed. false once
  // the window is destroyed.
  bool SetTimer(TimerId id, int intervalMs);
  // Stops a timer: no tick of it arrives afterwards. false when no such timer runs.
  bool KillTimer(TimerId id);
  bool HasTimer(TimerId id) const;

  // Destroys the window: OnDestroy runs for it and then for each window inside it (parents first,
  // each still whole), their timers stop, their handles die and the window hides. The object
  // itself stays until its owner deletes it (a window that owns itself deletes itself in
  // OnDestroy with deleteLater). false when it was destroyed before.
  bool DestroyWindow();
  // Makes a destroyed window live again under a new handle, as an object whose window was closed
  // opens it once more (a dialog shown again). false for a window that was not destroyed.
  bool Recreate();

 protected:
  // The one entry of every message. The default hands kMsgCommand to OnCommand (result 1 when it
  // handled the command, else 0), kMsgTimer to OnTimer and kMsgClose to close(); it returns 0 for
  // every other message. An override calls it for the messages it leaves alone.
  virtual LResult OnMessage(MessageId message, WParam wParam, LParam lParam);

  // Paints the part `dirty` (window coordinates) needs.
  virtual void OnPaint(QPainter& painter, const QRect& dirty);
  // Mouse handlers; points are in window coordinates.
  virtual void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers);
  virtual void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers);
  virtual void OnMouseDoubleClick(Qt::MouseButton button, QPoint point,
                                  Qt::KeyboardModifiers modifiers);
  // Arrives for every move, with or without a button held.
  virtual void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  // delta: 120 per notch, positive when the wheel turns away from the user. The default passes the
  // wheel on to the parent.
  virtual void OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers);
  // key: a Qt::Key value. The defaults pass the key on to the parent.
  virtual void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  virtual void OnKeyUp(int key, Qt::KeyboardModifiers modifiers);
  // One call per character that a key press types (control characters such as '\r' included),
  // after OnKeyDown.
  virtual void OnChar(char32_t character);
  // The new size of the window's client area in pixels.
  virtual void OnSize(int width, int height);
  virtual void OnTimer(TimerId id);
  // true when the command was handled.
  virtual bool OnCommand(std::uint32_t id);
  // The user or kMsgClose asks the window to close; the default destroys it (DestroyWindow). An
  // override that returns without calling it keeps the window open.
  virtual void OnClose();
  // The window is being destroyed; its handle still works.
  virtual void OnDestroy();
  // The window and those inside it are destroyed (handles dead, the window hidden); called for the
  // inner windows first, this one last. A window that owns itself may delete itself here (with
  // deleteLater: the caller of DestroyWindow may still be inside one of its handlers).
  virtual void OnPostDestroy();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Stops the timers and ends the handle; no virtual call.
  void Retire();

  enum class Life {
    Alive,
    Destroying,  // OnDestroy handlers run; the handle still works
    Destroyed,
  };

  WindowHandle m_handle = 0;
  Life m_life = Life::Alive;
  // Set by the default handlers that pass an event on, read right after the handler returns.
  bool m_passOn = false;
  bool m_closeAccepted = false;
  std::unordered_map<TimerId, int> m_timers;    // timer id -> Qt timer number
  std::unordered_map<int, TimerId> m_timerIds;  // Qt timer number -> timer id
};

}  // namespace platform
