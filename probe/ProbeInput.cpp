#include "probe/ProbeInput.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <map>
#include <optional>
#include <utility>

// The window system's entry points of Qt's own test support: the event goes through the window,
// its shortcuts, grabs and focus exactly as one from the desktop does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autoRepeat, ushort count);
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers modifiers, int timestamp);

namespace probe {
namespace {

const std::map<QString, Qt::Key>& NamedKeys() {
  static const std::map<QString, Qt::Key> keys = {
      {QStringLiteral("return"), Qt::Key_Return},     {QStringLiteral("enter"), Qt::Key_Enter},
      {QStringLiteral("escape"), Qt::Key_Escape},     {QStringLiteral("tab"), Qt::Key_Tab},
      {QStringLiteral("left"), Qt::Key_Left},         {QStringLiteral("right"), Qt::Key_Right},
      {QStringLiteral("up"), Qt::Key_Up},             {QStringLiteral("down"), Qt::Key_Down},
      {QStringLiteral("home"), Qt::Key_Home},         {QStringLiteral("end"), Qt::Key_End},
      {QStringLiteral("pageup"), Qt::Key_PageUp},     {QStringLiteral("pagedown"), Qt::Key_PageDown},
      {QStringLiteral("delete"), Qt::Key_Delete},     {QStringLiteral("insert"), Qt::Key_Insert},
      {QStringLiteral("space"), Qt::Key_Space},       {QStringLiteral("menu"), Qt::Key_Menu},
      {QStringLiteral("slash"), Qt::Key_Slash},       {QStringLiteral("asterisk"), Qt::Key_Asterisk},
      {QStringLiteral("plus"), Qt::Key_Plus},         {QStringLiteral("minus"), Qt::Key_Minus},
      {QStringLiteral("period"), Qt::Key_Period},     {QStringLiteral("backspace"), Qt::Key_Backspace},
      // Shift alone, as the desktop sends it before a shifted character.
      {QStringLiteral("shift"), Qt::Key_Shift},
  };
  return keys;
}

QString TextOfKey(Qt::Key key) {
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Slash: return QStringLiteral("/");
    case Qt::Key_Asterisk: return QStringLiteral("*");
    case Qt::Key_Plus: return QStringLiteral("+");
    case Qt::Key_Minus: return QStringLiteral("-");
    case Qt::Key_Period: return QStringLiteral(".");
    default: return {};
  }
}

// The window last pressed with a mouse button.
QPointer<QWindow> g_lastPressed;

// A window shown without activation (a small tool beside a chart line) takes no keys on the desktop
// until it is clicked; the offscreen platform activates every window it shows.
bool PassedOverForKeys(const QWindow* window) {
  if (window == nullptr || window == g_lastPressed) return false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() == window) return top->testAttribute(Qt::WA_ShowWithoutActivating);
  }
  return false;
}

QWindow* KeyWindow() {
  if (QWindow* focus = QGuiApplication::focusWindow(); focus != nullptr && !PassedOverForKeys(focus)) return focus;
  if (QWidget* active = QApplication::activeWindow(); active != nullptr && !PassedOverForKeys(active->windowHandle())) {
    return active->windowHandle();
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowHandle() != nullptr && !top->windowTitle().isEmpty() &&
        !PassedOverForKeys(top->windowHandle())) {
      return top->windowHandle();
    }
  }
  return nullptr;
}

// The top-level window under a screen point: an open pop-up first, as the desktop gives it.
QWindow* WindowAt(QPoint global) {
  if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && popup->windowHandle() != nullptr) {
    return popup->windowHandle();
  }
  if (QWidget* grabbing = QWidget::mouseGrabber(); grabbing != nullptr && grabbing->window()->windowHandle() != nullptr) {
    return grabbing->window()->windowHandle();
  }
  if (QWidget* under = QApplication::widgetAt(global); under != nullptr && under->window()->windowHandle() != nullptr) {
    return under->window()->windowHandle();
  }
  return QGuiApplication::topLevelAt(global);
}

