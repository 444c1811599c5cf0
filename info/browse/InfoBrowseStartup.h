#pragma once
// What the information browser installs into the layers below it at start-up: the chart pages'
// ways into the browser (a double click on an intraday or K-line marker, Ctrl+Enter on a K-line
// bar with items) and the sender of the reading reports.

#include "foundation/InfoFiles.h"
#include "foundation/StockCode.h"

namespace views {
class CZQView;
}  // namespace views

namespace info {

// Fills the browser's grade state from the information server's user.
void RefreshInfoUserGrade();
// Installs (on) or removes (off) the intraday pages' hooks, the information-tree page's panel and
// the receiver of column titles.
void InstallInfoBrowser(bool on);
// Opens the browser on the information list of the page that shows `view`: the items of its cut
// (after-close items of a K-line page, intraday items of a trend page) as items of the information
// server, the given item selected. 1 when the browser opened.
int OpenChartInfoBrowser(views::CZQView* view, const foundation::InfoRecord* item, const foundation::StockCode& code);

}  // namespace info
