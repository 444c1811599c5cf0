#pragma once
// GlobalHotKey: one key chord that calls back when it is pressed. On an X11 desktop the chord is
// grabbed on the root window, so that it acts whichever program has the focus; where the desktop
// has no such mechanism (no X11 connection, a key the keyboard map lacks, a chord another program
// holds) it acts only while a window of this program has the focus. User-interface thread only.

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>

#include <functional>
#include <vector>

namespace platform {

class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
 public:
  // Modifier bits of a chord, as the settings' hot-key control writes them.
  static constexpr int kShift = 1;
  static constexpr int kControl = 2;
  static constexpr int kAlt = 4;

  // A widget that takes key chords as its text (a hot-key control) sets this property true: the
  // chord typed into it is its own, not the hot key's.
  static constexpr const char* kCapturesChordsProperty = "capturesKeyChords";

  explicit GlobalHotKey(QObject* parent = nullptr);
  ~GlobalHotKey() override;

  // Binds the chord of a virtual-key code and modifier bits, letting go of the one before; a key
  // code of 0 binds nothing. True when the chord is bound (desktop-wide or within the program).
  bool Register(int virtualKey, int modifiers, std::function<void()> pressed);
  void Unregister();
  // Whether the bound chord acts desktop-wide.
  bool IsGlobal() const { return !m_grabs.empty(); }
  // Whether this desktop lets a program bind a chord for every window (an X11 connection).
  static bool DesktopHasGlobalKeys();
  // Hands the keyboard focus back to the desktop (the window under the pointer), as the program's
  // windows hide: the bound chord then still reaches the program.
  static void ReturnFocusToDesktop();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool GrabOnDesktop();
  void Fire();

  int m_virtualKey = 0;
  int m_modifiers = 0;
  std::function<void()> m_pressed;
  // The grabbed key code and the modifier masks it was grabbed with.
  unsigned m_keyCode = 0;
  unsigned m_grabMask = 0;
  std::vector<unsigned> m_grabs;
  bool m_filtering = false;
  // Whether the chord's key is down since the desktop reported its press, and the desktop's times
  // of its last press and release (0: none yet).
  bool m_held = false;
  unsigned m_pressTime = 0;
  unsigned m_releaseTime = 0;
};

}  // namespace platform
