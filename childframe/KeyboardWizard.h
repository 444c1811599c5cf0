#pragma once
// The keyboard entry of the page frames: a digit or a letter typed on a page, with no Alt, Shift or
// Ctrl held, opens the keyboard entry window seeded with that character. shell/Startup.cpp installs
// how it is opened (the frame's keyboard entry of the formula library); until then no window
// opens. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Messages.h"

namespace platform {
class Window;
}  // namespace platform

namespace foundation {
struct StockCode;
}  // namespace foundation

struct KeyboardEntryChoice;

namespace childframe {

// The kinds of key message that reach the keyboard entry.
inline constexpr std::intptr_t kKeyMessageDown = 0x0100;  // a key press; the key is its key code
inline constexpr std::intptr_t kKeyMessageChar = 0x0102;  // a typed character

// Modifier bits of a key message.
inline constexpr std::uint32_t kKeyModifierShift = 0x1;
inline constexpr std::uint32_t kKeyModifierCtrl = 0x2;
inline constexpr std::uint32_t kKeyModifierAlt = 0x4;

struct KeyMessage {
  std::intptr_t message = 0;
  std::intptr_t key = 0;  // key code ('0'-'9', 'A'-'Z') or character
  std::uint32_t modifiers = 0;
};

// Opens the keyboard entry window of a frame seeded with a character; its handle, or 0.
using KeyboardEntryOpener = std::function<platform::WindowHandle(platform::Window* frame, char seed)>;
// Installs the opener (an empty one: no window opens); returns the one before.
KeyboardEntryOpener InstallKeyboardEntryOpener(KeyboardEntryOpener opener);

// The keyboard entry window opened for the key, or 0 for any other key, for a key with Alt, Shift
// or Ctrl held, or while no opener is installed.
platform::WindowHandle HandleKeyboardWizardKey(platform::Window* frame, const KeyMessage& key);

// Opens the formula library's keyboard entry for a window seeded with a text: the box opens at the
// window's lower right corner and hands the chosen instrument to that window (the "Compile Data"
// host command of the choice). Non-zero when it opened; 0 while the library is not loaded.
std::intptr_t OpenKeyboardEntryFor(platform::Window& owner, std::string_view text);

// The instrument a window is handed: by the keyboard entry's choice (the "Compile Data" host
// command), or in the 268-byte block of an instrument search or drag ("Compile Drag Data", the code
// 260 bytes in). False, with the code untouched, when it names none.
bool ChosenStockCode(const KeyboardEntryChoice* choice, foundation::StockCode& code);
bool HandedStockCode(platform::LParam block, foundation::StockCode& code);

}  // namespace childframe
