#pragma once
// Context help of dialogs and sheets: the help mark (a "?" button in the window's top strip stands
// for the mark of a frame caption), the column of the top edge that answers as the mark, and the
// help text of a key from "HelpID.cfg" shown in the dialog-tip window.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <functional>
#include <string>

class QToolButton;
class QWidget;

namespace controls {

inline constexpr int kBitmapHelpMark = 28637;

// Where a point lies in a dialog, as the hit test answers it.
namespace hit {
inline constexpr std::uint32_t kClient = 1;
inline constexpr std::uint32_t kCaption = 2;
inline constexpr std::uint32_t kHelp = 21;
}  // namespace hit

// Makes the mark in `window`; a click calls `clicked` with the mark's centre in screen coordinates.
QToolButton* CreateHelpMark(QWidget* window, std::function<void(QPoint screenPoint)> clicked);
// Puts the mark at its place near the window's right edge.
void PlaceHelpMark(QToolButton* mark, const QWidget* window);
// Whether a screen point lies in the 16-pixel column 58 to 74 pixels left of the right edge of the
// window rectangle (screen coordinates) and inside the rectangle.
bool InHelpColumn(const QRect& windowRect, QPoint screenPoint);
// Looks "[key]" up in "HelpID.cfg" of the settings folder (listing a missing key there) and shows
// the text at the point, at once, placed within the main window. Nothing for an empty key.
void ShowContextHelp(const std::string& key, QPoint screenPoint);
// Releases the mark's shared picture (at exit).
void FreeHelpMarkPicture();

}  // namespace controls
