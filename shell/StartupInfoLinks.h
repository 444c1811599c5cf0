#pragma once

namespace startup {

// Links the windows that open the information browser (资讯浏览) to it: the left tree bar's
// favourites and address entries, the news bar's notices and the corner prompt's item selection.
// Off removes them again (the windows then say that the browser is not available).
void InstallInfoBrowserLinks(bool on);

}  // namespace startup
