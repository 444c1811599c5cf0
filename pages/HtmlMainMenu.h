#pragma once
// Which view the main menu page (30121) shows: the HTML view of its home page when that view
// class is registered and a home page is there (the profile's "首页超文本", or "webmenu.htm" in
// SelfMenu/), else the keyboard menu page.

namespace pages {

inline constexpr const char* kHtmlMainMenuViewClass = "CZQHtmlView";

bool UseHtmlMainMenu();

}  // namespace pages
