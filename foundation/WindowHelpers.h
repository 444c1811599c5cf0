#pragma once
// Window and menu helpers: showing a window by command and cutting a menu short.

#include <cstdint>

class QMenu;
class QWidget;

namespace foundation {

// Show commands of ShowWindowState.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowNoActivate = 4;
inline constexpr int kShow = 5;
inline constexpr int kShowMinimize = 6;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowNA = 8;
inline constexpr int kShowRestore = 9;

// Shows or hides the window by command. 0 for a null window (a window that no longer exists,
// held in a QPointer, is null); the command itself when it would change nothing (hiding a hidden
// window, showing a visible one); otherwise 1 when the window was visible before, else 0. A
// number that is not a show command changes nothing.
int ShowWindowState(QWidget* window, int command);

// Deletes the items of the menu from the last down to position first; returns how many were
// deleted (0 for a null menu or when first is at or past the end; a negative first counts as 0).
int DeleteMenuItemsFrom(QMenu* menu, int first);

}  // namespace foundation
