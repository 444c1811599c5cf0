#pragma once
// Display schemes: colour schemes (with the states of the display options) in "ColorTempl.cfg",
// font schemes in "FontTempl.cfg" and column-group schemes in "TableColGroup.cfg", all in the
// settings folder. A scheme is one section named by the scheme; each item is one key, its display
// name, "-" and its id, whose value is a ';'-separated record:
//   colour  1;id;pen style;pen width;colour
//   font    2;id;height;width;escapement;orientation;weight;italic;underline;strike-out;
//           character set;output precision;clip precision;quality;pitch and family;face
//   option  8;id;1;state (a flag option) or 8;id;2;value text
// Font heights and widths are stored without the font zoom: divided by the zoom when saved and
// multiplied by it when applied, both rounded to the nearest unit, and a font applied from a
// scheme is saved with the very size it was applied with, so schemes do not drift.

#include <string>
#include <string_view>
#include <vector>

namespace settings {

class CSysConfig;

enum class TemplateKind { kColor = 1, kFont = 2, kColumnGroup = 4 };

// Applying: 1 = colours and options, 2 = fonts.
inline constexpr int kApplyColors = 1;
inline constexpr int kApplyFonts = 2;

// The file of a scheme kind in the settings folder, created empty when missing; "" for an
// unknown kind.
std::string GetTemplateFilePath(TemplateKind kind);

// Appends the scheme names of a scheme file in file order; their count.
int GetTemplateNames(std::vector<std::string>& out, TemplateKind kind);

// The entries of a scheme in key order, each value split at ';' into its parts (a column group:
// the first part of each entry is a field id in decimal); their count, 0 when the scheme file has
// no such section or the section no key.
int ApplyTemplate(std::string_view name, TemplateKind kind, std::vector<std::vector<std::string>>& out);

// Applies a colour scheme to the colour items, the option values and the flags. Records that are
// too short or name no item are skipped. False when the scheme file has no such section.
bool ApplyColorScheme(CSysConfig& config, std::string_view name);
// Applies a font scheme at the configuration's font zoom.
bool ApplyFontScheme(CSysConfig& config, std::string_view name);

// Applies the schemes of the kinds in the mask; an empty name means the current one (from
// "windowstyle.ini", else from the application profile). -1 when a scheme has no name to be
// found, else 0.
int ApplyTemplateItems(CSysConfig& config, std::string_view colorName, std::string_view fontName, int kindMask);

// Writes a scheme section anew (the old one removed first) with one record per listed item, in
// list order: colours and then options, or fonts. False when the file could not be written.
bool SaveColorScheme(CSysConfig& config, std::string_view name);
bool SaveFontScheme(CSysConfig& config, std::string_view name);

// Writes one key into the section of the current scheme of the kind (the application profile's
// "system" value named by the kind's file name). False when no scheme is current or the file
// could not be written.
bool WriteTemplateValue(std::string_view key, std::string_view value, TemplateKind kind);

// The scheme key of an item: its display name, "-" and its id.
std::string SchemeKey(std::string_view name, int id);

// A font height or width of a scheme at the zoom (rounded, with the sign kept), and back.
int ZoomFontUnits(int stored, double zoom);
int UnzoomFontUnits(int shown, double zoom);

}  // namespace settings
