#pragma once
// The category home view in a prepared program folder: the user page "板块首页" (a split page whose
// unit shows the view of the sector indexes, their members and two intraday charts), its page file
// in the page folder "SelfDir/" and its record in "页面设置.cfg", both written by the terminal's own
// page document and page store, so that 系统 → 打开页面 lists it.

#include <string>

namespace sampledata {

// The page's name: its section of "页面设置.cfg" and, with ".qte", its file.
inline constexpr const char* kSampleHomePageName = "板块首页";

// Writes the page file and the record when the file is missing or `force` is set. Needs a
// QApplication. false with the reason in `error`.
bool WriteSampleHomePage(bool force, std::string* error);

}  // namespace sampledata
