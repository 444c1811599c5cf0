#include "charts/rightpanel/RightPanelClasses.h"

#include "charts/panels/CDrawRBasicInfo.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "views/MainCutMakers.h"

namespace charts {

namespace {
// The kind a page gives its right-hand panel when it first needs one: stocks show the stock panel,
// indexes the index panel of kind 5 once the index panels are installed (the stock panel, with
// its index-information table, until then).
constexpr int kStockPanelKind = 3;
constexpr int kIndexPanelKind = 5;
}  // namespace

bool InstallRightPanels() {
  const platform::CRuntimeClass* const records[] = {&CCutRBottom::kRuntimeClass, &CCutRMainManager::kRuntimeClass};
  bool all = true;
  for (const platform::CRuntimeClass* record : records) {
    platform::RegisterRuntimeClass(record);
    all = all && platform::FindRuntimeClass(record->className) == record;
  }
  views::InstallPanelMaker(views::OwnedPanel::kRightManager,
                           [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
                             const bool index = HasIndexPanelMaker() && args.stock != nullptr &&
                                                rightpanel::IsIndexType(args.stock->Code().marketType);
                             return std::make_unique<CCutRMainManager>(index ? kIndexPanelKind : kStockPanelKind,
                                                                       args.stock, args.view);
                           });
  // A view's basic-information role, when nothing else takes it.
  InstallBasicInfoObject();
  return all;
}

}  // namespace charts
