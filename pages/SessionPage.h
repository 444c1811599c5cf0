#pragma once
// The page the user left, back at the next start. At exit, while the whole program still stands,
// every open page goes through the page-save rules (a changed named page that is no system page is
// asked about first, CPageInfo::ConfirmSave; a refusal keeps its stored page as it was, otherwise
// it is written to its page file), and the active page, when it shows anything, is written to the
// session page file of the page folder (any page but the arbitrage page, which is never saved). The
// next start opens that file once its start pages and the program's data are there; a page left
// empty brings nothing back. User-interface thread only.

#include <string>

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace pages {

// The session page file: the page folder + "上次退出页面.qte".
inline constexpr const char* kSessionPageName = "上次退出页面";
std::string SessionPagePath();

// At exit. Whether the active page was written to the session page file (when not, an older one
// is removed).
bool SavePagesAtExit();

// At start: the session page opened as the active page; null when there is none, or when it
// cannot be read (the run log says why and the file stays for the user).
childframe::CZQChildFrame* ReopenSessionPage();

// The start page's quote list: its page part (the record it lists, its tabs, column set and order)
// goes to the page folder's "上次退出报价.qte" at exit, and the next start shows it again on the
// start page. Nothing is kept of a start page that shows no list; a file that cannot be read
// leaves the start page as it opened.
inline constexpr const char* kStartListPageName = "上次退出报价";
bool SaveStartListAtExit(childframe::CZQChildFrame* start);
bool RestoreStartList(childframe::CZQChildFrame* start);

}  // namespace pages
