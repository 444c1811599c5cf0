#pragma once
// Window and menu helpers: showing a window by command, centring it on the screen and cutting a
// menu short.

#include <QtCore/QPoint>
#include <QtCore/QSize>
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

// The top-left corner that centres a window of the given size on a full screen of the given size:
// half the screen less half the window in each direction, each half rounded toward zero.
QPoint CenteredOrigin(QSize fullScreen, QSize window);
// Moves a created window (one with a window handle) so that it stands centred on the full screen
// of the primary screen (its area less the system's panels), keeping its size, and raises it
// above the others. Nothing for a null window or one not yet created.
void CenterWindowOnScreen(QWidget* window);

// Deletes the items of the menu from the last down to position first; returns how many were
// deleted (0 for a null menu or when first is at or past the end; a negative first counts as 0).
int DeleteMenuItemsFrom(QMenu* menu, int first);

}  // namespace foundation
