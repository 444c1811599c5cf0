#include "settings/CItemFont.h"

#include <algorithm>

#include "foundation/FontByName.h"
#include "foundation/GbkWidth.h"
#include "settings/FontFaces.h"

namespace settings {
namespace {

constexpr std::size_t kMaxFaceBytes = 31;
constexpr std::string_view kDefaultFace = "宋体";

}  // namespace

LogFont MakeLogFont(std::string_view face, int height, int style) {
  LogFont logical;
  if (face.empty()) {
    face = kDefaultFace;
    height = 16;
    style = 0;
  }
  logical.height = -height;
  logical.weight = (style & kFontStyleBold) != 0 ? 700 : 400;
  logical.italic = (style & kFontStyleItalic) != 0 ? 1 : 0;
  logical.underline = (style & kFontStyleUnderline) != 0 ? 1 : 0;
  logical.charSet = 1;
  logical.faceName = std::string(face.substr(0, foundation::Utf8PrefixForGbkWidth(face, kMaxFaceBytes)));
  return logical;
}

std::unique_ptr<CItemFont> CItemFont::Create(const LogFont& logical) {
  const auto magnitude = [](std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : v; };
  if (magnitude(logical.height) > kMaxPixels || magnitude(logical.width) > kMaxPixels) return nullptr;
  InstallFontSubstitutions();
  int flags = 0;
  if (logical.weight >= 600) flags |= foundation::kFontBold;
  if (logical.italic != 0) flags |= foundation::kFontItalic;
  if (logical.underline != 0) flags |= foundation::kFontUnderline;
  // An empty face keeps the default face of the helper but not its size: the size is ours.
  const std::string_view face = logical.faceName.empty() ? kDefaultFace : std::string_view(logical.faceName);
  std::unique_ptr<QFont> font = foundation::CreateFontByName(face, static_cast<int>(magnitude(logical.height)), flags);
  if (!font) return nullptr;
  if (logical.height == 0) font->setPixelSize(16);
  if (logical.weight > 0) font->setWeight(static_cast<QFont::Weight>(std::clamp(logical.weight, 1, 1000)));
  font->setStrikeOut(logical.strikeOut != 0);
  return std::unique_ptr<CItemFont>(new CItemFont(logical, *font));
}

}  // namespace settings
