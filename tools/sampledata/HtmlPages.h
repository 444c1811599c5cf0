#pragma once
// The terminal's own HTML pages of a prepared program folder: the status bar's page (a scrolling
// news line and the index cell) with the news of "dynnews.ini", written into every folder; and
// the HTML main menu page "SelfMenu/webmenu.htm" with a link of every kind, written only when
// asked for (with it, 主菜单 shows that page in place of the keyboard menu); the HTML tool bar
// with its pop-up, likewise.

#include <string>
#include <string_view>

namespace sampledata {

inline constexpr const char* kStatusPageFileName = "statusbar.htm";
inline constexpr const char* kNewsFileName = "dynnews.ini";
inline constexpr const char* kHtmlMenuFileName = "webmenu.htm";
inline constexpr const char* kHtmlToolBarFileName = "htmlToolbar.htm";
inline constexpr const char* kUserInfoFileName = "PopUserInfo.htm";
inline constexpr const char* kLeftTabFileName = "leftInfo.htm";
inline constexpr const char* kTopTitleFileName = "topTitle.htm";

// The texts of the pages (UTF-8, which they declare).
std::string_view StatusPageText();
std::string_view HtmlMenuPageText();
std::string_view HtmlToolBarPageText();
std::string_view UserInfoPopupText();

// The status bar's page in Face/ and "dynnews.ini" in Setting/; an existing file is kept unless
// replace is set. false with a message when one cannot be written.
bool WriteStatusPageFiles(bool replace, std::string* error);
// "webmenu.htm" in SelfMenu/, likewise.
bool WriteHtmlMenuPage(bool replace, std::string* error);

// The HTML tool bar "Face/1/10/htmlToolbar.htm", the user-information pop-up
// "Face/1/7/PopUserInfo.htm", the left tree bar's hypertext tab "Face/1/leftInfo.htm" and the menus of the bar's buttons and the pop-up settings in
// "FilterMenu.cfg"; written only when asked for.
bool WriteHtmlToolBarFiles(bool replace, std::string* error);

// The hypertext title bar: its page "Face/1/topTitle.htm" and "TopTitleButton.cfg" naming it
// (section "WebButton", key "Url"); written only when asked for.
bool WriteTopTitleFiles(bool replace, std::string* error);

inline constexpr const char* kBrowserSampleFileName = "browser.htm";
inline constexpr const char* kFallbackPageFileName = "default.htm";
inline constexpr const char* kPopupMessageFileName = "PopupMsg.htm";
// The pages of 帮助 → 网上帮助 and 客服中心 in SelfMenu/ ("InfoTree.ini" names them).
inline constexpr const char* kOnlineHelpFileName = "help.htm";
inline constexpr const char* kServiceCentreFileName = "service.htm";

// The browser page's files, written into every folder: a local sample page and its second page in
// SelfMenu/, the pages of 网上帮助 and 客服中心 there, the page shown in place of one that cannot be reached ("Setting/default.htm"), the
// pop-up page of the server's messages ("Face/1/4/PopupMsg.htm") with its settings in
// "FilterMenu.cfg", and favourites with sub-folders in "Setting/Favorites/".
bool WriteBrowserPageFiles(bool replace, std::string* error);

}  // namespace sampledata
