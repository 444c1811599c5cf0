#pragma once
// The page frame's research-report search: "ORV_GET_ORVMAIN" with wParam = its own number + 111
// and lParam a std::vector<const foundation::CStockRecord*> of the stocks to search (the selection
// window's hits). The search dialog lives in a higher layer; the start-up installs its opener.
// Without it the frame answers that the search is not available. User-interface thread.

#include <functional>
#include <vector>

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace childframe {

inline constexpr unsigned kResearchReportSubCode = 111;

using ResearchReportOpener = std::function<int(const std::vector<const foundation::CStockRecord*>& stocks)>;
// Installed at start-up (the research-report dialog); empty: not available.
void InstallResearchReportOpener(ResearchReportOpener opener);
// 1 when a search was opened.
int OpenResearchReportSearch(const std::vector<const foundation::CStockRecord*>& stocks);

}  // namespace childframe
