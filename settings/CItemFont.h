#pragma once
// A font of the configuration: the logical description that schemes store (height, width, weight,
// style bytes, face) and the font that paints it. Heights follow the stored convention: negative
// for a character height, positive for a cell height, in pixels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QtGui/QFont>

namespace settings {

struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 0 default, 400 regular, 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most 31 bytes once written as GBK

  bool operator==(const LogFont&) const = default;
};

// Style bits of CSysConfig::MakeFont.
inline constexpr int kFontStyleBold = 0x2;
inline constexpr int kFontStyleItalic = 0x4;
inline constexpr int kFontStyleUnderline = 0x8;

// The logical font of MakeFont: an empty face gives "宋体" of 16 without style; otherwise height
// -height, weight 700 with bit 0x2 else 400, italic 0x4, underline 0x8, character set 1.
LogFont MakeLogFont(std::string_view face, int height, int style);

class CItemFont {
 public:
  // Font heights and widths beyond this many pixels are refused (a damaged scheme file must not
  // ask for a giant font).
  static constexpr std::int32_t kMaxPixels = 1024;

  // A font for the description; null when it cannot be made (a size beyond kMaxPixels).
  static std::unique_ptr<CItemFont> Create(const LogFont& logical);

  const LogFont& Logical() const { return m_logical; }
  const QFont& Font() const { return m_font; }

  // The size this font had in the scheme it was applied from, before the font zoom; none when the
  // font came from elsewhere. Saving a scheme writes it back unchanged, so that saving and
  // applying at any zoom gives back the same fonts.
  struct SchemeSize {
    std::int32_t height = 0;
    std::int32_t width = 0;
  };
  const std::optional<SchemeSize>& GetSchemeSize() const { return m_schemeSize; }
  void SetSchemeSize(SchemeSize size) { m_schemeSize = size; }

 private:
  CItemFont(const LogFont& logical, const QFont& font) : m_logical(logical), m_font(font) {}

  LogFont m_logical;
  QFont m_font;
  std::optional<SchemeSize> m_schemeSize;
};

}  // namespace settings
