#pragma once
// The pictures of the screen capture tool: the copy of the screen it works on, the picture cut out
// of it with a white title band above and a white source band below, and that picture as a
// Windows bitmap file (24 bits, bottom row first, rows padded to four bytes).

#include <QtGui/QImage>
#include <string>
#include <string_view>

#include "controls/RectTracker.h"

namespace dialogs {

// The height step of the title and source bands, pixels.
inline constexpr int kCaptureBandStep = 25;
// The bytes of the two headers of a bitmap file.
inline constexpr int kBitmapHeaderBytes = 54;

// The height of the band that holds a text over a picture `width` pixels wide: one step and one
// more for each whole multiple of the width in the text's bytes (GBK).
int CaptureBandHeight(std::string_view utf8Text, int width);

// The primary screen as it shows now, with two bands of the step's height below it (so a picture
// of the whole screen has room for its texts); a null image where the desktop gives no picture of
// the screen (Wayland sessions).
QImage GrabScreenCopy();

// The picture of `rect` (window pixels, normalised first and cut at the screen's edges) from the
// screen copy: the title band, the part of the copy, the source band, the texts black on white with
// their own line breaks. A null image when nothing of the rectangle is on the screen.
QImage ComposeCapture(const QImage& screenCopy, QSize screenSize, const controls::TrackerRect& rect,
                      std::string_view title, std::string_view source);

// The bitmap file of a picture; empty for a null picture or one too big for the format.
std::string BitmapFileBytes(const QImage& picture);
// Writes the picture as a bitmap file, whole; false (and nothing written) when it cannot.
bool WriteBitmapFile(const std::string& path, const QImage& picture);

}  // namespace dialogs
