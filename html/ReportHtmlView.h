#pragma once
// The HTML view of a quote report's HTML tabs and of its HTML report page beside the table: a
// child of the report-table window that shows the tab's address and hands F1 to F12 on to the
// active page frame.

#include <string>

class QWidget;

namespace html {

// The address the view opens: a web address as written, an absolute path as a file, a plain file
// name as a file of the HTML folder; empty for anything else (a name with folder parts).
std::string ReportHtmlAddress(const std::string& address);
// The view under the parent, navigating to the address; null when the address names nothing the
// view may open or the engine cannot be made.
QWidget* MakeReportHtmlView(QWidget* parent, const std::string& address);

}  // namespace html

namespace html {

// What the quote list's tab strip opens beside its HTML tabs.
// A custom item's page: open kind 0 shows the file (a path of the HTML folder) in the HTML view of
// the main-menu page (30121); an open kind above 0 hands the link (kind and address) to that page's
// frame as an open request. False when the page, its HTML view or the request fails.
bool OpenTabStripPage(int openKind, const std::string& target);
// The add button's information page: the browser page (28691) shows the address. False when the
// page cannot be opened or does not take the address.
bool OpenTabStripInfoPage(const std::string& address);

}  // namespace html
