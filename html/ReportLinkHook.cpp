#include "html/ReportLinkHook.h"

namespace html {
namespace {

ReportLinkHandler& ReportLinkSlot() {
  static ReportLinkHandler handler;
  return handler;
}

ViewLinkDownloader& ViewLinkSlot() {
  static ViewLinkDownloader downloader;
  return downloader;
}

}  // namespace

void InstallReportLinkHandler(ReportLinkHandler handler) { ReportLinkSlot() = std::move(handler); }

bool HandleReportLink(const std::string& address) { return ReportLinkSlot() && ReportLinkSlot()(address); }

void InstallViewLinkDownloader(ViewLinkDownloader downloader) { ViewLinkSlot() = std::move(downloader); }

bool HasViewLinkDownloader() { return static_cast<bool>(ViewLinkSlot()); }

bool DownloadViewLink(const std::string& address) { return ViewLinkSlot() && ViewLinkSlot()(address); }

}  // namespace html
