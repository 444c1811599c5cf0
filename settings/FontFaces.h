#pragma once
// The one table that maps the font faces the system names ("宋体", "楷体_GB2312", "Arial", ...) to
// faces installed on this machine. Items keep the face they were given, so schemes and settings
// files keep their names; painting finds an installed face through this table.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct FontFaceSubstitute {
  std::string_view face;                         // as the system names it
  std::span<const std::string_view> installed;  // installed faces to use, best first
};

// Every row of the table.
std::span<const FontFaceSubstitute> FontFaceSubstitutes();

// The installed faces for a face (compared without regard to ASCII case); empty when the table
// has no row for it.
std::vector<std::string> SubstituteFacesFor(std::string_view face);

// Enters the table into the font machinery once per process, so that a font of a named face
// draws with its substitute. Safe to call often.
void InstallFontSubstitutions();

// The face that will draw a font of the given face: the first substitute that is installed, or
// the face itself when it is installed or has no substitute installed.
std::string ResolveFontFace(std::string_view face);

}  // namespace settings
