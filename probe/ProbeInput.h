#pragma once
// The probe's hands: key presses, typed characters, mouse presses, moves and wheel turns given to
// the program as the window system gives them, through the window under the pointer or the window
// that has the keyboard focus. Nothing here calls into a page or a command target.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/Qt>

#include <optional>

namespace probe {

struct KeySpec {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  QString text;  // the character the key types, empty for none
};

// "Return", "F5", "ctrl+P", "shift+F10", "alt+Return", "Slash", a single character; nothing for an
// unknown name.
std::optional<KeySpec> ParseKey(const QString& spec);
// The key of a typed character (digits, letters, punctuation).
KeySpec KeyOfCharacter(QChar character);

// Presses and releases the key in the window that has the keyboard focus (the active window when
// none has); false when the program has no window to type into.
bool PressKey(const KeySpec& key);

enum class MouseButton { kLeft, kRight, kMiddle };
// A press and a release at the screen point; `twice` makes it a double click.
bool Click(QPoint global, MouseButton button, bool twice);
// The mouse moved to the screen point (with the buttons held that are held).
bool MoveMouse(QPoint global);
bool PressMouse(QPoint global, MouseButton button);
bool ReleaseMouse(QPoint global, MouseButton button);
// A press at `from`, `steps` moves on the way and the release at `to`.
bool Drag(QPoint from, QPoint to, int steps);
// A wheel turn of `delta` eighths of a degree over the screen point.
bool Wheel(QPoint global, int delta);

}  // namespace probe
