#pragma once
// The information browser as the panel of the information-tree page (信息树浏览): the embedded
// browser (template 30872) made for the page's view, the content handed to it, and the titles of
// a column that the title download fetched, shown there.

#include <cstddef>
#include <span>

class QWidget;

namespace info {

class CDlgZQInfoDataBrowse;
struct InfoBrowseContent;

// The embedded browser of a page view, made and shown as its child; null when it cannot be made.
QWidget* CreateInfoTreePanel(QWidget* owner);
// Shows the content in the panel: the server's titles, or the kept records, or nothing (a clear);
// values[0] names the row to select.
void LoadInfoTreeContent(CDlgZQInfoDataBrowse& panel, const InfoBrowseContent& content);
// A title answer (1282) of a featured column: its titles (those of the answer's stock only, for a
// stock) with the first selected, in the information-tree page. false when the answer holds none.
bool ShowColumnTitlesInTreePage(std::span<const std::byte> answer);
// Installs (on) or removes (off) the panel factory of the information-tree page and the receiver
// of the title download's answers.
void InstallInfoTreePanel(bool on);

}  // namespace info
