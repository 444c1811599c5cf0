#pragma once
// The appearance of a tab strip: its colours and picture names from section "Tab设置" of
// "AdvanceFile.cfg" (each key behind the strip's key prefix), and the skin pictures below the
// program folder, read through Qt's image readers. A missing, truncated or foreign picture file
// leaves its picture empty, and the part of the strip that needs it stays off.

#include <QtGui/QImage>

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/CColorItem.h"

namespace grids {

struct CCoolTabAppearance {
  bool advanced = false;
  settings::ColorRef backStart = settings::MakeColorRef(219, 30, 30);
  settings::ColorRef backEnd = settings::MakeColorRef(130, 17, 17);
  int backDirection = 0;
  std::string backPicture;
  std::string edgeTop;
  std::string edgeLeft;
  std::string edgeRight;
  settings::ColorRef selectedStart = settings::MakeColorRef(252, 222, 127);
  settings::ColorRef selectedEnd = settings::MakeColorRef(228, 176, 17);
  int selectedDirection = 0;
  settings::ColorRef fixedText = settings::MakeColorRef(255, 255, 0);
  settings::ColorRef pressedText = settings::MakeColorRef(255, 0, 0);
  settings::ColorRef standardText = settings::MakeColorRef(247, 243, 233);
  settings::ColorRef active = settings::MakeColorRef(212, 208, 200);
  settings::ColorRef separator = settings::MakeColorRef(128, 128, 128);
  settings::ColorRef selectedText = settings::MakeColorRef(0, 0, 0);

  // Reads every key "<prefix><name>" of the section; missing or empty keys keep the defaults.
  void Load(const std::string& file, std::string_view prefix);
};

// The six pictures of a strip and the item background.
enum class CoolTabPicture : int { kBackground, kEdge, kLeftArrow, kRightArrow, kAdd, kClose, kItemBack };
inline constexpr int kCoolTabPictureCount = 7;

// "r,g,b" in decimal: missing parts count 0 ("r,g" sets blue to 0); an empty text, one without
// parts, or a part that is no number gives the default. Each part is clamped to 0-255.
settings::ColorRef ParseTabColour(std::string_view text, settings::ColorRef fallback);

// The picture of a file below the program folder ("Face/<face>/images/<name>"), read by its
// content with Qt's image readers; empty for a name that is not a plain file name, a missing file
// or one no reader accepts. With `whiteTransparent` white pixels become transparent.
QImage LoadTabPicture(std::string_view name, int face, bool whiteTransparent = false);

}  // namespace grids
