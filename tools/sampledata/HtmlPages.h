#pragma once
// The terminal's own HTML pages of a prepared program folder: the status bar's page (a scrolling
// news line and the index cell) with the news of "dynnews.ini", written into every folder; and
// the HTML main menu page "SelfMenu/webmenu.htm" with a link of every kind, written only when
// asked for (with it, 主菜单 shows that page in place of the keyboard menu).

#include <string>
#include <string_view>

namespace sampledata {

inline constexpr const char* kStatusPageFileName = "statusbar.htm";
inline constexpr const char* kNewsFileName = "dynnews.ini";
inline constexpr const char* kHtmlMenuFileName = "webmenu.htm";

// The texts of the pages (UTF-8, which they declare).
std::string_view StatusPageText();
std::string_view HtmlMenuPageText();

// The status bar's page in Face/ and "dynnews.ini" in Setting/; an existing file is kept unless
// replace is set. false with a message when one cannot be written.
bool WriteStatusPageFiles(bool replace, std::string* error);
// "webmenu.htm" in SelfMenu/, likewise.
bool WriteHtmlMenuPage(bool replace, std::string* error);

}  // namespace sampledata