Qt::MouseButton ButtonOf(MouseButton button) {
  switch (button) {
    case MouseButton::kRight: return Qt::RightButton;
    case MouseButton::kMiddle: return Qt::MiddleButton;
    case MouseButton::kLeft: break;
  }
  return Qt::LeftButton;
}

// Mouse events carry increasing times: two presses close together make a double click, two far
// apart do not. A short gap stays short whatever time the handling of the event before took (a
// loaded machine may take longer than a double click's interval to handle a press); a long one
// catches up with the clock.
int NextTimestamp(int gap) {
  static QElapsedTimer clock;
  static int last = 0;
  if (!clock.isValid()) clock.start();
  last = gap <= 10 ? last + gap : std::max(last + gap, static_cast<int>(clock.elapsed()));
  return last;
}

Qt::MouseButtons g_held;
// While a button is held the window it was pressed in takes the moves and the release, as the
// desktop's implicit grab gives them (a drag out of one window over another).
QPointer<QWindow> g_pressWindow;

bool SendMouse(QPoint global, Qt::MouseButton button, QEvent::Type type, int gap) {
  QWindow* window = g_held != Qt::NoButton && g_pressWindow != nullptr ? g_pressWindow.data() : WindowAt(global);
  if (window == nullptr) return false;
  const QPointF local = QPointF(global) - QPointF(window->geometry().topLeft());
  if (type == QEvent::MouseButtonPress) {
    if (g_held == Qt::NoButton) g_pressWindow = window;
    g_lastPressed = window;
    g_held |= button;
  }
  if (type == QEvent::MouseButtonRelease) g_held &= ~Qt::MouseButtons(button);
  qt_handleMouseEvent(window, local, QPointF(global), g_held, button, type, QGuiApplication::keyboardModifiers(),
                      NextTimestamp(gap));
  return true;
}

// A click whose press is still being handled: a menu or a modal window the press opened runs its
// own event loop, in which the probe takes the next commands. The hand let go of the button at
// once, so the release comes before anything the user does next (a click on that window), as the
// desktop delivers it, instead of after the press's window is done and the button held meanwhile.
struct PendingRelease {
  QPoint global;
  Qt::MouseButton button = Qt::NoButton;
};
std::optional<PendingRelease> g_pendingRelease;

void DeliverPendingRelease() {
  if (!g_pendingRelease) return;
  const PendingRelease release = *std::exchange(g_pendingRelease, std::nullopt);
  SendMouse(release.global, release.button, QEvent::MouseButtonRelease, 10);
}

}  // namespace

