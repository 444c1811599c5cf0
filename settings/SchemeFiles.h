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

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

class CSysConfig;
class CSysOptionItem;

// The kinds of scheme, as bits of a kind mask: a page of the settings sheet works on a mask (the
// colour page on kColor | kOption). kOption is only ever the kind of an entry in a colour scheme;
// kOutsidePrograms names the profile section of the outside programs, not a file.
enum class TemplateKind { kColor = 1, kFont = 2, kColumnGroup = 4, kOption = 8, kOutsidePrograms = 0x80 };

// The scheme kind that selects the file of a mask: bit 1 first, then 2, then 0x80; any other mask
// the column groups.
TemplateKind TemplateKindOf(int kindMask);
// The file name of a mask ("ColorTempl.cfg", "FontTempl.cfg", "TableColGroup.cfg"), or the
// section name "外部程序" of the outside programs.
std::string GetTemplateFileName(int kindMask);

// Applying: 1 = colours and options, 2 = fonts.
inline constexpr int kApplyColors = 1;
inline constexpr int kApplyFonts = 2;

// The file of a scheme kind in the settings folder, created empty when missing; "" for an
// unknown kind and for the outside programs, which have no file.
std::string GetTemplateFilePath(TemplateKind kind);
std::string GetTemplateFilePath(int kindMask);

// Appends the scheme names of a scheme file in file order; their count.
int GetTemplateNames(std::vector<std::string>& out, TemplateKind kind);

// The entries of a scheme in key order, each value split at ';' into its parts (a column group:
// the first part of each entry is a field id in decimal); their count, 0 when the scheme file has
// no such section or the section no key.
int LoadTemplateSection(std::string_view name, std::vector<std::vector<std::string>>& out, TemplateKind kind);
// The same, under the name the column groups' callers know it by.
int ApplyTemplate(std::string_view name, TemplateKind kind, std::vector<std::vector<std::string>>& out);

// Applies a named scheme of a page's kind mask: fonts for the mask 2, colours and options for any
// mask with bit 1. The result of ApplyTemplateItems (-1: no scheme name to be found).
int ApplyTemplate(CSysConfig& config, std::string_view name, int kindMask);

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

// One row of a settings list as a scheme sees it: the entry kind (1 colour, 2 font, 8 option) and
// the item's id in the low 16 bits.
struct SchemeEntry {
  int kind = 0;
  std::int32_t id = 0;
};

// Saves the rows of a settings list as the named scheme (an empty name saves nothing). The first
// colour row rewrites the colour section whole, the first font row the font section; option rows
// go beside the colours. A colour scheme written so keeps the values of the options that no row
// shows, so that the system pages' values stay in it. The scheme then becomes the current one of
// the last kind saved. No rows: the scheme's section is left alone, and when the scheme is the
// current one of the mask's kind that record goes. False when a file could not be written or the
// name cannot be a section name.
bool SaveTemplate(CSysConfig& config, std::string_view name, std::span<const SchemeEntry> entries, int kindMask);

// Saves a column group: row i of the list becomes key "i" with the row's item data, whose low
// 16 bits are the column's field id; rows whose field `known` does not know are left out. The
// section is written whole. False when the file could not be written.
bool SaveColumnGroup(std::string_view name, std::span<const std::int32_t> itemData,
                     const std::function<bool(int fieldId)>& known);

// Deletes a scheme's section from the file of the mask; false when it could not be written.
bool DeleteTemplate(std::string_view name, int kindMask);

// Stores one option as an entry of the given kind in the current colour scheme (a flag option its
// state in the configuration's flags; any other its value text, which becomes `value` first, and
// which the profile's copy of the values keeps too). True when the scheme took it; false when no
// colour scheme is current or the file could not be written.
bool SaveToCurrentScheme(CSysOptionItem& option, int entryKind, std::string_view value);
// Whether the option's value text and the text both have a first character and it is the same.
bool MatchesValue(const CSysOptionItem& option, std::string_view text);

// What the settings pages restore on their own: colours and pens, option value texts, and the
// fonts of the font items that have one (each made anew from its default).
void RestoreDefaultColours(CSysConfig& config);
void RestoreDefaultOptions(CSysConfig& config);
void RestoreDefaultFontsOfFontItems(CSysConfig& config);

// The values of value options are kept in the application profile as well ("系统参数": option
// name = value), so that they outlive a start without a current colour scheme; the start-up reads
// them before it applies the current scheme, which wins where it holds the option.
inline constexpr const char* kOptionValuesSection = "系统参数";
void ApplyStoredOptionValues(CSysConfig& config);
bool StoreOptionValue(const CSysOptionItem& option);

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
