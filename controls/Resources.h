#pragma once
// The pictures of the controls by their resource numbers. They are our own drawings, kept in
// res/bitmaps/<number>.png and built into the program.

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <cstdint>
#include <vector>

namespace controls {

// Resource numbers of the data tip's buttons.
inline constexpr int kBitmapPinPushed = 28594;  // pin pushed in: the tip stays
inline constexpr int kBitmapPinLying = 28595;   // pin lying: the tip hides by itself
inline constexpr int kBitmapTipClose = 140;     // close cross

// The picture of a resource number; a null image when there is none.
QImage LoadBitmapResource(int id);
// A strip of images `imageWidth` pixels wide from a resource, with the mask colour (0x00BBGGRR)
// made transparent; empty when there is no such resource.
std::vector<QPixmap> LoadImageList(int id, int imageWidth, std::uint32_t maskColour);

}  // namespace controls
