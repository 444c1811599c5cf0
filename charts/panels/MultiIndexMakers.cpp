#include "charts/panels/MultiIndexMakers.h"

#include "charts/panels/CCutMulIndex.h"
#include "views/MainCutMakers.h"

namespace charts {

void InstallMultiIndexMakers() {
  const views::CutMaker maker = [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    auto cut = std::make_unique<CCutMulIndex>(QRect(), args.stock, args.view);
    cut->RequestData();
    return cut;
  };
  views::InstallMainCutMaker(views::MainCut::kMultiIndexA, maker);
  views::InstallMainCutMaker(views::MainCut::kMultiIndexB, maker);
}

void RemoveMultiIndexMakers() {
  views::InstallMainCutMaker(views::MainCut::kMultiIndexA, {});
  views::InstallMainCutMaker(views::MainCut::kMultiIndexB, {});
}

}  // namespace charts
