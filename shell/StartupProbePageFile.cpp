// The probe's look at pages opened from page files: what the active page shows (its frame kind,
// its chart and instrument) and the area shares of its K-line page.

#include <cmath>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/CZQChildFrame.h"
#include "pages/CViewCutPage.h"
#include "shell/StartupProbe.h"

namespace startup {

std::string CStartupProbe::ProbePageShows() {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  pages::CViewCutPage* view = ActivePage();
  if (frame == nullptr || view == nullptr) return "pageshows -";
  const std::string kind = frame->IsMultiViewFrame() ? "split" : "plain";
  const views::CViewObject* main = view->GetMainObject();
  std::string chart = "-";
  if (main != nullptr && main == view->OwnedCut(views::MainCut::kKLine)) chart = "kline";
  if (main != nullptr && main == view->OwnedCut(views::MainCut::kTrend)) chart = "trend";
  const foundation::CStockRecord* stock = main != nullptr ? main->GetStockRecord() : nullptr;
  return "pageshows " + kind + " " + chart + " " + (stock != nullptr ? stock->Code().GetCodeText() : std::string("-"));
}

std::string CStartupProbe::ProbeKLineShares() {
  pages::CViewCutPage* view = ActivePage();
  const auto* cut = view != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
  if (cut == nullptr) return "klineshares -";
  const std::size_t areas = cut->PaneAreas().size();
  std::string line = "klineshares " + std::to_string(areas);
  for (std::size_t i = 0; i < areas && i < cut->PaneRatios().size(); ++i) {
    line += " " + std::to_string(static_cast<int>(std::lround(cut->PaneRatios()[i] * 100.0f)));
  }
  return line;
}

}  // namespace startup
