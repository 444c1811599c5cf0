// The probe's look at pages opened from page files: what the active page shows (its frame kind,
// its chart and instrument) and the area shares of its K-line page.

#include <cmath>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/CZQChildFrame.h"
#include "platform/Window.h"
#include "shell/StartupProbe.h"
#include "views/CZQBaseView.h"

namespace startup {
namespace {

views::CZQBaseView* ActivePageView(childframe::CZQChildFrame** frameOut) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frameOut != nullptr) *frameOut = frame;
  return frame != nullptr ? dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
}

}  // namespace

std::string CStartupProbe::ProbePageShows() {
  childframe::CZQChildFrame* frame = nullptr;
  views::CZQBaseView* view = ActivePageView(&frame);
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
  views::CZQBaseView* view = ActivePageView(nullptr);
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
