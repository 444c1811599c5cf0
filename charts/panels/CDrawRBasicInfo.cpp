#include "charts/panels/CDrawRBasicInfo.h"

#include "views/CZQView.h"
#include "views/MainCutMakers.h"

namespace charts {

const platform::CRuntimeClass CDrawRBasicInfo::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRBasicInfo>("CDrawRBasicInfo", &CDrawRTable::kRuntimeClass);

int CDrawRBasicInfo::AttachToView(views::CZQView* view, bool) {
  if (view == nullptr) return 0;
  SetView(view);
  view->AddObject(this);
  return 1;
}

void InstallBasicInfoObject() {
  platform::RegisterRuntimeClass(&CDrawRBasicInfo::kRuntimeClass);
  views::InstallPanelMaker(views::OwnedPanel::kBasicInfo,
                           [](const views::CutMakerArgs&) -> std::unique_ptr<views::CViewObject> {
                             return std::make_unique<CDrawRBasicInfo>();
                           });
}

}  // namespace charts
