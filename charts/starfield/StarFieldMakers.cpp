#include "charts/starfield/StarFieldMakers.h"

#include "charts/starfield/CCutStarField.h"
#include "views/MainCutMakers.h"

namespace charts {

void InstallStarFieldMaker() {
  views::InstallPanelMaker(views::OwnedPanel::kStarField, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    auto cut = std::make_unique<CCutStarField>(QRect(), args.view, args.record);
    if (args.stock != nullptr) cut->SetCutStock(args.stock);
    return cut;
  });
}

void RemoveStarFieldMaker() { views::InstallPanelMaker(views::OwnedPanel::kStarField, {}); }

}  // namespace charts
