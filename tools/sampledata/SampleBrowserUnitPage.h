#pragma once
// A split page with a browser unit in a prepared program folder: the user page "浏览器关联", whose
// right unit is the browser page bound to the association "个股资料页" (an address of the sample
// page with "%s" for the instrument's code, the unit's tab captioned by the association's name) and
// whose left unit, empty for the user's content, is linked to it, so that the browser follows the
// instrument of what the left unit shows. Its page file in "SelfDir/" and its record in
// "页面设置.cfg" (with the link) are written by the terminal's own page document and page store, so
// that 系统 → 打开页面 lists it.

#include <string>

namespace sampledata {

// The page's name: its section of "页面设置.cfg" and, with ".qte", its file.
inline constexpr const char* kSampleBrowserUnitPageName = "浏览器关联";
inline constexpr const char* kSampleRelationName = "个股资料页";

// Writes the page file and the record when the file is missing or `force` is set. Needs a
// QApplication. false with the reason in `error`.
bool WriteSampleBrowserUnitPage(bool force, std::string* error);

}  // namespace sampledata
