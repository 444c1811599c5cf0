#include "charts/kline/KLineCutMakers.h"

#include "charts/kline/CCutTechAnalysis.h"
#include "views/MainCutMakers.h"

namespace charts {
namespace {

// A new page shows the price, volume and first indicator panes.
constexpr int kKLinePaneCount = 3;

}  // namespace

void InstallKLineCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kKLine, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    const int period = args.record != nullptr ? static_cast<int>(args.record->flags & 0xFF) : 6;
    auto cut = std::make_unique<CCutTechAnalysis>(QRect(), args.view, args.stock, kKLinePaneCount, period, 0, 0, nullptr);
    if (!args.indicators.empty()) cut->AddIndicatorPanes(args.indicators);
    cut->SetMainChartKindByName("");
    cut->RequestData();
    return cut;
  });
}

void RemoveKLineCutMakers() { views::InstallMainCutMaker(views::MainCut::kKLine, {}); }

}  // namespace charts
