#include "charts/kline/KLineCutMakers.h"

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "platform/Window.h"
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
  // A choice in a figure's menu is a command of the page the figure lies on, aimed at that figure.
  KLineFigureHooks hooks = GetKLineFigureHooks();
  hooks.menuCommand = [](CDrawTechKLine* figure, int /*menu*/, int command) {
    auto* cut = figure != nullptr ? dynamic_cast<CCutTechAnalysis*>(figure->GetParent()) : nullptr;
    if (cut == nullptr) return;
    QPoint point = figure->GetObjectRect().center();
    views::CZQView* view = figure->OwnView();
    if (view != nullptr && view->ViewWindow() != nullptr) {
      view->LogicalToDevice(point);
      point = view->ViewWindow()->mapToGlobal(point);
    }
    SetContextMenuPoint(point);
    cut->OnCommand(command, nullptr);
  };
  InstallKLineFigureHooks(hooks);
}

void RemoveKLineCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kKLine, {});
  KLineFigureHooks hooks = GetKLineFigureHooks();
  hooks.menuCommand = {};
  InstallKLineFigureHooks(hooks);
}

}  // namespace charts
