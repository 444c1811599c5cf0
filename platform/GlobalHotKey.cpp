#include "platform/GlobalHotKey.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include "platform/VirtualKeys.h"

#if TERMINAL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform {
namespace {

#if TERMINAL_HAVE_XCB
// The longest gap between a held key's repeated presses that the desktop reports without
// releases between them, in the desktop's milliseconds.
constexpr unsigned kHeldRepeatMs = 1000;

xcb_connection_t* DesktopConnection() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  return screens.rem > 0 ? screens.data->root : 0;
}

// The desktop's key symbol of a virtual-key code: letters, digits and F1 to F24; 0 for any other.
xcb_keysym_t KeySymbolOf(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<xcb_keysym_t>(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<xcb_keysym_t>(virtualKey);
  if (virtualKey >= 0x70 && virtualKey <= 0x87) return static_cast<xcb_keysym_t>(0xFFBE + (virtualKey - 0x70));
  return 0;
}

xcb_keycode_t KeyCodeOf(xcb_connection_t* connection, xcb_keysym_t symbol) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count)),
      nullptr);
  if (reply == nullptr) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
  const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
  const int perCode = reply->keysyms_per_keycode;
  xcb_keycode_t found = 0;
  for (int i = 0; perCode > 0 && i < length && found == 0; ++i) {
    if (symbols[i] == symbol) found = static_cast<xcb_keycode_t>(first + i / perCode);
  }
  std::free(reply);
  return found;
}

unsigned MaskOf(int modifiers) {
  unsigned mask = 0;
  if ((modifiers & GlobalHotKey::kShift) != 0) mask |= XCB_MOD_MASK_SHIFT;
  if ((modifiers & GlobalHotKey::kControl) != 0) mask |= XCB_MOD_MASK_CONTROL;
  if ((modifiers & GlobalHotKey::kAlt) != 0) mask |= XCB_MOD_MASK_1;
  return mask;
}
#endif

}  // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {}

GlobalHotKey::~GlobalHotKey() { Unregister(); }

bool GlobalHotKey::DesktopHasGlobalKeys() {
#if TERMINAL_HAVE_XCB
  return DesktopConnection() != nullptr;
#else
  return false;
#endif
}

void GlobalHotKey::ReturnFocusToDesktop() {
#if TERMINAL_HAVE_XCB
  if (xcb_connection_t* connection = DesktopConnection()) {
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    xcb_flush(connection);
  }
#endif
}

bool GlobalHotKey::Register(int virtualKey, int modifiers, std::function<void()> pressed) {
  Unregister();
  if (virtualKey == 0 || !pressed) return false;
  m_virtualKey = virtualKey & 0xFF;
  m_modifiers = modifiers & (kShift | kControl | kAlt);
  m_pressed = std::move(pressed);
  if (GrabOnDesktop()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  } else {
    QCoreApplication::instance()->installEventFilter(this);
  }
  m_filtering = true;
  return true;
}

void GlobalHotKey::Unregister() {
#if TERMINAL_HAVE_XCB
  if (xcb_connection_t* connection = DesktopConnection(); connection != nullptr && !m_grabs.empty()) {
    const xcb_window_t root = RootWindow(connection);
    for (const unsigned mask : m_grabs) {
      xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(m_keyCode), root, static_cast<std::uint16_t>(mask));
    }
    xcb_flush(connection);
  }
#endif
  m_grabs.clear();
  if (m_filtering && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
  }
  m_filtering = false;
  m_pressed = {};
  m_virtualKey = 0;
  m_modifiers = 0;
  m_held = false;
  m_pressTime = 0;
  m_releaseTime = 0;
}

bool GlobalHotKey::GrabOnDesktop() {
#if TERMINAL_HAVE_XCB
  xcb_connection_t* connection = DesktopConnection();
  if (connection == nullptr) return false;
  const xcb_keysym_t symbol = KeySymbolOf(m_virtualKey);
  const xcb_window_t root = RootWindow(connection);
  const xcb_keycode_t code = symbol != 0 && root != 0 ? KeyCodeOf(connection, symbol) : 0;
  if (code == 0) return false;
  m_keyCode = code;
  m_grabMask = MaskOf(m_modifiers);
  // Caps Lock and Num Lock change the state a press reports: the chord is grabbed with each.
  for (const unsigned locks : {0u, unsigned{XCB_MOD_MASK_LOCK}, unsigned{XCB_MOD_MASK_2},
                               unsigned{XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}}) {
    const unsigned mask = m_grabMask | locks;
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, static_cast<std::uint16_t>(mask), code,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      // Another program holds the chord: none of it is ours.
      std::free(error);
      for (const unsigned grabbed : m_grabs) xcb_ungrab_key(connection, code, root, static_cast<std::uint16_t>(grabbed));
      xcb_flush(connection);
      m_grabs.clear();
      return false;
    }
    m_grabs.push_back(mask);
  }
  return true;
#else
  return false;
#endif
}

void GlobalHotKey::Fire() {
  // The callback may bind another chord: it runs on a copy.
  if (std::function<void()> pressed = m_pressed) pressed();
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if TERMINAL_HAVE_XCB
  if (m_grabs.empty() || eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const int type = event->response_type & 0x7F;
  if (type == XCB_KEY_RELEASE) {
    // The chord's key let go: the next press is a new one, unless it comes at the very time of
    // this release (the desktop repeating a held key as a release and a press).
    const auto* release = static_cast<const xcb_key_release_event_t*>(message);
    if (release->detail != m_keyCode || !m_held) return false;
    m_held = false;
    m_releaseTime = release->time;
    return true;
  }
  if (type != XCB_KEY_PRESS) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  constexpr unsigned kChordMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  if (press->detail != m_keyCode || (press->state & kChordMask) != m_grabMask) return false;
  // A held key's repeated presses are the same press; a press after the key was let go is a new
  // one, however soon it follows. (A release that never came holds the key for a second at most.)
  const bool repeated = (m_held && press->time - m_pressTime < kHeldRepeatMs) ||
                        (m_releaseTime != 0 && press->time == m_releaseTime);
  m_held = true;
  m_pressTime = press->time;
  if (!repeated) Fire();
  return true;
#else
  (void)eventType;
  (void)message;
  return false;
#endif
}

bool GlobalHotKey::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  // The chord comes before any shortcut of the windows: its shortcut request is taken, so that
  // the press itself comes here.
  const bool request = event->type() == QEvent::ShortcutOverride;
  if ((!press && !request) || !watched->isWidgetType() || watched->property(kCapturesChordsProperty).toBool()) {
    return QObject::eventFilter(watched, event);
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  int modifiers = 0;
  if (key->modifiers().testFlag(Qt::ShiftModifier)) modifiers |= kShift;
  if (key->modifiers().testFlag(Qt::ControlModifier)) modifiers |= kControl;
  if (key->modifiers().testFlag(Qt::AltModifier)) modifiers |= kAlt;
  if (m_virtualKey == 0 || modifiers != m_modifiers || VirtualKeyOf(key->key()) != m_virtualKey) {
    return QObject::eventFilter(watched, event);
  }
  if (request) {
    event->accept();
    return true;
  }
  if (!key->isAutoRepeat()) Fire();
  return true;
}

}  // namespace platform
