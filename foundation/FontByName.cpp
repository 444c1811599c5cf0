#include "foundation/FontByName.h"

#include <QtGui/QFont>

#include "foundation/GbkWidth.h"

namespace foundation {
namespace {

constexpr std::size_t kMaxFaceBytes = 31;

}  // namespace

std::unique_ptr<QFont> CreateFontByName(std::string_view face, int heightPixels, int flags) {
  if (face.empty()) {
    face = "宋体";
    heightPixels = 16;
    flags = 0;
  }
  const std::string_view name = face.substr(0, Utf8PrefixForGbkWidth(face, kMaxFaceBytes));
  auto font = std::make_unique<QFont>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // A negative height asks for the cell height; pixels are pixels here.
  const int pixels = heightPixels < 0 ? -heightPixels : heightPixels;
  if (pixels > 0) font->setPixelSize(pixels);
  font->setWeight((flags & kFontBold) != 0 ? QFont::Bold : QFont::Normal);
  font->setItalic((flags & kFontItalic) != 0);
  font->setUnderline((flags & kFontUnderline) != 0);
  return font;
}

}  // namespace foundation
