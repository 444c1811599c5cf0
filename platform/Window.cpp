#include "platform/Window.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/LiveTokens.h"
#include "platform/Threads.h"

namespace platform {
namespace {

// Shorter intervals are raised to this, as a busy timer would starve the event loop.
constexpr int kMinimumTimerMs = 10;

}  // namespace

Window::Window(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  m_handle = RegisterLiveObject<Window>(this);
  // Moves arrive with no button held too.
  setMouseTracking(true);
}

Window::~Window() {
  if (m_life != Life::Destroyed) {
    m_life = Life::Destroyed;
    Retire();
  }
}

Window* Window::FromHandle(WindowHandle handle) { return ResolveLiveToken<Window>(handle); }

LResult Window::DispatchMessage(MessageId message, WParam wParam, LParam lParam) {
  assert(IsUiThread());
  if (m_life == Life::Destroyed) return 0;
  return OnMessage(message, wParam, lParam);
}

bool Window::SetTimer(TimerId id, int intervalMs) {
  assert(IsUiThread());
  if (m_life != Life::Alive) return false;
  KillTimer(id);
  // A coarse timer may tick up to 5 % early; a window timer promises its interval, so it never
  // ticks before the interval has passed.
  const int qtTimer = startTimer(std::max(intervalMs, kMinimumTimerMs), Qt::PreciseTimer);
  if (qtTimer == 0) return false;
  m_timers[id] = qtTimer;
  m_timerIds[qtTimer] = id;
  return true;
}

bool Window::KillTimer(TimerId id) {
  const auto it = m_timers.find(id);
  if (it == m_timers.end()) return false;
  killTimer(it->second);
  m_timerIds.erase(it->second);
  m_timers.erase(it);
  return true;
}

bool Window::HasTimer(TimerId id) const { return m_timers.count(id) != 0; }

bool Window::DestroyWindow() {
  if (m_life != Life::Alive) return false;
  // Parents come before the windows inside them; every one is marked first, so a handler that
  // destroys another of them again does nothing.
  std::vector<QPointer<Window>> windows{this};
  for (Window* inner : findChildren<Window*>()) {
    if (inner->m_life == Life::Alive) windows.emplace_back(inner);
  }
  for (const auto& window : windows) window->m_life = Life::Destroying;
  for (const auto& window : windows) {
    if (window) window->OnDestroy();
  }
  for (const auto& window : windows) {
    if (!window) continue;
    window->m_life = Life::Destroyed;
    window->Retire();
  }
  if (m_life == Life::Destroyed) hide();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (*it && (*it)->m_life == Life::Destroyed) (*it)->OnPostDestroy();
  }
  return true;
}

bool Window::Recreate() {
  assert(IsUiThread());
  if (m_life != Life::Destroyed) return false;
  m_handle = RegisterLiveObject<Window>(this);
  m_life = Life::Alive;
  return true;
}

void Window::Retire() {
  for (const auto& [id, qtTimer] : m_timers) killTimer(qtTimer);
  m_timers.clear();
  m_timerIds.clear();
  UnregisterLiveObject(m_handle);
}

// ---- Messages ----

LResult Window::OnMessage(MessageId message, WParam wParam, LParam lParam) {
  switch (message) {
    case kMsgCommand:
      return OnCommand(static_cast<std::uint32_t>(wParam)) ? 1 : 0;
    case kMsgTimer:
      OnTimer(static_cast<TimerId>(wParam));
      return 0;
    case kMsgClose:
      close();
      return 0;
    default:
      return 0;
  }
}

void Window::OnPaint(QPainter&, const QRect&) {}
void Window::OnMouseDown(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {}
void Window::OnMouseUp(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {}
void Window::OnMouseDoubleClick(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {}
void Window::OnMouseMove(QPoint, Qt::MouseButtons, Qt::KeyboardModifiers) {}
void Window::OnMouseWheel(int, QPoint, Qt::KeyboardModifiers) { m_passOn = true; }
void Window::OnKeyDown(int, Qt::KeyboardModifiers, bool) { m_passOn = true; }
void Window::OnKeyUp(int, Qt::KeyboardModifiers) { m_passOn = true; }
void Window::OnChar(char32_t) { m_passOn = true; }
void Window::OnSize(int, int) {}
void Window::OnTimer(TimerId) {}
bool Window::OnCommand(std::uint32_t) { return false; }
void Window::OnDestroy() {}
void Window::OnPostDestroy() {}

void Window::OnClose() {
  m_closeAccepted = true;
  DestroyWindow();
}

// ---- Qt events ----

void Window::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  OnPaint(painter, event->rect());
}

void Window::mousePressEvent(QMouseEvent* event) {
  OnMouseDown(event->button(), event->position().toPoint(), event->modifiers());
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
  OnMouseUp(event->button(), event->position().toPoint(), event->modifiers());
}

void Window::mouseDoubleClickEvent(QMouseEvent* event) {
  OnMouseDoubleClick(event->button(), event->position().toPoint(), event->modifiers());
}

void Window::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(event->position().toPoint(), event->buttons(), event->modifiers());
}

void Window::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  m_passOn = false;
  OnMouseWheel(delta, event->position().toPoint(), event->modifiers());
  event->setAccepted(!m_passOn);
}

void Window::keyPressEvent(QKeyEvent* event) {
  m_passOn = false;
  OnKeyDown(event->key(), event->modifiers(), event->isAutoRepeat());
  bool passOn = m_passOn;
  for (const char32_t character : event->text().toUcs4()) {
    m_passOn = false;
    OnChar(character);
    passOn = passOn && m_passOn;
  }
  // The parent sees the key only when nothing here took it.
  event->setAccepted(!passOn);
}

void Window::keyReleaseEvent(QKeyEvent* event) {
  m_passOn = false;
  OnKeyUp(event->key(), event->modifiers());
  event->setAccepted(!m_passOn);
}

void Window::resizeEvent(QResizeEvent* event) {
  OnSize(event->size().width(), event->size().height());
}

void Window::closeEvent(QCloseEvent* event) {
  m_closeAccepted = false;
  OnClose();
  event->setAccepted(m_closeAccepted);
}

void Window::timerEvent(QTimerEvent* event) {
  const auto it = m_timerIds.find(event->timerId());
  if (it == m_timerIds.end()) {
    QWidget::timerEvent(event);
    return;
  }
  DispatchMessage(kMsgTimer, it->second, 0);
}

}  // namespace platform
