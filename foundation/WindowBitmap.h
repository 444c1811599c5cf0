#pragma once
// Saving a window's picture as a bitmap file.

#include <string>

class QWidget;

namespace foundation {

// Writes the window's client area as a 32-bit bitmap file (file header, 40-byte info header, one
// zero colour entry, rows bottom first). 1 when the file was written, else 0.
int SaveWindowBitmap(const std::string& path, QWidget* window);

}  // namespace foundation
