#pragma once
// CSysDrawResources: the process-wide colours, brushes and fonts that the common controls and
// the child frame draw with: ten system colours taken from the palette, eight colour pairs for
// controls (the child frame replaces them from the configuration), the halftone brush of
// dragged splitters and the user-interface fonts with their line heights.
//
// Colours are 0x00BBGGRR numbers, as the settings files keep them.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <array>
#include <cstdint>

namespace foundation {

// What the system shows: the palette, the screen's colour depth, the menu font and the installed
// font families. Tests give their own.
struct SystemLook {
  QPalette palette;
  int colourDepth = 32;
  QFont menuFont;
  QStringList families;
  // The current look of the running application.
  static SystemLook Current();
};

// One colour pair of a control: background, text, and a brush of the background.
struct ControlColourPair {
  std::uint32_t background = 0;
  std::uint32_t text = 0;
  std::int32_t reserved = 0;
  QBrush brush;
};

// A font drawn at an angle (tenths of degrees are not needed: 90 or 270 degrees).
struct AngledFont {
  QFont font;
  int angle = 0;
};

class CSysDrawResources {
 public:
  static constexpr int kPairCount = 8;
  static constexpr std::uint32_t kWhite = 0xFFFFFF;

  explicit CSysDrawResources(const SystemLook& look = SystemLook::Current());

  // Re-reads the colours: the ten system colours, the raw brushes, the eight pairs back to their
  // first colours, the face, highlight, dark-shadow and halftone brushes, the colour depth.
  void RefreshColors(const SystemLook& look);
  void RefreshColors() { RefreshColors(SystemLook::Current()); }
  // Makes the brush a solid brush of the colour; nothing for a null brush.
  static void ResetBrush(QBrush* brush, std::uint32_t colour);
  void MeasureFonts();
  // The 8 x 8 two-colour checkerboard (rows 0xAA, 0x55) of button face and button highlight.
  static QImage CreateHalftoneBitmap(std::uint32_t face, std::uint32_t highlight);
  // Halfway between face and highlight, channel by channel, truncated toward zero.
  static std::uint32_t HalftoneColour(std::uint32_t face, std::uint32_t highlight);

  static QColor ToColor(std::uint32_t colour);
  static std::uint32_t FromColor(const QColor& color);

  // The ten system colours.
  std::uint32_t buttonFace = 0, buttonShadow = 0, buttonHighlight = 0, buttonText = 0, windowFrame = 0,
                darkShadow = 0, light3d = 0, greyText = 0, selectionHighlight = 0, selectionText = 0;
  QBrush highlightRawBrush, shadowRawBrush;
  ControlColourPair basePair;
  std::array<ControlColourPair, kPairCount> pairs;
  QBrush faceBrush, highlightBrush, halftoneBrush, darkShadowBrush;
  QFont normalFont, boldFont, underlineFont;
  AngledFont verticalFont{QFont(), 270};
  AngledFont verticalFontUp{QFont(), 90};
  int colourDepth = 32;
  int normalLineHeight = 0;
  int verticalLineHeight = 0;
};

// The one object of the process, built on first use (after the application object).
CSysDrawResources& GetSysDrawResources();

}  // namespace foundation
