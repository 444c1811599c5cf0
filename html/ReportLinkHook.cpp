#include "html/ReportLinkHook.h"

namespace html {
namespace {

ReportLinkHandler& ReportLinkSlot() {
  static ReportLinkHandler handler;
  return handler;
}

}  // namespace

void InstallReportLinkHandler(ReportLinkHandler handler) { ReportLinkSlot() = std::move(handler); }

bool HandleReportLink(const std::string& address) { return ReportLinkSlot() && ReportLinkSlot()(address); }

}  // namespace html
