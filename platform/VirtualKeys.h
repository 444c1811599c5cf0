#pragma once
// Key codes in the numbering that the system's key messages carry (digits and letters are their
// upper-case character codes, 32 to 41 the space, page, end, home, arrow and select keys, and so
// on), converted from and to the toolkit's keys.

namespace platform {

namespace vk {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;
inline constexpr int kNext = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kSelect = 0x29;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF1 = 0x70;
inline constexpr int kF24 = 0x87;
}  // namespace vk

// The key code of a toolkit key (a Qt::Key value); 0 for a key without one.
int VirtualKeyOf(int qtKey);
// The toolkit key of a key code; 0 for a code without one.
int QtKeyOf(int virtualKey);

}  // namespace platform
