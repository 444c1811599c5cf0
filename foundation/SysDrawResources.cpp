#include "foundation/SysDrawResources.h"

#include <QApplication>
#include <QBitmap>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace foundation {

namespace {

constexpr char kWesternFace[] = "Tahoma";
constexpr char kWesternFallbackFace[] = "MS Sans Serif";
constexpr char kVerticalFace[] = "Arial";

// A menu face that cannot show Chinese text is replaced like a Western system font.
bool ShowsChinese(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

}  // namespace

SystemLook SystemLook::Current() {
  SystemLook look;
  look.palette = QGuiApplication::palette();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) look.colourDepth = screen->depth();
  look.menuFont = QApplication::font("QMenu");
  look.families = QFontDatabase::families();
  return look;
}

QColor CSysDrawResources::ToColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::uint32_t CSysDrawResources::FromColor(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

std::uint32_t CSysDrawResources::HalftoneColour(std::uint32_t face, std::uint32_t highlight) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int f = static_cast<int>((face >> shift) & 0xFF);
    const int h = static_cast<int>((highlight >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(f + (h - f) / 2) << shift;
  }
  return out;
}

QImage CSysDrawResources::CreateHalftoneBitmap(std::uint32_t face, std::uint32_t highlight) {
  QImage image(8, 8, QImage::Format_Mono);
  image.setColorTable({ToColor(face).rgb(), ToColor(highlight).rgb()});
  for (int y = 0; y < 8; ++y) {
    const unsigned pattern = (y % 2 == 0) ? 0xAA : 0x55;
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, (pattern >> (7 - x)) & 1);
  }
  return image;
}

void CSysDrawResources::ResetBrush(QBrush* brush, std::uint32_t colour) {
  if (!brush) return;
  *brush = QBrush(ToColor(colour), Qt::SolidPattern);
}

CSysDrawResources::CSysDrawResources(const SystemLook& look) {
  RefreshColors(look);
  const QFont& menu = look.menuFont;
  normalFont = QFont(menu.family());
  normalFont.setPointSizeF(menu.pointSizeF() > 0 ? menu.pointSizeF() : 9);
  normalFont.setWeight(menu.weight());
  normalFont.setItalic(menu.italic());
  if (!ShowsChinese(menu.family())) {
    normalFont.setFamily(look.families.contains(kWesternFace) ? kWesternFace : kWesternFallbackFace);
  }
  underlineFont = normalFont;
  underlineFont.setUnderline(true);
  boldFont = normalFont;
  boldFont.setWeight(QFont::Bold);
  QFont vertical(kVerticalFace);
  vertical.setPointSizeF(normalFont.pointSizeF());
  vertical.setWeight(menu.weight());
  vertical.setItalic(menu.italic());
  verticalFont = AngledFont{vertical, 270};
  verticalFontUp = AngledFont{vertical, 90};
  MeasureFonts();
}

void CSysDrawResources::RefreshColors(const SystemLook& look) {
  const QPalette& p = look.palette;
  buttonFace = FromColor(p.color(QPalette::Active, QPalette::Button));
  buttonShadow = FromColor(p.color(QPalette::Active, QPalette::Dark));
  buttonHighlight = FromColor(p.color(QPalette::Active, QPalette::Light));
  buttonText = FromColor(p.color(QPalette::Active, QPalette::ButtonText));
  windowFrame = FromColor(p.color(QPalette::Active, QPalette::WindowText));
  darkShadow = FromColor(p.color(QPalette::Active, QPalette::Shadow));
  light3d = FromColor(p.color(QPalette::Active, QPalette::Midlight));
  greyText = FromColor(p.color(QPalette::Disabled, QPalette::Text));
  selectionHighlight = FromColor(p.color(QPalette::Active, QPalette::Highlight));
  selectionText = FromColor(p.color(QPalette::Active, QPalette::HighlightedText));
  ResetBrush(&highlightRawBrush, buttonHighlight);
  ResetBrush(&shadowRawBrush, buttonShadow);
  basePair.background = buttonFace;
  basePair.text = buttonText;
  ResetBrush(&basePair.brush, buttonFace);
  for (int i = 0; i < kPairCount; ++i) {
    pairs[i].background = i == 0 ? buttonFace : kWhite;
    pairs[i].text = buttonText;
    pairs[i].reserved = 0;
    ResetBrush(&pairs[i].brush, pairs[i].background);
  }
  ResetBrush(&faceBrush, buttonFace);
  ResetBrush(&highlightBrush, selectionHighlight);
  ResetBrush(&darkShadowBrush, darkShadow);
  colourDepth = look.colourDepth;
  if (colourDepth > 8) {
    ResetBrush(&halftoneBrush, HalftoneColour(buttonFace, buttonHighlight));
  } else {
    halftoneBrush = QBrush(CreateHalftoneBitmap(buttonFace, buttonHighlight));
  }
}

void CSysDrawResources::MeasureFonts() {
  normalLineHeight = QFontMetrics(normalFont).height() + 2;
  verticalLineHeight = QFontMetrics(verticalFont.font).height() + 2;
}

CSysDrawResources& GetSysDrawResources() {
  static CSysDrawResources resources;
  return resources;
}

}  // namespace foundation
