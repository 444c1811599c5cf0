#include "childframe/ResearchReportRoad.h"

#include "frame/CMainFrame.h"
#include "platform/MessageBox.h"

namespace childframe {
namespace {

ResearchReportOpener& ResearchOpenerSlot() {
  static ResearchReportOpener opener;
  return opener;
}

}  // namespace

void InstallResearchReportOpener(ResearchReportOpener opener) { ResearchOpenerSlot() = std::move(opener); }

int OpenResearchReportSearch(const std::vector<const foundation::CStockRecord*>& stocks) {
  if (ResearchOpenerSlot()) return ResearchOpenerSlot()(stocks);
  platform::MessageBox(CMainFrame::Instance(), "「研报检索」暂不可用");
  return 0;
}

}  // namespace childframe
