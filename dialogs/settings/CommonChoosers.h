#pragma once
// The standard font and colour dialogs as the settings windows use them. A test (or another front
// end) installs its own chooser; without one the Qt dialogs run. Values follow the stored
// conventions: colours 0x00BBGGRR, font heights in pixels, weights 100 to 900 (700 bold).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace dialogs {

using ColorRef = std::uint32_t;

struct FontChoice {
  std::string faceName;
  int height = 0;  // character height in pixels, positive
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// The font dialog (screen fonts with effects) opened on `initial`; none when cancelled.
using FontChooser = std::function<std::optional<FontChoice>(QWidget* parent, const FontChoice& initial)>;
// The full colour dialog opened on `initial`; none when cancelled.
using ColorChooser = std::function<std::optional<ColorRef>(QWidget* parent, ColorRef initial)>;

// Install a chooser (an empty one brings the Qt dialog back); each returns the one before.
FontChooser InstallFontChooser(FontChooser chooser);
ColorChooser InstallColorChooser(ColorChooser chooser);

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial);
std::optional<ColorRef> ChooseColor(QWidget* parent, ColorRef initial);

}  // namespace dialogs