std::optional<KeySpec> ParseKey(const QString& spec) {
  KeySpec key;
  QStringList parts = spec.split(u'+');
  // "ctrl++" names the plus key.
  if (spec.endsWith(QStringLiteral("++"))) {
    parts.removeLast();
    parts.last() = QStringLiteral("plus");
  }
  const QString name = parts.takeLast();
  for (const QString& modifier : parts) {
    const QString lower = modifier.toLower();
    if (lower == QStringLiteral("ctrl")) {
      key.modifiers |= Qt::ControlModifier;
    } else if (lower == QStringLiteral("shift")) {
      key.modifiers |= Qt::ShiftModifier;
    } else if (lower == QStringLiteral("alt")) {
      key.modifiers |= Qt::AltModifier;
    } else {
      return std::nullopt;
    }
  }
  const QString lower = name.toLower();
  if (const auto named = NamedKeys().find(lower); named != NamedKeys().end()) {
    key.key = named->second;
    if (!(key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) key.text = TextOfKey(key.key);
    return key;
  }
  if (lower.size() >= 2 && lower.front() == u'f') {
    bool ok = false;
    const int number = lower.mid(1).toInt(&ok);
    if (ok && number >= 1 && number <= 24) {
      key.key = static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
      return key;
    }
  }
  if (name.size() == 1) {
    const KeySpec typed = KeyOfCharacter(name.front());
    key.key = typed.key;
    if (!(key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) key.text = typed.text;
    return key;
  }
  return std::nullopt;
}

KeySpec KeyOfCharacter(QChar character) {
  KeySpec key;
  key.text = QString(character);
  if (character.isLetter() && character.unicode() < 0x80) {
    key.key = static_cast<Qt::Key>(character.toUpper().unicode());
    if (character.isUpper()) key.modifiers = Qt::ShiftModifier;
  } else {
    key.key = static_cast<Qt::Key>(character.unicode());
  }
  return key;
}

bool PressKey(const KeySpec& key) {
  DeliverPendingRelease();
  QWindow* window = KeyWindow();
  if (window == nullptr) return false;
  qt_handleKeyEvent(window, QEvent::KeyPress, key.key, key.modifiers, key.text, false, 1);
  // The desktop turns the menu key into a request for the context menu of the widget with the
  // focus, at the mouse pointer.
  if (key.key == Qt::Key_Menu && !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (QWidget* focus = QApplication::focusWidget()) {
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, focus->mapFromGlobal(QCursor::pos()), QCursor::pos(),
                             key.modifiers);
      QCoreApplication::sendEvent(focus, &menu);
    }
  }
  // The press may have moved the focus (a box opened): the release goes where the key now types.
  if (QWindow* now = KeyWindow()) window = now;
  qt_handleKeyEvent(window, QEvent::KeyRelease, key.key, key.modifiers, key.text, false, 1);
  // The modifier keys are let go too, as a user does: a later click is no Ctrl+click.
  Qt::KeyboardModifiers held = key.modifiers;
  for (const auto& [modifier, code] : {std::pair{Qt::ControlModifier, Qt::Key_Control}, std::pair{Qt::ShiftModifier, Qt::Key_Shift},
                                       std::pair{Qt::AltModifier, Qt::Key_Alt}}) {
    if (!(held & modifier)) continue;
    held &= ~Qt::KeyboardModifiers(modifier);
    if (QWindow* now = KeyWindow()) window = now;
    qt_handleKeyEvent(window, QEvent::KeyRelease, code, held, QString(), false, 1);
  }
  return true;
}

bool Click(QPoint global, MouseButton button, bool twice) {
  const Qt::MouseButton which = ButtonOf(button);
  DeliverPendingRelease();
  if (!SendMouse(global, Qt::NoButton, QEvent::MouseMove, 1)) return false;
  for (int click = 0; click < (twice ? 2 : 1); ++click) {
    // Presses of one double click lie 10 ms apart; separate clicks a second apart.
    g_pendingRelease = PendingRelease{global, which};
    SendMouse(global, which, QEvent::MouseButtonPress, click == 0 ? 1000 : 10);
    // Released here unless a command taken while the press was handled released it before.
    DeliverPendingRelease();
  }
  return true;
}

bool MoveMouse(QPoint global) {
  DeliverPendingRelease();
  return SendMouse(global, Qt::NoButton, QEvent::MouseMove, 10);
}

bool PressMouse(QPoint global, MouseButton button) {
  DeliverPendingRelease();
  SendMouse(global, Qt::NoButton, QEvent::MouseMove, 1000);
  return SendMouse(global, ButtonOf(button), QEvent::MouseButtonPress, 10);
}

bool ReleaseMouse(QPoint global, MouseButton button) {
  DeliverPendingRelease();
  return SendMouse(global, ButtonOf(button), QEvent::MouseButtonRelease, 10);
}

bool Drag(QPoint from, QPoint to, int steps) {
  if (!PressMouse(from, MouseButton::kLeft)) return false;
  steps = std::max(steps, 1);
  for (int step = 1; step <= steps; ++step) {
    const QPoint at = from + (to - from) * step / steps;
    SendMouse(at, Qt::NoButton, QEvent::MouseMove, 20);
  }
  return ReleaseMouse(to, MouseButton::kLeft);
}

bool Wheel(QPoint global, int delta) {
  DeliverPendingRelease();
  QWidget* under = QApplication::widgetAt(global);
  if (under == nullptr) return false;
  QWheelEvent event(QPointF(under->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                    QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(under, &event);
  return true;
}

}  // namespace probe
