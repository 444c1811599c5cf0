#pragma once
// Report links of the pages the browser page shows ("<url>&ZQINFOZQURL&<id>&<type>", the link form
// of downloadable report files): a clicked one goes to the download dialog of the information
// client, which the start-up installs here. Until then, or when the handler does not take the
// address, the browser page fetches the address as a text of its own. User-interface thread.

#include <functional>
#include <string>

namespace html {

// true when the handler took the address.
using ReportLinkHandler = std::function<bool(const std::string& address)>;
void InstallReportLinkHandler(ReportLinkHandler handler);
bool HandleReportLink(const std::string& address);

// A "ZQINFOZQURL" address clicked in a browser view that is not a tab of the browser page: the
// start-up installs the opener of the download dialog "下载...". true when it took the address.
using ViewLinkDownloader = std::function<bool(const std::string& address)>;
void InstallViewLinkDownloader(ViewLinkDownloader downloader);
bool HasViewLinkDownloader();
bool DownloadViewLink(const std::string& address);

}  // namespace html
